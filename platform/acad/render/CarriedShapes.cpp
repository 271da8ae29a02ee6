/*
 * Turns the DXF groups of entities kept only as carried data into simple shapes for drawing: point
 * runs (open or closed), dots, filled quadrilaterals and lines of text. CarriedShapes picks a
 * reader by the entity's DXF name; every reader gets its points through PointAt, At and All, which
 * accept either separate x, y, z groups or a single point tag. Arcs and ellipses become point runs
 * through ArcPoints and EllipsePoints, hatches through HatchPaths, which walks the boundary groups
 * in file order, and MTEXT through Note, which splits the text with PlainNoteLines and places each
 * line by its attachment. Shapes with too few or non-finite points are dropped, and an unknown
 * kind adds nothing and returns false.
 */
#include "CarriedShapes.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

namespace vplat {
namespace {

using Pts = std::vector<CarriedShape::P>;
constexpr double kPi = 3.141592653589793;

// The point that starts at tags[i]: x in its code, y in the code ten above
// it when that follows (a file's groups), or the three in one (a point tag).
// `used`: the tags it takes, z included.
CarriedShape::P PointAt(const DxfTags& t, size_t i, size_t* used = nullptr) {
    const DxfTag& g = t[i];
    size_t n = 1;
    CarriedShape::P p{g.v()[0], g.v()[1]};
    if (g.kind != DxfTag::Kind::Point) {
        p = {g.AsReal(), 0};
        // y is taken only when the very next tag has the code ten higher; z is counted in `used`
        // but not read. Example: 10 1.5, 20 2, 30 0 gives (1.5, 2) with used 3.
        if (i + 1 < t.size() && t[i + 1].code == g.code + 10) p.y = t[i + 1].AsReal(), ++n;
        if (i + n < t.size() && t[i + n].code == g.code + 20) ++n;
    }
    if (used) *used = n;
    return p;
}

// nth counts from 0; a code that is missing reads as the origin, so a missing group gives 0, 0
// rather than failing.
CarriedShape::P At(const DxfTags& t, int code, int nth = 0) {
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].code == code && nth-- == 0) return PointAt(t, i);
    return {0, 0};
}

// Every point of a code, in the file's order.
Pts All(const DxfTags& t, int code) {
    Pts out;
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].code == code) out.push_back(PointAt(t, i));
    return out;
}

bool Finite(const Pts& pts) {
    for (const auto& p : pts)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    return true;
}

// The counter-clockwise turn from one angle to another: above 0, a whole
// turn at most (no turn at all is a whole one).
double Sweep(double delta, double turn) {
    // fmod keeps the sign of delta, so a turn is added to anything not above 0. Example: from 350
    // to 10 degrees, delta -340 gives 20; equal angles give a whole 360; a delta of 720 gives 360.
    double d = std::fmod(delta, turn);
    return d <= 0 ? d + turn : d;
}

// An arc of a circle from a0 through a sweep (radians, negative clockwise).
void ArcPoints(Pts& out, CarriedShape::P c, double r, double a0, double sweep) {
    if (!std::isfinite(r) || !std::isfinite(a0) || !std::isfinite(sweep)) return;
    // One step for every 0.02 radians, never fewer than 8 nor more than 2000: a full circle takes
    // 314 steps, which is 315 points, both ends included.
    int steps = std::clamp(static_cast<int>(std::fabs(sweep) / 0.02), 8, 2000);
    for (int k = 0; k <= steps; ++k) {
        double a = a0 + sweep * k / steps;
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
}

// An arc of an ellipse (major axis end relative to the centre, minor to major
// ratio) between two parameters, counter-clockwise.
void EllipsePoints(Pts& out, CarriedShape::P c, CarriedShape::P major, double ratio, double t0, double t1) {
    if (!std::isfinite(t1 - t0) || !std::isfinite(ratio)) return;
    // Parameters run from 0 to a full turn: a larger span is the whole ellipse.
    if (t1 - t0 > 2 * kPi) t1 = t0 + 2 * kPi;
    else if (t1 <= t0) t1 = t0 + Sweep(t1 - t0, 2 * kPi);
    // The minor axis is the major axis turned a quarter turn counter-clockwise and scaled: a major
    // axis of (2, 0) with ratio 0.5 gives (0, 1).
    CarriedShape::P minor{-major.y * ratio, major.x * ratio};
    int steps = std::clamp(static_cast<int>((t1 - t0) / 0.02), 8, 2000);
    for (int k = 0; k <= steps; ++k) {
        double t = t0 + (t1 - t0) * k / steps;
        out.push_back({c.x + major.x * std::cos(t) + minor.x * std::sin(t),
                       c.y + major.y * std::cos(t) + minor.y * std::sin(t)});
    }
}

// The z of the extrusion direction (1 when the file gives none).
double ExtrusionZ(const DxfTags& t) {
    for (size_t i = 0; i < t.size(); ++i) {
        // A point tag gives z directly; with separate groups, the 210 and 220 groups are passed
        // over until 230. The first one found is used.
        if (t[i].code == 210 && t[i].kind == DxfTag::Kind::Point) return t[i].v()[2];
        if (t[i].code == 230) return t[i].AsReal();
    }
    return 1;
}

double Deg(double d) { return d * kPi / 180; }

// Walks a hatch's boundary paths: each one closed outline.
void HatchPaths(const DxfTags& t, std::vector<CarriedShape>& out) {
    size_t i = 0, n = t.size();
    while (i < n && t[i].code != 91) ++i;
    if (i == n) return;
    // Group 91 is the number of paths; each path has to start with its 92 flags, and next takes a
    // tag only when it has the code asked for.
    int64_t paths = t[i++].i();
    auto next = [&](int code) -> const DxfTag* { return i < n && t[i].code == code ? &t[i++] : nullptr; };
    for (int64_t p = 0; p < paths && i < n; ++p) {
        while (i < n && t[i].code != 92 && t[i].code != 75) ++i;  // source objects of the path before
        const DxfTag* type = next(92);
        if (!type) return;
        CarriedShape s;
        s.closed = true;
        // Bit 2 of the path flags marks a polyline path: 72 says whether bulges follow, 73 is read
        // and passed over, and 93 counts the vertices. The vertex loop also stops at the first tag
        // that is not a 10.
        if (type->i() & 2) {  // a polyline
            const DxfTag* hasBulge = next(72);
            next(73);
            const DxfTag* count = next(93);
            int64_t m = count ? count->i() : 0;
            std::vector<double> bulges;
            Pts vs;
            for (int64_t k = 0; k < m && i < n && t[i].code == 10; ++k) {
                size_t used = 1;
                vs.push_back(PointAt(t, i, &used));
                i += used;
                const DxfTag* b = hasBulge && hasBulge->i() ? next(42) : nullptr;
                bulges.push_back(b ? b->AsReal() : 0);
            }
            for (size_t k = 0; k < vs.size(); ++k) {
                s.pts.push_back(vs[k]);
                const auto &a = vs[k], &b = vs[(k + 1) % vs.size()];
                // The included angle is four times the arctangent of the bulge and is negative for
                // clockwise. r is the radius and d the centre's distance from the chord's midpoint
                // along its left normal. Example: a (0,0), b (2,0), bulge 1 gives theta pi, r 1, d
                // 0 and centre (1,0), and the arc runs from angle pi through (1,-1).
                double theta = 4 * std::atan(bulges[k]), chord = std::hypot(b.x - a.x, b.y - a.y);
                if (bulges[k] == 0 || chord == 0 || !std::isfinite(theta)) continue;
                double r = chord / (2 * std::sin(theta / 2)), d = r * std::cos(theta / 2);
                CarriedShape::P c{(a.x + b.x) / 2 - (b.y - a.y) / chord * d, (a.y + b.y) / 2 + (b.x - a.x) / chord * d};
                Pts arc;
                ArcPoints(arc, c, std::fabs(r), std::atan2(a.y - c.y, a.x - c.x), theta);
                // Both ends are dropped: the start has just been pushed, and the end is the next
                // vertex, or the first one for a closed path.
                if (arc.size() > 2) s.pts.insert(s.pts.end(), arc.begin() + 1, arc.end() - 1);
            }
        } else {
            const DxfTag* count = next(93);
            int64_t m = count ? count->i() : 0;
            for (int64_t k = 0; k < m && i < n; ++k) {
                const DxfTag* edge = next(72);
                if (!edge) break;
                DxfTags g;  // the edge's groups
                // An edge's groups run up to the next edge (72), the next path (92), a source
                // count (97) or the pattern groups (75).
                while (i < n && t[i].code != 72 && t[i].code != 92 && t[i].code != 97 && t[i].code != 75)
                    g.push_back(t[i++]);
                // A spline edge may hold its fit points after a count of them.
                if (edge->i() == 4 && i + 1 < n && t[i].code == 97 && t[i + 1].code == 11) {
                    ++i;
                    while (i < n && (t[i].code == 11 || t[i].code == 12 || t[i].code == 13)) g.push_back(t[i++]);
                }
                switch (edge->i()) {
                case 1:
                    // A line edge adds its start and its end, so edges that meet give the shared
                    // point twice.
                    s.pts.push_back(At(g, 10)), s.pts.push_back(At(g, 11));
                    break;
                case 2: {
                    double a0 = TagReal(g, 50), sweep = Sweep(TagReal(g, 51) - a0, 360);
                    bool ccw = TagInt(g, 73, 1) != 0;
                    // Angles are in degrees. For a clockwise edge (73 is 0) both the start and the
                    // sweep are negated: 30 to 90 degrees runs from -30 through -60 to -90.
                    ArcPoints(s.pts, At(g, 10), TagReal(g, 40), Deg(ccw ? a0 : -a0), Deg(ccw ? sweep : -sweep));
                    break;
                }
                case 3: {
                    double a0 = Deg(TagReal(g, 50)), a1 = Deg(TagReal(g, 51));
                    if (TagInt(g, 73, 1) != 0) EllipsePoints(s.pts, At(g, 10), At(g, 11), TagReal(g, 40), a0, a1);
                    else {
                        Pts e;
                        // A clockwise ellipse edge is built counter-clockwise over the negated,
                        // swapped parameters and then reversed, so its points run clockwise.
                        EllipsePoints(e, At(g, 10), At(g, 11), TagReal(g, 40), -a1, -a0);
                        s.pts.insert(s.pts.end(), e.rbegin(), e.rend());
                    }
                    break;
                }
                case 4: {
                    // The points are used as they stand, not evaluated as a curve: fit points when
                    // there are at least two, otherwise control points.
                    Pts fit = All(g, 11), ctl = All(g, 10);
                    const Pts& use = fit.size() >= 2 ? fit : ctl;
                    s.pts.insert(s.pts.end(), use.begin(), use.end());
                    break;
                }
                default:
                    break;
                }
            }
        }
        // A path is kept only with at least two points, all of them finite.
        if (s.pts.size() >= 2 && Finite(s.pts)) out.push_back(std::move(s));
    }
}

void Note(const DxfTags& t, std::vector<CarriedShape>& out) {
    std::wstring text;
    for (const DxfTag& g : t)
        if (g.code == 3) text += g.s();
    // The text is every 3 group in order followed by the 1 group.
    text += TagTextView(t, 1);
    std::vector<std::wstring> lines = PlainNoteLines(text);
    double h = TagReal(t, 40, 1);
    CarriedShape::P at = At(t, 10);
    double angle = Deg(TagReal(t, 50));
    // A direction in 11 that is not zero takes the place of the rotation in 50.
    if (const CarriedShape::P d = At(t, 11); d.x != 0 || d.y != 0) angle = std::atan2(d.y, d.x);
    if (!std::isfinite(h) || h <= 0 || !std::isfinite(angle) || !std::isfinite(at.x) || !std::isfinite(at.y)) return;
    int attach = static_cast<int>(std::clamp<int64_t>(TagInt(t, 71, 1), 1, 9));
    // Attachments 1 to 9 run row by row: the columns are left, centre and right, and the rows are
    // top, middle and bottom.
    int col = (attach - 1) % 3, row = (attach - 1) / 3;
    const double spacing = 5.0 / 3 * h * std::clamp(TagReal(t, 44, 1), 0.25, 4.0);
    // PlainNoteLines always returns at least one line, so the subtraction cannot wrap. Example: h
    // 3, spacing factor 1 and 3 lines give a spacing of 5 and a block of 10; attachment 5 lifts by
    // 5, so the lines fall at -5, 0 and 5.
    const double block = spacing * static_cast<double>(lines.size() - 1);
    // The first line's drop from the anchor: none at the top, half the block
    // in the middle, the whole at the bottom lifts it.
    double lift = row == 0 ? 0 : row == 1 ? block / 2 : block;
    double c = std::cos(angle), s = std::sin(angle);
    for (size_t k = 0; k < lines.size(); ++k) {
        double down = static_cast<double>(k) * spacing - lift;
        // An empty line still takes its place in the spacing but draws nothing.
        if (lines[k].empty()) continue;
        CarriedShape sh;
        sh.kind = CarriedShape::Text;
        // down moves against the text's own y axis: at angle 0, a line that is 5 down sits 5 below
        // the anchor.
        sh.pts = {{at.x + s * down, at.y - c * down}};
        sh.text = lines[k];
        sh.height = h, sh.angle = angle;
        sh.hmode = col;
        sh.vmode = row == 0 ? 3 : row == 1 ? 2 : 1;
        out.push_back(std::move(sh));
    }
}

}  // namespace

std::vector<std::wstring> PlainNoteLines(std::wstring_view s) {
    std::vector<std::wstring> lines(1);
    for (size_t i = 0; i < s.size(); ++i) {
        wchar_t ch = s[i];
        if (ch == L'{' || ch == L'}') continue;
        // %%d, %%c and %%p, in any case, become the degree, diameter and plus-minus signs.
        if (ch == L'%' && i + 2 < s.size() && s[i + 1] == L'%') {
            wchar_t k = static_cast<wchar_t>(std::towlower(s[i + 2]));
            if (k == L'd' || k == L'c' || k == L'p') {
                lines.back() += k == L'd' ? L'\u00B0' : k == L'c' ? L'\u2300' : L'\u00B1';
                i += 2;
                continue;
            }
        }
        // A lone backslash at the very end is kept as it is.
        if (ch != L'\\' || i + 1 == s.size()) {
            lines.back() += ch;
            continue;
        }
        wchar_t code = s[++i];
        switch (code) {
        case L'P':
            lines.emplace_back();
            break;
        case L'~':
            lines.back() += L' ';
            break;
        case L'\\':
        case L'{':
        case L'}':
            lines.back() += code;
            break;
        case L'S': {  // a stacked fraction: its two parts over a slash
            size_t end = s.find(L';', i + 1);
            std::wstring_view part = s.substr(i + 1, end == std::wstring_view::npos ? std::wstring_view::npos : end - i - 1);
            // "\S1#2;" gives "1/2". A stack without a semicolon runs to the end of the text.
            for (wchar_t p : part) lines.back() += p == L'^' || p == L'#' ? L'/' : p;
            i = end == std::wstring_view::npos ? s.size() : end;
            break;
        }
        case L'A': case L'C': case L'c': case L'F': case L'f': case L'H': case L'h': case L'Q': case L'q':
        case L'T': case L't': case L'W': case L'w': case L'p': {  // a setting up to its semicolon
            size_t end = s.find(L';', i + 1);
            i = end == std::wstring_view::npos ? s.size() : end;
            break;
        }
        // The letter alone is dropped, so "\Lword" gives "word".
        default:  // underline, overline, strike-through and the like: toggles
            break;
        }
    }
    return lines;
}

bool CarriedShapes(std::wstring_view kind, const DxfTags& t, std::vector<CarriedShape>& out) {
    // Runs with fewer than two points, or with any that are not finite, are dropped without a
    // shape.
    auto line = [&](Pts pts, bool closed) {
        if (pts.size() < 2 || !Finite(pts)) return;
        CarriedShape s;
        s.pts = std::move(pts), s.closed = closed;
        out.push_back(std::move(s));
    };
    if (kind == L"ARC") {
        double a0 = TagReal(t, 50);
        Pts pts;
        // Angles are in degrees, and Sweep makes an end angle below the start wrap forward: 350 to
        // 10 draws 20 degrees.
        ArcPoints(pts, At(t, 10), TagReal(t, 40), Deg(a0), Deg(Sweep(TagReal(t, 51) - a0, 360)));
        // Seen from below (extrusion 0, 0, -1): the plane's x is the world's -x.
        if (At(t, 210).x == 0 && ExtrusionZ(t) < 0)
            for (auto& p : pts) p.x = -p.x;
        line(std::move(pts), false);
    } else if (kind == L"POINT") {
        CarriedShape s;
        s.kind = CarriedShape::Dot;
        s.pts = {At(t, 10)};
        if (Finite(s.pts)) out.push_back(std::move(s));
    } else if (kind == L"SOLID" || kind == L"TRACE") {
        CarriedShape s;
        s.kind = CarriedShape::Fill;
        s.pts = {At(t, 10), At(t, 11), At(t, 13), At(t, 12)};  // the third and fourth corners cross
        // Without a fourth corner, the third slot takes the corner from 12, so the fill is the
        // triangle of 10, 11 and 12, with 12 given twice.
        if (!FindTag(t, 13)) s.pts[2] = s.pts[3];
        s.closed = true;
        if (Finite(s.pts)) out.push_back(std::move(s));
    } else if (kind == L"ELLIPSE") {
        Pts pts;
        // Parameters are in radians and default to a whole turn; the run is closed only when the
        // span is a full turn to within 1e-9.
        double t0 = TagReal(t, 41), t1 = TagReal(t, 42, 2 * kPi);
        EllipsePoints(pts, At(t, 10), At(t, 11), TagReal(t, 40, 1), t0, t1);
        line(std::move(pts), std::fabs(t1 - t0 - 2 * kPi) < 1e-9);
    } else if (kind == L"SPLINE") {
        Pts fit = All(t, 11);
        // Bit 1 of 70 closes the spline.
        line(fit.size() >= 2 ? fit : All(t, 10), (TagInt(t, 70) & 1) != 0);
    } else if (kind == L"LEADER") {
        line(All(t, 10), false);
    } else if (kind == L"MLINE") {
        // The vertices are the 11 groups; bit 2 of 71 closes the run.
        line(All(t, 11), (TagInt(t, 71) & 2) != 0);
    } else if (kind == L"MTEXT") {
        Note(t, out);
    } else if (kind == L"HATCH") {
        HatchPaths(t, out);
    } else {
        // Other kinds add nothing and return false; a handled kind returns true even when it adds
        // no shape.
        return false;
    }
    return true;
}

}  // namespace vplat
