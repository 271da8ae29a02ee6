/*
 * Implements block references and viewports as entities whose properties live as DXF group tags in
 * m_data, read and written through tag helpers, with each setter refusing unless the object is
 * open for write. A reference's extents come from its block's entities mapped through
 * blockTransform, recursing into nested references under a thread-local depth limit and an
 * expansion budget shared by the whole outermost call. A viewport's extents are a rectangle around
 * its centre, and ViewportModelToPaper composes the matrix from model to paper coordinates.
 */
#include "AcDbBlockReference.h"

#include <cmath>

#include "AcDbDatabase.h"
#include "BlockNesting.h"
#include "DxfViewportGroups.h"

using vplat::DxfTag;
using vplat::PointOf;
using vplat::SetPoint;

VPLAT_DB_CLASS_IMPL(AcDbBlockReference, AcDbEntity)
VPLAT_DB_CLASS_IMPL(AcDbViewport, AcDbEntity)

#define WRITE_GUARD \
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite

AcDbBlockReference::AcDbBlockReference() : AcDbBlockReference(AcGePoint3d(), AcDbObjectId()) {}

// Writes the defaults the getters read: point 10 for the insertion point, unit scales in 41 to 43
// and zero rotation in 50.
AcDbBlockReference::AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId block) : m_block(block) {
    SetPoint(m_data, 10, position);
    m_data.push_back(DxfTag::Real(41, 1.0));
    m_data.push_back(DxfTag::Real(42, 1.0));
    m_data.push_back(DxfTag::Real(43, 1.0));
    m_data.push_back(DxfTag::Real(50, 0.0));
}

// Refuses an id that is not a block record, and a block that WouldInsertItself reports as reaching
// the block that owns this reference.
Acad::ErrorStatus AcDbBlockReference::setBlockTableRecord(AcDbObjectId id) {
    WRITE_GUARD;
    if (!vplat::Peek<AcDbBlockTableRecord>(id)) return Acad::eInvalidInput;
    if (vplat::WouldInsertItself(id, ownerId())) return Acad::eSelfReference;
    m_block = id;
    return Acad::eOk;
}

AcGePoint3d AcDbBlockReference::position() const { return PointOf(m_data, 10); }

Acad::ErrorStatus AcDbBlockReference::setPosition(const AcGePoint3d& p) {
    WRITE_GUARD;
    SetPoint(m_data, 10, p);
    return Acad::eOk;
}

double AcDbBlockReference::rotation() const { return vplat::TagAngle(m_data, 50); }

Acad::ErrorStatus AcDbBlockReference::setRotation(double r) {
    WRITE_GUARD;
    vplat::SetAngleTag(m_data, 50, r);
    return Acad::eOk;
}

// A missing scale tag reads as 1.
AcGeScale3d AcDbBlockReference::scaleFactors() const {
    return {vplat::TagReal(m_data, 41, 1), vplat::TagReal(m_data, 42, 1), vplat::TagReal(m_data, 43, 1)};
}

Acad::ErrorStatus AcDbBlockReference::setScaleFactors(const AcGeScale3d& s) {
    WRITE_GUARD;
    vplat::SetTag(m_data, DxfTag::Real(41, s.sx));
    vplat::SetTag(m_data, DxfTag::Real(42, s.sy));
    vplat::SetTag(m_data, DxfTag::Real(43, s.sz));
    return Acad::eOk;
}

// Subtracts the block origin, scales, rotates about z, then moves to the position (the matrices
// apply right to left). E.g. origin (1,0,0), scale 2, rotation 90 degrees, position (10,0,0):
// block point (2,0,0) becomes (1,0,0), (2,0,0), (0,2,0) and finally (10,2,0).
AcGeMatrix3d AcDbBlockReference::blockTransform() const {
    AcGeScale3d s = scaleFactors();
    AcGeMatrix3d scale;
    scale.entry[0][0] = s.sx, scale.entry[1][1] = s.sy, scale.entry[2][2] = s.sz;
    AcGePoint3d base;
    // An unknown block leaves the base at the origin.
    if (auto* b = vplat::Peek<AcDbBlockTableRecord>(m_block)) base = b->origin();
    AcGePoint3d p = position();
    return AcGeMatrix3d::translation(AcGeVector3d(p.x, p.y, p.z)) *
           AcGeMatrix3d::rotation(rotation(), AcGeVector3d::kZAxis) * scale *
           AcGeMatrix3d::translation(AcGeVector3d(-base.x, -base.y, -base.z));
}

// The new attribute's id is discarded.
Acad::ErrorStatus AcDbBlockReference::appendAttribute(AcDbAttribute* a) {
    AcDbObjectId id;
    return appendAttribute(id, a);
}

Acad::ErrorStatus AcDbBlockReference::appendAttribute(AcDbObjectId& id, AcDbAttribute* a) {
    WRITE_GUARD;
    // The layer is read before appending and written back after it; a null attribute yields layer
    // 0 here, and AppendSub's status decides whether the rest runs.
    std::wstring layer = a ? a->layerName() : L"0";
    Acad::ErrorStatus es = vplat::AppendSub(this, m_attributes, a, &id);
    if (es != Acad::eOk) return es;
    // An attribute keeps its own layer; appended to a reference of a drawing
    // it joins the drawing open for write, and the caller closes it.
    vplat::SetTag(a->data(), DxfTag::Text(8, layer));
    if (!id.isNull()) a->m_writer = true;
    return es;
}

AcDbObjectIterator* AcDbBlockReference::attributeIterator() const { return vplat::Iterator(m_attributes); }

// Attributes are listed as sub-objects so that DrawingStore::Join joins them along with the
// reference.
void AcDbBlockReference::subObjects(std::vector<AcDbObject*>& out) const {
    if (!m_attributes.vertices.empty()) vplat::Subs(m_attributes, out);
}

namespace {
// The expansion the current extents call belongs to: nested references share
// the outermost reference's depth and budget.
thread_local int t_depth = 0;
// Null outside any expansion; while one is alive it points at the outermost NestedExpansion's
// budget.
thread_local vplat::ExpansionBudget* t_budget = nullptr;

// Marks one level of expansion: the first one on a thread owns the budget and publishes it, inner
// ones only count depth, and destruction undoes both. Copies are deleted since a copy would undo
// the count twice.
class NestedExpansion {
public:
    NestedExpansion() : m_outer(t_budget == nullptr) {
        if (m_outer) t_budget = &m_own;
        ++t_depth;
    }
    ~NestedExpansion() {
        --t_depth;
        if (m_outer) t_budget = nullptr;
    }
    NestedExpansion(const NestedExpansion&) = delete;
    NestedExpansion& operator=(const NestedExpansion&) = delete;
    // The outermost level has depth 1, so expansion stops below kMaxBlockDepth levels.
    bool Deeper() const { return t_depth <= vplat::kMaxBlockDepth; }

private:
    vplat::ExpansionBudget m_own;
    bool m_outer;
};
}  // namespace

// Block entities are gathered in block coordinates and transformed once; attributes are then added
// untransformed. When nothing gives extents (missing block, too deep, budget spent, empty block)
// the extents collapse to the insertion point.
Acad::ErrorStatus AcDbBlockReference::getGeomExtents(AcDbExtents& e) const {
    e = AcDbExtents();
    auto* b = vplat::Peek<AcDbBlockTableRecord>(m_block);
    // Built before the depth test so this call counts as a level itself; a block that reaches
    // itself stops at the depth limit.
    NestedExpansion nesting;
    if (b && nesting.Deeper()) {
        for (AcDbObjectId id : b->entityIds()) {
            // Each entity examined draws on the budget shared by all levels; when Take() refuses,
            // the rest are skipped and what was gathered is kept.
            if (!t_budget->Take()) break;
            auto* ent = vplat::Peek<AcDbEntity>(id);
            // Attribute definitions in the block do not count towards a reference's extents.
            if (!ent || ent->isErased() || AcDbAttributeDefinition::cast(ent)) continue;
            AcDbExtents x;
            if (ent->getGeomExtents(x) == Acad::eOk) e.addExt(x);
        }
        e.transformBy(blockTransform());
    }
    for (const auto& a : m_attributes.vertices) {
        AcDbExtents x;
        if (!a->isErased() && a->getGeomExtents(x) == Acad::eOk) e.addExt(x);
    }
    if (e.isEmpty()) e.addPoint(position());
    return Acad::eOk;
}

AcDbViewport::AcDbViewport() {
    // Every group a viewport carries, with the values of one never changed
    // (off, number 2, a view of height 1 down the z axis).
    SetPoint(m_data, 10, AcGePoint3d());
    // Groups of releases later than the one written are left out; code 10 was set just above and
    // is not added twice.
    for (const vplat::ViewportGroup& g : vplat::ViewportGroups())
        if (g.value.code != 10 && g.since <= vplat::kWrittenRelease) m_data.push_back(g.value);
}

AcGePoint3d AcDbViewport::centerPoint() const { return PointOf(m_data, 10); }

Acad::ErrorStatus AcDbViewport::setCenterPoint(const AcGePoint3d& p) {
    WRITE_GUARD;
    SetPoint(m_data, 10, p);
    return Acad::eOk;
}

double AcDbViewport::width() const { return vplat::TagReal(m_data, 40); }

Acad::ErrorStatus AcDbViewport::setWidth(double w) {
    WRITE_GUARD;
    vplat::SetTag(m_data, DxfTag::Real(40, w));
    return Acad::eOk;
}

double AcDbViewport::height() const { return vplat::TagReal(m_data, 41); }

Acad::ErrorStatus AcDbViewport::setHeight(double h) {
    WRITE_GUARD;
    vplat::SetTag(m_data, DxfTag::Real(41, h));
    return Acad::eOk;
}

AcGePoint2d AcDbViewport::viewCenter() const { return PointOf(m_data, 12).convert2d(); }

Acad::ErrorStatus AcDbViewport::setViewCenter(const AcGePoint2d& p) {
    WRITE_GUARD;
    SetPoint(m_data, 12, AcGePoint3d(p.x, p.y, 0));
    return Acad::eOk;
}

AcGePoint3d AcDbViewport::viewTarget() const { return PointOf(m_data, 17); }

Acad::ErrorStatus AcDbViewport::setViewTarget(const AcGePoint3d& p) {
    WRITE_GUARD;
    SetPoint(m_data, 17, p);
    return Acad::eOk;
}

AcGeVector3d AcDbViewport::viewDirection() const {
    AcGePoint3d p = PointOf(m_data, 16);
    return {p.x, p.y, p.z};
}

Acad::ErrorStatus AcDbViewport::setViewDirection(const AcGeVector3d& v) {
    WRITE_GUARD;
    SetPoint(m_data, 16, AcGePoint3d(v.x, v.y, v.z));
    return Acad::eOk;
}

// A missing tag reads as 1 and setViewHeight refuses zero and negatives, since
// ViewportModelToPaper divides by this value.
double AcDbViewport::viewHeight() const { return vplat::TagReal(m_data, 45, 1); }

Acad::ErrorStatus AcDbViewport::setViewHeight(double h) {
    WRITE_GUARD;
    if (h <= 0) return Acad::eInvalidInput;
    vplat::SetTag(m_data, DxfTag::Real(45, h));
    return Acad::eOk;
}

double AcDbViewport::twistAngle() const { return vplat::TagAngle(m_data, 51); }

Acad::ErrorStatus AcDbViewport::setTwistAngle(double a) {
    WRITE_GUARD;
    vplat::SetAngleTag(m_data, 51, a);
    return Acad::eOk;
}

// A positive value in 68 is on; 0 and negatives read as off.
bool AcDbViewport::isOn() const { return vplat::TagInt(m_data, 68) > 0; }

Acad::ErrorStatus AcDbViewport::setOn() {
    WRITE_GUARD;
    vplat::SetTag(m_data, DxfTag::Int(68, 1));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setOff() {
    WRITE_GUARD;
    vplat::SetTag(m_data, DxfTag::Int(68, 0));
    return Acad::eOk;
}

int AcDbViewport::number() const { return static_cast<int>(vplat::TagInt(m_data, 69)); }

// E.g. centre (5,5), width 4 and height 2 give (3,4) to (7,6), at the centre's z.
Acad::ErrorStatus AcDbViewport::getGeomExtents(AcDbExtents& e) const {
    AcGePoint3d c = centerPoint();
    double w = width() / 2, h = height() / 2;
    e.set(AcGePoint3d(c.x - w, c.y - h, c.z), AcGePoint3d(c.x + w, c.y + h, c.z));
    return Acad::eOk;
}

namespace vplat {
// Right to left: moves the target to the origin, applies the twist, moves the view centre to the
// origin, scales by paper height over view height, and places the result at the viewport centre.
// E.g. height 2 and view height 10 give scale 0.2, so 10 model units fill 2 paper units.
AcGeMatrix3d ViewportModelToPaper(const AcDbViewport* vp) {
    AcGePoint3d c = vp->centerPoint();
    double s = vp->height() / vp->viewHeight();
    AcGePoint3d tg = vp->viewTarget();
    AcGePoint2d vc = vp->viewCenter();
    return AcGeMatrix3d::translation(AcGeVector3d(c.x, c.y, 0)) * AcGeMatrix3d::scaling(s) *
           AcGeMatrix3d::translation(AcGeVector3d(-vc.x, -vc.y, 0)) *
           AcGeMatrix3d::rotation(vp->twistAngle(), AcGeVector3d::kZAxis) *
           AcGeMatrix3d::translation(AcGeVector3d(-tg.x, -tg.y, -tg.z));
}
}  // namespace vplat
