/*
 * Keeps from a list of block records those reachable from its non-anonymous ones, returning the
 * input unchanged when no block is anonymous. The walk starts from each named block and follows
 * each one's entities. A live block reference leads to the record it inserts. A live carried
 * entity leads to the anonymous block named by its text group 2, matched case-insensitively. The
 * result keeps the input order.
 */
#include "DxfBlocksKept.h"

#include <algorithm>
#include <cwctype>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "AcDbDatabase.h"
#include "CarriedObjects.h"
#include "HostText.h"

namespace vplat {

namespace {
// Lowers each wide character with towlower, so both sides of a name lookup compare without case.
std::wstring LowerName(std::wstring s) {
    for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(c));
    return s;
}
}  // namespace

std::vector<AcDbBlockTableRecord*> BlocksKept(const std::vector<AcDbBlockTableRecord*>& blocks) {
    const bool anyAnonymous =
        std::any_of(blocks.begin(), blocks.end(), [](const AcDbBlockTableRecord* b) { return b->isAnonymous(); });
    if (!anyAnonymous) return blocks;
    // From every named block and layout outwards, through live references only.
    std::unordered_set<const AcDbBlockTableRecord*> reached;
    std::vector<const AcDbBlockTableRecord*> pending;
    // Entities the model does not keep name their block (a dimension's, a
    // table's) by group 2.
    std::unordered_map<std::wstring, const AcDbBlockTableRecord*> byName;
    // Only anonymous blocks are indexed, so a group 2 naming a named block leads nowhere; of two
    // names lowering alike, emplace keeps the first.
    for (const AcDbBlockTableRecord* b : blocks)
        if (b->isAnonymous()) byName.emplace(LowerName(b->name()), b);
    for (const AcDbBlockTableRecord* b : blocks)
        if (!b->isAnonymous()) reached.insert(b), pending.push_back(b);
    while (!pending.empty()) {
        const AcDbBlockTableRecord* b = pending.back();
        pending.pop_back();
        for (AcDbObjectId id : b->entityIds()) {
            if (auto* carried = Peek<AcDbCarriedEntity>(id); carried && !carried->isErased()) {
                const DxfTag* name = FindTag(carried->data(), 2);
                if (!name || name->kind != DxfTag::Kind::Text) continue;
                auto it = byName.find(LowerName(std::wstring(name->s())));
                // insert(...).second is true only the first time a block is reached, so each block
                // is walked once and reference cycles end.
                if (it != byName.end() && reached.insert(it->second).second) pending.push_back(it->second);
                continue;
            }
            auto* ref = Peek<AcDbBlockReference>(id);
            if (!ref || ref->isErased()) continue;
            auto* inserted = Peek<AcDbBlockTableRecord>(ref->blockTableRecord());
            if (inserted && !inserted->isErased() && reached.insert(inserted).second) pending.push_back(inserted);
        }
    }
    std::vector<AcDbBlockTableRecord*> kept;
    kept.reserve(blocks.size());
    // A block reached only through a reference but absent from the input is not returned.
    for (AcDbBlockTableRecord* b : blocks)
        if (reached.count(b)) kept.push_back(b);
    return kept;
}

}  // namespace vplat
