// The curve of a curb return placed against a line of the main side, and
// joined to the inner arc where the straight along the lane line would run
// back.
#include "CurvaBordo.h"

#include "Angoli.h"
#include "PolilineeJunctor.h"
#include "TricentricaTangente.h"

namespace bordoesterno {

namespace {

using costruzione::Copia;
using costruzione::DaPunto;
using Lista = costruzione::ListaDatiPoli;

constexpr double kTolleranza = 0.001;
// Split of a refitted curve's deflection: 2/15, 11/15, 2/15.
constexpr double kQuotaEstrema = 0.13333333333333333;
constexpr double kQuotaCentrale = 0.7333333333333333;

// Whether a point of the inner circle lies on the inner arc, from t1 to t2
// the short way.
bool SullArcoInterno(const circ& interno, const ads_point t1, const ads_point t2, const AcGePoint3d& p) {
    const double a1 = std::atan2(t1[1] - interno.yc, t1[0] - interno.xc);
    const double ampiezza = std::remainder(std::atan2(t2[1] - interno.yc, t2[0] - interno.xc) - a1, kGiroCompleto);
    double d = std::remainder(std::atan2(p.y - interno.yc, p.x - interno.xc) - a1, kGiroCompleto);
    if (ampiezza < 0) d = -d;
    return d >= -1e-9 && d <= std::fabs(ampiezza) + 1e-9;
}

// The curve fitted again to end tangent to the inner arc's circle, with the
// deflection split 2/15, 11/15, 2/15 (see TricentricaTangente.h): the main
// side on the line from origine towards vertice, the curve's points and
// centres in the outline's order (exit: from the main side; entry: towards
// it), the join on the inner arc. Where the circle would be met past the
// inner arc's end t2 on the leg's line, the curve ends on that line instead,
// along it (sulRamo), and there is no inner arc. False, with the curve as it
// was, when the curve can do neither.
bool RaccordaAllArcoInterno(const Bordo& b, double deviazione, const ads_point origine, const ads_point vertice,
                            const circ& interno, const ads_point t1, const ads_point t2, AcGePoint3dArray& punti,
                            AcGePoint3dArray& centri, bool& antiorario, ads_point giunto, bool& sulRamo) {
    const bool uscita = b.lato == CConstrJunctor::kUscita;
    // The radii in the order met from the main side.
    const double raggi[3] = {b.raggi[uscita ? 0 : 2], b.raggi[1], b.raggi[uscita ? 2 : 0]};
    const double quote[3] = {kQuotaEstrema, kQuotaCentrale, kQuotaEstrema};
    AcGePoint3dArray p, c;
    double y = 0;
    bool ccw = false;
    if (!TricentricaTangenteAlCerchio(origine, vertice, b.k2, raggi, quote, deviazione, interno, p, c, y, ccw))
        return false;
    sulRamo = false;
    if (!SullArcoInterno(interno, t1, t2, p[3])) {
        // Along the leg's line at t2, the way the kerb goes on: the inner
        // arc's tangent there, in the curve's sense.
        const double rx = t2[0] - interno.xc, ry = t2[1] - interno.yc;
        const double direzione = ccw ? std::atan2(rx, -ry) : std::atan2(-rx, ry);
        if (!TricentricaTangenteAllaRetta(origine, vertice, b.k2, raggi, quote, t2, direzione, p, c, y, ccw))
            return false;
        const double avanti = (p[3].x - t2[0]) * std::cos(direzione) + (p[3].y - t2[1]) * std::sin(direzione);
        double scostamento = 0;
        if (avanti < 0 || !ScostamentoDa(b.ramo, p[3], scostamento) || std::fabs(scostamento) > kTolleranza)
            return false;
        sulRamo = true;
    }
    punti.setLogicalLength(0);
    centri.setLogicalLength(0);
    for (int i = 0; i < 4; ++i) punti.append(p[uscita ? i : 3 - i]);
    for (int i = 0; i < 3; ++i) centri.append(c[uscita ? i : 2 - i]);
    antiorario = uscita ? ccw : !ccw;
    DaPunto(giunto, p[3]);
    giunto[2] = 0;
    return true;
}

}  // namespace

CurvaBordo::CurvaBordo(CConstrJunctor& builder, const Bordo& b, const datipoli* me, const datipoli* lk,
                       double verso, const circ& interno, const ads_point t1, const ads_point t2)
    : builder(builder), b(b), me(me), lk(lk), uscita(b.lato == CConstrJunctor::kUscita), verso(verso),
      interno(interno) {
    Copia(this->t1, t1);
    Copia(this->t2, t2);
    for (int i = 0; i < 3; ++i) {
        angoli.append(b.angoli[i]);
        raggi.append(b.raggi[i]);
    }
}

bool CurvaBordo::Posiziona(const ads_point a0, const ads_point c) {
    const bool posizionata = uscita ? builder.PosizionaTricentrica(a0, b.k2, c, angoli, raggi, punti, centri, antiorario)
                                    : builder.PosizionaTricentrica(b.k2, a0, c, angoli, raggi, punti, centri, antiorario);
    if (!posizionata) return false;
    Copia(origine, a0);
    Copia(vertice, c);
    n = punti.length();
    // Without a join the whole curve is kept and the straight leads from
    // its end on the lane line to t1: the join is then that end.
    arcoFinale = uscita ? n - 1 : 0;
    return true;
}

AcGePoint3d CurvaBordo::EstremoPrincipale() const { return uscita ? punti[0] : punti[punti.length() - 1]; }

// Where the curve reaches the lane line past the inner arc's start t1 (a
// lane or a shoulder moves the main line towards the leg, and the curve
// needs more room than the lane line leaves), the straight along the
// lane line would run back: the curve is fitted once more, with the
// deflection that makes it end tangent to the inner arc's circle, and
// goes on along the inner arc from there. Its main-side end slides along
// the line from origine towards vertice.
bool CurvaBordo::Unisci() {
    Copia(giunto, t1);
    unito = sulRamo = false;
    arcoFinale = uscita ? n - 1 : 0;
    const AcGePoint3d& fineLinea = uscita ? punti[n - 1] : punti[0];
    const double ux = b.k2[0] - b.k1[0], uy = b.k2[1] - b.k1[1];
    if ((t1[0] - fineLinea.x) * ux + (t1[1] - fineLinea.y) * uy >= 0) return true;
    // From the deflection that ends the curve along the lane line.
    const double deviazione = PI_GRECO - AngMin3P(b.k2, vertice, origine);
    if (!RaccordaAllArcoInterno(b, deviazione, origine, vertice, interno, t1, t2, punti, centri, antiorario,
                                giunto, sulRamo))
        return false;
    arcoFinale = uscita ? n - 2 : 1;
    unito = true;
    return true;
}

// The curve against the tangent at the chainage r; d: how far its
// main-side end lies past the tangent point towards the curve.
bool CurvaBordo::SuTangenteIn(ads_point s, double phi, double& d) {
    s[2] = 0;
    ads_point g;
    Sposta(s, phi + (b.destra ? 0 : PI_GRECO), verso, g);
    Lista tangente;
    PolilineaDuePunti(s, g, tangente.Testa());
    ads_point c2;
    if (!Intersezione(lk, tangente.get(), b.riferimento, c2)) return false;
    c2[2] = 0;
    const double y = PI_GRECO - AngMin3P(b.k2, c2, s);
    angoli.setAt(0, y * kQuotaEstrema);
    angoli.setAt(1, y * kQuotaCentrale);
    angoli.setAt(2, y * kQuotaEstrema);
    const bool ok = uscita ? builder.PosizionaTricentrica(s, b.k2, c2, angoli, raggi, punti, centri, antiorario)
                           : builder.PosizionaTricentrica(b.k2, s, c2, angoli, raggi, punti, centri, antiorario);
    if (!ok) return false;
    Copia(origine, s);
    Copia(vertice, c2);
    if (!Unisci()) {
        ritorno = true;
        return false;
    }
    ritorno = false;
    const AcGePoint3d e = EstremoPrincipale();
    const double lx = c2[0] - s[0], ly = c2[1] - s[1], ll = std::hypot(lx, ly);
    if (!(ll > 0)) return false;
    d = ((e.x - s[0]) * lx + (e.y - s[1]) * ly) / ll;
    return true;
}

bool CurvaBordo::SuTangente(double r, double& d) {
    ads_point s;
    double phi = 0;
    if (XYdaProgsuDatiPoli(me, r, s, &phi) != 0) return false;
    return SuTangenteIn(s, phi, d);
}

}  // namespace bordoesterno
