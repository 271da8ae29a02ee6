// The three-centred curve of a curb return: computed in its own frame from
// its radii and angles, then placed against the line it leaves and turned
// towards the side of the line it goes to.
#include <cmath>

#include "CConstrJunctor.h"
#include "CostruzioneComune.h"
#include "PolilineeJunctor.h"

namespace {

void Sposta(const ads_point p, double angolo, double distanza, ads_point r) {
    r[0] = p[0] + distanza * std::cos(angolo);
    r[1] = p[1] + distanza * std::sin(angolo);
    r[2] = 0;
}

}  // namespace

bool CConstrJunctor::CalcolaTricentrica(const AcGeDoubleArray& angoli, const AcGeDoubleArray& raggi,
                                        AcGePoint3dArray& punti, AcGePoint3dArray& centri, ads_point vertice) {
    if (angoli.isEmpty() || angoli.length() != raggi.length()) return false;
    // A radius that is not positive, or an angle that does not turn the
    // curve onwards, gives arcs whose bulges, taken in the curve's sense,
    // would stand for (nearly) whole circles.
    for (int i = 0; i < raggi.length(); ++i) {
        if (!std::isfinite(raggi[i]) || !(raggi[i] > 0) || !std::isfinite(angoli[i]) || !(angoli[i] > 0)) {
            Log(L" - Raggi o angoli della curva tricentrica non validi.\r\n");
            return false;
        }
    }
    // Local frame: from the origin heading along +x, turning counter-clockwise.
    punti.setLogicalLength(0);
    centri.setLogicalLength(0);
    double theta = -MEZZO_PI_GRECO;
    double px = 0, py = 0;
    punti.append(AcGePoint3d(px, py, 0));
    for (int i = 0; i < raggi.length(); ++i) {
        const double cx = px - raggi[i] * std::cos(theta);
        const double cy = py - raggi[i] * std::sin(theta);
        centri.append(AcGePoint3d(cx, cy, 0));
        theta += angoli[i];
        px = cx + raggi[i] * std::cos(theta);
        py = cy + raggi[i] * std::sin(theta);
        punti.append(AcGePoint3d(px, py, 0));
    }
    // The vertex: where the last tangent meets the first one.
    const ads_point o = {0, 0, 0}, x = {10, 0, 0};
    const ads_point fine = {px, py, 0};
    ads_point oltre;
    Sposta(fine, theta + MEZZO_PI_GRECO, 10, oltre);
    if (!mio_inters(o, x, fine, oltre, 0, vertice, 0)) {
        // The curve turns through half a circle: its tangents never meet.
        Log(L" - Impossibile calcolare il vertice della curva tricentrica.\r\n");
        return false;
    }
    return true;
}

bool CConstrJunctor::PosizionaTricentrica(const ads_point a, const ads_point b, const ads_point c,
                                          const AcGeDoubleArray& angoli, const AcGeDoubleArray& raggi,
                                          AcGePoint3dArray& punti, AcGePoint3dArray& centri, bool& antiorario) {
    if (angoli.length() != raggi.length()) return false;
    ads_point vertice;
    if (!CalcolaTricentrica(angoli, raggi, punti, centri, vertice)) return false;
    const double l = std::hypot(c[0] - a[0], c[1] - a[1]);
    const double ux = l > 0 ? (c[0] - a[0]) / l : 0, uy = l > 0 ? (c[1] - a[1]) / l : 0;
    // Local origin: the vertex lands on C, the first tangent on the line A C.
    const double dx = c[0] - vertice[0] * ux, dy = c[1] - vertice[0] * uy;
    const double prodotto = ux * (b[1] - dy) - uy * (b[0] - dx);
    if (l == 0 || prodotto == 0) {
        // B on the line A C (or A on C): no side to turn towards.
        Log(L" - Impossibile stabilire il verso della curva tricentrica.\r\n");
        return false;
    }
    const double f = prodotto > 0 ? 1.0 : -1.0;
    auto trasforma = [&](AcGePoint3dArray& lista) {
        for (int i = 0; i < lista.length(); ++i) {
            const double x = lista[i].x, y = lista[i].y;
            lista.setAt(i, AcGePoint3d(dx + x * ux - f * y * uy, dy + x * uy + f * y * ux, 0));
        }
    };
    trasforma(punti);
    trasforma(centri);
    antiorario = f > 0;
    return true;
}
