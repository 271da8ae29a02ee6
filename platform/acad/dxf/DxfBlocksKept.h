// Which blocks a file keeps: an anonymous block that nothing written
// references is left out, as the CAD host purges it on save.
#pragma once

#include <vector>

class AcDbBlockTableRecord;

namespace vplat {

// The blocks of `blocks` (in their order) without the anonymous ones that no
// live reference reaches from a named block or a layout's block.
std::vector<AcDbBlockTableRecord*> BlocksKept(const std::vector<AcDbBlockTableRecord*>& blocks);

}  // namespace vplat
