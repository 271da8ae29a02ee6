#include "DxfClasses.h"

namespace vplat {

const DxfClass* ClassOfKind(std::string_view kind) {
    static const DxfClass kClasses[] = {
        {"LAYOUT", "AcDbLayout", "ObjectDBX Classes", 0, false},
    };
    for (const DxfClass& c : kClasses)
        if (c.name == kind) return &c;
    return nullptr;
}

}  // namespace vplat
