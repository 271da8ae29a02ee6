/*
 * Implements the three polyline kinds and their vertices on top of the group-code storage of
 * AcDbObject. The 2D and 3D polylines keep their vertices as separate owned entities in a
 * VertexOwner, which AppendSub fills and joins to the owner's database together with the list's
 * end marker. The lightweight polyline keeps each vertex inside its own tags as a group 10 point,
 * optionally followed by a group 42 bulge before the next point. PolylineVertices flattens any of
 * the three into PolyVertex records, and each kind's extents come from that list. Setters that
 * return a status first require the object to be open for write.
 */
#include "AcDbPolylines.h"

#include <cmath>

#include "AcDbDatabase.h"

using vplat::DxfTag;
using vplat::PointOf;
using vplat::SetPoint;

// Each descriptor is a function-local static built on first call, named after the class and linked
// to its parent class's descriptor.
VPLAT_DB_CLASS_IMPL(AcDb2dVertex, AcDbEntity)
VPLAT_DB_CLASS_IMPL(AcDb3dPolylineVertex, AcDbEntity)
VPLAT_DB_CLASS_IMPL(AcDb2dPolyline, AcDbCurve)
VPLAT_DB_CLASS_IMPL(AcDb3dPolyline, AcDbCurve)
VPLAT_DB_CLASS_IMPL(AcDbPolyline, AcDbCurve)

#define WRITE_GUARD \
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite

namespace vplat {

// Every vertex list has its end marker from construction on, so Subs and AppendSub use seqEnd
// without a null check.
VertexOwner::VertexOwner() : seqEnd(new AcDbSequenceEnd) {}

// Adds a sub-entity to its owner: it takes the owner's layer and, when the
// owner is in a drawing, an id there.
Acad::ErrorStatus AppendSub(AcDbEntity* owner, VertexOwner& list, AcDbEntity* sub, AcDbObjectId* id) {
    // Only an object not yet stored anywhere may be appended; one that already has a stub is
    // refused with eInvalidInput.
    if (!sub) return Acad::eNullObjectPointer;
    if (!sub->isNewObject()) return Acad::eInvalidInput;
    // Group 8 holds the layer; the vertex copies the owner's layer as it is at the time of
    // appending.
    SetTag(sub->data(), DxfTag::Text(8, owner->layerName()));
    // The list takes ownership of the vertex from here on, whether or not the owner is in a
    // database.
    list.vertices.emplace_back(sub);
    sub->m_owner = owner->objectId();
    // Only an owner that is in a database gives the vertex an id; without one, a requested id is
    // set to null.
    if (AcDbDatabase* db = owner->database()) {
        AcDbObjectId vid = db->store().Add(sub, 0, false);
        sub->m_owner = owner->objectId();
        if (id) *id = vid;
        // The end of the list joins with its first entry: it is written with
        // the entity, so it needs its handle before any save.
        if (list.seqEnd->isNewObject()) {
            db->store().Add(list.seqEnd.get(), 0, false);
            list.seqEnd->m_owner = owner->objectId();
        }
    } else if (id) {
        *id = AcDbObjectId();
    }
    return Acad::eOk;
}

// Lists every vertex, erased ones included, and then the end marker last; appendAcDbEntity reaches
// this through subObjects to check the layers of sub-entities.
void Subs(const VertexOwner& list, std::vector<AcDbObject*>& out) {
    for (const auto& v : list.vertices) out.push_back(v.get());
    out.push_back(list.seqEnd.get());
}

// Iterates only the vertices, not the end marker, and starts past any leading erased vertices. The
// iterator is allocated with new and returned to the caller.
AcDbObjectIterator* Iterator(const VertexOwner& list) {
    std::vector<AcDbObject*> items;
    for (const auto& v : list.vertices) items.push_back(v.get());
    auto* it = new AcDbObjectIterator(items);
    it->start();
    while (!it->done() && it->entity() && it->entity()->isErased()) it->step();
    return it;
}

// Returns false with an empty list for any entity that is none of the three polyline kinds. Erased
// 2D and 3D vertices are left out, and closed may be null.
bool PolylineVertices(const AcDbEntity* e, std::vector<PolyVertex>& out, bool* closed) {
    out.clear();
    if (auto* p2 = AcDb2dPolyline::cast(e)) {
        double elev = p2->elevation();
        for (const auto& v : const_cast<AcDb2dPolyline*>(p2)->vertexOwner().vertices) {
            auto* vx = AcDb2dVertex::cast(v.get());
            if (!vx || vx->isErased()) continue;
            AcGePoint3d p = vx->position();
            // A 2D vertex's own z is ignored; for example, a vertex at (1,2,5) on a polyline at
            // elevation 3 yields (1,2,3).
            p.z = elev;
            out.push_back({p, vx->bulge()});
        }
        if (closed) *closed = p2->isClosed();
        return true;
    }
    if (auto* p3 = AcDb3dPolyline::cast(e)) {
        for (const auto& v : const_cast<AcDb3dPolyline*>(p3)->vertexOwner().vertices) {
            auto* vx = AcDb3dPolylineVertex::cast(v.get());
            if (!vx || vx->isErased()) continue;
            // 3D vertices carry no bulge, so every segment is reported with bulge 0.
            out.push_back({vx->position(), 0});
        }
        if (closed) *closed = p3->isClosed();
        return true;
    }
    if (auto* lw = AcDbPolyline::cast(e)) {
        // One walk over the tags: each point, then the bulge that follows it
        // before the next point (the last one given wins).
        const DxfTags& d = lw->data();
        const double elev = lw->elevation();
        // For example, the tags 10(0,0), 42 0.5, 10(5,0) give two vertices with bulges 0.5 and 0.
        // A 42 before any point is ignored, and z comes from group 38 through elevation().
        for (const DxfTag& t : d) {
            if (t.code == 10) out.push_back({AcGePoint3d(t.v()[0], t.v()[1], elev), 0});
            else if (t.code == 42 && !out.empty()) out.back().bulge = t.v()[0];
        }
        if (closed) *closed = lw->isClosed();
        return true;
    }
    return false;
}

}  // namespace vplat

AcDb2dVertex::AcDb2dVertex() : AcDb2dVertex(AcGePoint3d()) {}

AcDb2dVertex::AcDb2dVertex(const AcGePoint3d& position, double bulge, double startWidth, double endWidth,
                           double tangent) {
    // Widths and bulge are stored only when nonzero, so a default vertex carries just its point
    // and group 70.
    SetPoint(m_data, 10, position);
    if (startWidth != 0) m_data.push_back(DxfTag::Real(40, startWidth));
    if (endWidth != 0) m_data.push_back(DxfTag::Real(41, endWidth));
    if (bulge != 0) m_data.push_back(DxfTag::Real(42, bulge));
    // A curve-fit tangent is flagged (2) and kept in degrees, as files hold it.
    m_data.push_back(DxfTag::Int(70, tangent != 0 ? 2 : 0));
    if (tangent != 0) m_data.push_back(DxfTag::Real(50, vplat::DegreesOf(tangent)));
}

AcGePoint3d AcDb2dVertex::position() const { return PointOf(m_data, 10); }

Acad::ErrorStatus AcDb2dVertex::setPosition(const AcGePoint3d& p) {
    WRITE_GUARD;
    SetPoint(m_data, 10, p);
    return Acad::eOk;
}

double AcDb2dVertex::bulge() const { return vplat::TagReal(m_data, 42); }

Acad::ErrorStatus AcDb2dVertex::setBulge(double b) {
    WRITE_GUARD;
    vplat::SetTag(m_data, DxfTag::Real(42, b));
    return Acad::eOk;
}

AcDb3dPolylineVertex::AcDb3dPolylineVertex() : AcDb3dPolylineVertex(AcGePoint3d()) {}

AcDb3dPolylineVertex::AcDb3dPolylineVertex(const AcGePoint3d& position) {
    SetPoint(m_data, 10, position);
    m_data.push_back(DxfTag::Int(70, 32));
}

AcGePoint3d AcDb3dPolylineVertex::position() const { return PointOf(m_data, 10); }

Acad::ErrorStatus AcDb3dPolylineVertex::setPosition(const AcGePoint3d& p) {
    WRITE_GUARD;
    SetPoint(m_data, 10, p);
    return Acad::eOk;
}

// The group 10 point carries only the elevation in its z; x and y stay 0.
AcDb2dPolyline::AcDb2dPolyline() {
    SetPoint(m_data, 10, AcGePoint3d());
    m_data.push_back(DxfTag::Int(70, 0));
}

AcDb2dPolyline::AcDb2dPolyline(AcDb::Poly2dType, const AcGePoint3dArray& vertices, double elevation, bool closed,
                               double defStartWidth, double defEndWidth, const AcGeDoubleArray* bulges) {
    SetPoint(m_data, 10, AcGePoint3d(0, 0, elevation));
    m_data.push_back(DxfTag::Int(70, closed ? 1 : 0));
    if (defStartWidth != 0) m_data.push_back(DxfTag::Real(40, defStartWidth));
    if (defEndWidth != 0) m_data.push_back(DxfTag::Real(41, defEndWidth));
    for (int i = 0; i < vertices.length(); ++i) {
        // A bulge array shorter than the vertex list gives 0 to the rest; for example, 3 vertices
        // with bulges {0.5} get 0.5, 0 and 0.
        double b = bulges && i < bulges->length() ? (*bulges)[i] : 0.0;
        AcGePoint3d p = vertices[i];
        // Each vertex's z is overwritten by the elevation, which is also what PolylineVertices
        // reports for it.
        p.z = elevation;
        appendVertex(new AcDb2dVertex(p, b));
    }
}

bool AcDb2dPolyline::isClosed() const { return (vplat::TagInt(m_data, 70) & 1) != 0; }

// Bit 1 of group 70 is the closed flag; makeClosed and makeOpen keep the other bits as they are.
Acad::ErrorStatus AcDb2dPolyline::makeClosed() {
    WRITE_GUARD;
    vplat::SetTag(m_data, DxfTag::Int(70, vplat::TagInt(m_data, 70) | 1));
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::makeOpen() {
    WRITE_GUARD;
    // Only bit 1 is cleared; for example, flags 9 become 8.
    vplat::SetTag(m_data, DxfTag::Int(70, vplat::TagInt(m_data, 70) & ~int64_t(1)));
    return Acad::eOk;
}

// The elevation is kept as the z of the polyline's own group 10 point.
double AcDb2dPolyline::elevation() const { return PointOf(m_data, 10).z; }

Acad::ErrorStatus AcDb2dPolyline::setElevation(double e) {
    WRITE_GUARD;
    // The point's x and y are written as 0, and vertex positions are not touched.
    SetPoint(m_data, 10, AcGePoint3d(0, 0, e));
    return Acad::eOk;
}

// The id that the other overload produces is discarded.
Acad::ErrorStatus AcDb2dPolyline::appendVertex(AcDb2dVertex* v) {
    AcDbObjectId id;
    return appendVertex(id, v);
}

Acad::ErrorStatus AcDb2dPolyline::appendVertex(AcDbObjectId& id, AcDb2dVertex* v) {
    WRITE_GUARD;
    return vplat::AppendSub(this, m_vertices, v, &id);
}

AcDbObjectIterator* AcDb2dPolyline::vertexIterator() const { return vplat::Iterator(m_vertices); }

void AcDb2dPolyline::subObjects(std::vector<AcDbObject*>& out) const { vplat::Subs(m_vertices, out); }

namespace {
// The extents start empty and grow by each vertex point. With no vertices, or for an entity that
// is not a polyline, the result is eInvalidExtents.
Acad::ErrorStatus ExtentsOf(const AcDbEntity* e, AcDbExtents& ext) {
    std::vector<vplat::PolyVertex> vs;
    vplat::PolylineVertices(e, vs);
    ext = AcDbExtents();
    for (const auto& v : vs) ext.addPoint(v.point);
    return vs.empty() ? Acad::eInvalidExtents : Acad::eOk;
}
}  // namespace

Acad::ErrorStatus AcDb2dPolyline::getGeomExtents(AcDbExtents& e) const { return ExtentsOf(this, e); }

AcDb3dPolyline::AcDb3dPolyline() {
    SetPoint(m_data, 10, AcGePoint3d());
    m_data.push_back(DxfTag::Int(70, 8));
}

AcDb3dPolyline::AcDb3dPolyline(AcDb::Poly3dType, const AcGePoint3dArray& vertices, bool closed) : AcDb3dPolyline() {
    // The closed variant sets group 70 to 9, which is the default 8 with bit 1 added.
    if (closed) vplat::SetTag(m_data, DxfTag::Int(70, 9));
    for (int i = 0; i < vertices.length(); ++i) appendVertex(new AcDb3dPolylineVertex(vertices[i]));
}

bool AcDb3dPolyline::isClosed() const { return (vplat::TagInt(m_data, 70) & 1) != 0; }

Acad::ErrorStatus AcDb3dPolyline::makeClosed() {
    WRITE_GUARD;
    vplat::SetTag(m_data, DxfTag::Int(70, vplat::TagInt(m_data, 70) | 1));
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::makeOpen() {
    WRITE_GUARD;
    vplat::SetTag(m_data, DxfTag::Int(70, vplat::TagInt(m_data, 70) & ~int64_t(1)));
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::appendVertex(AcDb3dPolylineVertex* v) {
    AcDbObjectId id;
    return appendVertex(id, v);
}

Acad::ErrorStatus AcDb3dPolyline::appendVertex(AcDbObjectId& id, AcDb3dPolylineVertex* v) {
    WRITE_GUARD;
    return vplat::AppendSub(this, m_vertices, v, &id);
}

AcDbObjectIterator* AcDb3dPolyline::vertexIterator() const { return vplat::Iterator(m_vertices); }

void AcDb3dPolyline::subObjects(std::vector<AcDbObject*>& out) const { vplat::Subs(m_vertices, out); }

Acad::ErrorStatus AcDb3dPolyline::getGeomExtents(AcDbExtents& e) const { return ExtentsOf(this, e); }

AcDbPolyline::AcDbPolyline() {
    // A new lightweight polyline starts with a group 90 count of 0, no flags and no group 38.
    m_data.push_back(DxfTag::Int(90, 0));
    m_data.push_back(DxfTag::Int(70, 0));
}

// The count is taken from the group 10 tags, not from the stored group 90 value.
unsigned int AcDbPolyline::numVerts() const {
    unsigned n = 0;
    for (const DxfTag& t : m_data)
        if (t.code == 10) ++n;
    return n;
}

namespace {
// Position in the tags of vertex i's point.
long VertexTag(const vplat::DxfTags& tags, unsigned i) {
    for (size_t k = 0; k < tags.size(); ++k)
        if (tags[k].code == 10 && i-- == 0) return static_cast<long>(k);
    return -1;
}
}  // namespace

// An index equal to the vertex count appends; any larger index fails with eInvalidIndex. The start
// and end widths are ignored.
Acad::ErrorStatus AcDbPolyline::addVertexAt(unsigned int index, const AcGePoint2d& p, double bulge, double, double) {
    WRITE_GUARD;
    unsigned n = numVerts();
    if (index > n) return Acad::eInvalidIndex;
    double elev = elevation();
    long at = index == n ? static_cast<long>(m_data.size()) : VertexTag(m_data, index);
    // The bulge is inserted first and the point is then inserted at the same place, so the point
    // lands before its bulge. For example, inserting at index 1 of points A and B gives A, new 10,
    // new 42, B. A 42 is stored even for bulge 0.
    m_data.insert(m_data.begin() + at, DxfTag::Real(42, bulge));
    m_data.insert(m_data.begin() + at, DxfTag::Point(10, p.x, p.y, elev));
    // Group 90 is set to the new count.
    vplat::SetTag(m_data, DxfTag::Int(90, n + 1));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint3d& p) const {
    long k = VertexTag(m_data, index);
    if (k < 0) return Acad::eInvalidIndex;
    const DxfTag& t = m_data[static_cast<size_t>(k)];
    // z comes from the group 38 elevation, not from the point's stored third value.
    p.set(t.v()[0], t.v()[1], elevation());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint2d& p) const {
    AcGePoint3d q;
    Acad::ErrorStatus es = getPointAt(index, q);
    p = q.convert2d();
    return es;
}

Acad::ErrorStatus AcDbPolyline::getBulgeAt(unsigned int index, double& bulge) const {
    long k = VertexTag(m_data, index);
    if (k < 0) return Acad::eInvalidIndex;
    bulge = 0;
    // Only tags between this point and the next group 10 belong to this vertex. The last 42 there
    // wins, and none means 0.
    for (size_t j = static_cast<size_t>(k) + 1; j < m_data.size() && m_data[j].code != 10; ++j)
        if (m_data[j].code == 42) bulge = m_data[j].v()[0];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setBulgeAt(unsigned int index, double bulge) {
    WRITE_GUARD;
    long k = VertexTag(m_data, index);
    if (k < 0) return Acad::eInvalidIndex;
    // The search for an existing 42 stops at the next point, so a later vertex's bulge is never
    // changed.
    size_t j = static_cast<size_t>(k) + 1;
    for (; j < m_data.size() && m_data[j].code != 10; ++j)
        if (m_data[j].code == 42) {
            m_data[j].SetV(0, bulge);
            return Acad::eOk;
        }
    // With no 42 after the point, one is inserted right after it.
    m_data.insert(m_data.begin() + static_cast<long>(k) + 1, DxfTag::Real(42, bulge));
    return Acad::eOk;
}

bool AcDbPolyline::isClosed() const { return (vplat::TagInt(m_data, 70) & 1) != 0; }

void AcDbPolyline::setClosed(bool closed) {
    int64_t f = vplat::TagInt(m_data, 70);
    vplat::SetTag(m_data, DxfTag::Int(70, closed ? (f | 1) : (f & ~int64_t(1))));
}

double AcDbPolyline::elevation() const { return vplat::TagReal(m_data, 38); }

void AcDbPolyline::setElevation(double e) {
    vplat::SetTag(m_data, DxfTag::Real(38, e));
    // Each point's third value is kept equal to group 38.
    for (DxfTag& t : m_data)
        if (t.code == 10) t.SetV(2, e);
}

Acad::ErrorStatus AcDbPolyline::getGeomExtents(AcDbExtents& e) const { return ExtentsOf(this, e); }
