/*
 * Boxes the reach of each live entity of model space once and files the boxes in a uniform grid,
 * so that Within can list the entities that may draw inside a viewport's window. Reach bounds
 * polylines with their arcs, texts, circles, block references with their attributes, carried kinds
 * and dimension blocks, and falls back on geometric extents. Entities it cannot bound go to
 * m_always and are returned every time; those spread over more than kMostCells cells go to m_large
 * and are tested one by one. Polylines of kLongLine vertices or more also get a tree of segment
 * boxes, so that Within returns them cut near the window. The constructor builds all of this state
 * and Within only reads it; g_enabled is shared by every index.
 */
#include "ModelIndex.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "AcDbDatabase.h"
#include "AcDbPolylines.h"
#include "AcDbText.h"
#include "BlockNesting.h"
#include "CarriedObjects.h"
#include "CarriedShapes.h"

namespace vplat {

namespace {

// Shared by every index in the process; atomic, so it can be set and read from different threads
// without a data race.
std::atomic<bool> g_enabled{true};

// How far an arc of that bulge on that chord may stray from the chord's box.
double Stray(double bulge, double chord) {
    const double b = std::fabs(bulge);
    if (b == 0 || chord == 0) return 0;
    // A bulge b of 1 or less is an arc of at most half a circle, whose sagitta is b * chord / 2; a
    // larger bulge is bounded by the diameter chord * (1 + b^2) / (2b). At b = 1 both give chord /
    // 2, e.g. 5 for a chord of 10.
    return b <= 1 ? b * chord / 2 : chord * (1 + b * b) / (2 * b);
}

// The reach in model space of what an entity draws, grown into `box`; false
// when it cannot be told (the entity is then looked at by every viewport).
class Reach {
public:
    // An inverted empty box: the first Point sets all four sides, and a box that gets no point
    // stays inverted, which the constructor takes as unknown reach.
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;

    bool Of(const AcDbEntity* e, const AcGeMatrix3d& m, int depth) {
        // The depth cap and the budget, one budget per Reach and so per top-level entity, bound
        // the walk through nested blocks; running out of either makes the reach unknown.
        if (depth > kMaxBlockDepth || !m_budget.Take()) return false;
        // The longest column of the linear part, so that a radius in the entity's own units covers
        // its largest stretch: a transform scaling x by 2 and y by 3 gives 3.
        const double s = Scale(m);
        std::vector<PolyVertex> vs;
        bool closed = false;
        if (PolylineVertices(e, vs, &closed)) {
            for (size_t i = 0; i < vs.size(); ++i) {
                const bool last = i + 1 == vs.size();
                const AcGePoint3d& a = vs[i].point;
                Point(a, m, 0);
                // An open line has no segment from its last vertex back to the first; a closed one
                // wraps to vertex 0.
                if (last && !closed) break;
                const AcGePoint3d& b = vs[last ? 0 : i + 1].point;
                // An arc of no more than half a circle stays within its
                // sagitta of its chord; a longer one within its diameter.
                const double out = Stray(vs[i].bulge, std::hypot(b.x - a.x, b.y - a.y));
                if (out == 0) continue;
                // Padding both ends by the stray in every direction covers the arc whichever side
                // of the chord it bulges.
                Point(a, m, out * s);
                Point(b, m, out * s);
            }
            return !vs.empty();
        }
        if (auto* t = AcDbText::cast(e)) {
            // Whatever its alignment, a text stays within its length and
            // height of its points.
            const double h = t->height();
            // For "ABCD" at height 2 and scale 1 the radius is 0.6 * 2 * 4 + 2 * 2 = 8.8.
            const double r = (0.6 * h * static_cast<double>(std::wstring(t->textStringConst()).size()) + 2 * h) * s;
            Point(t->position(), m, r);
            Point(t->alignmentPoint(), m, r);
            return true;
        }
        if (auto* c = AcDbCircle::cast(e)) {
            Point(c->center(), m, c->radius() * s);
            return true;
        }
        if (auto* ref = AcDbBlockReference::cast(e)) {
            // The block's entities are placed through the reference's transform after the outer
            // one; a single sub-entity of unknown reach makes the whole reference unknown.
            const AcGeMatrix3d inner = m * ref->blockTransform();
            if (auto* b = Peek<AcDbBlockTableRecord>(ref->blockTableRecord()))
                for (AcDbObjectId id : b->entityIds()) {
                    auto* sub = Peek<AcDbEntity>(id);
                    if (sub && !sub->isErased() && !Of(sub, inner, depth + 1)) return false;
                }
            std::vector<AcDbObject*> attrs;
            ref->subObjects(attrs);
            // Attributes are boxed with the outer transform and at the same depth, not through the
            // block's transform.
            for (AcDbObject* o : attrs)
                if (auto* a = AcDbAttribute::cast(o); a && !a->isErased() && !Of(a, m, depth)) return false;
            // An empty block draws nothing: its insertion point stands for it.
            Point(ref->position(), m, 0);
            return true;
        }
        if (auto* c = AcDbCarriedEntity::cast(e)) return Carried(c, m, depth, s);
        AcDbExtents ext;
        if (e->getGeomExtents(ext) != Acad::eOk) return false;
        const AcGePoint3d lo = ext.minPoint(), hi = ext.maxPoint();
        // The eight corners of the extents are transformed one by one, so a rotating or skewing
        // transform still gets a box around all of them.
        for (int k = 0; k < 8; ++k)
            Point(AcGePoint3d(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z), m, 0);
        return true;
    }

private:
    // A kind the model does not keep: what the render draws of it; a
    // dimension its block. Kinds the render leaves out have no reach.
    bool Carried(const AcDbCarriedEntity* e, const AcGeMatrix3d& m, int depth, double s) {
        // A dimension is boxed by the block named in its group 2, under the same transform; with
        // no name or no such block it falls through to its shapes.
        if (std::wstring_view(e->dxfName()) == L"DIMENSION") {
            auto* bt = Peek<AcDbBlockTable>(e->database()->blockTableId());
            const std::wstring name = TagText(e->data(), 2);
            if (auto* b = name.empty() ? nullptr : Peek<AcDbBlockTableRecord>(bt->find(name))) {
                for (AcDbObjectId id : b->entityIds()) {
                    auto* sub = Peek<AcDbEntity>(id);
                    if (sub && !sub->isErased() && !Of(sub, m, depth + 1)) return false;
                }
                return true;
            }
        }
        std::vector<CarriedShape> shapes;
        // A kind with no shapes to draw has no reach, so it lands in m_always.
        if (!CarriedShapes(e->dxfName(), e->data(), shapes)) return false;
        for (const CarriedShape& sh : shapes) {
            // A note's line stays within its length and height of its anchor.
            const double r = sh.kind == CarriedShape::Text
                                 ? (0.6 * sh.height * static_cast<double>(sh.text.size()) + 2 * sh.height) * s
                                 : 0;
            for (const CarriedShape::P& p : sh.pts) Point(AcGePoint3d(p.x, p.y, 0), m, r);
        }
        return true;
    }
    static double Scale(const AcGeMatrix3d& m) {
        double s = 0;
        for (int c = 0; c < 3; ++c) s = std::max(s, std::sqrt(m(0, c) * m(0, c) + m(1, c) * m(1, c) + m(2, c) * m(2, c)));
        return s;
    }
    void Point(AcGePoint3d p, const AcGeMatrix3d& m, double r) {
        p.transformBy(m);
        x0 = std::min(x0, p.x - r), y0 = std::min(y0, p.y - r);
        x1 = std::max(x1, p.x + r), y1 = std::max(y1, p.y + r);
    }
    ExpansionBudget m_budget;
};

// More cells than this for one entity: it is tested on its own.
constexpr int kMostCells = 64;
// A polyline of this many vertices or more is cut to its segments near a window.
constexpr size_t kLongLine = 256;
// A tree node of this many segments or fewer is a leaf, tested segment by segment.
constexpr size_t kLeaf = 8;

}  // namespace

void ModelIndex::SetEnabled(bool on) { g_enabled = on; }

bool ModelIndex::Enabled() { return g_enabled; }

ModelIndex::ModelIndex(const AcDbBlockTableRecord* model) {
    if (!model) return;
    double gx0 = 1e300, gy0 = 1e300, gx1 = -1e300, gy1 = -1e300;
    for (AcDbObjectId id : model->entityIds()) {
        auto* e = Peek<AcDbEntity>(id);
        if (!e || e->isErased()) continue;
        Reach r;
        // Known only when Of succeeds, the box was grown at least once in x, and every side is
        // finite.
        const bool known = r.Of(e, AcGeMatrix3d(), 0) && r.x0 <= r.x1 && std::isfinite(r.x0) &&
                           std::isfinite(r.x1) && std::isfinite(r.y0) && std::isfinite(r.y1);
        // Every live entity gets an entry at the same index i in m_ids, m_boxes and m_long,
        // whatever its reach, so the three stay parallel.
        const auto i = static_cast<uint32_t>(m_ids.size());
        m_ids.push_back(id);
        m_boxes.push_back({r.x0, r.y0, r.x1, r.y1});
        m_long.emplace_back();
        std::vector<PolyVertex> vs;
        bool closed = false;
        if (known && PolylineVertices(e, vs, &closed) && vs.size() >= kLongLine) {
            auto line = std::make_unique<LongLine>();
            line->vs = std::move(vs);
            line->closed = closed;
            // A closed line of n vertices has n segments and an open one n - 1: 256 open vertices
            // give 255.
            const size_t n = line->vs.size(), segments = line->closed ? n : n - 1;
            for (size_t k = 0; k < segments; ++k) {
                const AcGePoint3d &a = line->vs[k].point, &b = line->vs[(k + 1) % n].point;
                // Each segment is boxed with its own stray padding in model coordinates, the
                // identity transform Reach used.
                const double out = Stray(line->vs[k].bulge, std::hypot(b.x - a.x, b.y - a.y));
                line->segments.push_back({std::min(a.x, b.x) - out, std::min(a.y, b.y) - out,
                                          std::max(a.x, b.x) + out, std::max(a.y, b.y) + out});
            }
            // The root lands at tree index 0, where Pieces starts.
            line->Build(0, segments);
            m_long.back() = std::move(line);
        }
        if (!known) {
            m_always.push_back(i);
            continue;
        }
        gx0 = std::min(gx0, r.x0), gy0 = std::min(gy0, r.y0), gx1 = std::max(gx1, r.x1), gy1 = std::max(gy1, r.y1);
    }
    // With no entity of known reach there is no grid, and Within finds only m_always.
    if (gx0 > gx1) return;
    // About one cell per entity, square ones.
    const double w = std::max(gx1 - gx0, 1e-9), h = std::max(gy1 - gy0, 1e-9);
    const double n = static_cast<double>(std::max<size_t>(m_ids.size(), 1));
    // The side makes about one cell per entity, but no less than a 4096th of the longer side. For
    // w = 1000, h = 500 and 50 entities it is sqrt(500000 / 50) = 100, giving an 11 by 6 grid.
    m_cell = std::max(std::sqrt(w * h / n), std::max(w, h) / 4096);
    m_gx = gx0, m_gy = gy0;
    // The extra cell keeps the far edge gx1 or gy1 inside the grid.
    m_nx = static_cast<int>(w / m_cell) + 1, m_ny = static_cast<int>(h / m_cell) + 1;
    m_cells.resize(static_cast<size_t>(m_nx) * static_cast<size_t>(m_ny));
    std::vector<bool> always(m_ids.size(), false);
    for (uint32_t i : m_always) always[i] = true;
    for (uint32_t i = 0; i < m_ids.size(); ++i) {
        if (always[i]) continue;
        const Cells c = CellsOf(m_boxes[i]);
        // A box over 8 by 9 cells, 72 of them, exceeds 64 and goes to m_large.
        if ((c.x1 - c.x0 + 1) * (c.y1 - c.y0 + 1) > kMostCells) {
            m_large.push_back(i);
            continue;
        }
        for (int y = c.y0; y <= c.y1; ++y)
            for (int x = c.x0; x <= c.x1; ++x) m_cells[static_cast<size_t>(y) * static_cast<size_t>(m_nx) + static_cast<size_t>(x)].push_back(i);
    }
}

// Nodes are appended in preorder, each before its children; a leaf's box is the union of its
// segments' boxes.
int ModelIndex::LongLine::Build(size_t from, size_t to) {
    const int i = static_cast<int>(tree.size());
    tree.push_back({segments[from], from, to});
    if (to - from <= kLeaf) {
        for (size_t k = from + 1; k < to; ++k) {
            Box& b = tree[static_cast<size_t>(i)].box;
            const Box& o = segments[k];
            b = {std::min(b.x0, o.x0), std::min(b.y0, o.y0), std::max(b.x1, o.x1), std::max(b.y1, o.y1)};
        }
        return i;
    }
    // Splits the run at its middle, so the depth grows with the log of the segment count.
    const size_t half = from + (to - from) / 2;
    const int left = Build(from, half), right = Build(half, to);
    // The node is taken by reference only after both recursive calls, whose push_back may move the
    // tree's elements.
    Node& node = tree[static_cast<size_t>(i)];
    node.left = left, node.right = right;
    const Box &l = tree[static_cast<size_t>(left)].box, &r = tree[static_cast<size_t>(right)].box;
    node.box = {std::min(l.x0, r.x0), std::min(l.y0, r.y0), std::max(l.x1, r.x1), std::max(l.y1, r.y1)};
    return i;
}

std::vector<std::vector<PolyVertex>> ModelIndex::LongLine::Pieces(const Box& window) const {
    // The segments meeting the window, in order, as runs [from, to).
    std::vector<std::pair<size_t, size_t>> runs;
    std::vector<int> stack{0};
    while (!stack.empty() && !tree.empty()) {
        const Node& node = tree[static_cast<size_t>(stack.back())];
        stack.pop_back();
        if (!node.box.Meets(window)) continue;
        if (node.left >= 0) {
            // Right is pushed before left so the left subtree is popped first and segments come in
            // ascending order, which lets adjacent ones merge into runs.
            stack.push_back(node.right);
            stack.push_back(node.left);
            continue;
        }
        for (size_t k = node.from; k < node.to; ++k) {
            if (!segments[k].Meets(window)) continue;
            if (!runs.empty() && runs.back().second == k) ++runs.back().second;
            else runs.emplace_back(k, k + 1);
        }
    }
    // A closed line's run through its first vertex is one piece.
    if (closed && runs.size() > 1 && runs.front().first == 0 && runs.back().second == segments.size()) {
        // A closed line of 300 segments with runs [0, 3) and [297, 300) gets the single run [297,
        // 3).
        runs.front().first = runs.back().first;
        runs.pop_back();
    }
    std::vector<std::vector<PolyVertex>> pieces;
    for (auto [from, to] : runs) {
        // A wrapped run has from above to; adding the segment count unwraps it, [297, 3) becoming
        // 297 to 303.
        if (from >= to) to += segments.size();
        std::vector<PolyVertex> piece;
        // A run of segments [from, to) takes vertices from to to inclusive; for a closed line
        // vs.size() equals the segment count, so the modulo wraps to the start.
        for (size_t k = from; k <= to; ++k) piece.push_back(vs[k % vs.size()]);
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

ModelIndex::Cells ModelIndex::CellsOf(const Box& b) const {
    auto cell = [&](double v, double origin, int n) {
        // Clamped so a box partly off the grid maps to its edge cells: with origin 0, cell 100 and
        // 11 columns, -50 gives column 0 and 1500 gives column 10.
        const double k = std::floor((v - origin) / m_cell);
        return static_cast<int>(std::clamp(k, 0.0, static_cast<double>(n - 1)));
    };
    return {cell(b.x0, m_gx, m_nx), cell(b.y0, m_gy, m_ny), cell(b.x1, m_gx, m_nx), cell(b.y1, m_gy, m_ny)};
}

std::vector<ModelIndex::Shown> ModelIndex::Within(const AcGeMatrix3d& modelToPaper, double x0, double y0, double x1,
                                                 double y1) const {
    // Every entity, uncut and in order: the answer when the index is disabled or the window cannot
    // be mapped into model space.
    auto whole = [this] {
        std::vector<Shown> all;
        for (AcDbObjectId id : m_ids) all.push_back(Shown{id, false, {}});
        return all;
    };
    if (!g_enabled) return whole();
    // The window's corners in model space; a margin of a fiftieth of the
    // window keeps lines drawn wide on its edge.
    const AcGeMatrix3d toModel = modelToPaper.inverse();
    // A window 200 units wide gets 4 units more on each side.
    const double mx = (x1 - x0) / 50, my = (y1 - y0) / 50;
    Box w{1e300, 1e300, -1e300, -1e300};
    // The box around the four transformed corners covers the window of a rotated viewport too.
    for (int k = 0; k < 4; ++k) {
        AcGePoint3d p(k & 1 ? x1 + mx : x0 - mx, k & 2 ? y1 + my : y0 - my, 0);
        p.transformBy(toModel);
        w.x0 = std::min(w.x0, p.x), w.y0 = std::min(w.y0, p.y), w.x1 = std::max(w.x1, p.x), w.y1 = std::max(w.y1, p.y);
    }
    if (!(std::isfinite(w.x0) && std::isfinite(w.x1) && std::isfinite(w.y0) && std::isfinite(w.y1))) return whole();
    std::vector<uint32_t> found(m_always);
    for (uint32_t i : m_large)
        if (m_boxes[i].Meets(w)) found.push_back(i);
    // The grid is scanned only when the window overlaps its span; CellsOf clamps what lies beyond.
    if (!m_cells.empty() && w.x1 >= m_gx && w.y1 >= m_gy && w.x0 <= m_gx + m_nx * m_cell &&
        w.y0 <= m_gy + m_ny * m_cell) {
        const Cells c = CellsOf(w);
        for (int y = c.y0; y <= c.y1; ++y)
            for (int x = c.x0; x <= c.x1; ++x)
                for (uint32_t i : m_cells[static_cast<size_t>(y) * static_cast<size_t>(m_nx) + static_cast<size_t>(x)])
                    if (m_boxes[i].Meets(w)) found.push_back(i);
    }
    // An entity filed in several cells is found once, and sorted indices give model space's order.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::vector<Shown> out;
    out.reserve(found.size());
    for (uint32_t i : found) {
        out.push_back(Shown{m_ids[i], false, {}});
        // A long line comes back as the pieces near the padded window instead of whole.
        if (const LongLine* line = m_long[i].get()) {
            out.back().cut = true;
            out.back().pieces = line->Pieces(w);
        }
    }
    return out;
}

}  // namespace vplat
