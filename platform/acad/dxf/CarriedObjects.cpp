/*
 * Keeps the parts of a drawing file the model does not hold, in a store made on first use.
 * Carried() creates the store; CarriedOf returns null until then, so readers must check.
 * ResolveFileHandle maps a file handle through the renumbered table before the object store.
 * WithoutPointers, CloneCarried and CopyCarriedRecords move carried data between drawings with
 * pointer groups zeroed. FileOwnerOf and MarkersOfOldKind give the writer an object's owner and
 * the subclass markers to rebuild.
 */
#include "CarriedObjects.h"

#include "AcDbDatabase.h"
#include "HostText.h"

VPLAT_DB_CLASS_IMPL(AcDbCarriedEntity, AcDbEntity)
VPLAT_DB_CLASS_IMPL(AcDbCarriedObject, AcDbObject)

namespace vplat {

// Linear, case-insensitive search; the first table of that name wins.
CarriedTable* CarriedStore::Table(std::wstring_view name) {
    for (CarriedTable& t : tables)
        if (EqualNoCase(t.name, std::wstring(name))) return &t;
    return nullptr;
}

const CarriedTable* CarriedStore::Table(std::wstring_view name) const {
    // Reuses the non-const search, which changes nothing.
    return const_cast<CarriedStore*>(this)->Table(name);
}

CarriedStore& Carried(AcDbDatabase* db) {
    auto& c = db->store().carried;
    if (!c) c = std::make_unique<CarriedStore>();
    return *c;
}

const CarriedStore* CarriedOf(const AcDbDatabase* db) { return db->store().carried.get(); }

DbStub* ResolveFileHandle(const AcDbDatabase* db, uint64_t fileHandle) {
    // Handle 0 stands for no object.
    if (fileHandle == 0) return nullptr;
    DbStub* s = nullptr;
    if (const CarriedStore* c = CarriedOf(db)) {
        // The renumbered table is consulted first, so a handle the drawing gave to another object
        // resolves to the one the file meant.
        auto it = c->renumbered.find(fileHandle);
        if (it != c->renumbered.end()) s = it->second;
    }
    if (!s) s = db->store().ByHandle(fileHandle);
    // Missing, objectless or erased objects all give null.
    if (!s || !s->object || s->object->isErased()) return nullptr;
    return s;
}

const DxfTags* ExtraGroups(const AcDbObject* o) { return o->m_extra.get(); }

DxfTags& ExtraGroupsFor(AcDbObject* o) {
    if (!o->m_extra) o->m_extra = std::make_unique<DxfTags>();
    return *o->m_extra;
}

DxfTags WithoutPointers(const DxfTags& tags) {
    DxfTags out = tags;
    for (DxfTag& t : out)
        if (IsPointerCode(t.code) && t.kind == DxfTag::Kind::Text) t = DxfTag::Text(t.code, L"0");
    return out;
}

AcDbCarriedEntity* CloneCarried(const AcDbCarriedEntity* e) {
    // The copy, and each carried sub-entity copied into it, is not added to any store here.
    auto* c = new AcDbCarriedEntity(e->dxfName());
    c->data() = WithoutPointers(e->data());
    c->xdataGroups() = e->xdataGroups();
    std::vector<AcDbObject*> subs;
    e->subObjects(subs);
    for (AcDbObject* s : subs)
        if (auto* sub = AcDbCarriedEntity::cast(s)) c->subs().emplace_back(CloneCarried(sub));
    return c;
}

void CopyCarriedRecords(AcDbDatabase* to, const AcDbDatabase* from) {
    const CarriedStore* src = CarriedOf(from);
    if (!src) return;
    for (const CarriedTable& t : src->tables) {
        // Called inside the loop, so the destination store is made only when the source has a
        // table.
        CarriedStore& dst = Carried(to);
        CarriedTable* into = dst.Table(t.name);
        if (!into) {
            auto* head = new AcDbCarriedObject(L"TABLE");
            head->data() = {DxfTag::Text(2, t.name), DxfTag::Text(100, L"AcDbSymbolTable"), DxfTag::Int(70, 0)};
            // A new head gets a name, a marker and a count of 0.
            dst.tables.push_back({t.name, to->store().Add(head, 0, true), {}});
            // The pointer into tables stays valid for this table's records; the next push_back
            // happens only in a later pass, which looks the table up again.
            into = &dst.tables.back();
        }
        for (AcDbObjectId id : t.records) {
            auto* r = Peek<AcDbCarriedObject>(id);
            if (!r || r->isErased()) continue;
            const std::wstring name = TagText(r->data(), 2);
            bool have = false;
            // Records are matched by name (group 2), ignoring case and erased ones; copies added
            // earlier in this loop are also checked, so a repeated name is copied only once.
            for (AcDbObjectId mine : into->records)
                if (auto* m = Peek<AcDbCarriedObject>(mine); m && !m->isErased())
                    have = have || EqualNoCase(TagText(m->data(), 2), name);
            if (have) continue;
            auto* copy = new AcDbCarriedObject(r->dxfName());
            copy->data() = WithoutPointers(r->data());
            into->records.push_back(to->store().Add(copy, 0, true));
        }
    }
}

}  // namespace vplat

#include "DxfCarriedWriter.h"

namespace vplat {

uint64_t FileOwnerOf(const DxfTags& groups) {
    bool in102 = false;
    for (const DxfTag& t : groups) {
        // An application group opens with a 102 starting "{" and ends with "}"; a 330 inside it
        // (e.g. a reactor) is skipped. For 102 "{ACAD_REACTORS", 330 "1A", 102 "}", 330 "1F", the
        // owner is taken from the second 330.
        if (t.code == 102) in102 = t.s().substr(0, 1) == L"{";
        else if (t.code == 100) return 0;
        else if (t.code == 330 && !in102) return CarriedHandle(t);
    }
    return 0;
}

namespace {
// A dimension's subclasses after AcDbDimension, by its type (70, the flags
// 32, 64 and 128 aside): the first group of each, or the end.
const std::vector<std::pair<const char*, int>>* DimensionMarkers(const DxfTags& groups) {
    // Indexed by the low three bits of 70: 33 & 7 = 1 gives the aligned markers; a missing or
    // non-integer 70, or 7, uses row 0.
    static const std::vector<std::pair<const char*, int>> kByType[] = {
        {{"AcDbDimension", 0}, {"AcDbAlignedDimension", 13}, {"AcDbRotatedDimension", kAfterAllGroups}},
        {{"AcDbDimension", 0}, {"AcDbAlignedDimension", 13}},
        {{"AcDbDimension", 0}, {"AcDb2LineAngularDimension", 13}},
        {{"AcDbDimension", 0}, {"AcDbDiametricDimension", 15}},
        {{"AcDbDimension", 0}, {"AcDbRadialDimension", 15}},
        {{"AcDbDimension", 0}, {"AcDb3PointAngularDimension", 13}},
        {{"AcDbDimension", 0}, {"AcDbOrdinateDimension", 13}},
    };
    const DxfTag* type = FindTag(groups, 70);
    const int64_t t = type && type->kind == DxfTag::Kind::Int ? (type->i() & 7) : 0;
    return &kByType[t < 7 ? t : 0];
}
}  // namespace

const std::vector<std::pair<const char*, int>>* MarkersOfOldKind(std::wstring_view kind, bool entity,
                                                                 const DxfTags& groups) {
    // Dimensions depend on their groups; other kinds use the fixed lists below. An unlisted kind
    // gives null, while SEQEND gives an empty list.
    if (entity && kind == L"DIMENSION") return DimensionMarkers(groups);
    static const std::vector<OldMarkers> entities = {
        {L"ARC", {{"AcDbCircle", 0}, {"AcDbArc", 50}}},
        {L"POINT", {{"AcDbPoint", 0}}},
        {L"SOLID", {{"AcDbTrace", 0}}},
        {L"TRACE", {{"AcDbTrace", 0}}},
        {L"SHAPE", {{"AcDbShape", 0}}},
        {L"VERTEX", {{"AcDbVertex", 0}, {"AcDbPolyFaceMeshVertex", 0}}},
        {L"POLYLINE", {{"AcDbPolyFaceMesh", 0}}},
        {L"SEQEND", {}},
    };
    static const std::vector<OldMarkers> records = {
        {L"VPORT", {{"AcDbViewportTableRecord", 0}}},   {L"LTYPE", {{"AcDbLinetypeTableRecord", 0}}},
        {L"STYLE", {{"AcDbTextStyleTableRecord", 0}}},  {L"VIEW", {{"AcDbViewTableRecord", 0}}},
        {L"UCS", {{"AcDbUCSTableRecord", 0}}},          {L"DIMSTYLE", {{"AcDbDimStyleTableRecord", 0}}},
    };
    for (const OldMarkers& m : entity ? entities : records)
        if (kind == m.kind) return &m.markers;
    return nullptr;
}

}  // namespace vplat
