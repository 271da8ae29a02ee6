// The curb returns: on each side of the leg an outer edge runs from the main
// road's edge round a three-centred curve into the lane line along the
// island, along it, and by an arc of the inner radius onto the leg's edge;
// the outer shoulder follows the same path farther out. With an entry or
// exit lane the main line is first widened by the lane, and the chainages of
// the lane's sections along the main axis are computed for its records.
// The pieces: the outline (BordoEsterno.h), the curve it runs round
// (CurvaBordo.h) and the search for where the curve starts on the main line.
#include <algorithm>
#include <cmath>

#include "BordoEsterno.h"
#include "CConstrJunctor.h"
#include "ContornoPolilinea.h"
#include "CostruzioneComune.h"
#include "PolilineeJunctor.h"
#include "TranslatorBinding.h"

namespace {

using bordoesterno::Bordo;
using bordoesterno::CostruisciBordo;
using bordoesterno::kMsgFineLinea;
using bordoesterno::Sposta;
using costruzione::Acceso;
using costruzione::Copia;

// The shoulder's radii are these multiples of its middle radius.
constexpr double kRapportoPrimo = 2.5;
constexpr double kRapportoTerzo = 5.5;
// A shoulder closer than this to its edge touches it.
constexpr double kDistanzaBanchina = 0.01;
const wchar_t* const kMsgBanchinaSulCiglio = L" - Banchina che tocca o incrocia il proprio ciglio, non disegnata: ";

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
