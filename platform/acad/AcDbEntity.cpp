/*
 * Keeps an entity's properties as DXF groups in its own tag list: the layer name in group 8, the
 * colour index in 62 and the lineweight in 370. A "by layer" colour or lineweight is stored by
 * removing the group, and reading a missing group gives "by layer" back. Each setter checks that
 * the entity is open for write and validates the value before changing anything. With doSubents it
 * then passes the value to the entities it owns, such as vertices and attributes.
 */
#include "AcDbEntity.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <iterator>

#include "AcDbDatabase.h"

using vplat::DxfTag;

VPLAT_DB_CLASS_IMPL(AcDbEntity, AcDbObject)
VPLAT_DB_CLASS_IMPL(AcDbCurve, AcDbEntity)
VPLAT_DB_CLASS_IMPL(AcDbSequenceEnd, AcDbEntity)

namespace vplat {
// Allocated with malloc so that acutDelString can release it with std::free; size()+1 characters
// are copied so the terminator comes along.
ACHAR* NewString(const std::wstring& s) {
    auto* d = static_cast<ACHAR*>(std::malloc((s.size() + 1) * sizeof(ACHAR)));
    std::wmemcpy(d, s.c_str(), s.size() + 1);
    return d;
}
}  // namespace vplat

void acutDelString(ACHAR*& s) {
    std::free(s);
    s = nullptr;
}

// Starting with min above max makes isEmpty (min.x > max.x) true until the first point, and that
// first addPoint then sets both corners at once.
AcDbExtents::AcDbExtents() : m_min(1e300, 1e300, 1e300), m_max(-1e300, -1e300, -1e300) {}

void AcDbExtents::addPoint(const AcGePoint3d& p) {
    for (int i = 0; i < 3; ++i) {
        if (p[i] < m_min[i]) m_min[i] = p[i];
        if (p[i] > m_max[i]) m_max[i] = p[i];
    }
}

// The inverted corners of an empty extents would otherwise push both sentinels into this box.
void AcDbExtents::addExt(const AcDbExtents& e) {
    if (e.isEmpty()) return;
    addPoint(e.m_min);
    addPoint(e.m_max);
}

// Bits 0, 1 and 2 of i pick max or min for x, y and z; for example i = 5 (binary 101) gives
// (max.x, min.y, max.z). The result is the axis-aligned box around the eight transformed corners,
// so a rotation can make it larger than the rotated shape.
void AcDbExtents::transformBy(const AcGeMatrix3d& m) {
    if (isEmpty()) return;
    AcDbExtents out;
    for (int i = 0; i < 8; ++i) {
        AcGePoint3d p((i & 1) ? m_max.x : m_min.x, (i & 2) ? m_max.y : m_min.y, (i & 4) ? m_max.z : m_min.z);
        out.addPoint(p.transformBy(m));
    }
    *this = out;
}

AcDbEntity::AcDbEntity() {
    // Room for the few groups every kind starts with, in one allocation.
    m_data.reserve(4);
    m_data.push_back(DxfTag::Text(8, L"0"));
}

// An entity without group 8 reads as layer "0".
std::wstring AcDbEntity::layerName() const { return vplat::TagText(m_data, 8, L"0"); }

ACHAR* AcDbEntity::layer() const { return vplat::NewString(layerName()); }

// Looks the name up in the entity's own database, or in the working database for an entity not yet
// added; the id is null when there is no database, no layer table or no such layer.
AcDbObjectId AcDbEntity::layerId() const {
    AcDbDatabase* db = databaseOrWorking();
    if (!db) return {};
    AcDbLayerTable* t = vplat::Peek<AcDbLayerTable>(db->layerTableId());
    return t ? t->find(layerName()) : AcDbObjectId();
}

// Checks run in order: write open, a non-empty name, then the layer must exist; the entity is left
// unchanged on any failure.
Acad::ErrorStatus AcDbEntity::setLayer(const ACHAR* name, bool doSubents) {
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    if (!name || !*name) return Acad::eInvalidInput;
    AcDbDatabase* db = databaseOrWorking();
    AcDbLayerTable* t = db ? vplat::Peek<AcDbLayerTable>(db->layerTableId()) : nullptr;
    AcDbObjectId id = t ? t->find(name) : AcDbObjectId();
    if (id.isNull()) return Acad::eKeyNotFound;
    // Keep the table's spelling of the name.
    vplat::SetTag(m_data, DxfTag::Text(8, vplat::Peek<AcDbLayerTableRecord>(id)->name()));
    // Owned entities get this entity's newly set name directly through their tags, without their
    // own write check.
    if (doSubents) {
        std::vector<AcDbObject*> subs;
        subObjects(subs);
        for (AcDbObject* s : subs)
            if (auto* e = AcDbEntity::cast(s)) vplat::SetTag(e->data(), DxfTag::Text(8, layerName()));
    }
    return Acad::eOk;
}

// A null id or an id that is not a layer record gives eInvalidInput; anything else goes through
// the name overload and its checks.
Acad::ErrorStatus AcDbEntity::setLayer(AcDbObjectId layerId, bool doSubents) {
    auto* r = vplat::Peek<AcDbLayerTableRecord>(layerId);
    if (!r) return Acad::eInvalidInput;
    return setLayer(r->name().c_str(), doSubents);
}

// A missing group 62 reads as 256, by layer.
Adesk::UInt16 AcDbEntity::colorIndex() const { return static_cast<Adesk::UInt16>(vplat::TagInt(m_data, 62, 256)); }

// Accepts 0 to 257. Each owned entity goes through its own setColorIndex and write check, with
// doSubents false so it does not descend further.
Acad::ErrorStatus AcDbEntity::setColorIndex(Adesk::UInt16 color, bool doSubents) {
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    if (color > 257) return Acad::eInvalidInput;
    if (color == 256) vplat::RemoveTags(m_data, 62);
    else vplat::SetTag(m_data, DxfTag::Int(62, color));
    if (doSubents) {
        std::vector<AcDbObject*> subs;
        subObjects(subs);
        for (AcDbObject* s : subs)
            if (auto* e = AcDbEntity::cast(s)) e->setColorIndex(color, false);
    }
    return Acad::eOk;
}

// Only the colour's index is kept.
Acad::ErrorStatus AcDbEntity::setColor(const AcCmColor& color, bool doSubents) {
    return setColorIndex(color.colorIndex(), doSubents);
}

// Unlike setLayer, the layer name is copied without checking this drawing's layer table, and it
// goes only onto this entity; doSubents reaches only the colour.
Acad::ErrorStatus AcDbEntity::setPropertiesFrom(const AcDbEntity* other, bool doSubents) {
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    if (!other) return Acad::eNullObjectPointer;
    vplat::SetTag(m_data, DxfTag::Text(8, other->layerName()));
    return setColorIndex(other->colorIndex(), doSubents);
}

namespace vplat {
bool IsLineWeight(int64_t v) {
    static const int weights[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,  53,
                                  60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211, -1, -2, -3};
    return std::find(std::begin(weights), std::end(weights), v) != std::end(weights);
}
}  // namespace vplat

// A stored value outside the list reads as by layer; for example 37 gives -1.
AcDb::LineWeight AcDbEntity::lineWeight() const {
    int64_t w = vplat::TagInt(m_data, 370, AcDb::kLnWtByLayer);
    return vplat::IsLineWeight(w) ? static_cast<AcDb::LineWeight>(w) : AcDb::kLnWtByLayer;
}

Acad::ErrorStatus AcDbEntity::setLineWeight(AcDb::LineWeight weight, bool doSubents) {
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    if (!vplat::IsLineWeight(weight)) return Acad::eInvalidInput;
    if (weight == AcDb::kLnWtByLayer) vplat::RemoveTags(m_data, 370);
    else vplat::SetTag(m_data, DxfTag::Int(370, weight));
    if (doSubents) {
        std::vector<AcDbObject*> subs;
        subObjects(subs);
        for (AcDbObject* s : subs)
            if (auto* e = AcDbEntity::cast(s)) e->setLineWeight(weight, false);
    }
    return Acad::eOk;
}

AcCmColor AcDbEntity::color() const {
    AcCmColor c;
    c.setColorIndex(colorIndex());
    return c;
}

// The extents are reset first, so on failure they are empty. Point groups 10 to 13 in the entity's
// data are the corners taken; eInvalidExtents means there were none.
Acad::ErrorStatus AcDbEntity::getGeomExtents(AcDbExtents& extents) const {
    extents = AcDbExtents();
    double p[3];
    bool any = false;
    for (const DxfTag& t : m_data)
        if (t.kind == DxfTag::Kind::Point && t.code >= 10 && t.code <= 13) {
            p[0] = t.v()[0], p[1] = t.v()[1], p[2] = t.v()[2];
            extents.addPoint(asPnt3d(p));
            any = true;
        }
    return any ? Acad::eOk : Acad::eInvalidExtents;
}

// Moves at least once, then keeps moving past erased items while inside the range. For example,
// with items [a, erased b, c] at 0, a forward step lands on c and returns true.
bool AcDbObjectIterator::step(bool backwards, bool skipErased) {
    do {
        m_pos += backwards ? -1 : 1;
    } while (!done() && skipErased && m_items[static_cast<size_t>(m_pos)]->isErased());
    return !done();
}

// Null past either end.
AcDbObjectId AcDbObjectIterator::objectId() const {
    return done() ? AcDbObjectId() : m_items[static_cast<size_t>(m_pos)]->objectId();
}

// Null past either end, or for an item that is not an entity.
AcDbEntity* AcDbObjectIterator::entity() {
    return done() ? nullptr : AcDbEntity::cast(m_items[static_cast<size_t>(m_pos)]);
}
