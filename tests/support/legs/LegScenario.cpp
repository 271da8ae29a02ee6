/*
 * Builds one intersection case for tests. The constructor lays out a main road and a secondary
 * road from an Incrocio and draws both into the given database. Prepara must be called afterwards:
 * it wraps the drawn axes in junctor objects and prepares them in the command's order. The main
 * road is looked up, opened and measured before either leg, because each leg's dimensions and
 * island are computed from it. Descrivi names a case from the same data, and ImpostaCorsie fills
 * lane parameters with fixed values.
 */
#include "LegScenario.h"

#include <cmath>
#include <sstream>

namespace legs {

namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

// The flags are set before the values. Every value is fixed, whatever the flags say.
void ImpostaCorsie(CLanePars& c, bool immissione, bool uscita, bool svoltaSx, bool urbana) {
    c.SetCorsie(immissione, uscita, svoltaSx, urbana);
    c.ILCImm.SetValore(3.5);
    c.ILBCImm.SetValore(1.75);
    c.IAccLae.SetValore(90);
    c.IImmLie.SetValore(30);
    c.IManLve.SetValore(30);
    c.ULCUsc.SetValore(3.5);
    c.ULBCUsc.SetValore(1.75);
    c.UDecLdu.SetValore(70);
    c.UManLmu.SetValore(20);
    c.SLCLm.SetValore(3.0);
    c.SRacd1.SetValore(1.5);
    c.SRacd2.SetValore(1.5);
    c.SRacLva.SetValore(30);
    c.SAcuLaa.SetValore(24);
    c.SDecLda.SetValore(40);
    c.SManLma.SetValore(20);
}

// Builds the name from the fields that differ between cases. With curva false, lato 0, verso 1,
// angle 90 and banchinaPrincipale 1.5 it gives "rettilineo_destra_In_90gradi_banchina15". A radius
// of 400 is left out of the name.
std::string Descrivi(const Incrocio& i) {
    std::ostringstream s;
    s << (i.curva ? "curva" : "rettilineo");
    if (i.curva && i.raggioCurva != 400) s << static_cast<int>(i.raggioCurva);
    if (i.curva && i.spiraleA > 0) s << "_clotoide" << static_cast<int>(i.spiraleA);
    s << "_" << (i.lato == 0 ? "destra" : "sinistra") << "_"
      << (i.verso == 1 ? "In" : "Out") << "_" << static_cast<int>(i.angoloGradi) << "gradi_banchina"
      << static_cast<int>(i.banchinaPrincipale * 10);
    if (i.progIniziale != 0) s << "_da" << static_cast<int>(i.progIniziale);
    // Indexed by FormaIsola's order, so kContinua (0) prints "_divisa"; a new enum value needs a
    // name here in the same place.
    static const char* const forme[] = {"_divisa", "_apertura", "_apertura_prima", "_apertura_dopo",
                                        "_isola_rastremata", "_isola_corta", "_varco"};
    if (i.semiIsola > 0) s << (i.fineIsola > 0 ? "_isola_che_finisce" : forme[static_cast<int>(i.formaIsola)]);
    // The suffix is the island's whole width in decimetres: semiIsola 0.5 gives "10dm".
    if (i.semiIsola > 0 && i.fineIsola <= 0 && i.formaIsola != FormaIsola::kContinua)
        s << static_cast<int>(i.semiIsola * 20) << "dm";
    return s.str();
}

Scenario::Scenario(const Incrocio& incrocio, AcDbDatabase* database) : m_incrocio(incrocio) {
    // The crossing's distance along the axis.
    double s0 = 400;
    // The axis is a 300 m straight, then a clothoid of length A²/R, so half way along it lies at
    // 300 + A²/(2R): A 100 and R 400 give s0 312.5.
    if (incrocio.curva && incrocio.spiraleA > 0) {
        m_stradaPrincipale =
            roads::Spirale(L"SS 1", {-300, 0, 0}, 300, incrocio.spiraleA, incrocio.raggioCurva, kPi / 6, 300);
        s0 = 300 + incrocio.spiraleA * incrocio.spiraleA / incrocio.raggioCurva / 2;
        roads::PuntoSu(m_stradaPrincipale.asse, s0, m_punto[0], m_punto[1], m_direzione);
    } else if (incrocio.curva) {
        // A straight to (0, 0), then a left-hand curve about (0, R); the leg
        // meets it half way round.
        const double raggio = incrocio.raggioCurva, angolo = kPi / 6;
        // The arc has angle π/6, so the crossing, at angle π/12, lies at (R sin t, R − R cos t).
        // Its distance along the axis is 300 + R t, about 404.7 for R 400.
        m_stradaPrincipale = roads::Curva(L"SS 1", {-300, 0, 0}, 300, raggio, angolo, 300);
        const double t = angolo / 2;
        m_punto[0] = raggio * std::sin(t);
        m_punto[1] = raggio - raggio * std::cos(t);
        m_direzione = t;
        s0 = 300 + raggio * t;
    } else {
        // The straight runs 800 m through the origin, so the crossing at (0, 0) lies 400 along,
        // the default s0.
        m_stradaPrincipale = roads::Rettilineo(L"SS 1", {-400, 0, 0}, {400, 0, 0});
        m_direzione = 0;
    }
    m_stradaPrincipale.progIniziale = incrocio.progIniziale;
    m_stradaPrincipale.semiDx = m_stradaPrincipale.semiSx = incrocio.semiPrincipale;
    m_stradaPrincipale.banchinaDx = m_stradaPrincipale.banchinaSx = incrocio.banchinaPrincipale;
    m_stradaPrincipale.semiIsola = incrocio.semiIsola;
    // Each island shape becomes pieces given as distances along the axis around s0, up to the axis
    // length. The first piece goes into isolaDx/isolaSx and the others into the piece lists. The
    // left edge is the mirror of the right at −semiIsola. With s0 400, kApertura gives 0–385 and
    // 415–end.
    if (incrocio.semiIsola > 0 && incrocio.fineIsola <= 0 && incrocio.formaIsola != FormaIsola::kContinua) {
        const double fine = geomcheck::GeometryChecker(m_stradaPrincipale.asse).Length();
        // Pieces as (from, to, narrowing at the start, at the end).
        struct Pezzo {
            double da, a, rastremaDa, rastremaA;
        };
        std::vector<Pezzo> pezzi;
        switch (incrocio.formaIsola) {
        case FormaIsola::kApertura: pezzi = {{0, s0 - 15, 0, 10}, {s0 + 15, fine, 10, 0}}; break;
        case FormaIsola::kAperturaPrima: pezzi = {{0, s0 + 5, 0, 10}, {s0 + 30, fine, 10, 0}}; break;
        case FormaIsola::kAperturaDopo: pezzi = {{0, s0 - 30, 0, 10}, {s0 - 5, fine, 10, 0}}; break;
        case FormaIsola::kRastremata: pezzi = {{0, s0 + 80, 0, 40}}; break;
        case FormaIsola::kCorta: pezzi = {{s0 - 70, s0 + 70, 30, 30}}; break;
        case FormaIsola::kVarco: pezzi = {{s0 - 100, s0 - 3, 40, 0}, {s0 + 5, s0 + 100, 0, 40}}; break;
        // A continuous island adds no pieces; only semiIsola, set above, describes it.
        case FormaIsola::kContinua: break;
        }
        for (std::size_t k = 0; k < pezzi.size(); ++k) {
            const Pezzo& p = pezzi[k];
            auto dx = roads::IsolaTratto(m_stradaPrincipale.asse, incrocio.semiIsola, p.da, p.a, p.rastremaDa, p.rastremaA);
            auto sx = roads::IsolaTratto(m_stradaPrincipale.asse, -incrocio.semiIsola, p.da, p.a, p.rastremaDa, p.rastremaA);
            if (k == 0) {
                m_stradaPrincipale.isolaDx = dx;
                m_stradaPrincipale.isolaSx = sx;
            } else {
                m_stradaPrincipale.pezziIsolaDx.push_back(dx);
                m_stradaPrincipale.pezziIsolaSx.push_back(sx);
            }
        }
    }
    // Traffic runs forward on the right and backward on the left. So the right-hand edge narrows
    // from s0 to s0 + fineIsola, and the left-hand one from s0 to s0 − fineIsola.
    if (incrocio.semiIsola > 0 && incrocio.fineIsola > 0) {
        if (incrocio.lato == CSecondariaJunctor::kDestra)
            m_stradaPrincipale.isolaDx =
                roads::IsolaRastremata(m_stradaPrincipale.asse, incrocio.semiIsola, s0, s0 + incrocio.fineIsola);
        else
            m_stradaPrincipale.isolaSx =
                roads::IsolaRastremata(m_stradaPrincipale.asse, -incrocio.semiIsola, s0, s0 - incrocio.fineIsola);
    }

    // The leg's far end: on the right the angle is taken clockwise from the
    // main direction, on the left counter-clockwise.
    const double a = incrocio.angoloGradi * kPi / 180;
    const double phi = incrocio.lato == CSecondariaJunctor::kDestra ? m_direzione - a : m_direzione + a;
    roads::Vertex vicino{m_punto[0], m_punto[1], 0};
    roads::Vertex lontano{m_punto[0] + incrocio.lunghezzaRamo * std::cos(phi),
                          m_punto[1] + incrocio.lunghezzaRamo * std::sin(phi), 0};
    if (incrocio.attraversa) {
        // The point mirrored through the crossing. The road runs from the far end straight across
        // the main road to the same length beyond.
        const roads::Vertex oltre{2 * m_punto[0] - lontano.x, 2 * m_punto[1] - lontano.y, 0};
        m_stradaSecondaria = roads::Rettilineo(L"SP 2", lontano, oltre);
    } else {
        // An In leg runs towards the main road and ends at the crossing; an Out leg starts there.
        m_stradaSecondaria = incrocio.verso == CSecondariaJunctor::kIn ? roads::Rettilineo(L"SP 2", lontano, vicino)
                                                                       : roads::Rettilineo(L"SP 2", vicino, lontano);
    }
    m_stradaSecondaria.semiDx = m_stradaSecondaria.semiSx = incrocio.semiRamo;
    m_stradaSecondaria.banchinaDx = m_stradaSecondaria.banchinaSx = incrocio.banchinaRamo;

    m_stradaPrincipale.forma = m_stradaSecondaria.forma = incrocio.forma;
    m_stradaPrincipale.corda = m_stradaSecondaria.corda = incrocio.corda;
    m_stradaPrincipale.asseControVerso = incrocio.asseControVerso;
    m_stradaPrincipale.spezzaVuoto = incrocio.spezzaVuoto;
    // The split point is measured along the axis from the crossing's distance s0.
    if (incrocio.spezza != 0)
        m_stradaPrincipale.spezzaA = s0 + incrocio.spezza;
    // The first id of each road is its axis; Prepara and IdAssePrincipale rely on front().
    m_idPrincipale = roads::Disegna(m_stradaPrincipale, database);
    m_idSecondaria = roads::Disegna(m_stradaSecondaria, database);
}

// Every step depends on the ones before it, and the first failure returns false with its reason
// left in m_errore. The comma expressions store the reason and then return false.
bool Scenario::Prepara() {
    ads_name asse, asseRamo;
    acdbGetAdsName(asse, m_idPrincipale.front());
    acdbGetAdsName(asseRamo, m_idSecondaria.front());
    m_principale = std::make_unique<CPrincipaleJunctor>(L"SS 1", asse);
    m_principale->SetTipo(1);
    if (!m_principale->CercaElementi(m_punto)) return m_errore = "main road's edges not found", false;
    const int verso = m_incrocio.attraversa ? CSecondariaJunctor::kIn : m_incrocio.verso;
    m_ramo = std::make_unique<CSecondariaJunctor>(L"SP 2", asseRamo, verso, m_incrocio.lato);
    if (m_incrocio.attraversa)
        m_uscita = std::make_unique<CSecondariaJunctor>(L"SP 2", asseRamo, CSecondariaJunctor::kOut, 1 - m_incrocio.lato);
    if (!m_principale->Apri() || !m_principale->CalcolaLarghezze()) return m_errore = "main road not opened", false;
    // The list holds the leg and the Out leg. The Out leg is null unless the road crosses, and is
    // then skipped.
    for (CSecondariaJunctor* ramo : {m_ramo.get(), m_uscita.get()}) {
        if (!ramo) continue;
        ramo->SetTipo(1);
        ramo->SetPuntoIntersezione(m_punto);
        if (!ramo->CercaElementi(m_punto)) return m_errore = "leg's edges not found", false;
        if (!ramo->Apri() || !ramo->CalcolaLarghezze()) return m_errore = "leg not opened", false;
        // A new leg starts from the style "DEFAULT" of the shipped style file,
        // whose curb-return radii are 25, 10 and 55 on both sides; within the
        // crossing angles the coupling rule covers, the rule replaces them.
        CConstrPars* p = ramo->GetParametri();
        p->SetNome(L"DEFAULT");
        for (CSingleConstrPar* r : {&p->r1e, &p->r1u}) r->SetValore(25);
        for (CSingleConstrPar* r : {&p->r2e, &p->r2u}) r->SetValore(10);
        for (CSingleConstrPar* r : {&p->r3e, &p->r3u}) r->SetValore(55);
        // The increments come from the main road measured above; this is why the main road must be
        // opened before the legs.
        ramo->ImpostaDimensioni(m_principale->GetIncrRaggioUscita(), m_principale->GetIncrRaggioImmissione());
        if (!ramo->CalcolaIsola(m_principale.get(), true, false, false)) return m_errore = "island not computed", false;
        ramo->ImpostaRaggi();
    }
    return true;
}

}  // namespace legs
