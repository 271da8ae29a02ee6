/*
 * Turns a view option into either the plan or a direction, and a window option into a rectangle,
 * then projects points for the chosen view. Parse takes empty text or "plan", "iso", or three
 * numbers "x,y,z". Project maps a point to screen x and y plus a depth, and for a direction it
 * rebuilds the axes through Basis on every call. A window is either two corners or a centre and a
 * width.
 */
#include "RenderView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "DrawingRender.h"
#include "HostText.h"

namespace vplat {

// The unit view direction and the screen axes of a view that is not the plan.
void Basis(const double direction[3], double d[3], double right[3], double up[3]) {
    // The length is not checked here; RenderView::Parse refuses the zero vector, so a direction it
    // accepted gives n above zero.
    double n = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
    for (int i = 0; i < 3; ++i) d[i] = direction[i] / n;
    // (0, 0, 1) x d; straight down or up the z axis it vanishes: x stays right.
    right[0] = -d[1], right[1] = d[0], right[2] = 0;
    double r = std::hypot(right[0], right[1]);
    if (r < 1e-12) {
        right[0] = 1, right[1] = 0;
    } else {
        right[0] /= r, right[1] /= r;
    }
    // up is d x right, so it is a unit vector at right angles to both. For the iso direction
    // (1,-1,1), d is about (0.577,-0.577,0.577), right is (0.707,0.707,0) and up is
    // (-0.408,0.408,0.816), which keeps z pointing up the screen.
    up[0] = d[1] * right[2] - d[2] * right[1];
    up[1] = d[2] * right[0] - d[0] * right[2];
    up[2] = d[0] * right[1] - d[1] * right[0];
}

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

bool RenderView::Parse(const std::string& text, std::wstring* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = Utf8ToWide("view \"" + text + "\": " + why);
        return false;
    };
    if (text.empty() || text == "plan") {
        plan = true;
        direction[0] = 0, direction[1] = 0, direction[2] = 1;
        return true;
    }
    // This is the iso direction, kept unscaled because Basis normalizes whatever direction it is
    // given.
    double v[3] = {1, -1, 1};
    if (text != "iso") {
        std::string rest = text;
        for (int i = 0; i < 3; ++i) {
            size_t comma = rest.find(',');
            // The text needs exactly two commas: the first two parts need a comma after them and
            // the third needs none. So "1,2" fails at the second part and "1,2,3,4" fails at the
            // third.
            if ((i < 2) != (comma != std::string::npos)) return fail("expected plan, iso or three numbers x,y,z");
            std::string part = i < 2 ? rest.substr(0, comma) : rest;
            rest = i < 2 ? rest.substr(comma + 1) : std::string();
            char* end = nullptr;
            v[i] = std::strtod(part.c_str(), &end);
            // strtod must consume the whole part, so "1x" or "1 " leave end on a character and
            // fail; infinite and NaN values fail too.
            if (part.empty() || *end != '\0' || !std::isfinite(v[i])) return fail("\"" + part + "\" is not a number");
        }
        if (v[0] == 0 && v[1] == 0 && v[2] == 0) return fail("the direction is the zero vector");
    }
    plan = false;
    for (int i = 0; i < 3; ++i) direction[i] = v[i];
    return true;
}

void RenderView::Project(const double p[3], double* x, double* y, double* depth) const {
    if (plan) {
        *x = p[0], *y = p[1], *depth = p[2];
        return;
    }
    double d[3], right[3], up[3];
    Basis(direction, d, right, up);
    // Only the height is scaled before projecting; the plan branch above ignores zscale.
    double q[3] = {p[0], p[1], p[2] * zscale};
    *x = Dot(q, right), *y = Dot(q, up), *depth = Dot(q, d);
}

bool RenderWindow::Parse(const std::string& text, std::wstring* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = Utf8ToWide("window \"" + text + "\": " + why);
        return false;
    };
    std::vector<double> v;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        char* end = nullptr;
        double x = std::strtod(part.c_str(), &end);
        if (part.empty() || *end != '\0' || !std::isfinite(x)) return fail("\"" + part + "\" is not a number");
        v.push_back(x);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (v.size() == 3) {
        // Zero and negative widths are refused; the centre may be anywhere.
        if (!(v[2] > 0)) return fail("the width is not above zero");
        *this = RenderWindow{true, v[0], v[1], 0, 0, v[2]};
        return true;
    }
    if (v.size() != 4) return fail("expected two corners x1,y1,x2,y2 or a centre and a width x,y,width");
    // Corners may come in either order; "10,20,0,5" is stored as 0,5 to 10,20 by the min and max
    // below.
    if (v[0] == v[2] || v[1] == v[3]) return fail("the corners give a window of no width or no height");
    *this = RenderWindow{true, std::min(v[0], v[2]), std::min(v[1], v[3]), std::max(v[0], v[2]), std::max(v[1], v[3]), 0};
    return true;
}

}  // namespace vplat
