// The curb returns: on each side of the leg an outer edge runs from the main
// road's edge round a three-centred curve into the lane line along the
// island, along it, and by an arc of the inner radius onto the leg's edge;
// the outer shoulder follows the same path farther out. With an entry or
// exit lane the main line is first widened by the lane, and the chainages of
// the lane's sections along the main axis are computed for its records.
#include <algorithm>
#include <cmath>
#include <functional>

#include "Angoli.h"
#include "CConstrJunctor.h"
#include "IndicePunti.h"
#include "NumeroTesto.h"
#include "ContornoPolilinea.h"
#include "CostruzioneComune.h"
#include "PolilineeJunctor.h"
#include "TranslatorBinding.h"
#include "TricentricaTangente.h"

namespace {

using costruzione::Acceso;
using costruzione::Copia;
using costruzione::DaPunto;
using costruzione::IncrocioPiuVicino;
using Lista = costruzione::ListaDatiPoli;

constexpr double kTolleranza = 0.001;
constexpr double kMinimoSegmento = 0.001;
constexpr double kEstensione = 1000;
// Length of the construction lines drawn from a point along a direction.
constexpr double kLunghezzaAusiliaria = 10;
// Largest distance of the curve's main-side end from the main line that
// needs no refit.
constexpr double kScostamentoMassimo = 0.01;
// Split of a refitted curve's deflection: 2/15, 11/15, 2/15.
constexpr double kQuotaEstrema = 0.13333333333333333;
constexpr double kQuotaCentrale = 0.7333333333333333;
// The shoulder's radii are these multiples of its middle radius.
constexpr double kRapportoPrimo = 2.5;
constexpr double kRapportoTerzo = 5.5;

const wchar_t* const kMsgOffset = costruzione::kRigaOffset;
const wchar_t* const kMsgIntersezioni = costruzione::kRigaIntersezioni;
const wchar_t* const kMsgRitorno =
    L" - La curva tricentrica non incontra l'arco interno: il ciglio esterno tornerebbe indietro.\r\n";
// The value to change: a smaller curve fits in the room the inner arc leaves.
const wchar_t* const kMsgRitornoUscita = L" - Ciglio esterno di uscita: ridurre il raggio r1u.\r\n";
const wchar_t* const kMsgRitornoImmissione = L" - Ciglio esterno di immissione: ridurre il raggio r1e.\r\n";
constexpr double kGiroCompleto = 2 * 3.14159265358979323846;
const wchar_t* const kMsgRaccordoInterno =
    L" - Impossibile raccordare il ciglio esterno al ciglio della strada secondaria.\r\n";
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
// A shoulder closer than this to its edge touches it.
constexpr double kDistanzaBanchina = 0.01;
const wchar_t* const kMsgBanchinaSulCiglio = L" - Banchina che tocca o incrocia il proprio ciglio, non disegnata: ";
// A main line of long chords on the leg's side of a curve: the curve
// leaves one chord and the next one, turning towards the leg, comes across
// it. Road, main line, outline, radius.
const wchar_t* const kMsgCorde =
    L" - Strada %s, %s: le sue corde vicino all'incrocio sono troppo lunghe e %s entrerebbe nella carreggiata: "
    L"accorciare le corde o modificare il raggio %s.\r\n";
// The inner arc finds no centre between the lane line and the leg's line,
// parallel (or nearly) with a base part of 0. Part, value, part.
const wchar_t* const kMsgBase =
    L" - Con %s = %s il lato dell'isola \u00e8 parallelo (o quasi) al ciglio della strada secondaria e l'arco "
    L"interno non vi trova il centro: modificare %s.\r\n";
// A main line (or axis) that ends before the point where the curve joins
// it: the main road stops at the crossing (the roads picked the other way
// round). Road, main line, outline.
const wchar_t* const kMsgFineLinea =
    L" - Strada %s, %s: finisce prima del punto in cui %s vi si raccorda: prolungare la strada oltre l'incrocio "
    L"o sceglierla come strada secondaria.\r\n";

// A turn of the main line at a vertex no larger than this is a chord's of a
// curve: the line's direction is smoothed across it (below).
constexpr double kSvoltaCorde = 0.2;

using Registro = std::function<void(const wchar_t*)>;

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




void Sposta(const ads_point p, double angolo, double distanza, ads_point r) {
    const double x = p[0] + distanza * std::cos(angolo);
    const double y = p[1] + distanza * std::sin(angolo);
    r[0] = x;
    r[1] = y;
    r[2] = 0;
}


// The crossing of two lists with both ends prolonged; of several, the one
// nearest to the reference point.
bool Intersezione(const datipoli* a, const datipoli* b, const ads_point riferimento, ads_point punto) {
    return IncrocioPiuVicino(a, b, kEstensione, kEstensione, riferimento, punto);
}

// The chainages of a lane's three sections from the chainage c where the
// curb return leaves the main line: s1, s2, s3 of an entry lane, e1, e2, e3
// of an exit lane.
void SezioniCorsia(const CLanePars& l, bool uscita, bool destra, double c, double s[3]) {
    if (uscita) {
        const double dec = l.UDecLdu.GetValore(), man = l.UManLmu.GetValore();
        if (destra) {
            s[2] = c;
            s[1] = c - dec + 0.5 * man;
            s[0] = s[1] - man;
        } else {
            s[0] = c;
            s[1] = c + dec - 0.5 * man;
            s[2] = s[1] + man;
        }
    } else {
        const double acc = l.IAccLae.GetValore(), imm = l.IImmLie.GetValore(), man = l.IManLve.GetValore();
        if (destra) {
            s[0] = c;
            s[1] = s[0] + acc - imm;
            s[2] = s[1] + man;
        } else {
            s[2] = c;
            s[1] = c - acc + imm;
            s[0] = s[1] - man;
        }
    }
}

// The lane's section chainages from the foot, on the main axis (whose
// chainages are the alignment's own), of the outline's main-side end (for a
// shoulder with its lane, the lane shoulder point). Also the foot, the end's
// signed offset and the axis direction there. False without a foot.
bool SezioniDaEstremo(const datipoli* asse, const AcGePoint3d& fine, const CLanePars& corsie, bool uscita,
                      bool destra, double sezioni[3], ads_point piede, double& offset, double& direzione) {
    const ads_point e = {fine.x, fine.y, 0};
    double c = 0;
    if (!DistPPoly(asse, e, &offset, piede, &c, &direzione, nullptr, nullptr, 1)) return false;
    SezioniCorsia(corsie, uscita, destra, c, sezioni);
    return true;
}

// What an outer edge or an outer shoulder is built from.
struct Bordo {
    int lato = 0;            // 0 exit side, 1 entry side
    bool destra = true;      // leg on the right of the main road
    double raggi[3] = {0, 0, 0};
    double angoli[3] = {0, 0, 0};
    double raggioInterno = 0;
    ads_point k1 = {0, 0, 0}, k2 = {0, 0, 0};  // the lane line
    const datipoli* principale = nullptr;      // main line
    bool corsia = false;                       // the main line is offset towards the leg ...
    double larghezzaCorsia = 0;                // ... by this much
    const datipoli* ramo = nullptr;            // the leg's line
    int latoOffsetRamo = 0;
    double direzionePrincipale = 0;
    ads_point riferimento = {0, 0, 0};         // island point 1
    bool conPuntoExtra = false;                // the lane shoulder point closes the main side
    ads_point puntoExtra = {0, 0, 0};
    // For the log: the main road's name, its line ("ciglio destro" ...),
    // the outline ("il ciglio esterno di uscita" ...) and the radius to change.
    CString strada;
    const wchar_t* nomeLinea = L"";
    const wchar_t* nomeBordo = L"";
    const wchar_t* raggio = L"";
    // The island's base part on this side (b1 exit, b2 entry) and its value.
    const wchar_t* base = L"";
    double valoreBase = 0;
};

// The signed offset of a point from a line; false without a foot.
bool ScostamentoDa(const datipoli* linea, const AcGePoint3d& punto, double& scostamento) {
    const ads_point e = {punto.x, punto.y, 0};
    ads_point piede;
    return DistPPoly(linea, e, &scostamento, piede, nullptr, nullptr, nullptr, nullptr, 1) != 0;
}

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

// The outline of one outer edge or shoulder: vertices with their bulges,
// running from the main side for the exit and towards it for the entry.
bool CostruisciBordo(CConstrJunctor& builder, const Bordo& b, const Registro& log, AcGePoint3dArray& vertici,
                     AcGeDoubleArray& bulge) {
    const bool uscita = b.lato == CConstrJunctor::kUscita;
    Lista lk;
    PolilineaDuePunti(b.k1, b.k2, lk.Testa());

    // Main line, widened by the lane when there is one.
    Lista offsetPrincipale;
    const datipoli* me = b.principale;
    if (b.corsia) {
        if (!OffsetPolilinea(b.destra ? kLatoOffsetDestro : 0, b.larghezzaCorsia, b.principale, nullptr,
                             kMinimoSegmento, offsetPrincipale.Testa()) ||
            !offsetPrincipale.get()) {
            log(kMsgOffset);
            return false;
        }
        me = offsetPrincipale.get();
    }

    ads_point c;
    if (!Intersezione(lk.get(), me, b.riferimento, c)) {
        log(kMsgIntersezioni);
        return false;
    }
    // The direction of travel of the traffic next to the leg; the exit
    // curve comes from behind along it, the entry curve goes on ahead.
    const double avanti = b.direzionePrincipale + (b.destra ? 0 : PI_GRECO);
    const double verso = uscita ? -kLunghezzaAusiliaria : kLunghezzaAusiliaria;
    ads_point a0;
    Sposta(c, avanti, verso, a0);

    // The inner arc: centre at the inner radius from the lane line (on the
    // outer side) and from the leg's line offset outwards by that radius.
    Lista offsetRamo;
    if (!OffsetPolilinea(b.latoOffsetRamo, b.raggioInterno, b.ramo, nullptr, kMinimoSegmento, offsetRamo.Testa()) ||
        !offsetRamo.get()) {
        log(kMsgOffset);
        return false;
    }
    ads_point s1, s2;
    PuntiPerpendicolari(uscita ? b.raggioInterno : -b.raggioInterno, b.k2, b.k1, s1, s2);
    s1[2] = s2[2] = 0;
    Lista spostata;
    PolilineaDuePunti(s2, s1, spostata.Testa());
    ads_point x3;
    if (!Intersezione(spostata.get(), offsetRamo.get(), b.riferimento, x3)) {
        log(kMsgIntersezioni);
        // The lane line runs along the island side, which a base part of 0
        // (or small beside h) lays along the leg: the part to change.
        CString riga;
        riga.Format(TranslateText(kMsgBase), b.base, static_cast<const wchar_t*>(FormattaNumeroCon(L"%g", b.valoreBase)),
                    b.base);
        log(riga);
        return false;
    }
    x3[2] = 0;
    circ interno{x3[0], x3[1], 0, b.raggioInterno, 0, 0};
    ads_point t1, t2;
    if (!builder.PuntoSuCerchio(interno, b.k2, b.k1, t1) || !builder.PuntoVicinoCerchio(interno, b.ramo, t2)) {
        log(kMsgRaccordoInterno);
        return false;
    }
    t1[2] = t2[2] = 0;

    AcGeDoubleArray angoli, raggi;
    for (int i = 0; i < 3; ++i) {
        angoli.append(b.angoli[i]);
        raggi.append(b.raggi[i]);
    }
    AcGePoint3dArray punti, centri;
    bool antiorario = false;
    const bool posizionata = uscita ? builder.PosizionaTricentrica(a0, b.k2, c, angoli, raggi, punti, centri, antiorario)
                                    : builder.PosizionaTricentrica(b.k2, a0, c, angoli, raggi, punti, centri, antiorario);
    if (!posizionata) return false;
    // The line the curve leaves (exit) or reaches (entry) on the main side,
    // from a point on it towards the curve's vertex.
    ads_point origine, vertice;
    Copia(origine, a0);
    Copia(vertice, c);
    auto estremoPrincipale = [&]() { return uscita ? punti[0] : punti[punti.length() - 1]; };

    // Where the curve reaches the lane line past the inner arc's start t1 (a
    // lane or a shoulder moves the main line towards the leg, and the curve
    // needs more room than the lane line leaves), the straight along the
    // lane line would run back: the curve is fitted once more, with the
    // deflection that makes it end tangent to the inner arc's circle, and
    // goes on along the inner arc from there. Its main-side end slides along
    // the line from origine towards vertice.
    const int n = punti.length();
    // Without a join the whole curve is kept and the straight leads from
    // its end on the lane line to t1: the join is then that end.
    int arcoFinale = uscita ? n - 1 : 0;  // the curve's last vertex before the join (exit), first after it (entry)
    ads_point giunto;
    bool unito = false, sulRamo = false;
    auto unisci = [&]() {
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
    };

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
    bool ritorno = false;  // the curve could not be joined to the inner arc
    // The curve against the tangent at the chainage r; d: how far its
    // main-side end lies past the tangent point towards the curve.
    auto suTangenteIn = [&](ads_point s, double phi, double& d) {
        s[2] = 0;
        ads_point g;
        Sposta(s, phi + (b.destra ? 0 : PI_GRECO), verso, g);
        Lista tangente;
        PolilineaDuePunti(s, g, tangente.Testa());
        ads_point c2;
        if (!Intersezione(lk.get(), tangente.get(), b.riferimento, c2)) return false;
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
        if (!unisci()) {
            ritorno = true;
            return false;
        }
        ritorno = false;
        const AcGePoint3d e = estremoPrincipale();
        const double lx = c2[0] - s[0], ly = c2[1] - s[1], ll = std::hypot(lx, ly);
        if (!(ll > 0)) return false;
        d = ((e.x - s[0]) * lx + (e.y - s[1]) * ly) / ll;
        return true;
    };
    auto suTangente = [&](double r, double& d) {
        ads_point s;
        double phi = 0;
        if (XYdaProgsuDatiPoli(me, r, s, &phi) != 0) return false;
        return suTangenteIn(s, phi, d);
    };
    // The chainage on the main line whose tangent the curve starts from.
    auto sulPrincipale = [&](const AcGePoint3d& estremo, double& r) {
        const ads_point e = {estremo.x, estremo.y, 0};
        double scostamento = 0;
        ads_point piede;
        return DistPPoly(me, e, &scostamento, piede, &r, nullptr, nullptr, nullptr, 1) != 0;
    };
    auto fuoriLinea = [&](bool& fuori) {
        double scostamento = 0;
        if (!ScostamentoDa(me, estremoPrincipale(), scostamento)) return false;
        fuori = std::fabs(scostamento) > kScostamentoMassimo;
        return true;
    };
    // Whether the curve's arcs come into the carriageway across the main
    // line (more than the refit's 0.01 on the road's side of it). A line
    // moved out by a lane is no line of the carriageway: a curve that
    // narrows the lane by a few centimetres stays a lane's width from it.
    bool entrava = false;  // a curve that started on the line was refused so
    auto entra = [&]() {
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
    };
    // The curve's main-side end has no foot on the main line: the line ends
    // short of it.
    auto lineaFinita = [&]() {
        CString riga;
        riga.Format(TranslateText(kMsgFineLinea), static_cast<const wchar_t*>(b.strada), b.nomeLinea, b.nomeBordo);
        log(riga);
        return false;
    };
    bool fuori = false;
    if (!fuoriLinea(fuori)) return lineaFinita();
    if (!fuori) {
        if (!unisci()) {
            log(kMsgRitorno);
            log(uscita ? kMsgRitornoUscita : kMsgRitornoImmissione);
            return false;
        }
        if (!fuoriLinea(fuori)) return lineaFinita();
    }
    if (fuori) {
        // The secant method from the foot of the curve's main-side end: d
        // falls by about as much as S moves towards the curve.
        double r0 = 0, d0 = 0;
        if (!sulPrincipale(estremoPrincipale(), r0)) return lineaFinita();
        const double sensoCurva = uscita == b.destra ? 1.0 : -1.0;
        const double rInizio = r0;
        bool trovato = false;
        if (suTangente(r0, d0)) {
            double r1 = r0 + sensoCurva * d0, d1 = 0;
            for (int k = 0; k < kPasseTangenza && suTangente(r1, d1); ++k) {
                if (std::fabs(d1) < kTangenza) {
                    trovato = !entra();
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
            if (std::fabs(svolta) < kSvoltaVertice || !versoStrada || !suTangenteIn(v, prima, da) ||
                !suTangenteIn(v, dopo, db) || (da < 0) == (db < 0))
                return false;
            double ta = 0, tb = 1;
            for (int j = 0; j < 60 && tb - ta > 1e-12; ++j) {
                const double tm = 0.5 * (ta + tb);
                double dm = 0;
                if (!suTangenteIn(v, prima + tm * svolta, dm)) return false;
                if ((dm < 0) == (da < 0)) {
                    ta = tm;
                    da = dm;
                } else {
                    tb = tm;
                    db = dm;
                }
            }
            double d = 0, scostamento = 0;
            return suTangenteIn(v, prima + (std::fabs(da) < std::fabs(db) ? ta : tb) * svolta, d) &&
                   ScostamentoDa(me, estremoPrincipale(), scostamento) && std::fabs(scostamento) <= kScostamentoMassimo;
        };
        // A main line drawn as chords turns only at its vertices: d jumps
        // there and may have no zero. The sign change of d is bracketed
        // (steps of half a metre, up to the margin's tenfold either way)
        // and halved down to the vertex; the curve is kept when its start
        // lies on the main line as drawn (within the refit's 0.01).
        if (!trovato) {
            double ra = rInizio, da = 0;
            bool inizio = suTangente(ra, da);
            for (int k = 1; inizio && !trovato && k <= kPassiParentesi; ++k) {
                for (double verso2 : {1.0, -1.0}) {
                    double rb = rInizio + verso2 * k * kPassoParentesi, db = 0;
                    double rp = rInizio + verso2 * (k - 1) * kPassoParentesi, dp = 0;
                    if (!suTangente(rp, dp) || !suTangente(rb, db) || (dp < 0) == (db < 0)) continue;
                    for (int j = 0; j < 60 && std::fabs(rb - rp) > 1e-9; ++j) {
                        double rm = 0.5 * (rp + rb), dm = 0;
                        if (!suTangente(rm, dm)) break;
                        if ((dm < 0) == (dp < 0)) {
                            rp = rm;
                            dp = dm;
                        } else {
                            rb = rm;
                            db = dm;
                        }
                    }
                    for (double r : {std::fabs(dp) < std::fabs(db) ? rp : rb, std::fabs(dp) < std::fabs(db) ? rb : rp}) {
                        double d = 0, scostamento = 0;
                        if (!suTangente(r, d) || !ScostamentoDa(me, estremoPrincipale(), scostamento)) continue;
                        if (std::fabs(scostamento) <= kScostamentoMassimo && !entra()) {
                            trovato = true;
                            break;
                        }
                    }
                    // Long chords turn by more at each vertex: against
                    // either chord the curve starts off the line drawn. It
                    // then starts on the vertex itself, against a tangent
                    // turned between the two chords' directions (the one
                    // that puts its start there).
                    if (!trovato) trovato = sulVertice(0.5 * (rp + rb)) && !entra();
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
                return DirezioneLisciata(me, r, s, phi) && suTangenteIn(s, phi, d);
            };
            for (int k = 1; !trovato && k <= kPassiParentesi; ++k) {
                for (double verso2 : {1.0, -1.0}) {
                    double rb = rInizio + verso2 * k * kPassoParentesi, db = 0;
                    double rp = rInizio + verso2 * (k - 1) * kPassoParentesi, dp = 0;
                    if (!suLisciata(rp, dp) || !suLisciata(rb, db) || (dp < 0) == (db < 0)) continue;
                    for (int j = 0; j < 60 && std::fabs(rb - rp) > 1e-9; ++j) {
                        double rm = 0.5 * (rp + rb), dm = 0;
                        if (!suLisciata(rm, dm)) break;
                        if ((dm < 0) == (dp < 0)) {
                            rp = rm;
                            dp = dm;
                        } else {
                            rb = rm;
                            db = dm;
                        }
                    }
                    double d = 0, scostamento = 0;
                    trovato = suLisciata(std::fabs(dp) < std::fabs(db) ? rp : rb, d) &&
                              ScostamentoDa(me, estremoPrincipale(), scostamento) &&
                              std::fabs(scostamento) <= kScostamentoMassimo && !entra();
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

    auto aggiungi = [&](const ads_point p, double bl) {
        vertici.append(AcGePoint3d(p[0], p[1], 0));
        bulge.append(bl);
    };
    auto bulgeArco = [&](int i, const ads_point da, const ads_point a) {
        ads_point centro;
        DaPunto(centro, centri[i]);
        return CalcolaBulge(antiorario, centro, da, a);
    };
    auto punto = [&](int i, ads_point p) { DaPunto(p, punti[i]); };
    // The lane shoulder point closes the main side when it lies before the
    // curve's start along the road (after its end on the entry side); where
    // the shoulder's own curve leaves the main line before it, the outline
    // would run back to it, and starts (ends) on the curve as without a lane.
    ads_point inizioCurva;
    DaPunto(inizioCurva, punti[uscita ? 0 : n - 1]);
    bool conExtra = b.conPuntoExtra;
    if (conExtra) {
        const double d = (inizioCurva[0] - b.puntoExtra[0]) * std::cos(avanti) +
                         (inizioCurva[1] - b.puntoExtra[1]) * std::sin(avanti);
        conExtra = uscita ? d > 0 : d < 0;
    }
    // The piece from the lane shoulder point runs along the main line: on a
    // curved road it follows its arc, where a chord would leave a corner at
    // the end and cut into the road.
    const double* avvio = conExtra ? b.puntoExtra : nullptr;
    AcGePoint3dArray verticiChiusura;
    AcGeDoubleArray bulgeChiusura;
    if (avvio && !(uscita ? EstraiTrattoPolilinea(me, avvio, inizioCurva, verticiChiusura, bulgeChiusura, nullptr,
                                                  nullptr)
                          : EstraiTrattoPolilinea(me, inizioCurva, avvio, verticiChiusura, bulgeChiusura, nullptr,
                                                  nullptr))) {
        verticiChiusura.setLogicalLength(0);
        bulgeChiusura.setLogicalLength(0);
    }
    // The closing piece's bulges (straights without them) and its inner vertices.
    auto bulgeChiusa = [&](int k) { return k < bulgeChiusura.length() ? bulgeChiusura[k] : 0.0; };
    auto interniChiusura = [&]() {
        for (int k = 1; k + 1 < verticiChiusura.length(); ++k) {
            vertici.append(verticiChiusura[k]);
            bulge.append(bulgeChiusa(k));
        }
    };
    vertici.setLogicalLength(0);
    bulge.setLogicalLength(0);
    if (uscita) {
        if (avvio) {
            aggiungi(avvio, bulgeChiusa(0));
            interniChiusura();
        }
        // The curve up to the join (its arc cut there), then the inner arc.
        for (int i = 0; i <= arcoFinale; ++i) {
            ads_point p, q;
            punto(i, p);
            if (i < arcoFinale) punto(i + 1, q);
            else Copia(q, giunto);
            aggiungi(p, i < arcoFinale || unito ? bulgeArco(i, p, q) : 0.0);
        }
        // A curve that ends on the leg's line ends the outline there.
        if (sulRamo) {
            aggiungi(giunto, 0);
        } else {
            aggiungi(giunto, CalcolaBulge(false, x3, giunto, t2));
            aggiungi(t2, 0);
        }
    } else {
        if (!sulRamo) aggiungi(t2, CalcolaBulge(antiorario, x3, t2, giunto));
        // From the join (on the arc before arcoFinale) along the rest of the curve.
        if (!unito) aggiungi(t1, 0);
        else {
            ads_point q;
            punto(arcoFinale, q);
            aggiungi(giunto, bulgeArco(arcoFinale - 1, giunto, q));
        }
        for (int i = arcoFinale; i < n; ++i) {
            ads_point p, q;
            punto(i, p);
            if (i + 1 < n) punto(i + 1, q);
            aggiungi(p, i + 1 < n ? bulgeArco(i, p, q) : 0.0);
        }
        if (avvio) {
            bulge.last() = bulgeChiusa(0);
            interniChiusura();
            aggiungi(avvio, 0);
        }
    }
    return vertici.length() == bulge.length();
}

}  // namespace

bool CConstrJunctor::CostruisciCiglioEsterno(int lato, AcDb2dPolyline** polilinea) {
    if (polilinea) *polilinea = nullptr;
    const int a = lato == kImmissione ? kImmissione : kUscita;
    m_sezioniCiglioCalcolate[a] = false;
    if (!polilinea || !m_principale || !m_secondaria || !m_parametri) return false;
    const bool uscita = a == kUscita;
    const CConstrPars& p = *m_parametri;
    const bool destra = m_secondaria->GetLato() == CSecondariaJunctor::kDestra;
    const bool in = m_secondaria->GetVerso() == CSecondariaJunctor::kIn;
    const bool corsia = m_corsie && Acceso(uscita ? m_corsie->GetCorsiaUsc() : m_corsie->GetCorsiaImm());

    Bordo b;
    b.lato = a;
    b.destra = destra;
    const CSingleConstrPar* r[3] = {uscita ? &p.r1u : &p.r1e, uscita ? &p.r2u : &p.r2e, uscita ? &p.r3u : &p.r3e};
    const CSingleConstrParAngle* an[3] = {uscita ? &p.a1u : &p.a1e, uscita ? &p.a2u : &p.a2e,
                                          uscita ? &p.a3u : &p.a3e};
    for (int i = 0; i < 3; ++i) {
        b.raggi[i] = r[i]->GetValore();
        b.angoli[i] = an[i]->CSingleConstrPar::GetValore();  // radians, whatever the display unit
    }
    b.raggioInterno = (uscita ? p.RaggioInternoUsc : p.RaggioInternoImm).GetValore();
    Copia(b.k1, uscita ? m_offsetB1 : m_offsetB2);
    Copia(b.k2, uscita ? m_offsetApiceUscita : m_offsetApiceImmissione);
    b.principale = destra ? m_principale->GetDatiPoliCiglioDx() : m_principale->GetDatiPoliCiglioSx();
    b.corsia = corsia;
    if (corsia) b.larghezzaCorsia = (uscita ? m_corsie->ULCUsc : m_corsie->ILCImm).GetValore();
    // The leg's edge on this side: for an In leg the entry side is its
    // right, for an Out leg its left; offset outwards.
    const bool ramoDestro = (a == kImmissione) == in;
    b.ramo = ramoDestro ? m_secondaria->GetDatiPoliCiglioDx() : m_secondaria->GetDatiPoliCiglioSx();
    b.latoOffsetRamo = ramoDestro ? kLatoOffsetDestro : 0;
    b.direzionePrincipale = m_principale->GetDirezione();
    Copia(b.riferimento, m_isola1);
    b.strada = m_principale->GetNome();
    b.nomeLinea = destra ? L"ciglio destro" : L"ciglio sinistro";
    b.nomeBordo = uscita ? L"il ciglio esterno di uscita" : L"il ciglio esterno di immissione";
    b.raggio = uscita ? L"r1u" : L"r1e";
    b.base = uscita ? L"b1" : L"b2";
    b.valoreBase = (uscita ? p.b1 : p.b2).GetValore();
    if (!b.principale || !b.ramo) return false;

    AcGePoint3dArray vertici(0, 8);
    AcGeDoubleArray bulge(0, 8);
    if (!CostruisciBordo(*this, b, [this](const wchar_t* riga) { Log(riga); }, vertici, bulge)) return false;
    if (corsia) {
        ads_point piede;
        double o = 0, delta = 0;
        if (!SezioniDaEstremo(m_principale->GetDatiPoliAsse(), uscita ? vertici.first() : vertici.last(), *m_corsie,
                              uscita, destra, m_sezioniCiglio[a], piede, o, delta)) {
            CString riga;
            riga.Format(TranslateText(kMsgFineLinea), static_cast<const wchar_t*>(b.strada), L"asse", b.nomeBordo);
            m_log += riga;
            return false;
        }
        m_sezioniCiglioCalcolate[a] = true;
        // The lane shoulder point: the foot moved out across the lane's
        // shoulder, on the side of the end.
        const double banchina = (uscita ? m_corsie->ULBCUsc : m_corsie->ILBCImm).GetValore();
        const double d = (std::fabs(o) + banchina) * (o < 0 ? -1.0 : 1.0);
        Sposta(piede, delta - MEZZO_PI_GRECO, d, m_puntoBanchinaCorsia[a]);
    }
    *polilinea = CreaPolilinea(vertici, bulge);
    return true;
}

bool CConstrJunctor::CostruisciBanchinaEsterna(int lato, AcDb2dPolyline** polilinea) {
    if (polilinea) *polilinea = nullptr;
    const int a = lato == kImmissione ? kImmissione : kUscita;
    m_sezioniBanchinaCalcolate[a] = false;
    if (!polilinea || !m_principale || !m_secondaria || !m_parametri) return false;
    const bool uscita = a == kUscita;
    const CConstrPars& p = *m_parametri;
    const bool destra = m_secondaria->GetLato() == CSecondariaJunctor::kDestra;
    const bool in = m_secondaria->GetVerso() == CSecondariaJunctor::kIn;
    const bool corsia = m_corsie && Acceso(uscita ? m_corsie->GetCorsiaUsc() : m_corsie->GetCorsiaImm());
    // The lane shoulder point comes from the edge of the same side.
    if (corsia && !m_sezioniCiglioCalcolate[a]) return false;

    const bool ramoDestro = (a == kImmissione) == in;
    const double distanzaRamo =
        ramoDestro ? m_secondaria->GetDistanzaBanchinaDx() : m_secondaria->GetDistanzaBanchinaSx();
    const double banchinaCorsia =
        m_corsie ? (uscita ? m_corsie->ULBCUsc : m_corsie->ILBCImm).GetValore() : 0.0;
    const double lbint = p.Lbint.GetValore();

    Bordo b;
    b.lato = a;
    b.destra = destra;
    const double u = (uscita ? p.r2u : p.r2e).GetValore() - std::min(banchinaCorsia, distanzaRamo);
    const CSingleConstrParAngle* an[3] = {uscita ? &p.a1u : &p.a1e, uscita ? &p.a2u : &p.a2e,
                                          uscita ? &p.a3u : &p.a3e};
    b.raggi[0] = kRapportoPrimo * u;
    b.raggi[1] = u;
    b.raggi[2] = kRapportoTerzo * u;
    for (int i = 0; i < 3; ++i) b.angoli[i] = an[i]->CSingleConstrPar::GetValore();
    b.raggioInterno = (uscita ? p.RaggioInternoUsc : p.RaggioInternoImm).GetValore() - std::min(lbint, distanzaRamo);
    // The lane line moved outwards by the inner shoulder width.
    const double* k1 = uscita ? m_offsetB1 : m_offsetB2;
    const double* k2 = uscita ? m_offsetApiceUscita : m_offsetApiceImmissione;
    PuntiPerpendicolari(uscita ? lbint : -lbint, k2, k1, b.k2, b.k1);
    b.k1[2] = b.k2[2] = 0;
    b.corsia = corsia;
    if (corsia) {
        b.principale = destra ? m_principale->GetDatiPoliCiglioDx() : m_principale->GetDatiPoliCiglioSx();
        b.larghezzaCorsia = (uscita ? m_corsie->ULCUsc : m_corsie->ILCImm).GetValore() + banchinaCorsia;
        b.conPuntoExtra = true;
        Copia(b.puntoExtra, m_puntoBanchinaCorsia[a]);
    } else {
        b.principale = destra ? m_principale->GetDatiPoliBanchinaDx() : m_principale->GetDatiPoliBanchinaSx();
    }
    b.ramo = ramoDestro ? m_secondaria->GetDatiPoliBanchinaDx() : m_secondaria->GetDatiPoliBanchinaSx();
    b.latoOffsetRamo = ramoDestro ? kLatoOffsetDestro : 0;
    b.direzionePrincipale = m_principale->GetDirezione();
    Copia(b.riferimento, m_isola1);
    b.strada = m_principale->GetNome();
    // With the lane the shoulder leaves the main edge, moved out by the lane.
    b.nomeLinea = corsia ? (destra ? L"ciglio destro" : L"ciglio sinistro")
                         : (destra ? L"banchina destra" : L"banchina sinistra");
    b.nomeBordo = uscita ? L"la banchina esterna di uscita" : L"la banchina esterna di immissione";
    b.raggio = uscita ? L"r2u" : L"r2e";
    b.base = uscita ? L"b1" : L"b2";
    b.valoreBase = (uscita ? p.b1 : p.b2).GetValore();
    if (!b.principale || !b.ramo) return false;

    AcGePoint3dArray vertici(0, 8);
    AcGeDoubleArray bulge(0, 8);
    if (!CostruisciBordo(*this, b, [this](const wchar_t* riga) { Log(riga); }, vertici, bulge)) return false;
    if (corsia) {
        ads_point piede;
        double o = 0, delta = 0;
        const AcGePoint3d fine(b.puntoExtra[0], b.puntoExtra[1], 0);
        if (!SezioniDaEstremo(m_principale->GetDatiPoliAsse(), fine, *m_corsie, uscita, destra,
                              m_sezioniBanchina[a], piede, o, delta)) {
            CString riga;
            riga.Format(TranslateText(kMsgFineLinea), static_cast<const wchar_t*>(b.strada), L"asse", b.nomeBordo);
            m_log += riga;
            return false;
        }
        m_sezioniBanchinaCalcolate[a] = true;
    }
    *polilinea = CreaPolilinea(vertici, bulge);
    return true;
}

bool CConstrJunctor::CostruisciCigliEsterni() {
    bool esito = true;
    struct Passo {
        int lato;
        const wchar_t* ciglio;
        const wchar_t* banchina;
    };
    // Entry side first, then exit side; a side's shoulder only after its edge.
    for (const Passo& passo : {Passo{kImmissione, L"rCEIN", L"rBEIN"}, Passo{kUscita, L"rCEOUT", L"rBEOUT"}}) {
        m_idCiglioEsterno[passo.lato] = AcDbObjectId();
        m_idBanchinaEsterna[passo.lato] = AcDbObjectId();
        AcDb2dPolyline* ciglio = nullptr;
        if (!CostruisciCiglioEsterno(passo.lato, &ciglio)) {
            esito = false;
            continue;
        }
        AcGePoint3dArray verticiCiglio;
        AcGeDoubleArray bulgeCiglio;
        VerticiPolilinea(ciglio, verticiCiglio, bulgeCiglio);
        m_idCiglioEsterno[passo.lato] = Disegna(ciglio, L"QV-CIGLI", passo.ciglio);
        if (m_idCiglioEsterno[passo.lato].isNull()) {
            // A lane is recorded only along a kerb drawn: sections computed
            // for an outline the drawing refused would record a lane the
            // drawing does not show.
            m_sezioniCiglioCalcolate[passo.lato] = false;
            esito = false;
            continue;
        }
        AcDb2dPolyline* banchina = nullptr;
        if (!CostruisciBanchinaEsterna(passo.lato, &banchina)) {
            esito = false;
            continue;
        }
        // The shoulder keeps clear of its edge all along: one that touches
        // or crosses it is no shoulder of that edge.
        AcGePoint3dArray verticiBanchina;
        AcGeDoubleArray bulgeBanchina;
        VerticiPolilinea(banchina, verticiBanchina, bulgeBanchina);
        if (DistanzaContorni(verticiCiglio, bulgeCiglio, false, verticiBanchina, bulgeBanchina, false) <
            kDistanzaBanchina) {
            CString riga;
            riga.Format(L"%s%s.\r\n", TranslateText(kMsgBanchinaSulCiglio), passo.banchina);
            m_log += riga;
            delete banchina;
            m_sezioniBanchinaCalcolate[passo.lato] = false;
            esito = false;
            continue;
        }
        m_idBanchinaEsterna[passo.lato] = Disegna(banchina, L"QV-BANCHINE", passo.banchina);
        if (m_idBanchinaEsterna[passo.lato].isNull()) {
            // Nor is a lane's shoulder recorded without its shoulder drawn.
            m_sezioniBanchinaCalcolate[passo.lato] = false;
            esito = false;
        }
    }
    return esito;
}
