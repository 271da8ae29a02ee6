// The style table's roads drawn as drawings hold them: edges against the
// chainage, repeated vertices, in pieces, curves and spirals as chords, an
// axis against its edges; each leg compared with the same leg on the road
// drawn clean.
#include "StiliSuStradeGenerate.h"

namespace stilistrade {

// The roads drawn as drawings hold them: each edge and shoulder against the
// axis's chainage (vertex order reversed), with every vertex drawn twice (a
// segment of no length after each), or the main road's in two pieces that
// meet 10 or 40 m before or after the crossing. The edges' kind and owner say which
// edge each is; their direction and repeated vertices say nothing. Every leg
// is the leg built on the same road drawn clean: the same outcome, the same
// pieces, the same vertices. Reversed, most legs were refused (" - La curva
// tricentrica non parte dal ciglio della strada principale."); with
// repeated vertices every leg on a curve (" - Numero di intersezioni
// insufficienti in fase di costruzione 2."); in pieces every leg whose
// pieces meet past the crossing (" - Impossibile recuperare l'entità di
// costruzione.").
TEST_F(StiliSuStradeGenerate, RoadsAsDrawingsHoldThemBuildTheSameLegs) {
    CaricaFile();
    using Forma = roads::Strada::Forma;
    // Each leg's outcome and its polylines (code and vertices), In then Out.
    // The log of the last leg refused.
    std::wstring log;
    // Per shape, the reasons of the legs refused.
    std::map<std::string, std::map<std::wstring, int>> motivi;
    auto Costruisci = [&](const legs::Incrocio& i, int corsie) {
        std::vector<std::pair<int, std::vector<std::pair<std::wstring, std::vector<geomcheck::Vertex>>>>> rami;
        WorkingDrawingTest::TearDown();
        WorkingDrawingTest::SetUp();
        legs::Scenario s(i, m_db.get());
        EXPECT_TRUE(s.Prepara()) << s.Errore();
        DWORD id = 100;
        for (CSecondariaJunctor* ramo : {s.Ramo(), s.Uscita()}) {
            if (!ramo) continue;
            EXPECT_TRUE(CaricaStile(s.Principale(), ramo, L"DEFAULT", corsie));
            MargineProgressiva = 5.0;
            CConstrJunctor b;
            b.Init(s.Principale(), ramo);
            b.SetParCorsie(ramo->GetParametriCorsie());
            b.SetId(id++);
            b.Costruisci();
            rami.emplace_back(b.GetEsito(), std::vector<std::pair<std::wstring, std::vector<geomcheck::Vertex>>>{});
            if (b.GetEsito() != 1) log = std::wstring(b.GetLog());
            for (const legs::PolilineaIntersezione& p : legs::PolilineeIntersezione())
                if (p.dati[0] == std::wstring(b.GetId())) rami.back().second.emplace_back(p.Codice(), p.vertici);
        }
        s.Principale()->Chiudi();
        for (CSecondariaJunctor* ramo : {s.Ramo(), s.Uscita()})
            if (ramo) ramo->Chiudi();
        return rami;
    };
    int interi = 0, provati = 0;
    // Under the address sanitizer the straight road and the tightest curve.
    const std::vector<double> curve = kRidotta ? std::vector<double>{0, 120} : std::vector<double>{0, 250, 120};
    for (double curva : curve)
        for (double angolo : {60.0, 90.0, 120.0})
            for (int lato : {CSecondariaJunctor::kDestra, CSecondariaJunctor::kSinistra})
                for (int verso : {CSecondariaJunctor::kIn, CSecondariaJunctor::kOut})
                    for (int corsie : {kNessuna, kTutte}) {
                        legs::Incrocio i = IncrocioDi(kClassi[kClasseMedia], curva, angolo, lato, verso);
                        const auto pulita = Costruisci(i, corsie);
                        // Reversed, doubled: the same lists; in pieces: the
                        // same lines, with a vertex where the pieces meet.
                        struct Disegno {
                            Forma forma;
                            double spezza;
                            const char* nome;
                        };
                        for (const Disegno& d : {Disegno{Forma::kControVerso, 0, "reversed"},
                                                 Disegno{Forma::kVerticiDoppi, 0, "doubled"},
                                                 Disegno{Forma::kPulita, -40, "in pieces 40 m before"},
                                                 Disegno{Forma::kPulita, -10, "in pieces 10 m before"},
                                                 Disegno{Forma::kPulita, 10, "in pieces 10 m after"},
                                                 Disegno{Forma::kPulita, 40, "in pieces 40 m after"}}) {
                            i.forma = d.forma;
                            i.spezza = d.spezza;
                            SCOPED_TRACE(legs::Descrivi(i) + " " + d.nome + " " + kNomiCorsie[corsie]);
                            const auto disegnata = Costruisci(i, corsie);
                            ASSERT_EQ(disegnata.size(), pulita.size());
                            for (std::size_t r = 0; r < pulita.size(); ++r) {
                                ++provati;
                                interi += disegnata[r].first == 1;
                                EXPECT_EQ(disegnata[r].first, pulita[r].first);
                                if (disegnata[r].first != 1) {
                                    ContaMotiviIn(log, motivi[d.nome]);
                                    EXPECT_TRUE(log.find(L" - Strada ") != std::wstring::npos ||
                                                log.find(L": modificare") != std::wstring::npos ||
                                                log.find(L": ridurre") != std::wstring::npos)
                                        << "the refusal names neither the road nor a value to change\n"
                                        << U8(log);
                                }
                                const auto& a = pulita[r].second;
                                const auto& b = disegnata[r].second;
                                ASSERT_EQ(a.size(), b.size());
                                for (std::size_t k = 0; k < a.size(); ++k) {
                                    EXPECT_EQ(a[k].first, b[k].first);
                                    if (d.spezza != 0) {
                                        const GeometryChecker ga(a[k].second), gb(b[k].second);
                                        double scarto = 0;
                                        for (const geomcheck::Vec2& q : ga.Samples(8))
                                            scarto = std::max(scarto, gb.DistanceTo(q));
                                        for (const geomcheck::Vec2& q : gb.Samples(8))
                                            scarto = std::max(scarto, ga.DistanceTo(q));
                                        EXPECT_LT(scarto, 1e-6) << U8(a[k].first);
                                        continue;
                                    }
                                    ASSERT_EQ(a[k].second.size(), b[k].second.size()) << U8(a[k].first);
                                    for (std::size_t v = 0; v < a[k].second.size(); ++v) {
                                        EXPECT_NEAR(a[k].second[v].x, b[k].second[v].x, 1e-6) << U8(a[k].first) << v;
                                        EXPECT_NEAR(a[k].second[v].y, b[k].second[v].y, 1e-6) << U8(a[k].first) << v;
                                        EXPECT_NEAR(a[k].second[v].bulge, b[k].second[v].bulge, 1e-6)
                                            << U8(a[k].first) << v;
                                    }
                                }
                            }
                        }
                        i.forma = Forma::kPulita;
                        i.spezza = 0;
                    }
    std::printf("%d of %d legs whole\n", interi, provati);
    for (const auto& [forma, m] : motivi) {
        std::printf("%s, refused:\n", forma.c_str());
        for (const auto& [motivo, k] : m) std::printf("  %4d %s\n", k, U8(motivo).c_str());
    }
    // Most of these build whole.
    EXPECT_GT(interi, provati * 8 / 10);
}

// Curves drawn as chords, as road tools export them: the edges and
// shoulders of both roads on the radii 250 and 1000 in chords of 1 and 5 m,
// the leg on the inside and the outside. The legs build whole within two
// points of the same roads drawn with exact arcs, and no outer edge or
// shoulder reaches more than a centimetre into the main road as drawn. The
// offsets, which joined each inner corner with an arc about the vertex, left
// a small loop at every vertex of a curve's inside, and the shoulders were
// refused (" - Polilinea che incrocia se stessa, non disegnata: rBEIN.").
TEST_F(StiliSuStradeGenerate, CurvesDrawnAsChordsBuildAsDrawnWithArcs) {
    CaricaFile();
    std::map<double, Figure> perCorda;  // chord length (0: arcs) -> legs
    // Under the address sanitizer the radius 250 alone.
    const std::vector<double> curve = kRidotta ? std::vector<double>{250} : std::vector<double>{250, 1000};
    for (double corda : {0.0, 1.0, 5.0, 20.0})
        for (double curva : curve)
            for (double angolo : {60.0, 75.0, 90.0, 105.0, 120.0})
                for (int lato : {CSecondariaJunctor::kDestra, CSecondariaJunctor::kSinistra})
                    for (int verso : {CSecondariaJunctor::kIn, CSecondariaJunctor::kOut})
                        for (int corsie : {kNessuna, kTutte}) {
                            legs::Incrocio i = IncrocioDi(kClassi[kClasseMedia], curva, angolo, lato, verso);
                            i.corda = corda;
                            CostruisciForma(i, corsie,
                                            legs::Descrivi(i) + " corde" + std::to_string(static_cast<int>(corda)) +
                                                " " + kNomiCorsie[corsie],
                                            perCorda[corda]);
                        }
    for (const auto& [corda, f] : perCorda) Stampa("chords " + std::to_string(static_cast<int>(corda)) + " m", f);
    const Figure& archi = perCorda[0];
    for (const auto& [corda, f] : perCorda) {
        EXPECT_GE(f.n.interi * 50, archi.n.interi * 50 - archi.n.totale) << corda;
        EXPECT_LE(f.dentro, 0.01) << f.dove;
    }
}

// Chords long for their curve (20 m on the radius 150, 30 m on 400): on the
// inside of the curve a curb return that leaves one chord near its end met
// the next, which turns towards the leg, coming across it, and the kerb ran
// up to 6 cm (the shoulder 14 cm) into the carriageway as drawn, with the
// leg called built. The curve now starts where it stays out of the
// carriageway or, where no start does, the leg is refused naming the road,
// its edge and the radius to change.
TEST_F(StiliSuStradeGenerate, KerbsOnLongChordsStayOutOfTheCarriageway) {
    CaricaFile();
    struct Forma {
        double curva, corda;
    };
    const std::vector<Forma> forme = kRidotta ? std::vector<Forma>{{150, 20}} : std::vector<Forma>{{150, 20}, {400, 30}};
    for (const Forma& forma : forme) {
        Figure f;
        for (double angolo : {60.0, 75.0, 90.0, 105.0, 120.0})
            for (int lato : {CSecondariaJunctor::kDestra, CSecondariaJunctor::kSinistra})
                for (int verso : {CSecondariaJunctor::kIn, CSecondariaJunctor::kOut})
                    for (int corsie : {kNessuna, kTutte}) {
                        legs::Incrocio i = IncrocioDi(kClassi[kClasseMedia], forma.curva, angolo, lato, verso);
                        i.corda = forma.corda;
                        CostruisciForma(i, corsie,
                                        legs::Descrivi(i) + " corde" + std::to_string(static_cast<int>(forma.corda)) +
                                            " " + kNomiCorsie[corsie],
                                        f);
                    }
        const std::string nome = "radius " + std::to_string(static_cast<int>(forma.curva)) + ", chords " +
                                 std::to_string(static_cast<int>(forma.corda)) + " m";
        Stampa(nome, f);
        EXPECT_LE(f.dentro, 0.01) << f.dove;
        // Most legs still build.
        EXPECT_GE(f.n.interi * 10, f.n.totale * 9) << nome;
    }
}

// A clothoid (A 100 to 200) leading into a curve of radius 250, the leg
// meeting the main road half way along it: the edges and shoulders drawn
// as arcs of 2 m along the clothoid, or exported as chords of 5 m over
// each element, as road tools export a spiral. The legs on the chords
// build whole within two points of those on the arcs, no outer edge or
// shoulder reaches more than a centimetre into the main road as drawn, and
// every refusal names the road or the value to change.
TEST_F(StiliSuStradeGenerate, SpiralDrawnAsChordsBuildsAsDrawnWithArcs) {
    CaricaFile();
    std::map<double, Figure> perCorda;  // chord length (0: arcs of 2 m) -> legs
    const std::vector<double> parametri = kRidotta ? std::vector<double>{200} : std::vector<double>{100, 150, 200};
    for (double corda : {0.0, 5.0})
        for (double parametro : parametri)
            for (double angolo : {60.0, 75.0, 90.0, 105.0, 120.0})
                for (int lato : {CSecondariaJunctor::kDestra, CSecondariaJunctor::kSinistra})
                    for (int verso : {CSecondariaJunctor::kIn, CSecondariaJunctor::kOut})
                        for (int corsie : {kNessuna, kTutte}) {
                            legs::Incrocio i = IncrocioDi(kClassi[kClasseMedia], 250, angolo, lato, verso);
                            i.spiraleA = parametro;
                            i.corda = corda;
                            CostruisciForma(i, corsie,
                                            legs::Descrivi(i) + " corde" + std::to_string(static_cast<int>(corda)) +
                                                " " + kNomiCorsie[corsie],
                                            perCorda[corda]);
                        }
    Stampa("spiral in arcs of 2 m", perCorda[0]);
    Stampa("spiral in chords of 5 m", perCorda[5]);
    const Figure &archi = perCorda[0], &corde = perCorda[5];
    EXPECT_GE(corde.n.interi * 50, archi.n.interi * 50 - archi.n.totale);
    EXPECT_GE(archi.n.interi * 10, archi.n.totale * 9);
    for (const Figure* f : {&archi, &corde}) EXPECT_LE(f->dentro, 0.01) << f->dove;
}

// The main axis drawn against its chainage with its edges' tags unchanged
// (its right edge now lies on its left): the leg is refused before anything
// is drawn, the log naming the road whose edges lie on the wrong side of its
// axis, not a value of the style.
TEST_F(StiliSuStradeGenerate, AxisAgainstItsEdgesNamesTheRoad) {
    CaricaFile();
    for (int lato : {CSecondariaJunctor::kDestra, CSecondariaJunctor::kSinistra}) {
        legs::Incrocio i = IncrocioDi(kClassi[kClasseMedia], 0, 90, lato);
        i.asseControVerso = true;
        SCOPED_TRACE(legs::Descrivi(i));
        WorkingDrawingTest::TearDown();
        WorkingDrawingTest::SetUp();
        legs::Scenario s(i, m_db.get());
        ASSERT_TRUE(s.Prepara()) << s.Errore();
        ASSERT_TRUE(CaricaStile(s.Principale(), s.Ramo(), L"DEFAULT", kNessuna));
        CConstrJunctor b;
        CostruisciRamo(s, b);
        const std::wstring log(b.GetLog());
        EXPECT_EQ(b.GetEsito(), 0);
        EXPECT_NE(log.find(L" - Strada SS 1: i cigli e le banchine stanno dal lato opposto dell'asse (asse disegnato "
                           L"contro la progressiva?).\r\nErrore!\r\n"),
                  std::wstring::npos)
            << U8(log);
        EXPECT_EQ(log.find(L"modificare"), std::wstring::npos) << U8(log);
        EXPECT_TRUE(legs::PolilineeIntersezione().empty());
        s.Principale()->Chiudi();
        s.Ramo()->Chiudi();
    }
}

// The main road's edges and shoulders in two pieces with a gap of 2 m
// between them, 10 m past the crossing: nothing joins them, and the leg
// that fails says which road's edges are broken near the crossing.
TEST_F(StiliSuStradeGenerate, EdgesInPiecesThatDoNotMeetAreNamed) {
    CaricaFile();
    legs::Incrocio i = IncrocioDi(kClassi[kClasseMedia], 0, 90);
    i.spezza = 10;
    i.spezzaVuoto = 2;
    WorkingDrawingTest::TearDown();
    WorkingDrawingTest::SetUp();
    legs::Scenario s(i, m_db.get());
    ASSERT_TRUE(s.Prepara()) << s.Errore();
    ASSERT_TRUE(CaricaStile(s.Principale(), s.Ramo(), L"DEFAULT", kNessuna));
    CConstrJunctor b;
    CostruisciRamo(s, b);
    const std::wstring log(b.GetLog());
    EXPECT_EQ(b.GetEsito(), 0);
    EXPECT_NE(log.find(L" - Strada SS 1: ciglio destro in pezzi che non si toccano vicino all'incrocio; unirli in "
                       L"una polilinea.\r\n"),
              std::wstring::npos)
        << U8(log);
    s.Principale()->Chiudi();
    s.Ramo()->Chiudi();
}

// The main edge in chords of 20 m on the radius 250, the leg on the inside
// of the curve, where the chords turn towards the leg at each vertex: the
// kerbs and shoulders start on the line as drawn and stay out of the
// carriageway. With a vertex a metre or two past the start the kerb crossed
// the next chord 1.2 cm into the carriageway, between the points its arcs
// were checked at; where the start fell across a vertex (no start on either
// chord), the leg was refused (" - Strada SS 1, ciglio sinistro: le sue
// corde vicino all'incrocio sono troppo lunghe ..."; the shoulder likewise).
TEST_F(StiliSuStradeGenerate, KerbsOnChordsTurningTowardsTheLegStayOutOfTheCarriageway) {
    CaricaFile();
    struct Caso {
        const wchar_t* stile;
        int classe;
        double angolo;
        int verso;
    };
    for (const Caso& k : {Caso{L"DEFAULT", kClasseLarga, 105, CSecondariaJunctor::kIn},   // crossed the chord
                          Caso{L"DEFAULT", kClasseMedia, 80, CSecondariaJunctor::kIn},    // kerb refused
                          Caso{L"DEFAULT", kClasseMedia, 80, CSecondariaJunctor::kOut},   // kerb refused
                          Caso{L"Extraurbana", kClasseLarga, 105, CSecondariaJunctor::kOut}}) {  // shoulder refused
        legs::Incrocio i = IncrocioDi(kClassi[k.classe], 250, k.angolo, CSecondariaJunctor::kSinistra, k.verso);
        i.corda = 20;
        SCOPED_TRACE(U8(k.stile) + " " + kClassi[k.classe].nome + " " + legs::Descrivi(i));
        const auto caso = NuovoCaso(i, k.stile, kNessuna);
        ASSERT_TRUE(caso);
        legs::Scenario& s = *caso;
        CConstrJunctor b;
        CostruisciRamo(s, b);
        const std::wstring log(b.GetLog());
        EXPECT_EQ(b.GetEsito(), 1) << U8(log);
        const auto polilinee = legs::PolilineeIntersezione();
        std::multiset<std::wstring> codici;
        for (const legs::PolilineaIntersezione& p : polilinee) codici.insert(p.Codice());
        EXPECT_EQ(codici, std::multiset<std::wstring>(std::begin(kCodiciRamo), std::end(kCodiciRamo)));
        std::wstring dove;
        EXPECT_LE(DentroPrincipale(polilinee, std::wstring(b.GetId()), *s.Principale(), i.lato, dove), 0.01)
            << U8(dove);
        // Each kerb and shoulder meets its main line at no more than half
        // the turn of the chords at a vertex (20 / 250 rad).
        for (const legs::PolilineaIntersezione& p : polilinee) {
            const std::wstring codice = p.Codice();
            const bool entrata = codice == L"rCEIN" || codice == L"rBEIN";
            if (!entrata && codice != L"rCEOUT" && codice != L"rBEOUT") continue;
            const bool ciglio = codice[1] == L'C';
            const datipoli* linea =
                ciglio ? s.Principale()->GetDatiPoliCiglioSx() : s.Principale()->GetDatiPoliBanchinaSx();
            const GeometryChecker g(p.vertici);
            const std::size_t k = entrata ? g.Size() - 1 : 0;
            const ads_point fine = {g.At(k).x, g.At(k).y, 0};
            ads_point piede;
            double distanza = 0, prog = 0, direzione = 0;
            ASSERT_TRUE(DistPPoly(linea, fine, &distanza, piede, &prog, &direzione, nullptr, nullptr, 1));
            EXPECT_LT(std::fabs(distanza), 0.01) << U8(codice);
            const double angolo = GeometryChecker::AngleBetween(entrata ? g.TangentIn(k) : g.TangentOut(k), direzione);
            EXPECT_LE(std::min(angolo, kPi - angolo), 0.5 * 20 / 250 + 1e-3) << U8(codice);
        }
        s.Principale()->Chiudi();
        s.Ramo()->Chiudi();
    }
}

// Extraurbana on the wide class, the main edge in chords of 5 m on the
// radius 1000, the leg on the inside at 90 degrees: the drop island's base
// circle touches a half at one of its vertices, and the outline read back
// for the triangular islands holds that vertex twice. Its offset lost the
// base arc, the island moved out by Lesx did not reach the main edge, and
// both triangular islands were refused (" - L'isola triangolare di
// immissione non trova posto tra l'isola a goccia e il ciglio esterno:
// modificare Ledx, Lesx o r1e.").
TEST_F(StiliSuStradeGenerate, TriangularIslandsReachTheMainEdgeWhereTheDropIslandHasAVertexTwice) {
    CaricaFile();
    for (int verso : {CSecondariaJunctor::kIn, CSecondariaJunctor::kOut}) {
        legs::Incrocio i = IncrocioDi(kClassi[kClasseLarga], 1000, 90, CSecondariaJunctor::kSinistra, verso);
        i.corda = 5;
        SCOPED_TRACE(legs::Descrivi(i));
        const auto caso = NuovoCaso(i, L"Extraurbana", kNessuna);
        ASSERT_TRUE(caso);
        CConstrJunctor b;
        CostruisciRamo(*caso, b);
        EXPECT_EQ(b.GetEsito(), 1) << U8(std::wstring(b.GetLog()));
        std::multiset<std::wstring> codici;
        for (const legs::PolilineaIntersezione& p : legs::PolilineeIntersezione()) codici.insert(p.Codice());
        EXPECT_EQ(codici, std::multiset<std::wstring>(std::begin(kCodiciRamo), std::end(kCodiciRamo)));
        caso->Principale()->Chiudi();
        caso->Ramo()->Chiudi();
    }
}

}  // namespace stilistrade
