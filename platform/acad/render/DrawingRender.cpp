#include "DrawingRender.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "AcDbAds.h"
#include "BlockNesting.h"
#include "CarriedObjects.h"
#include "CarriedShapes.h"
#include "HostText.h"
#include "LineStyle.h"
#include "ModelIndex.h"
#include "RenderView.h"

namespace vplat {

void ShutdownRenderer() {
    cairo_debug_reset_static_data();
    FcFini();
}

unsigned AciColor(int i) {
    static const unsigned base[10] = {0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF,
                                      0x0000FF, 0xFF00FF, 0x000000, 0x808080, 0xC0C0C0};
    if (i < 0) i = -i;
    if (i >= 0 && i <= 9) return base[i];
    if (i >= 250 && i <= 255) {
        static const int grey[6] = {51, 91, 132, 173, 214, 255};
        unsigned g = static_cast<unsigned>(grey[i - 250]);
        return (g << 16) | (g << 8) | g;
    }
    if (i > 255) return 0;
    // 10 to 249: 24 hues 15 degrees apart; within a hue five shades, each
    // in full and half saturation.
    double hue = ((i / 10) - 1) * 15.0;
    int shade = (i % 10) / 2;
    static const double value[5] = {1.0, 0.65, 0.5, 0.3, 0.15};
    double sat = (i % 2) ? 0.5 : 1.0;
    double v = value[shade];
    double c = v * sat, h = hue / 60.0, x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    if (h < 1) r = c, g = x;
    else if (h < 2) r = x, g = c;
    else if (h < 3) g = c, b = x;
    else if (h < 4) g = x, b = c;
    else if (h < 5) r = x, b = c;
    else r = c, b = x;
    double m = v - c;
    auto ch = [&](double t) { return static_cast<unsigned>(std::lround((t + m) * 255)); };
    return (ch(r) << 16) | (ch(g) << 8) | ch(b);
}

namespace {

struct Pt {
    double x, y;
};

struct Prim {
    enum Kind { Line, Text, Face } kind;
    Prim(Kind k, std::vector<Pt> points, bool isClosed, unsigned c, int clipIndex)
        : kind(k), pts(std::move(points)), closed(isClosed), color(c), clip(clipIndex) {}
    std::vector<Pt> pts;  // a line string; a face's outline; a text's first and alignment points
    bool closed = false;
    std::wstring text;
    double height = 0, angle = 0;
    unsigned color = 0;
    int clip = -1;  // index of the viewport clip, or -1
    double depth = 0;  // a face's mean depth towards the eye
    // Lines: the weight and the dashes, in millimetres of paper.
    double weight = kDefaultLineWeightMm;
    std::vector<double> dashes;
    // Texts: justification (72, and 73 or 74), width factor, obliquing.
    int hmode = 0, vmode = 0;
    double widthFactor = 1, oblique = 0;
    // The text's up lies clockwise from its direction on the picture: it is
    // drawn mirrored (backward or upside down, or through a mirroring block).
    bool mirrored = false;
    bool dot = false;  // a point: a round dot of the line's width, two pixels at least
};

// What an entity drawn by block takes from the reference it is drawn
// through (or, outside every block, the defaults).
struct Inherited {
    int color = 7;
    double weight = kDefaultLineWeightMm;
    std::wstring linetype;
};

// A light tint of a colour, darker the more the face turns from the eye
// (cosine 1: facing it).
unsigned Shade(unsigned color, double cosine) {
    double light = 0.55 + 0.45 * std::clamp(cosine, 0.0, 1.0);
    unsigned out = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        double c = (color >> shift) & 255;
        double tint = c + (255 - c) * 0.6;
        out |= static_cast<unsigned>(std::lround(tint * light)) << shift;
    }
    return out;
}

struct Clip {
    double x0, y0, x1, y1;
};

class Collector {
public:
    // `index`: model space's index for the viewports, made when first needed
    // and kept by the caller for its next pages.
    Collector(const AcDbDatabase* db, const RenderView& view, std::unique_ptr<ModelIndex>& index,
              std::map<std::wstring, std::set<const void*>>* leftOut)
        : m_db(db), m_view(view), m_index(index), m_leftOut(leftOut) {}
    std::vector<Prim> prims;
    std::vector<Clip> clips;

    void Block(const AcDbBlockTableRecord* b, const AcGeMatrix3d& m, const Inherited& in, int depth, int clip,
               bool paper) {
        if (depth > kMaxBlockDepth) return;
        for (AcDbObjectId id : b->entityIds()) {
            if (!m_budget.Take()) return;
            auto* e = Peek<AcDbEntity>(id);
            if (!e || e->isErased()) continue;
            Entity(e, m, in, depth, clip, paper);
        }
    }

private:
    const AcDbLayerTableRecord* Layer(const AcDbEntity* e) {
        auto* lt = Peek<AcDbLayerTable>(m_db->layerTableId());
        return Peek<AcDbLayerTableRecord>(lt->find(e->layerName()));
    }

    // Inside a block, layer "0" is the reference's layer: what an entity on
    // it takes by layer, it takes from the reference.
    static bool OnBlockLayer(const AcDbEntity* e, int depth) { return depth > 0 && e->layerName() == L"0"; }

    int ColorOf(const AcDbEntity* e, const AcDbLayerTableRecord* l, const Inherited& in, int depth) {
        int c = e->colorIndex();
        if (c == 0) return in.color;
        if (c == 256) {
            if (OnBlockLayer(e, depth)) return in.color;
            return l ? l->color().colorIndex() : 7;
        }
        return c;
    }

    double WeightOf(const AcDbEntity* e, const AcDbLayerTableRecord* l, const Inherited& in, int depth) {
        int64_t own = TagInt(e->data(), 370, static_cast<int64_t>(AcDb::kLnWtByLayer));
        if (OnBlockLayer(e, depth) && own == AcDb::kLnWtByLayer) own = AcDb::kLnWtByBlock;
        int64_t layer = l ? TagInt(l->data(), 370, AcDb::kLnWtByLwDefault) : int64_t{AcDb::kLnWtByLwDefault};
        return LineWeightMm(own, layer, in.weight);
    }

    // The line type an object names (6): the one a file gave it, kept among
    // the groups the model does not read, else its own (a layer's own is
    // "Continuous" until it is given another).
    static std::wstring LineTypeGroup(const AcDbObject* o) {
        if (const DxfTags* extra = ExtraGroups(o))
            if (const DxfTag* t = FindTag(*extra, 6); t && t->kind == DxfTag::Kind::Text) return std::wstring(t->s());
        return TagText(o->data(), 6);
    }

    std::wstring LineTypeOf(const AcDbEntity* e, const AcDbLayerTableRecord* l, const Inherited& in, int depth) {
        std::wstring own = LineTypeGroup(e);
        if (OnBlockLayer(e, depth) && (own.empty() || EqualNoCase(own, L"BYLAYER"))) own = L"BYBLOCK";
        return LineTypeName(own, l ? LineTypeGroup(l) : std::wstring(), in.linetype);
    }

    Pt P(const AcGePoint3d& p, const AcGeMatrix3d& m) const {
        AcGePoint3d q = p;
        q.transformBy(m);
        if (m_view.plan) return {q.x, q.y};
        double v[3] = {q.x, q.y, q.z}, x, y, depth;
        m_view.Project(v, &x, &y, &depth);
        return {x, y};
    }

    // A 3D face seen from the view: filled, shaded by how it faces the eye.
    void Face(const AcDbFace* f, const AcGeMatrix3d& m, unsigned color, int clip) {
        double d[3], right[3], up[3];
        Basis(m_view.direction, d, right, up);
        double c[4][3];
        Prim pr(Prim::Face, {}, true, 0, clip);
        for (Adesk::UInt16 k = 0; k < 4; ++k) {
            AcGePoint3d p;
            f->getVertexAt(k, p);
            p.transformBy(m);
            c[k][0] = p.x, c[k][1] = p.y, c[k][2] = p.z * m_view.zscale;
            pr.pts.push_back({Dot(c[k], right), Dot(c[k], up)});
            pr.depth += Dot(c[k], d) / 4;
        }
        double n[3] = {0, 0, 0};
        for (int k = 0; k < 4; ++k) {  // Newell's normal: any of the four corners may repeat another
            const double* a = c[k];
            const double* b = c[(k + 1) % 4];
            n[0] += (a[1] - b[1]) * (a[2] + b[2]);
            n[1] += (a[2] - b[2]) * (a[0] + b[0]);
            n[2] += (a[0] - b[0]) * (a[1] + b[1]);
        }
        double len = std::sqrt(Dot(n, n));
        pr.color = Shade(color, len > 0 ? std::fabs(Dot(n, d)) / len : 1.0);
        prims.push_back(std::move(pr));
    }

    // Whether an arc drawn in a viewport lies wholly away from its window:
    // its chord then stands for it (and is left out when it is drawn).
    bool FarFromWindow(const AcGePoint3d& a, const AcGePoint3d& b, double bulge, const AcGeMatrix3d& m, int clip) {
        if (clip < 0 || !ModelIndex::Enabled()) return false;
        const Pt p = P(a, m), q = P(b, m);
        const double chord = std::hypot(q.x - p.x, q.y - p.y), bu = std::fabs(bulge);
        const double out = bu <= 1 ? bu * chord / 2 : chord * (1 + bu * bu) / (2 * bu);
        const Clip& c = clips[static_cast<size_t>(clip)];
        const double margin = std::max(c.x1 - c.x0, c.y1 - c.y0) / 50 + out;
        return std::max(p.x, q.x) < c.x0 - margin || std::min(p.x, q.x) > c.x1 + margin ||
               std::max(p.y, q.y) < c.y0 - margin || std::min(p.y, q.y) > c.y1 + margin;
    }

    void Add(std::vector<Pt> pts, bool closed, const Inherited& style, int clip) {
        Prim p(Prim::Line, std::move(pts), closed, AciColor(style.color), clip);
        p.weight = style.weight;
        p.dashes = LineTypeDashes(style.linetype);
        prims.push_back(std::move(p));
    }

    // A text's direction and up on the picture, from its own at `p` (its
    // rotation, backward and upside-down flags) through the transform: the
    // height, the angle, and whether it reads mirrored.
    void Frame(const AcGePoint3d& p, double rotation, double height, int flags, const AcGeMatrix3d& m, Prim& pr) {
        const double c = std::cos(rotation), s = std::sin(rotation);
        const double back = flags & 2 ? -1.0 : 1.0, down = flags & 4 ? -1.0 : 1.0;
        Pt a = P(p, m);
        Pt u = P(p + AcGeVector3d(-s, c, 0) * (height * down), m);
        Pt d = P(p + AcGeVector3d(c, s, 0) * back, m);
        pr.height = std::hypot(u.x - a.x, u.y - a.y);
        pr.angle = std::atan2(d.y - a.y, d.x - a.x);
        pr.mirrored = (d.x - a.x) * (u.y - a.y) - (d.y - a.y) * (u.x - a.x) < 0;
    }

    void Text(const AcDbText* t, const AcGeMatrix3d& m, unsigned color, int clip) {
        Prim pr(Prim::Text, {P(t->position(), m), P(t->alignmentPoint(), m)}, false, color, clip);
        pr.text = t->textStringConst();
        // Group 71: 2 backward (mirrored in x), 4 upside down (mirrored in y).
        Frame(t->position(), t->rotation(), t->height(), static_cast<int>(TagInt(t->data(), 71)), m, pr);
        pr.hmode = t->horizontalMode();
        pr.vmode = t->verticalMode();
        double wf = t->widthFactor();
        pr.widthFactor = std::isfinite(wf) && wf > 0 ? wf : 1.0;
        double oblique = TagReal(t->data(), 51) * 3.141592653589793 / 180;
        // Obliquing beyond 85 degrees either way is no text a drawing holds.
        pr.oblique = std::isfinite(oblique) ? std::clamp(oblique, -1.48, 1.48) : 0.0;
        prims.push_back(std::move(pr));
    }

    // Group 60 = 1: an entity CAD keeps but does not show.
    static bool Invisible(const AcDbEntity* e) {
        if (const DxfTags* extra = ExtraGroups(e))
            if (const DxfTag* t = FindTag(*extra, 60)) return t->kind == DxfTag::Kind::Int && t->i() == 1;
        return TagInt(e->data(), 60) == 1;
    }

    void Entity(const AcDbEntity* e, const AcGeMatrix3d& m, const Inherited& in, int depth, int clip, bool paper) {
        auto* l = Layer(e);
        if (l && (l->isFrozen() || l->isOff())) return;
        if (Invisible(e)) return;
        Inherited style{ColorOf(e, l, in, depth), WeightOf(e, l, in, depth), LineTypeOf(e, l, in, depth)};
        unsigned color = AciColor(style.color);
        std::vector<PolyVertex> vs;
        bool closed = false;
        // A piece of a long polyline stands for it when one is given.
        if (m_piece ? (vs = *m_piece, true) : PolylineVertices(e, vs, &closed)) {
            std::vector<Pt> pts;
            size_t n = vs.size();
            for (size_t i = 0; i < n; ++i) {
                pts.push_back(P(vs[i].point, m));
                bool last = i + 1 == n;
                if (last && !closed) break;
                const AcGePoint3d& a = vs[i].point;
                const AcGePoint3d& b = vs[last ? 0 : i + 1].point;
                double bulge = vs[i].bulge;
                if (bulge == 0 || FarFromWindow(a, b, bulge, m, clip)) continue;
                // An arc of 4 atan(bulge) from a to b, sampled.
                double theta = 4 * std::atan(bulge);
                double dx = b.x - a.x, dy = b.y - a.y, chord = std::hypot(dx, dy);
                if (chord == 0) continue;
                double r = chord / (2 * std::sin(theta / 2));
                double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
                double d = r * std::cos(theta / 2);
                double cx = mx - dy / chord * d, cy = my + dx / chord * d;
                double a0 = std::atan2(a.y - cy, a.x - cx);
                // Fine enough that long flat arcs do not show as polygons.
                int steps = std::min(2000, std::max(8, static_cast<int>(std::fabs(theta) / 0.005)));
                for (int k = 1; k < steps; ++k) {
                    double t = a0 + theta * k / steps;
                    pts.push_back(P(AcGePoint3d(cx + std::fabs(r) * std::cos(t), cy + std::fabs(r) * std::sin(t), a.z), m));
                }
            }
            Add(std::move(pts), closed, style, clip);
            return;
        }
        if (auto* line = AcDbLine::cast(e)) {
            Add({P(line->startPoint(), m), P(line->endPoint(), m)}, false, style, clip);
        } else if (auto* c = AcDbCircle::cast(e)) {
            std::vector<Pt> pts;
            AcGePoint3d o = c->center();
            for (int k = 0; k < 72; ++k) {
                double t = k * 6.283185307179586 / 72;
                pts.push_back(P(AcGePoint3d(o.x + c->radius() * std::cos(t), o.y + c->radius() * std::sin(t), o.z), m));
            }
            Add(std::move(pts), true, style, clip);
        } else if (auto* f = AcDbFace::cast(e)) {
            if (!m_view.plan) {
                Face(f, m, color, clip);
                return;
            }
            std::vector<Pt> pts;
            AcGePoint3d p;
            for (Adesk::UInt16 k = 0; k < 4; ++k) {
                f->getVertexAt(k, p);
                Pt q = P(p, m);
                if (k == 3 && !pts.empty() && q.x == pts.back().x && q.y == pts.back().y) break;
                pts.push_back(q);
            }
            Add(std::move(pts), true, style, clip);
        } else if (auto* t = AcDbText::cast(e)) {
            // Inside a block only a constant definition shows: it is the
            // same text on every reference.
            if (auto* d = AcDbAttributeDefinition::cast(e); d && depth > 0 && !d->isConstant()) return;
            if (auto* a = AcDbAttribute::cast(e); a && a->isInvisible()) return;
            Text(t, m, color, clip);
            // A definition outside every block shows its tag, as CAD draws it
            // where the block is being made; inside one, a constant one its
            // value.
            if (auto* d = AcDbAttributeDefinition::cast(e); d && depth == 0) prims.back().text = d->tagConst();
        } else if (auto* ref = AcDbBlockReference::cast(e)) {
            if (auto* b = Peek<AcDbBlockTableRecord>(ref->blockTableRecord()))
                Block(b, m * ref->blockTransform(), style, depth + 1, clip, paper);
            std::vector<AcDbObject*> subs;
            ref->subObjects(subs);
            for (AcDbObject* s : subs)
                if (auto* a = AcDbAttribute::cast(s); a && !a->isErased()) Entity(a, m, style, depth, clip, paper);
        } else if (auto* ce = AcDbCarriedEntity::cast(e)) {
            Carried(ce, m, style, depth, clip, paper);
        } else if (auto* vp = AcDbViewport::cast(e)) {
            if (!paper || vp->number() == 1 || depth > 0) return;
            AcGePoint3d c = vp->centerPoint();
            double w = vp->width() / 2, h = vp->height() / 2;
            Add({{c.x - w, c.y - h}, {c.x + w, c.y - h}, {c.x + w, c.y + h}, {c.x - w, c.y + h}}, true, style, clip);
            if (vp->viewHeight() <= 0) return;
            AcGeMatrix3d mm = ViewportModelToPaper(vp);
            clips.push_back({c.x - w, c.y - h, c.x + w, c.y + h});
            auto* bt = Peek<AcDbBlockTable>(m_db->blockTableId());
            if (auto* model = Peek<AcDbBlockTableRecord>(bt->find(ACDB_MODEL_SPACE)))
                ModelInWindow(model, mm, static_cast<int>(clips.size()) - 1);
        }
    }

    // An entity the model does not keep, drawn from its groups; a
    // dimension is its block, drawn where it stands.
    void Carried(const AcDbCarriedEntity* e, const AcGeMatrix3d& m, const Inherited& style, int depth, int clip,
                 bool paper) {
        const std::wstring_view kind = e->dxfName();
        if (kind == L"DIMENSION") {
            auto* bt = Peek<AcDbBlockTable>(m_db->blockTableId());
            std::wstring name = TagText(e->data(), 2);
            if (auto* b = name.empty() ? nullptr : Peek<AcDbBlockTableRecord>(bt->find(name))) {
                Block(b, m, style, depth + 1, clip, paper);
                return;
            }
        }
        std::vector<CarriedShape> shapes;
        if (!CarriedShapes(kind, e->data(), shapes)) {
            if (m_leftOut) (*m_leftOut)[std::wstring(kind)].insert(e);
            return;
        }
        const unsigned color = AciColor(style.color);
        for (const CarriedShape& s : shapes) {
            std::vector<Pt> pts;
            for (const CarriedShape::P& q : s.pts) pts.push_back(P(AcGePoint3d(q.x, q.y, 0), m));
            if (s.kind == CarriedShape::Fill) {
                prims.emplace_back(Prim::Face, std::move(pts), true, color, clip);
            } else if (s.kind == CarriedShape::Text) {
                const CarriedShape::P q = s.pts[0];
                Prim pr(Prim::Text, {pts[0], pts[0]}, false, color, clip);
                pr.text = s.text;
                Frame(AcGePoint3d(q.x, q.y, 0), s.angle, s.height, 0, m, pr);
                pr.hmode = s.hmode, pr.vmode = s.vmode;
                prims.push_back(std::move(pr));
            } else {
                Add(std::move(pts), s.closed, style, clip);
                if (s.kind == CarriedShape::Dot) prims.back().dot = true;
            }
        }
    }

    // Model space in a viewport: only what may show in its window is drawn.
    void ModelInWindow(const AcDbBlockTableRecord* model, const AcGeMatrix3d& mm, int clip) {
        if (!m_index) m_index = std::make_unique<ModelIndex>(model);
        const Clip& c = clips[static_cast<size_t>(clip)];
        for (const ModelIndex::Shown& s : m_index->Within(mm, c.x0, c.y0, c.x1, c.y1)) {
            if (!m_budget.Take()) return;
            auto* e = Peek<AcDbEntity>(s.id);
            if (!e || e->isErased()) continue;
            if (!s.cut) {
                Entity(e, mm, Inherited(), 0, clip, false);
                continue;
            }
            // A long polyline: only its pieces near the window.
            for (const std::vector<PolyVertex>& piece : s.pieces) {
                m_piece = &piece;
                Entity(e, mm, Inherited(), 0, clip, false);
            }
            m_piece = nullptr;
        }
    }

    const AcDbDatabase* m_db;
    RenderView m_view;
    ExpansionBudget m_budget;
    std::unique_ptr<ModelIndex>& m_index;
    const std::vector<PolyVertex>* m_piece = nullptr;  // an open piece of the polyline drawn
    std::map<std::wstring, std::set<const void*>>* m_leftOut;
};

}  // namespace

namespace {
// A viewport's window grown by a fiftieth of its size, and by two pixels at
// least: what is cut there lies well outside what shows.
Clip Near(const Clip& c, double scale) {
    const double m = std::max({(c.x1 - c.x0) / 50, (c.y1 - c.y0) / 50, 2 / scale});
    return {c.x0 - m, c.y0 - m, c.x1 + m, c.y1 + m};
}

// Adds to the path the runs of a line string's consecutive segments that
// meet the rectangle; false, with nothing added, when every segment meets
// it (the string is then drawn whole, as it is).
// `dev` holds the string's points on the picture.
bool PathNear(cairo_t* cr, const Prim& p, const Clip& r, const std::vector<Pt>& dev) {
    const size_t n = p.pts.size(), segments = p.closed ? n : (n > 0 ? n - 1 : 0);
    std::vector<char> in(segments);
    size_t count = 0;
    for (size_t i = 0; i < segments; ++i) {
        const Pt &a = p.pts[i], &b = p.pts[(i + 1) % n];
        in[i] = std::max(a.x, b.x) >= r.x0 && std::min(a.x, b.x) <= r.x1 && std::max(a.y, b.y) >= r.y0 &&
                std::min(a.y, b.y) <= r.y1;
        count += in[i] ? 1 : 0;
    }
    if (count == segments) return false;
    // A closed string's runs start after a segment left out.
    size_t start = 0;
    if (p.closed)
        while (in[start]) ++start;
    for (size_t k = 0; k < segments; ++k) {
        const size_t i = p.closed ? (start + k) % segments : k;
        if (!in[i]) continue;
        if (k == 0 || !in[p.closed ? (start + k - 1) % segments : k - 1])
            cairo_move_to(cr, dev[i].x, dev[i].y);
        const Pt& b = dev[(i + 1) % n];
        cairo_line_to(cr, b.x, b.y);
    }
    return true;
}


// Where a text stands once its justification is applied: the start of its
// baseline, its direction, its size (the font's em) and how much its glyphs
// are widened, all in drawing units.
struct TextPlace {
    Pt origin;
    double angle = 0, size = 0, xscale = 1, width = 0;
    bool mirrored = false;
};

// The font's measures per unit of em: a text's advance, the height of a
// capital, the descent.
struct FontMeasures {
    explicit FontMeasures(cairo_t* cr) : m_cr(cr) {
        cairo_save(cr);
        cairo_set_font_size(cr, 100);
        cairo_text_extents_t te;
        cairo_text_extents(cr, "H", &te);
        cap = -te.y_bearing / 100;
        cairo_font_extents_t fe;
        cairo_font_extents(cr, &fe);
        descent = fe.descent / 100;
        cairo_restore(cr);
    }
    double Advance(const std::string& utf8) const {
        cairo_save(m_cr);
        cairo_set_font_size(m_cr, 100);
        cairo_text_extents_t te;
        cairo_text_extents(m_cr, utf8.c_str(), &te);
        cairo_restore(m_cr);
        return te.x_advance / 100;
    }
    double cap = 0.73, descent = 0.24;

private:
    cairo_t* m_cr;
};

// A text placed as its drawing defines it: left, centred, right or in the
// middle of its alignment point, on its baseline, bottom, middle or top;
// aligned (the height follows) or fitted (the width follows) between its two
// points. Glyphs wider than the text model's box (0.6 of the height a
// character) are narrowed into it, then widened by the width factor.
TextPlace PlaceText(const Prim& p, const FontMeasures& font) {
    TextPlace t;
    t.size = p.height;
    t.angle = p.angle;
    t.mirrored = p.mirrored;
    double advance = font.Advance(WideToUtf8(p.text)) * p.height;
    double box = 0.6 * p.height * static_cast<double>(p.text.size());
    double narrow = advance > box && box > 0 ? box / advance : 1.0;
    t.xscale = narrow * p.widthFactor;
    double w = advance * t.xscale;
    Pt a = p.pts[0], b = p.pts.size() > 1 ? p.pts[1] : a;
    double chord = std::hypot(b.x - a.x, b.y - a.y);
    if ((p.hmode == 3 || p.hmode == 5) && chord > 0 && advance > 0) {
        t.angle = std::atan2(b.y - a.y, b.x - a.x);
        t.origin = a;
        if (p.hmode == 3) t.size = p.height * chord / w;
        else t.xscale = chord / advance;
    } else {
        int h = p.hmode >= 0 && p.hmode <= 5 ? p.hmode : 0;
        Pt anchor = h == 0 && p.vmode == 0 ? a : b;
        double dx = h == 1 || h == 4 ? -w / 2 : h == 2 ? -w : 0;
        double cap = font.cap * p.height;
        double dy = h == 4 || p.vmode == 2 ? -cap / 2 : p.vmode == 1 ? font.descent * p.height : p.vmode == 3 ? -cap : 0;
        // dy is measured along the text's up: counter-clockwise from its
        // direction, clockwise for a mirrored text.
        double c = std::cos(t.angle), s = std::sin(t.angle), up = t.mirrored ? -1.0 : 1.0;
        t.origin = {anchor.x + c * dx - up * s * dy, anchor.y + s * dx + up * c * dy};
    }
    t.width = p.height > 0 ? advance / p.height * t.size * t.xscale : 0;
    return t;
}

// The device points of a line string; on a raster picture the ends of
// level and upright segments sit on the pixel grid (on pixel centres for a
// width of an odd number of pixels), so that a line of one pixel fills one
// row of pixels instead of two at half strength.
std::vector<Pt> DevicePoints(const Prim& p, double ox, double oy, double scale, double width, bool raster) {
    std::vector<Pt> d;
    d.reserve(p.pts.size());
    for (const Pt& q : p.pts) d.push_back({ox + q.x * scale, oy - q.y * scale});
    if (!raster) return d;
    double half = static_cast<long>(std::lround(width)) % 2 ? 0.5 : 0.0;
    auto snap = [half](double v) { return std::floor(v - half + 0.5) + half; };
    size_t n = d.size();
    bool wrap = p.closed && n > 2;
    std::vector<Pt> out = d;
    for (size_t i = 0; i < n; ++i) {
        size_t around[2] = {i > 0 ? i - 1 : wrap ? n - 1 : i, i + 1 < n ? i + 1 : wrap ? 0 : i};
        for (size_t j : around) {
            if (j == i) continue;
            if (std::fabs(d[j].x - d[i].x) < 1e-6) out[i].x = snap(d[i].x);
            if (std::fabs(d[j].y - d[i].y) < 1e-6) out[i].y = snap(d[i].y);
        }
    }
    return out;
}

// Paints the picture onto a context of o.width x o.height units, a raster
// one (PNG) or not (PDF).
bool Paint(cairo_t* cr, const AcDbDatabase* db, const RenderOptions& o, bool raster, std::wstring* error,
           std::unique_ptr<ModelIndex>& index) {
    auto* bt = Peek<AcDbBlockTable>(db->blockTableId());
    const AcDbBlockTableRecord* block = nullptr;
    bool paper = false;
    if (o.layout.empty() || EqualNoCase(o.layout, L"Model")) {
        block = Peek<AcDbBlockTableRecord>(bt->find(ACDB_MODEL_SPACE));
    } else {
        auto* l = Peek<AcDbLayout>(FindLayout(db, o.layout));
        if (!l) {
            if (error) *error = L"no layout named " + o.layout;
            return false;
        }
        block = Peek<AcDbBlockTableRecord>(l->getBlockTableRecordId());
        paper = true;
    }
    RenderView view = paper ? RenderView() : o.view;
    Collector col(db, view, index, o.leftOut);
    if (block) col.Block(block, AcGeMatrix3d(), Inherited(), 0, -1, paper);
    // Faces first, back to front; lines and texts on top in drawing order.
    std::stable_sort(col.prims.begin(), col.prims.end(), [](const Prim& a, const Prim& b) {
        if ((a.kind == Prim::Face) != (b.kind == Prim::Face)) return a.kind == Prim::Face;
        return a.kind == Prim::Face && a.depth < b.depth;
    });

    cairo_save(cr);
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, fo);
    cairo_font_options_destroy(fo);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    FontMeasures font(cr);
    std::vector<TextPlace> places(col.prims.size());
    for (size_t i = 0; i < col.prims.size(); ++i)
        if (col.prims[i].kind == Prim::Text) places[i] = PlaceText(col.prims[i], font);

    // Extents: what is drawn, clipped contents counted by their viewport.
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    auto grow = [&](double x, double y) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    };
    for (size_t i = 0; i < col.prims.size(); ++i) {
        const Prim& p = col.prims[i];
        if (p.clip >= 0) continue;
        if (p.kind != Prim::Text) {
            for (const Pt& q : p.pts) grow(q.x, q.y);
            continue;
        }
        const TextPlace& t = places[i];
        double c = std::cos(t.angle), s = std::sin(t.angle);
        for (double along : {0.0, t.width})
            for (double up : {0.0, t.mirrored ? -t.size : t.size})
                grow(t.origin.x + c * along - s * up, t.origin.y + s * along + c * up);
    }
    for (const Clip& c : col.clips) grow(c.x0, c.y0), grow(c.x1, c.y1);
    if (x0 > x1) x0 = 0, y0 = 0, x1 = 100, y1 = 100;
    double scale, ox, oy;
    if (!paper && o.window.set) {
        const RenderWindow& wnd = o.window;
        double cx = wnd.width > 0 ? wnd.x0 : (wnd.x0 + wnd.x1) / 2, cy = wnd.width > 0 ? wnd.y0 : (wnd.y0 + wnd.y1) / 2;
        scale = wnd.width > 0 ? o.width / wnd.width
                              : std::min(o.width / std::fabs(wnd.x1 - wnd.x0), o.height / std::fabs(wnd.y1 - wnd.y0));
        ox = o.width / 2.0 - cx * scale, oy = o.height / 2.0 + cy * scale;
    } else {
        double w = std::max(x1 - x0, 1e-9), h = std::max(y1 - y0, 1e-9);
        double margin = 0.05;
        scale = std::min(o.width * (1 - 2 * margin) / w, o.height * (1 - 2 * margin) / h);
        ox = o.width / 2.0 - (x0 + x1) / 2 * scale, oy = o.height / 2.0 + (y0 + y1) / 2 * scale;
    }
    // Weights and dashes are millimetres of paper: a layout's unit is the
    // millimetre of its sheet; model space is drawn on a sheet of points.
    const double unitsPerMm = paper ? scale : 72.0 / 25.4;

    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    auto sx = [&](double x) { return ox + x * scale; };
    auto sy = [&](double y) { return oy - y * scale; };
    for (size_t i = 0; i < col.prims.size(); ++i) {
        const Prim& p = col.prims[i];
        cairo_save(cr);
        if (p.clip >= 0) {
            const Clip& c = col.clips[static_cast<size_t>(p.clip)];
            cairo_rectangle(cr, sx(c.x0), sy(c.y1), (c.x1 - c.x0) * scale, (c.y1 - c.y0) * scale);
            cairo_clip(cr);
        }
        cairo_set_source_rgb(cr, ((p.color >> 16) & 255) / 255.0, ((p.color >> 8) & 255) / 255.0,
                             (p.color & 255) / 255.0);
        if (p.kind == Prim::Face) {
            cairo_move_to(cr, sx(p.pts[0].x), sy(p.pts[0].y));
            for (size_t k = 1; k < p.pts.size(); ++k) cairo_line_to(cr, sx(p.pts[k].x), sy(p.pts[k].y));
            cairo_close_path(cr);
            // Stroked in its own colour too, so that neighbouring faces show no seam.
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 0.5);
            cairo_stroke(cr);
        } else if (p.kind == Prim::Line) {
            if (!p.pts.empty()) {
                double width = LineWidthOnPicture(p.weight, unitsPerMm, raster);
                cairo_set_line_width(cr, width);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                if (!p.dashes.empty()) {
                    std::vector<double> dashes;
                    for (double v : p.dashes) dashes.push_back(v * unitsPerMm);
                    cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), 0);
                }
                std::vector<Pt> d = DevicePoints(p, ox, oy, scale, width, raster);
                // In a viewport, only the runs of segments near its window.
                if (p.clip >= 0 && ModelIndex::Enabled() &&
                    PathNear(cr, p, Near(col.clips[static_cast<size_t>(p.clip)], scale), d)) {
                    cairo_stroke(cr);
                    cairo_restore(cr);
                    continue;
                }
                if (p.dot) {
                    cairo_arc(cr, d[0].x, d[0].y, std::max(width, 2.0) / 2 + 0.5, 0, 6.283185307179586);
                    cairo_fill(cr);
                    cairo_restore(cr);
                    continue;
                }
                cairo_move_to(cr, d[0].x, d[0].y);
                for (size_t k = 1; k < d.size(); ++k) cairo_line_to(cr, d[k].x, d[k].y);
                if (p.closed) cairo_close_path(cr);
                if (d.size() == 1) cairo_line_to(cr, d[0].x + 0.5, d[0].y);
                cairo_stroke(cr);
            }
        } else if (places[i].size * scale >= 0.5) {
            const TextPlace& t = places[i];
            cairo_translate(cr, sx(t.origin.x), sy(t.origin.y));
            cairo_rotate(cr, -t.angle);
            if (t.mirrored) cairo_scale(cr, 1, -1);
            if (p.oblique != 0) {
                cairo_matrix_t shear;
                cairo_matrix_init(&shear, 1, 0, -std::tan(p.oblique), 1, 0, 0);
                cairo_transform(cr, &shear);
            }
            cairo_scale(cr, t.xscale, 1);
            cairo_set_font_size(cr, t.size * scale);
            cairo_move_to(cr, 0, 0);
            cairo_show_text(cr, WideToUtf8(p.text).c_str());
        }
        cairo_restore(cr);
    }
    cairo_restore(cr);
    return true;
}

cairo_surface_t* Render(const AcDbDatabase* db, const RenderOptions& o, std::wstring* error) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, o.width, o.height);
    cairo_t* cr = cairo_create(surface);
    std::unique_ptr<ModelIndex> index;
    bool ok = Paint(cr, db, o, true, error, index);
    cairo_destroy(cr);
    if (!ok) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    return surface;
}
}  // namespace

bool RenderDrawingPdf(const std::string& path, const AcDbDatabase* db, const std::vector<RenderOptions>& pages,
                      std::wstring* error) {
    if (pages.empty()) {
        if (error) *error = L"no page to draw into " + BytesToWide(path);
        return false;
    }
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), pages[0].width, pages[0].height);
    cairo_t* cr = cairo_create(surface);
    bool ok = true;
    std::unique_ptr<ModelIndex> index;  // one for every page
    for (const RenderOptions& o : pages) {
        cairo_pdf_surface_set_size(surface, o.width, o.height);
        if (!(ok = Paint(cr, db, o, false, error, index))) break;
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    if (ok && cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        if (error) *error = L"cannot write " + BytesToWide(path);
        ok = false;
    }
    cairo_surface_destroy(surface);
    return ok;
}

std::vector<std::wstring> PaperLayoutNames(const AcDbDatabase* db) {
    std::vector<std::pair<int, std::wstring>> tabs;
    for (AcDbObjectId id : db->store().layouts) {
        auto* l = Peek<AcDbLayout>(id);
        if (l && !l->isErased() && !l->modelType()) tabs.emplace_back(l->getTabOrder(), l->name());
    }
    std::stable_sort(tabs.begin(), tabs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::wstring> out;
    for (auto& t : tabs) out.push_back(t.second);
    return out;
}

std::wstring LeftOutText(const std::map<std::wstring, std::set<const void*>>& leftOut) {
    std::wstring out;
    for (const auto& [kind, entities] : leftOut)
        out += (out.empty() ? L"" : L", ") + kind + L" x" + std::to_wstring(entities.size());
    return out;
}

bool RenderDrawingPixels(const AcDbDatabase* db, const RenderOptions& o, std::vector<unsigned>& pixels,
                         std::wstring* error) {
    cairo_surface_t* surface = Render(db, o, error);
    if (!surface) return false;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    pixels.assign(static_cast<size_t>(o.width) * static_cast<size_t>(o.height), 0);
    for (int y = 0; y < o.height; ++y)
        for (int x = 0; x < o.width; ++x) {
            uint32_t v;
            std::memcpy(&v, data + static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x) * 4, 4);
            pixels[static_cast<size_t>(y) * static_cast<size_t>(o.width) + static_cast<size_t>(x)] = v & 0xFFFFFF;
        }
    cairo_surface_destroy(surface);
    return true;
}

bool RenderDrawingPng(const std::string& path, const AcDbDatabase* db, const RenderOptions& o, std::wstring* error) {
    cairo_surface_t* surface = Render(db, o, error);
    if (!surface) return false;
    cairo_status_t st = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (st != CAIRO_STATUS_SUCCESS) {
        if (error) *error = L"cannot write " + BytesToWide(path);
        return false;
    }
    return true;
}

}  // namespace vplat
