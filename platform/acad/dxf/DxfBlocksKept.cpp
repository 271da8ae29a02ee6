#include "DxfBlocksKept.h"

#include <algorithm>
#include <unordered_set>

#include "AcDbDatabase.h"

namespace vplat {

std::vector<AcDbBlockTableRecord*> BlocksKept(const std::vector<AcDbBlockTableRecord*>& blocks) {
    const bool anyAnonymous =
        std::any_of(blocks.begin(), blocks.end(), [](const AcDbBlockTableRecord* b) { return b->isAnonymous(); });
    if (!anyAnonymous) return blocks;
    // From every named block and layout outwards, through live references only.
    std::unordered_set<const AcDbBlockTableRecord*> reached;
    std::vector<const AcDbBlockTableRecord*> pending;
    for (const AcDbBlockTableRecord* b : blocks)
        if (!b->isAnonymous()) reached.insert(b), pending.push_back(b);
    while (!pending.empty()) {
        const AcDbBlockTableRecord* b = pending.back();
        pending.pop_back();
        for (AcDbObjectId id : b->entityIds()) {
            auto* ref = Peek<AcDbBlockReference>(id);
            if (!ref || ref->isErased()) continue;
            auto* inserted = Peek<AcDbBlockTableRecord>(ref->blockTableRecord());
            if (inserted && !inserted->isErased() && reached.insert(inserted).second) pending.push_back(inserted);
        }
    }
    std::vector<AcDbBlockTableRecord*> kept;
    kept.reserve(blocks.size());
    for (AcDbBlockTableRecord* b : blocks)
        if (reached.count(b)) kept.push_back(b);
    return kept;
}

}  // namespace vplat
