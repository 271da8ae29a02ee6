// Where the curve of a curb return starts on the main line: placed again
// against the tangent at a point of the main line until it leaves the line
// there, on a line of chords at a vertex or against the line's direction
// smoothed across its vertices, and kept only where it stays out of the
// carriageway.
#include <algorithm>
#include <cmath>

#include "CurvaBordo.h"
#include "TranslatorBinding.h"

namespace bordoesterno {

namespace {

// Largest distance of the curve's main-side end from the main line that
// needs no refit.
constexpr double kScostamentoMassimo = 0.01;
const wchar_t* const kMsgRitorno =
    L" - La curva tricentrica non incontra l'arco interno: il ciglio esterno tornerebbe indietro.\r\n";
// The value to change: a smaller curve fits in the room the inner arc leaves.
const wchar_t* const kMsgRitornoUscita = L" - Ciglio esterno di uscita: ridurre il raggio r1u.\r\n";
const wchar_t* const kMsgRitornoImmissione = L" - Ciglio esterno di immissione: ridurre il raggio r1e.\r\n";
const wchar_t* const kMsgPrincipale =
    L" - La curva tricentrica non parte dal ciglio della strada principale.\r\n";
// The search for the point of a curved main line the curve leaves tangent
// to it: how near its start must come to the point, in how many steps.
constexpr double kTangenza = 1e-7;
constexpr int kPasseTangenza = 40;
// The bracketing of that point on a main line of chords: steps and how many.
constexpr double kPassoParentesi = 0.5;
constexpr int kPassiParentesi = 100;
// Either side of a vertex of the main line, how far its chords' directions
// are read; a turn smaller than this is no vertex of chords.
constexpr double kPassoVertice = 1e-4;
constexpr double kSvoltaVertice = 1e-6;
// Points taken along each arc of the curve to see whether it comes into the
// carriageway: at least this many, and no farther apart than kPassoArco. A
// fixed count left metres between the points of a long flat arc, and a
// kerb crossing a chord between two of them (1.2 cm across the main edge,
// 2.4 m past a vertex of 20 m chords on a radius of 250) was let through.
constexpr int kPuntiArco = 16;
constexpr double kPassoArco = 0.2;
const wchar_t* const kMsgPrincipaleUscita = L" - Ciglio esterno di uscita: modificare il raggio r1u.\r\n";
const wchar_t* const kMsgPrincipaleImmissione = L" - Ciglio esterno di immissione: modificare il raggio r1e.\r\n";
// A main line of long chords on the leg's side of a curve: the curve
// leaves one chord and the next one, turning towards the leg, comes across
// it. Road, main line, outline, radius.
const wchar_t* const kMsgCorde =
    L" - Strada %s, %s: le sue corde vicino all'incrocio sono troppo lunghe e %s entrerebbe nella carreggiata: "
    L"accorciare le corde o modificare il raggio %s.\r\n";

// A turn of the main line at a vertex no larger than this is a chord's of a
// curve: the line's direction is smoothed across it (below).
constexpr double kSvoltaCorde = 0.2;

// The point of a main line at the chainage r and its direction smoothed
// across the vertices of chords: half way between the two chords at each
// vertex, and along a chord from that at its start to that at its end (the
// direction of the curve the chords are drawn from, as near as the chords
// tell it). A turn larger than kSvoltaCorde is a corner of the line and is
// left as it is. False off the line.
bool DirezioneLisciata(const datipoli* linea, double r, ads_point punto, double& direzione) {
    if (XYdaProgsuDatiPoli(linea, r, punto, &direzione) != 0) return false;
    // The segment the chainage lies on (a vertex belongs to the segment that
    // starts there, as above).
    const datipoli* n = linea;
    while (n->next && n->next->next && r >= n->next->prog) n = n->next;
    if (!n->next || !(n->next->prog > n->prog)) return true;
    auto svolta = [&](double prog) {
        ads_point q;
        double prima = 0, dopo = 0;
        if (XYdaProgsuDatiPoli(linea, prog - kPassoVertice, q, &prima) != 0 ||
            XYdaProgsuDatiPoli(linea, prog + kPassoVertice, q, &dopo) != 0)
            return 0.0;
        const double s = std::remainder(dopo - prima, kGiroCompleto);
        return std::fabs(s) <= kSvoltaCorde ? s : 0.0;
    };
    const double svoltaInizio = n != linea ? svolta(n->prog) : 0.0;
    const double svoltaFine = n->next->next ? svolta(n->next->prog) : 0.0;
    const double t = std::clamp((r - n->prog) / (n->next->prog - n->prog), 0.0, 1.0);
    direzione += -(1 - t) * svoltaInizio / 2 + t * svoltaFine / 2;
    return true;
}

// The k-th step of half a metre from rInizio in the sense verso, across
// which su's d changes sign, halved down to the change (at most 60 times):
// its ends rp and rb with their d. False when su fails at an end or d keeps
// its sign across the step.
template <class Su>
bool Parentesi(const Su& su, double rInizio, int k, double verso, double& rp, double& dp, double& rb, double& db) {
    rb = rInizio + verso * k * kPassoParentesi;
    rp = rInizio + verso * (k - 1) * kPassoParentesi;
    dp = db = 0;
    if (!su(rp, dp) || !su(rb, db) || (dp < 0) == (db < 0)) return false;
    for (int j = 0; j < 60 && std::fabs(rb - rp) > 1e-9; ++j) {
        double rm = 0.5 * (rp + rb), dm = 0;
        if (!su(rm, dm)) break;
        if ((dm < 0) == (dp < 0)) {
            rp = rm;
            dp = dm;
        } else {
            rb = rm;
            db = dm;
        }
    }
    return true;
}

}  // namespace

// The chainage on the main line whose tangent the curve starts from.
bool CurvaBordo::SulPrincipale(const AcGePoint3d& estremo, double& r) const {
    const ads_point e = {estremo.x, estremo.y, 0};
    double scostamento = 0;
    ads_point piede;
    return DistPPoly(me, e, &scostamento, piede, &r, nullptr, nullptr, nullptr, 1) != 0;
}

bool CurvaBordo::FuoriLinea(bool& fuori) const {
    double scostamento = 0;
    if (!ScostamentoDa(me, EstremoPrincipale(), scostamento)) return false;
    fuori = std::fabs(scostamento) > kScostamentoMassimo;
    return true;
}

// Whether the curve's arcs come into the carriageway across the main
// line (more than the refit's 0.01 on the road's side of it). A line
// moved out by a lane is no line of the carriageway: a curve that
// narrows the lane by a few centimetres stays a lane's width from it.
bool CurvaBordo::Entra() {
    if (b.corsia) return false;
    for (int i = 0; i + 1 < punti.length() && i < centri.length(); ++i) {
        const double cx = centri[i].x, cy = centri[i].y;
        const double a0 = std::atan2(punti[i].y - cy, punti[i].x - cx);
        const double a1 = std::atan2(punti[i + 1].y - cy, punti[i + 1].x - cx);
        const double ampiezza = antiorario ? std::fmod(a1 - a0 + 2 * kGiroCompleto, kGiroCompleto)
                                           : -std::fmod(a0 - a1 + 2 * kGiroCompleto, kGiroCompleto);
        const double raggio = std::hypot(punti[i].x - cx, punti[i].y - cy);
        const int nPunti = std::max(kPuntiArco, static_cast<int>(std::ceil(raggio * std::fabs(ampiezza) / kPassoArco)));
        for (int k = 0; k <= nPunti; ++k) {
            const double a = a0 + ampiezza * k / nPunti;
            double o = 0;
            if (!ScostamentoDa(me, AcGePoint3d(cx + raggio * std::cos(a), cy + raggio * std::sin(a), 0), o)) continue;
            if ((b.destra ? -o : o) > kScostamentoMassimo) {
                entrava = true;
                return true;
            }
        }
    }
    return false;
}

// The curve's main-side end has no foot on the main line: the line ends
// short of it.
bool CurvaBordo::LineaFinita(const Registro& log) const {
    CString riga;
    riga.Format(TranslateText(kMsgFineLinea), static_cast<const wchar_t*>(b.strada), b.nomeLinea, b.nomeBordo);
    log(riga);
    return false;
}

// On a curved main line the curve placed against the straight line A0 C
// (or, after the join, slid along it) starts off the main line. It is
// placed again so that it leaves the main line itself, tangent to it:
// against the tangent at a point S of the main line, with its deflection
// split 2/15, 11/15, 2/15 (and joined to the inner arc where it must),
// S sought along the line until the curve's main-side end falls on S.
// Against the tangent at some other point the curve starts beside the
// line, on the road's side of it on the inside of a curve. The outline
// starts on S, as on a straight road: a piece before it would only run
// along the main line (and, with a lane as wide as the triangular
// island's lane, the island's outer side along the main edge itself).
// From S the curve lies towards the chainage's end (+1) or its start.
bool CurvaBordo::PartiDalPrincipale(const Registro& log) {
    bool fuori = false;
    if (!FuoriLinea(fuori)) return LineaFinita(log);
    if (!fuori) {
        if (!Unisci()) {
            log(kMsgRitorno);
            log(uscita ? kMsgRitornoUscita : kMsgRitornoImmissione);
            return false;
        }
        if (!FuoriLinea(fuori)) return LineaFinita(log);
    }
    if (fuori) {
        // The secant method from the foot of the curve's main-side end: d
        // falls by about as much as S moves towards the curve.
        double r0 = 0, d0 = 0;
        if (!SulPrincipale(EstremoPrincipale(), r0)) return LineaFinita(log);
        const double sensoCurva = uscita == b.destra ? 1.0 : -1.0;
        const double rInizio = r0;
        bool trovato = false;
        if (SuTangente(r0, d0)) {
            double r1 = r0 + sensoCurva * d0, d1 = 0;
            for (int k = 0; k < kPasseTangenza && SuTangente(r1, d1); ++k) {
                if (std::fabs(d1) < kTangenza) {
                    trovato = !Entra();
                    break;
                }
                const double pendenza = (d1 - d0) / (r1 - r0);
                const double r2 = std::isfinite(pendenza) && pendenza != 0 ? r1 - d1 / pendenza : r1 + sensoCurva * d1;
                r0 = r1;
                d0 = d1;
                r1 = r2;
            }
        }
        // The curve from the vertex of the main line at the chainage r,
        // against the tangent turned between the directions of the chords
        // either side of it until the curve's start falls on the vertex.
        auto sulVertice = [&](double r) {
            ads_point v, x;
            double prima = 0, dopo = 0;
            if (XYdaProgsuDatiPoli(me, r, v, nullptr) != 0 || XYdaProgsuDatiPoli(me, r - kPassoVertice, x, &prima) != 0 ||
                XYdaProgsuDatiPoli(me, r + kPassoVertice, x, &dopo) != 0)
                return false;
            const double svolta = std::remainder(dopo - prima, kGiroCompleto);
            // Only a vertex that stands out towards the leg (the line turns
            // away from it there): at one that turns towards the leg the
            // curve, less turned than the chord after the vertex, would
            // begin inside the carriageway.
            const bool versoStrada = b.destra ? svolta > 0 : svolta < 0;
            double da = 0, db = 0;
            if (std::fabs(svolta) < kSvoltaVertice || !versoStrada || !SuTangenteIn(v, prima, da) ||
                !SuTangenteIn(v, dopo, db) || (da < 0) == (db < 0))
                return false;
            double ta = 0, tb = 1;
            for (int j = 0; j < 60 && tb - ta > 1e-12; ++j) {
                const double tm = 0.5 * (ta + tb);
                double dm = 0;
                if (!SuTangenteIn(v, prima + tm * svolta, dm)) return false;
                if ((dm < 0) == (da < 0)) {
                    ta = tm;
                    da = dm;
                } else {
                    tb = tm;
                    db = dm;
                }
            }
            double d = 0, scostamento = 0;
            return SuTangenteIn(v, prima + (std::fabs(da) < std::fabs(db) ? ta : tb) * svolta, d) &&
                   ScostamentoDa(me, EstremoPrincipale(), scostamento) && std::fabs(scostamento) <= kScostamentoMassimo;
        };
        // A main line drawn as chords turns only at its vertices: d jumps
        // there and may have no zero. The sign change of d is bracketed
        // (steps of half a metre, up to the margin's tenfold either way)
        // and halved down to the vertex; the curve is kept when its start
        // lies on the main line as drawn (within the refit's 0.01).
        if (!trovato) {
            const auto suTangente = [this](double r, double& d) { return SuTangente(r, d); };
            double ra = rInizio, da = 0;
            bool inizio = SuTangente(ra, da);
            for (int k = 1; inizio && !trovato && k <= kPassiParentesi; ++k) {
                for (double verso2 : {1.0, -1.0}) {
                    double rp = 0, dp = 0, rb = 0, db = 0;
                    if (!Parentesi(suTangente, rInizio, k, verso2, rp, dp, rb, db)) continue;
                    for (double r : {std::fabs(dp) < std::fabs(db) ? rp : rb, std::fabs(dp) < std::fabs(db) ? rb : rp}) {
                        double d = 0, scostamento = 0;
                        if (!SuTangente(r, d) || !ScostamentoDa(me, EstremoPrincipale(), scostamento)) continue;
                        if (std::fabs(scostamento) <= kScostamentoMassimo && !Entra()) {
                            trovato = true;
                            break;
                        }
                    }
                    // Long chords turn by more at each vertex: against
                    // either chord the curve starts off the line drawn. It
                    // then starts on the vertex itself, against a tangent
                    // turned between the two chords' directions (the one
                    // that puts its start there).
                    if (!trovato) trovato = sulVertice(0.5 * (rp + rb)) && !Entra();
                    if (trovato) break;
                }
            }
        }
        // Where no start keeps clear against the chords' own directions (a
        // vertex that turns towards the leg lies too near the start, or the
        // start jumps across it from one chord to the next), the curve is
        // placed against the line's direction smoothed across its vertices:
        // continuous along the line, it gives a start on the line as drawn,
        // the curve leaving it at no more than half a vertex's turn.
        if (!trovato) {
            auto suLisciata = [&](double r, double& d) {
                ads_point s;
                double phi = 0;
                return DirezioneLisciata(me, r, s, phi) && SuTangenteIn(s, phi, d);
            };
            for (int k = 1; !trovato && k <= kPassiParentesi; ++k) {
                for (double verso2 : {1.0, -1.0}) {
                    double rp = 0, dp = 0, rb = 0, db = 0;
                    if (!Parentesi(suLisciata, rInizio, k, verso2, rp, dp, rb, db)) continue;
                    double d = 0, scostamento = 0;
                    trovato = suLisciata(std::fabs(dp) < std::fabs(db) ? rp : rb, d) &&
                              ScostamentoDa(me, EstremoPrincipale(), scostamento) &&
                              std::fabs(scostamento) <= kScostamentoMassimo && !Entra();
                    if (trovato) break;
                }
            }
        }
        if (!trovato) {
            if (entrava) {
                CString riga;
                riga.Format(TranslateText(kMsgCorde), static_cast<const wchar_t*>(b.strada), b.nomeLinea,
                            b.nomeBordo, b.raggio);
                log(riga);
            } else if (ritorno) {
                log(kMsgRitorno);
                log(uscita ? kMsgRitornoUscita : kMsgRitornoImmissione);
            } else {
                log(kMsgPrincipale);
                log(uscita ? kMsgPrincipaleUscita : kMsgPrincipaleImmissione);
            }
            return false;
        }
    }
    return true;
}

}  // namespace bordoesterno
