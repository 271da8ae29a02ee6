// The shipped styles on generated roads, case by case: the drop island, its
// shoulder and the curb returns' shoulders where they meet the main road, and
// the left-turn lane's edges.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ArxAppContext.h"
#include "StiliSuStradeGenerate.h"

namespace stilistrade {

// A shoulder that comes onto its edge is refused before it is drawn: with
// Extraurbana's former curb-return radius (r1 62.5), on the inside of a
// radius of 200 at 80 degrees, the exit shoulder's outer arcs ran into the
// exit edge; with an r1 of 45 the same leg is built whole.
TEST_F(StiliSuStradeGenerate, ShoulderOnItsEdgeIsRefused) {
    CaricaFile();
    const legs::Incrocio i = IncrocioDi(kClassi[kClasseLarga], 200, 80, CSecondariaJunctor::kSinistra,
                                        CSecondariaJunctor::kOut);
    for (double r1 : {62.5, 45.0}) {
        SCOPED_TRACE(r1);
        const auto caso = NuovoCaso(i, L"Extraurbana", kNessuna);
        ASSERT_TRUE(caso);
        legs::Scenario& s = *caso;
        CConstrPars* p = s.Ramo()->GetParametri();
        p->r1u.SetValore(r1);
        p->r1e.SetValore(r1);
        p->AccoppiaRaggi(0, true, true, true);
        p->AccoppiaRaggi(1, true, true, true);
        CConstrJunctor b;
        CostruisciRamo(s, b);
        const std::wstring log(b.GetLog());
        std::multiset<std::wstring> codici;
        for (const legs::PolilineaIntersezione& q : legs::PolilineeIntersezione()) codici.insert(q.Codice());
        const std::wstring rifiuto = L" - Banchina che tocca o incrocia il proprio ciglio, non disegnata: rBEOUT.\r\n";
        if (r1 > 50) {
            EXPECT_EQ(b.GetEsito(), 0);
            EXPECT_NE(log.find(rifiuto + L"Errore!\r\n"), std::wstring::npos) << U8(log);
            EXPECT_EQ(codici.count(L"rBEOUT"), 0u);
            EXPECT_EQ(codici.count(L"rCEOUT"), 1u);
        } else {
            EXPECT_EQ(b.GetEsito(), 1) << U8(log);
            EXPECT_EQ(codici.count(L"rBEOUT"), 1u);
        }
        s.Principale()->Chiudi();
        s.Ramo()->Chiudi();
    }
}

// An entry or exit lane is recorded only along the kerb and shoulder drawn:
// with a layer name from the settings that no layer may have, the kerbs (or
// the shoulders) are not drawn, the leg is refused, and no width (or
// shoulder) record of its lanes stays in the main alignment. The sections
// were recorded from the outlines computed, drawn or not.
TEST_F(StiliSuStradeGenerate, LanesAreRecordedOnlyAlongKerbsDrawn) {
    namespace fs = std::filesystem;
    CaricaFile();
    struct Caso {
        const char* chiave;
        const char* layer;
        int larghezze, banchine;  // records left in the alignment
    };
    for (const Caso& k : {Caso{"QV-CIGLI", "QV-INTERS|CIGLI", 0, 0}, Caso{"QV-BANCHINE", "QV-INTERS|BANCHINE", 6, 0},
                          Caso{"QV-ALTRO", "QV-ALTRO", 6, 6}}) {
        SCOPED_TRACE(k.chiave);
        const fs::path cartella =
            fs::temp_directory_path() / ("vortana-corsie-" + std::to_string(::getpid()) + "-" + k.chiave);
        fs::create_directories(cartella);
        std::ofstream(cartella / "DEFAULTSETTINGS.INI") << "[LAYER]\r\n" << k.chiave << "=" << k.layer << "\r\n";
        const CString dir = CString(cartella.string().c_str()) + L"/";
        wcsncpy(GetArxAppContext()->m_szAppDir, dir, CArxAppContext::kDirLength - 1);
        const auto caso = NuovoCaso(IncrocioDi(kClassi[kClasseMedia]), L"DEFAULT", kTutte);
        ASSERT_TRUE(caso);
        legs::Scenario& s = *caso;
        CConstrJunctor b;
        CostruisciRamo(s, b);
        fs::remove_all(cartella);
        const std::wstring log(b.GetLog());
        EXPECT_EQ(b.GetEsito(), k.larghezze == 6 && k.banchine == 6 ? 1 : 0) << U8(log);
        int larghezze = 0, banchine = 0;
        for (const stato::Record& r : stato::RecordCorsie(s.IdAssePrincipale())) {
            larghezze += std::get<0>(r) == 1511 || std::get<0>(r) == 1512;
            banchine += std::get<0>(r) == 1514 || std::get<0>(r) == 1515;
        }
        EXPECT_EQ(larghezze, k.larghezze) << U8(log);
        EXPECT_EQ(banchine, k.banchine) << U8(log);
        s.Principale()->Chiudi();
        s.Ramo()->Chiudi();
    }
}

// On the wide class (the main shoulder 8 from the axis) the drop island's
// first arcs, which touch the main axis, end a short way past the main
// shoulder line: side radii of 14 and 15 (DEFAULT's, before they came down
// for the narrow class) put the point where the
// shoulder's base circle touches an arc's whole circle past the arc's end.
// The base circle then touches that half's side, the straight after the
// arc; the shoulder is drawn, resting on the main shoulder line, inside the
// edge, whose nose follows it.
TEST_F(StiliSuStradeGenerate, IslandShoulderRestsOnTheSideWhereItsFirstArcIsShort) {
    CaricaFile();
    const Classe& c = kClassi[kClasseLarga];
    struct Caso {
        double angolo;
        int lato;
    };
    for (const Caso& k : {Caso{90, CSecondariaJunctor::kDestra}, Caso{90, CSecondariaJunctor::kSinistra},
                          Caso{60, CSecondariaJunctor::kDestra}, Caso{120, CSecondariaJunctor::kSinistra}}) {
        SCOPED_TRACE(std::to_string(k.angolo) + (k.lato == CSecondariaJunctor::kDestra ? " right" : " left"));
        const auto caso = NuovoCaso(IncrocioDi(c, 0, k.angolo, k.lato), L"DEFAULT", kNessuna, 14, 15);
        ASSERT_TRUE(caso);
        legs::Scenario& s = *caso;
        CConstrJunctor b;
        CostruisciRamo(s, b);
        const std::wstring log(b.GetLog());
        EXPECT_EQ(b.GetEsito(), 1) << U8(log);
        EXPECT_EQ(log.find(L"fase di costruzione."), std::wstring::npos) << U8(log);
        BanchinaSullaPrincipale(s, b, k.lato, 1e-3);
        s.Principale()->Chiudi();
        s.Ramo()->Chiudi();
    }
}

// The drop island's shoulder where its halves meet the main shoulder on a
// curve, as the styles build it on their own classes:
// - DEFAULT, 3.75/1.5, outside of a radius of 400 at 120 degrees: the halves
//   reach the main shoulder 3 cm apart and the base circle is that small;
//   its arc must run through the point where it touches the main
//   shoulder's chord. Judged from the island base (the tangent at the base
//   point, which on the curve parts from the chord by more than the
//   circle's radius) it ran the long way round and turned back on itself;
// - Extraurbana, 5.5/2.5, inside of a radius of 120 at 60 degrees: the
//   entry half's first arc, moved in by Lbis, ends on the road's side of
//   the main shoulder, which crosses that half's side instead; the arc
//   from the crossing of its circle round to the side turned almost a
//   whole turn and the outline crossed itself.
// Each leg is built whole; the shoulder reaches the main shoulder and stays
// on the leg's side of it (but for the chord's sagitta), clear of the
// island's edge.
TEST_F(StiliSuStradeGenerate, IslandShoulderMeetsTheCurvedMainShoulder) {
    CaricaFile();
    struct Caso {
        const wchar_t* stile;
        int classe;
        double curva, angolo;
        int lato;
    };
    const Caso casi[] = {
        {L"DEFAULT", kClasseMedia, 400, 120, CSecondariaJunctor::kDestra},
        {L"Extraurbana", kClasseLarga, 120, 60, CSecondariaJunctor::kSinistra},
    };
    for (const Caso& k : casi)
        for (int verso : {CSecondariaJunctor::kIn, CSecondariaJunctor::kOut}) {
            SCOPED_TRACE(U8(k.stile) + " " + std::to_string(k.angolo) +
                         (verso == CSecondariaJunctor::kIn ? " In" : " Out"));
            const legs::Incrocio i = IncrocioDi(kClassi[k.classe], k.curva, k.angolo, k.lato, verso);
            // The side radii the styles shipped with when these were found,
            // whatever the file holds now.
            const auto caso = NuovoCaso(i, k.stile, kNessuna, 14, 15);
            ASSERT_TRUE(caso);
            legs::Scenario& s = *caso;
            CConstrJunctor b;
            CostruisciRamo(s, b);
            const std::wstring log(b.GetLog());
            EXPECT_EQ(b.GetEsito(), 1) << U8(log);
            // The base circle touches the chord of the curved main
            // shoulder: a few millimetres off its arc.
            BanchinaSullaPrincipale(s, b, k.lato, 5e-3);
            s.Principale()->Chiudi();
            s.Ramo()->Chiudi();
        }
}

// On the wide class at 60 degrees on a curve, with side radii of 13 and 14,
// the exit half's first arc is short: the circle of its shoulder's first
// arc crosses the main shoulder line only past the arc's end, where the
// half's side has already reached it. Started there, the shoulder's first
// arc ran nearly all round its circle and the shoulder crossed itself (and
// the edge, whose nose follows it). The shoulder meets the main shoulder
// along that side instead, and its base circle rests on the side.
TEST_F(StiliSuStradeGenerate, IslandShoulderMeetsTheMainShoulderAlongASideItsArcDoesNotReach) {
    CaricaFile();
    struct Caso {
        double curva;
        int verso;
    };
    for (const Caso& k : {Caso{200, CSecondariaJunctor::kIn}, Caso{200, CSecondariaJunctor::kOut}}) {
        SCOPED_TRACE(std::to_string(k.curva) + (k.verso == CSecondariaJunctor::kIn ? " In" : " Out"));
        const legs::Incrocio i = IncrocioDi(kClassi[kClasseLarga], k.curva, 60, CSecondariaJunctor::kSinistra, k.verso);
        const auto caso = NuovoCaso(i, L"DEFAULT", kNessuna, 13, 14);
        ASSERT_TRUE(caso);
        legs::Scenario& s = *caso;
        CConstrJunctor b;
        CostruisciRamo(s, b);
        const std::wstring log(b.GetLog());
        EXPECT_EQ(b.GetEsito(), 1) << U8(log);
        EXPECT_EQ(log.find(L"non disegnata"), std::wstring::npos) << U8(log);
        EXPECT_EQ(log.find(L"fase di costruzione"), std::wstring::npos) << U8(log);
        const auto polilinee = legs::PolilineeIntersezione();
        std::multiset<std::wstring> codici;
        for (const legs::PolilineaIntersezione& p : polilinee) codici.insert(p.Codice());
        EXPECT_EQ(codici, std::multiset<std::wstring>(std::begin(kCodiciRamo), std::end(kCodiciRamo)));
        // The shoulder stays inside the edge.
        bool banchina = false;
        for (const auto& [codice, d] : DistanzeBanchine(polilinee, std::wstring(b.GetId())))
            if (codice == std::wstring(L"rBIG")) {
                banchina = true;
                EXPECT_GE(d, 0.01);
            }
        EXPECT_TRUE(banchina);
        s.Principale()->Chiudi();
        s.Ramo()->Chiudi();
    }
}

// On the wide class at 60 degrees on the radius 120, a riu of 13 makes the
// exit half's first arc touch the island's side just beyond the island's
// base: the arc meets the base only on its way back round its circle, and
// the island's edge, drawn from there, crossed itself. The half is refused
// with the value to change; with a riu of 13.5 the leg is built whole.
TEST_F(StiliSuStradeGenerate, IslandArcTouchingTheSideBeyondTheBaseNamesItsRadius) {
    CaricaFile();
    const legs::Incrocio i = IncrocioDi(kClassi[kClasseLarga], 120, 60, CSecondariaJunctor::kSinistra);
    for (double riu : {13.0, 13.5}) {
        SCOPED_TRACE(riu);
        const auto caso = NuovoCaso(i, L"DEFAULT", kNessuna, riu, 14);
        ASSERT_TRUE(caso);
        legs::Scenario& s = *caso;
        CConstrJunctor b;
        CostruisciRamo(s, b);
        const std::wstring log(b.GetLog());
        std::multiset<std::wstring> codici;
        for (const legs::PolilineaIntersezione& p : legs::PolilineeIntersezione()) codici.insert(p.Codice());
        EXPECT_EQ(log.find(L"incrocia se stessa"), std::wstring::npos) << U8(log);
        if (riu < 13.5) {
            EXPECT_EQ(b.GetEsito(), 0);
            EXPECT_NE(log.find(L" - Numero di intersezioni insufficienti in fase di costruzione 2.\r\n"
                               L" - L'arco di raggio riu non raggiunge la base dell'isola: modificare riu o b1.\r\n"),
                      std::wstring::npos)
                << U8(log);
            EXPECT_EQ(codici.count(L"rCIG"), 0u);
        } else {
            EXPECT_EQ(b.GetEsito(), 1) << U8(log);
            EXPECT_EQ(codici, std::multiset<std::wstring>(std::begin(kCodiciRamo), std::end(kCodiciRamo)));
        }
        s.Principale()->Chiudi();
        s.Ramo()->Chiudi();
    }
}

// On steep skew (a very narrow main road, 2.75/0.5 with legs 2.5/0.5, at
// 125 and 130 degrees) the entry half's tip on the leg axis lies farther
// from the main road than the exit half's: the island's tail turns back
// there, where the outline closes. A turn back allowed at the exit half's
// tip only refused the sound outline (" - Polilinea che torna indietro su
// se stessa, non disegnata: rCIG.") and the triangular islands had nothing
// to stand on.
TEST_F(StiliSuStradeGenerate, IslandTailTurnsBackAtTheTipFarthestFromTheMainRoad) {
    CaricaFile();
    const Classe strettissima{"2.75/0.5 con 2.5/0.5", 2.75, 0.5, 2.5, 0.5};
    struct Caso {
        double curva, angolo;
    };
    for (const Caso& k : {Caso{0, 125}, Caso{250, 125}, Caso{120, 130}})
        for (int verso : {CSecondariaJunctor::kIn, CSecondariaJunctor::kOut}) {
            const legs::Incrocio i = IncrocioDi(strettissima, k.curva, k.angolo, CSecondariaJunctor::kDestra, verso);
            SCOPED_TRACE(legs::Descrivi(i));
            const auto caso = NuovoCaso(i, L"DEFAULT", kNessuna);
            ASSERT_TRUE(caso);
            legs::Scenario& s = *caso;
            CConstrJunctor b;
            CostruisciRamo(s, b);
            const std::wstring log(b.GetLog());
            EXPECT_EQ(log.find(L"torna indietro su se stessa"), std::wstring::npos) << U8(log);
            EXPECT_EQ(log.find(L"Impossibile recuperare l'entità di costruzione"), std::wstring::npos) << U8(log);
            std::multiset<std::wstring> codici;
            for (const legs::PolilineaIntersezione& p : legs::PolilineeIntersezione()) codici.insert(p.Codice());
            EXPECT_EQ(codici.count(L"rCIG"), 1u);
            EXPECT_EQ(codici.count(L"rCIIN"), 1u);
            EXPECT_EQ(codici.count(L"rCIOUT"), 1u);
            s.Principale()->Chiudi();
            s.Ramo()->Chiudi();
        }
}

// The left-turn lane's first edge is the arc about Y (radius rie) from where
// it touches O2, across the axis, to O5. Where rie is small against the
// lane's offsets (DEFAULT's 13 with SLCLm + SRacd1 + SRacd2) the circle's top
// comes close to O5 and both its crossings lie near the island: the one
// nearer the island's base point is the second one, and the edge ran nearly
// all round the circle to it. The arc ends where it first meets O5.
TEST_F(StiliSuStradeGenerate, LeftTurnLaneArcEndsWhereItFirstMeetsItsLine) {
    CaricaFile();
    struct Caso {
        double angolo;
        int lato;
    };
    for (const Caso& k : {Caso{60, CSecondariaJunctor::kDestra}, Caso{120, CSecondariaJunctor::kSinistra}}) {
        SCOPED_TRACE(std::to_string(k.angolo) + (k.lato == CSecondariaJunctor::kDestra ? " right" : " left"));
        const auto caso =
            NuovoCaso(IncrocioDi(kClassi[kClasseMedia], 0, k.angolo, k.lato), L"DEFAULT", kSvolta, 13.5, 13);
        ASSERT_TRUE(caso);
        legs::Scenario& s = *caso;
        CConstrJunctor b;
        CostruisciRamo(s, b);
        const std::wstring log(b.GetLog());
        EXPECT_EQ(b.GetEsito(), 1) << U8(log);
        const CLanePars& c = *s.Ramo()->GetParametriCorsie();
        const double d1 = c.SRacd1.GetValore(), d2 = c.SRacd2.GetValore(), o5 = c.SLCLm.GetValore() + d1;
        const auto cigli = legs::PolilineeIntersezione(L"rCIOUT");
        const legs::PolilineaIntersezione* arco = nullptr;
        for (const legs::PolilineaIntersezione& p : cigli)
            if (!p.chiusa && p.vertici.size() == 2) arco = &p;
        ASSERT_NE(arco, nullptr) << U8(log);
        // Less than a half turn, between O2 and O5 (the main axis is y = 0).
        EXPECT_LT(std::fabs(arco->vertici[0].bulge), 1.0);
        double minimo = 1e9, massimo = -1e9;
        for (const geomcheck::Vec2& q : GeometryChecker(arco->vertici).Samples(200)) {
            const double verso = k.lato == CSecondariaJunctor::kDestra ? -q.y : q.y;
            minimo = std::min(minimo, verso);
            massimo = std::max(massimo, verso);
        }
        EXPECT_GE(minimo, -d2 - 1e-3);
        EXPECT_LE(massimo, o5 + 1e-3);
        s.Principale()->Chiudi();
        s.Ramo()->Chiudi();
    }
}

// A road crossing the main road with a left-turn lane on both legs: each
// leg's lane is the one it gets built alone, and the two lanes' edges cross
// near the crossing, as their construction makes them. Each lane is drawn
// from its own leg's island: its first edge, the arc about Y from its O2 to
// O5, runs across the axis through the stretch where the other leg's second
// edge closes across the lanes from its F2 to its F3.
TEST_F(StiliSuStradeGenerate, OppositeLeftTurnLanesCrossAsEachIsBuiltAlone) {
    CaricaFile();
    legs::Incrocio i = IncrocioDi(kClassi[kClasseLarga], 0, 100);
    i.attraversa = true;
    // The open lane edges of each id, as drawn.
    auto Corsie = [] {
        std::map<std::wstring, std::vector<std::vector<geomcheck::Vertex>>> corsie;
        for (const legs::PolilineaIntersezione& p : legs::PolilineeIntersezione(L"rCIOUT"))
            if (!p.chiusa) corsie[p.dati[0]].push_back(p.vertici);
        return corsie;
    };
    // Both legs (ids 100 and 200), or only one of them.
    auto Costruisci = [&](int soloIl) {
        WorkingDrawingTest::TearDown();
        WorkingDrawingTest::SetUp();
        legs::Scenario s(i, m_db.get());
        EXPECT_TRUE(s.Prepara()) << s.Errore();
        int n = 0;
        for (CSecondariaJunctor* ramo : {s.Ramo(), s.Uscita()}) {
            ++n;
            if (!ramo || (soloIl && soloIl != n)) continue;
            EXPECT_TRUE(CaricaStile(s.Principale(), ramo, L"DEFAULT", kSvolta));
            MargineProgressiva = 5.0;
            CConstrJunctor b;
            b.Init(s.Principale(), ramo);
            b.SetParCorsie(ramo->GetParametriCorsie());
            b.SetId(100 * n);
            b.Costruisci();
            EXPECT_EQ(b.GetEsito(), 1) << U8(std::wstring(b.GetLog()));
        }
        s.Principale()->Chiudi();
        for (CSecondariaJunctor* ramo : {s.Ramo(), s.Uscita()})
            if (ramo) ramo->Chiudi();
        return Corsie();
    };
    auto insieme = Costruisci(0);
    ASSERT_EQ(insieme[L"100"].size(), 2u);
    ASSERT_EQ(insieme[L"200"].size(), 2u);
    auto Uguali = [](const std::vector<std::vector<geomcheck::Vertex>>& a,
                     const std::vector<std::vector<geomcheck::Vertex>>& b) {
        auto Tuple = [](const std::vector<std::vector<geomcheck::Vertex>>& v) {
            std::vector<std::vector<std::tuple<double, double, double>>> t;
            for (const auto& p : v) {
                t.emplace_back();
                for (const geomcheck::Vertex& x : p) t.back().emplace_back(x.x, x.y, x.bulge);
            }
            return t;
        };
        return Tuple(a) == Tuple(b);
    };
    EXPECT_TRUE(Uguali(Costruisci(1)[L"100"], insieme[L"100"]));
    EXPECT_TRUE(Uguali(Costruisci(2)[L"200"], insieme[L"200"]));
    // One leg's arc against the other's second edge, whose first segment
    // runs across the lanes.
    for (const auto& [uno, altro] : {std::pair{L"100", L"200"}, std::pair{L"200", L"100"}}) {
        const std::vector<geomcheck::Vertex>& secondo = insieme[altro][1];
        const GeometryChecker arco(insieme[uno][0]);
        const GeometryChecker chiusura({secondo[0], {secondo[1].x, secondo[1].y, 0}});
        double minima = 1e9;
        for (const geomcheck::Vec2& p : arco.Samples(20000)) minima = std::min(minima, chiusura.DistanceTo(p));
        EXPECT_LT(minima, 1e-3) << U8(uno);
        // The arc's ends lie on either side of that segment's line.
        const geomcheck::Vec2 a{secondo[0].x, secondo[0].y}, b{secondo[1].x, secondo[1].y};
        auto lato = [&](const geomcheck::Vertex& v) {
            return (b.x - a.x) * (v.y - a.y) - (b.y - a.y) * (v.x - a.x);
        };
        EXPECT_LT(lato(arco.At(0)) * lato(arco.At(1)), 0) << U8(uno);
    }
}

}  // namespace stilistrade
