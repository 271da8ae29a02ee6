// What a drawing file holds that the model does not: entities of other kinds,
// table records (line types, text styles, dimension styles, views ...), the
// objects of the OBJECTS section but layouts, header variables, classes, and
// the groups of modelled objects that no typed call reads. They are kept as
// the file gave them, group by group, and written back on saving, their
// handles and the handles they point at made to agree with the drawing's.
// No module reads them.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "AcDbEntity.h"

// An entity of a kind the model does not keep: its groups after the 0, in
// the file's order (handle, owner and extended data apart). A polygon mesh
// or polyface mesh owns its vertices and end marker the same way.
class AcDbCarriedEntity : public AcDbEntity {
    VPLAT_DB_CLASS(AcDbCarriedEntity)
public:
    explicit AcDbCarriedEntity(std::wstring kind) : m_kind(std::move(kind)) {}
    const wchar_t* dxfName() const override { return m_kind.c_str(); }
    void subObjects(std::vector<AcDbObject*>& out) const override {
        for (const auto& s : m_subs) out.push_back(s.get());
    }
    std::vector<std::unique_ptr<AcDbCarriedEntity>>& subs() { return m_subs; }

private:
    std::wstring m_kind;
    std::vector<std::unique_ptr<AcDbCarriedEntity>> m_subs;
};

// A table record or an object of the OBJECTS section the model does not
// keep, with its groups after the 0.
class AcDbCarriedObject : public AcDbObject {
    VPLAT_DB_CLASS(AcDbCarriedObject)
public:
    explicit AcDbCarriedObject(std::wstring kind) : m_kind(std::move(kind)) {}
    const wchar_t* dxfName() const override { return m_kind.c_str(); }

private:
    std::wstring m_kind;
};

namespace vplat {

// A table the model does not keep (VPORT, LTYPE, STYLE, VIEW, UCS,
// DIMSTYLE), or the head of one it keeps: the TABLE's own groups after its
// name and its records in the file's order.
struct CarriedTable {
    std::wstring name;
    AcDbObjectId head;                  // the TABLE object, holding its groups
    std::vector<AcDbObjectId> records;  // AcDbCarriedObject each
};

struct CarriedStore {
    // Header variables the model does not keep, in the file's order: the
    // name and its groups.
    std::vector<std::pair<std::wstring, DxfTags>> header;
    // CLASS records, each its groups.
    std::vector<DxfTags> classes;
    std::vector<CarriedTable> tables;
    // The objects of the OBJECTS section but layouts, in the file's order;
    // the first one is the root dictionary when its owner is 0.
    std::vector<AcDbObjectId> objects;
    // File handles that the drawing gave another object, or took for an
    // object it keeps under another handle (a table's head): the object meant.
    std::unordered_map<uint64_t, DbStub*> renumbered;

    CarriedTable* Table(std::wstring_view name);
    const CarriedTable* Table(std::wstring_view name) const;
    bool Empty() const { return header.empty() && classes.empty() && tables.empty() && objects.empty(); }
};

// The drawing's store of what is carried through, made when first asked for.
CarriedStore& Carried(AcDbDatabase* db);
const CarriedStore* CarriedOf(const AcDbDatabase* db);

// Whether a group code holds a handle that points at another object (soft
// and hard pointers and owners, 320-369, 390-399, 480-481), or 5 / 105 the
// object's own.
inline bool IsPointerCode(int code) {
    return (code >= 320 && code <= 369) || (code >= 390 && code <= 399) || code == 480 || code == 481;
}

// The handle of the file's owner of an object's groups: its first 330
// outside application groups and before any subclass marker (0: none).
uint64_t FileOwnerOf(const DxfTags& groups);

// The object a handle of the file stands for now, or null when it is gone
// (never in the drawing, or erased).
DbStub* ResolveFileHandle(const AcDbDatabase* db, uint64_t fileHandle);

// Groups carried into another drawing: the handles they point at mean
// nothing there, and point at nothing (0).
DxfTags WithoutPointers(const DxfTags& tags);
// A copy of a carried entity, with what it owns, for another drawing.
AcDbCarriedEntity* CloneCarried(const AcDbCarriedEntity* e);
// The records of the carried tables (text styles, line types, dimension
// styles ...) of `from` that `to` lacks, by name, copied into `to`: what its
// copied entities and layers name comes along.
void CopyCarriedRecords(AcDbDatabase* to, const AcDbDatabase* from);

// The groups of a modelled object that the model does not read, each after
// the subclass marker (100) it stood under; groups before any marker come
// first (the application groups 102 of owners and reactors, an old file's
// groups). Null when there are none.
const DxfTags* ExtraGroups(const AcDbObject* o);
DxfTags& ExtraGroupsFor(AcDbObject* o);

}  // namespace vplat
