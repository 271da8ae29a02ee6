/*
 * Keeps a road's vertical profile as a list of vertices by chainage and elevation, where each
 * interior vertex may be rounded by a parabolic or circular vertical curve, and answers the
 * elevation at any chainage. The editing calls mark the profile as not computed. calcola validates
 * it and clamps each requested curve size into usato, so that curves sharing a grade do not
 * overlap, and getValore answers only after a successful calcola. m_posti maps each vertex's
 * address to its list iterator, so callers can hold plain pointers; these stay valid because
 * std::list never moves its elements. disegna recomputes the profile and then draws it as a
 * polyline, sampling each curve in short chords.
 */
#include "ICPROFILO_STRADALE.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "DisegnoPolilinea.h"

namespace {

// This is both the smallest rise allowed between successive chainages and the slack accepted
// beyond either end of the profile when an elevation is asked for.
constexpr double kTolProg = 1e-9;

using It = std::list<ICVERTICE_PROFILO>::const_iterator;

// Grade from a to b as rise over run. Every caller passes neighbours, whose chainages valida keeps
// more than kTolProg apart.
double Pendenza(const ICVERTICE_PROFILO& a, const ICVERTICE_PROFILO& b) { return (b.quota - a.quota) / (b.prog - a.prog); }

// Where the curve at vertex v begins and ends (chainages); empty without curve.
bool Estensione(It primo, It ultimo, It v, double& da, double& a) {
    // There is no curve on the end vertices, on a vertex with no curve kind, on one whose computed
    // size is zero, or where both grades are equal.
    if (v == primo || v == ultimo || v->raccordo == 0 || v->usato <= 0.0) return false;
    const ICVERTICE_PROFILO& p = *std::prev(v);
    const ICVERTICE_PROFILO& n = *std::next(v);
    double g1 = Pendenza(p, *v), g2 = Pendenza(*v, n);
    if (g1 == g2) return false;
    if (v->raccordo == QV_RACCORDO_PARABOLICO) {
        // For the parabola, usato times the grade change gives its length, centred on the vertex.
        // For example, usato 3000 with grades +0.02 and −0.02 spans 120, from 60 before the vertex
        // to 60 after.
        double mezza = v->usato * std::fabs(g2 - g1) / 2.0;
        da = v->prog - mezza;
        a = v->prog + mezza;
    } else {
        double t1 = std::atan(g1), t2 = std::atan(g2);
        // For the arc, t is the tangent length R·tan(Δθ/2) along each grade, and its horizontal
        // projection t·cos θ gives each end.
        double t = v->usato * std::tan(std::fabs(t2 - t1) / 2.0);
        da = v->prog - t * std::cos(t1);
        a = v->prog + t * std::cos(t2);
    }
    return true;
}

}  // namespace

ICVERTICE_PROFILO* ICPROFILO_STRADALE::primoVertice() { return m_vertici.empty() ? nullptr : &m_vertici.front(); }

// The copied list holds new elements, so the address map is rebuilt for them instead of being
// copied.
ICPROFILO_STRADALE::ICPROFILO_STRADALE(const ICPROFILO_STRADALE& altro)
    : ICPROFILO(altro), m_vertici(altro.m_vertici), m_calcolato(altro.m_calcolato) {
    for (auto it = m_vertici.begin(); it != m_vertici.end(); ++it) m_posti[&*it] = it;
}

// Accepts v only if it is a vertex of this profile; any other pointer gives nullptr and leaves
// `it` unchanged.
const ICVERTICE_PROFILO* ICPROFILO_STRADALE::verticeDi(const ICVERTICE_PROFILO* v, It& it) const {
    auto posto = m_posti.find(v);
    if (posto == m_posti.end()) return nullptr;
    it = posto->second;
    return v;
}

ICVERTICE_PROFILO* ICPROFILO_STRADALE::successivo(const ICVERTICE_PROFILO* v) {
    It it;
    if (!verticeDi(v, it) || std::next(it) == m_vertici.end()) return nullptr;
    return const_cast<ICVERTICE_PROFILO*>(&*std::next(it));
}

ICVERTICE_PROFILO* ICPROFILO_STRADALE::precedente(const ICVERTICE_PROFILO* v) {
    It it;
    if (!verticeDi(v, it) || it == m_vertici.begin()) return nullptr;
    return const_cast<ICVERTICE_PROFILO*>(&*std::prev(it));
}

// Inserts before prima, or at the end when prima is null. Returns 0 without inserting if prima is
// not a vertex of this profile. The new vertex has no curve.
int ICPROFILO_STRADALE::inserisciVertice(double prog, double quota, const ICVERTICE_PROFILO* prima,
                                         ICVERTICE_PROFILO** nuovo) {
    It posto = m_vertici.end();
    if (prima && !verticeDi(prima, posto)) return 0;
    auto it = m_vertici.insert(posto, ICVERTICE_PROFILO{prog, quota, 0, 0.0, 0.0});
    m_posti[&*it] = it;
    if (nuovo) *nuovo = &*it;
    m_calcolato = false;
    return 1;
}

// Stores only the requested kind and size; usato, the size actually used, is set by the next
// calcola.
int ICPROFILO_STRADALE::impostaRaccordo(ICVERTICE_PROFILO* v, int raccordo, double raggio) {
    It it;
    if (!v || !verticeDi(v, it)) return 0;
    v->raccordo = raccordo;
    v->raggio = raggio;
    m_calcolato = false;
    return 1;
}

// The radii read back are usato from the last calcola, not the requested size, and they are 0 when
// the vertex's curve is of the other kind.
int ICPROFILO_STRADALE::leggiDatoVertice(const ICVERTICE_PROFILO* v, int id, CDato& dato) const {
    if (!v) return 0;
    switch (id) {
        case QV_DATO_PROG_VERTICE: dato = CDato(id, v->prog); return 1;
        case QV_DATO_RAGGIO_CIRCOLARE: dato = CDato(id, v->raccordo == QV_RACCORDO_CIRCOLARE ? v->usato : 0.0); return 1;
        case QV_DATO_RAGGIO_PARABOLICO: dato = CDato(id, v->raccordo == QV_RACCORDO_PARABOLICO ? v->usato : 0.0); return 1;
        default: return 0;
    }
}

// Returns 0 when the profile is valid and 1 otherwise: fewer than two vertices, a non-finite
// number, or a step in chainage from one vertex to the next that is not more than kTolProg.
int ICPROFILO_STRADALE::valida() const {
    if (m_vertici.size() < 2) return 1;
    for (It it = m_vertici.begin(); it != m_vertici.end(); ++it) {
        if (!std::isfinite(it->prog) || !std::isfinite(it->quota) || !std::isfinite(it->raggio)) return 1;
        if (std::next(it) != m_vertici.end() && std::next(it)->prog - it->prog <= kTolProg) return 1;
    }
    return 0;
}

// On failure m_calcolato stays false, so getValore refuses until a later call succeeds.
int ICPROFILO_STRADALE::calcola() {
    m_calcolato = false;
    if (valida() != 0) return 0;
    It primo = m_vertici.begin(), ultimo = std::prev(m_vertici.end());
    for (auto it = m_vertici.begin(); it != m_vertici.end(); ++it) {
        ICVERTICE_PROFILO& v = *it;
        v.usato = 0.0;
        if (it == primo || it == ultimo || v.raccordo == 0 || v.raggio <= 0.0) continue;
        const ICVERTICE_PROFILO& p = *std::prev(it);
        const ICVERTICE_PROFILO& n = *std::next(it);
        // A curve may reach the middle of a grade it shares with another
        // curve, or the whole grade up to a vertex without curve (the first
        // and the last vertex have none): a profile cut out of a longer one
        // keeps its curves.
        auto senzaCurva = [&](It w) { return w == primo || w == ultimo || w->raccordo == 0 || w->raggio <= 0.0; };
        // Example: with vertices at 0, 100 and 200 and a curve only on the middle one, indietro
        // and avanti are both 100; if the vertex at 200 also had a curve, avanti would be 50.
        double indietro = (v.prog - p.prog) / (senzaCurva(std::prev(it)) ? 1.0 : 2.0);
        double avanti = (n.prog - v.prog) / (senzaCurva(std::next(it)) ? 1.0 : 2.0);
        double g1 = Pendenza(p, v), g2 = Pendenza(v, n);
        // With equal grades no limit applies and the request is kept as it is; Estensione ignores
        // such a vertex.
        double massimo = v.raggio;
        if (v.raccordo == QV_RACCORDO_PARABOLICO && g1 != g2) {
            // A parabola reaches usato·|g2−g1|/2 on each side, which bounds usato by
            // 2·room/|g2−g1|. With room 100 and grades +0.02 and −0.02 the bound is 5000, so a
            // request of 3000 is kept whole.
            massimo = 2.0 * std::min(indietro, avanti) / std::fabs(g2 - g1);
        } else if (g1 != g2) {
            double t1 = std::atan(g1), t2 = std::atan(g2), tg = std::tan(std::fabs(t2 - t1) / 2.0);
            // An arc reaches R·tan(Δθ/2)·cos θ on each side, so the room on each side gives its
            // own bound on R.
            massimo = std::min(indietro / (tg * std::cos(t1)), avanti / (tg * std::cos(t2)));
        }
        v.usato = std::min(v.raggio, massimo);
    }
    m_calcolato = true;
    return 1;
}

// The parabola starts at x0 on the incoming grade, and its second derivative (g2−g1)/(2·mezza)
// equals ±1/usato, so it ends on grade g2 at x0 + 2·mezza. In the example above, x0 = 40 and z0 =
// 2 − 0.02·60 = 0.8; at the vertex dx = 60, which gives 0.8 + 1.2 − 0.04/240·3600 = 1.4.
double ICPROFILO_STRADALE::quotaRaccordo(It v, double prog) const {
    const ICVERTICE_PROFILO& p = *std::prev(v);
    const ICVERTICE_PROFILO& n = *std::next(v);
    double g1 = Pendenza(p, *v), g2 = Pendenza(*v, n);
    if (v->raccordo == QV_RACCORDO_PARABOLICO) {
        double mezza = v->usato * std::fabs(g2 - g1) / 2.0;
        double x0 = v->prog - mezza, z0 = v->quota - g1 * mezza;
        double dx = prog - x0;
        return z0 + g1 * dx + (g2 - g1) / (4.0 * mezza) * dx * dx;
    }
    double t1 = std::atan(g1), t2 = std::atan(g2);
    double r = v->usato, t = r * std::tan(std::fabs(t2 - t1) / 2.0);
    double x1 = v->prog - t * std::cos(t1), z1 = v->quota - t * std::sin(t1);
    bool dosso = g2 < g1;  // a crest: the centre lies below
    // The centre lies at distance r from the tangent point (x1, z1), perpendicular to the incoming
    // grade: below it on a crest, above it in a sag.
    double cx = x1 + (dosso ? 1.0 : -1.0) * r * std::sin(t1);
    double cz = z1 + (dosso ? -1.0 : 1.0) * r * std::cos(t1);
    // The clamp keeps the square root real when rounding puts prog a hair outside the circle. The
    // upper half of the circle is used on a crest and the lower half in a sag.
    double h = std::sqrt(std::max(0.0, r * r - (prog - cx) * (prog - cx)));
    return dosso ? cz + h : cz - h;
}

int ICPROFILO_STRADALE::getValore(int id, double prog, double* valore) const {
    if (id != QV_DATO_QUOTA_PROFILO || !valore || !m_calcolato) return 0;
    It primo = m_vertici.begin(), ultimo = std::prev(m_vertici.end());
    // Chainages up to kTolProg outside the ends are accepted; any others give 0.
    if (prog < primo->prog - kTolProg || prog > ultimo->prog + kTolProg) return 0;
    // Curves are tried first, because within a curve's extent the grade line no longer gives the
    // elevation.
    for (It it = primo; it != m_vertici.end(); ++it) {
        double da = 0.0, a = 0.0;
        if (Estensione(primo, ultimo, it, da, a) && prog >= da && prog <= a) {
            *valore = quotaRaccordo(it, prog);
            return 1;
        }
    }
    // Otherwise the first segment whose end is at or beyond prog is interpolated linearly, so a
    // prog slightly before the first vertex extends the first grade.
    for (It it = primo; it != ultimo; ++it) {
        It n = std::next(it);
        if (prog <= n->prog + kTolProg) {
            *valore = it->quota + Pendenza(*it, *n) * (prog - it->prog);
            return 1;
        }
    }
    *valore = ultimo->quota;
    return 1;
}

ICPROFILO* ICPROFILO_STRADALE::Duplica() const { return new ICPROFILO_STRADALE(*this); }

// Recomputes first, so the drawing always follows the current vertices; entita is reset before
// anything else, and 0 is returned when the vertices are not valid or the polyline is not drawn.
int ICPROFILO_STRADALE::disegna(const wchar_t* layer, AcDbObjectId& entita) {
    entita = AcDbObjectId();
    if (!calcola()) return 0;
    constexpr double kPassoCurva = 1.0;
    It primo = m_vertici.begin(), ultimo = std::prev(m_vertici.end());
    std::vector<AcGePoint3d> punti;
    for (It it = primo; it != m_vertici.end(); ++it) {
        double da = 0.0, a = 0.0;
        if (!Estensione(primo, ultimo, it, da, a)) {
            // A vertex without a curve gives one polyline point, while a vertex with a curve is
            // replaced by the points of that curve.
            punti.emplace_back(it->prog, it->quota, 0.0);
            continue;
        }
        // Chords at most kPassoCurva long, and short enough that none
        // leaves the curve by more than kFreccia (a chord of length c on a
        // radius r leaves it by c * c / (8 r)).
        constexpr double kFreccia = 1e-4;
        // Both curve kinds have curvature radius usato at the vertex. Usato 3000 allows √2.4 ≈
        // 1.55, so the step stays 1, while usato 50 allows √0.04 = 0.2.
        const double passo = std::min(kPassoCurva, std::sqrt(8.0 * it->usato * kFreccia));
        // The tiny subtraction stops a length that is an exact multiple of the step, such as 120
        // with step 1, from getting a 121st chord through rounding.
        int tratti = std::max(1, static_cast<int>(std::ceil((a - da) / passo - 1e-9)));
        for (int i = 0; i <= tratti; ++i) {
            double prog = da + (a - da) * i / tratti;
            punti.emplace_back(prog, quotaRaccordo(it, prog), 0.0);
        }
    }
    return vplat::DisegnaPolilinea2D(layer, punti, {}, nullptr, entita) ? 1 : 0;
}
