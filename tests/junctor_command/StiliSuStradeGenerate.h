// The shipped styles on generated roads of three width classes, shared by
// the tests that build them: the classes, angles, curves and lane sets of
// the table, what each style must build, and the fixture that loads a
// style into a leg as the main dialog loads it and builds the leg as the
// command builds it, with the measures the tests take of what it drew.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "CConstrJunctor.h"
#include "CConstrStylesMgr.h"
#include "CDlgJunctor.h"
#include "CJunctorSettings.h"
#include "CXmlReaderJunctor.h"
#include "ComandoTest.h"
#include "DxfFile.h"
#include "LegScenario.h"
#include "PolilineeIntersezione.h"
#include "RoadGenerator.h"
#include "StatoDisegno.h"

namespace stilistrade {


using comando::U8;
using geomcheck::GeometryChecker;

constexpr double kPi = 3.14159265358979323846;

// Half widths and edge-to-shoulder distances of the main road and of the
// secondary road.
struct Classe {
    const char* nome;
    double semiPrincipale, banchinaPrincipale, semiSecondaria, banchinaSecondaria;
};
const Classe kClassi[] = {
    {"3.75/1.5 con 3.0/1.0", 3.75, 1.5, 3.0, 1.0},
    {"5.5/2.5 con 3.75/1.5", 5.5, 2.5, 3.75, 1.5},
    {"3.0/1.0 con 2.75/0.75", 3.0, 1.0, 2.75, 0.75},
};
constexpr int kClasseMedia = 0, kClasseLarga = 1, kClasseStretta = 2;

// A leg of the class's widths at an angle on a side, the main road
// straight (curve 0) or on a curve of that radius; the rest as the
// fixture's default.
inline legs::Incrocio IncrocioDi(const Classe& c, double curva = 0, double angolo = 90,
                          int lato = CSecondariaJunctor::kDestra, int verso = CSecondariaJunctor::kIn) {
    legs::Incrocio i;
    i.curva = curva != 0;
    if (curva != 0) i.raggioCurva = curva;
    i.angoloGradi = angolo;
    i.lato = lato;
    i.verso = verso;
    i.semiPrincipale = c.semiPrincipale;
    i.banchinaPrincipale = c.banchinaPrincipale;
    i.semiRamo = c.semiSecondaria;
    i.banchinaRamo = c.banchinaSecondaria;
    return i;
}

enum Corsie { kNessuna, kImmissione, kUscita, kSvolta, kTutte, kNumeroCorsie };
const char* const kNomiCorsie[] = {"nessuna", "immissione", "uscita", "svolta sx", "tutte"};

// A T whose leg ends at the main road (In) or starts there (Out), on the
// right or on the left; a road that crosses the main road (two legs).
enum Disposizione { kTDestra, kTSinistra, kIncrocio, kNumeroDisposizioni };
const char* const kNomiDisposizioni[] = {"T destra", "T sinistra", "incrocio"};

const double kAngoli[] = {60, 70, 75, 80, 90, 100, 105, 110, 120};
// The main road straight (0) or on a curve of this radius (turning left: a
// T on the right stands on its outside, one on the left on its inside).
const double kCurve[] = {0, 1000, 400, 250, 150, 120};

struct Stile {
    const wchar_t* nome;
    std::vector<int> classi;  // the classes it is made for
    // Those of them on which its values build nine legs in ten whole over
    // 60 to 120 degrees (see docs/leg-builder.md).
    std::vector<int> quota;
};
const Stile kStili[] = {
    {L"DEFAULT", {kClasseMedia, kClasseLarga, kClasseStretta}, {kClasseMedia, kClasseLarga, kClasseStretta}},
    {L"Extraurbana", {kClasseMedia, kClasseLarga}, {kClasseMedia, kClasseLarga}},
    {L"Urbana", {kClasseMedia, kClasseStretta}, {kClasseMedia, kClasseStretta}},
};

// Under the address sanitizer (four times slower) each style runs on its own
// classes only, on the straight road and the tightest curve, with no lanes
// and with all lanes: the rows for information go.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRidotta = true;
#else
constexpr bool kRidotta = false;
#endif
inline bool NellaTabella(bool propria, double curva, int corsie) {
    if (!kRidotta) return true;
    return propria && (curva == 0 || curva == 120) && (corsie == kNessuna || corsie == kTutte);
}

// What a style must build on its roads, straight or on the radii 400 and
// 1000: at 80 to 100 degrees every leg whole with every lane set; at 70
// and 110, with no lanes and with all lanes, every leg whole too (a leg
// lacking a piece is refused). Over the whole table (60 to
// 120 degrees, every curve, no lanes, the entry lane, all lanes) at least
// nine legs in ten whole.
enum Richiesta { kNulla, kCostruito, kIntero };
inline Richiesta Richiesto(double angolo, double curva, int corsie) {
    if (curva != 0 && curva < 400) return kNulla;
    if (angolo < 70 || angolo > 110 || angolo == 75 || angolo == 105) return kNulla;
    if (angolo >= 80 && angolo <= 100) return kIntero;
    return corsie == kNessuna || corsie == kTutte ? kCostruito : kNulla;
}
inline bool NellaQuota(int corsie) { return corsie == kNessuna || corsie == kImmissione || corsie == kTutte; }
constexpr double kQuotaInteri = 0.9;

// Legs of one cell of the table: built whole (every polyline drawn, the
// drop island's shoulder too), built without the drop island's shoulder
// (which the builder accepts), of how many.
struct Conteggio {
    int interi = 0, senzaBanchina = 0, totale = 0;
};

// Every polyline of a leg without lanes; a left-turn lane adds its two edges.
const wchar_t* const kCodiciRamo[] = {L"rCIG", L"rBIG", L"rCEIN", L"rBEIN", L"rCEOUT",
                                      L"rBEOUT", L"rCIIN", L"rBIIN", L"rCIOUT", L"rBIOUT"};

class StiliSuStradeGenerate : public ComandoTest {
protected:
    // The style file as the command reads it: settings, list and legend.
    // On request (a folder in the environment variable) the case's drawing
    // is saved there, to be looked at.
    void SalvaSeRichiesto(const char* variabile, const std::string& nome) {
        const char* cartella = std::getenv(variabile);
        if (!cartella) return;
        std::string file = nome;
        for (char& ch : file)
            if (ch == ' ' || ch == '/') ch = '_';
        std::wstring errore;
        EXPECT_TRUE(vplat::WriteDxfFile(std::string(cartella) + "/" + file + ".dxf", m_db.get(), &errore))
            << U8(errore);
    }

    void CaricaFile() {
        m_stili = std::make_unique<CConstrStylesMgr>();
        m_pars = std::make_unique<CConstrPars>();
        m_pars->SetNome(L"DEFAULT");
        m_corsie = std::make_unique<CLanePars>();
        m_settings = std::make_unique<CJunctorSettings>();
        m_settings->SetStili(m_stili.get());
        m_settings->SetParametri(m_pars.get());
        m_settings->SetParCorsie(m_corsie.get());
        const CString file = CString(VORTANA_BIN) + L"/Junctor/Junctor.xml";
        m_settings->SetPathXml(file);
        m_settings->SetMetodo(L"F");
        m_lettore = std::make_unique<CXmlReaderJunctor>();
        ASSERT_TRUE(m_lettore->Carica(file));
        m_lettore->SetSezioni(true, true, true, true, false);
        m_lettore->SetStile(L"DEFAULT");
        m_lettore->SetDestinazioni(m_settings.get());
        ASSERT_TRUE(m_lettore->Process());
    }

    // What the main dialog does when the style is chosen for the leg and the
    // lane boxes are ticked: the reader loads the style into the leg's sets,
    // the island and the coupled radii follow. The reader runs once per
    // style, into a set of its own whose file values each leg then takes
    // (the first leg of each style is loaded both ways, and must agree).
    bool CaricaStile(CPrincipaleJunctor* principale, CSecondariaJunctor* ramo, const wchar_t* stile, int corsie) {
        Modello& m = m_modelli[stile];
        if (!m.letto) {
            if (!Leggi(stile, &m.pars, &m.corsie)) return false;
            m.letto = true;
            CConstrPars pars = *ramo->GetParametri();
            CLanePars lanes = *ramo->GetParametriCorsie();
            if (!Leggi(stile, &pars, &lanes)) return false;
            Prendi(m, ramo);
            for (int k = 0; k < CConstrPars::NUMERO_PARAMETRI; ++k)
                EXPECT_EQ(ramo->GetParametri()->Parametro(k).CSingleConstrPar::GetValore(),
                          pars.Parametro(k).CSingleConstrPar::GetValore())
                    << k;
            for (int k = 0; k < CLanePars::NUMERO_PARAMETRI; ++k)
                EXPECT_EQ(ramo->GetParametriCorsie()->Parametro(k).GetValore(), lanes.Parametro(k).GetValore()) << k;
            EXPECT_EQ(ramo->GetParametri()->GetNome(), pars.GetNome());
        } else {
            Prendi(m, ramo);
        }
        // Sized as the dialog sizes a leg whose style it loads.
        CDlgJunctor::Dimensiona(ramo, principale, m_settings->GetTricentrica());
        m_settings->SetParametri(ramo->GetParametri());
        m_settings->SetParCorsie(ramo->GetParametriCorsie());
        m_settings->CalcolaCorsie();
        ramo->GetParametriCorsie()->SetCorsie(corsie == kImmissione || corsie == kTutte,
                                              corsie == kUscita || corsie == kTutte,
                                              corsie == kSvolta || corsie == kTutte, false);
        m_settings->SetParametri(m_pars.get());
        m_settings->SetParCorsie(m_corsie.get());
        return true;
    }

    // A style as the file gives it.
    struct Modello {
        bool letto = false;
        CConstrPars pars;
        CLanePars corsie;
    };

    // The reader's load of a style into two sets, as the dialog runs it.
    bool Leggi(const wchar_t* stile, CConstrPars* pars, CLanePars* corsie) {
        m_settings->SetParametri(pars);
        m_settings->SetParCorsie(corsie);
        m_settings->SelezionaStile(stile);
        m_lettore->SetSezioni(true, false, false, false, false);
        m_lettore->SetStile(stile);
        m_lettore->SetDestinazioni(m_settings.get());
        const bool letto = m_lettore->Process();
        m_settings->SetParametri(m_pars.get());
        m_settings->SetParCorsie(m_corsie.get());
        return letto;
    }

    // The leg takes the style's file values (the stored values, angles in
    // radians), its name and its lane set.
    static void Prendi(const Modello& m, CSecondariaJunctor* ramo) {
        CConstrPars* p = ramo->GetParametri();
        for (int k = 0; k < CConstrPars::NUMERO_IN_FILE; ++k) {
            const int i = CConstrPars::ORDINE_FILE[k];
            p->Parametro(i).CSingleConstrPar::SetValore(m.pars.Parametro(i).CSingleConstrPar::GetValore());
        }
        p->SetNome(m.pars.GetNome());
        *ramo->GetParametriCorsie() = m.corsie;
    }

    // The largest change of direction at an inner vertex of the leg's kerbs
    // (outer edges and shoulders), in degrees.
    static double GiuntoPeggiore(const std::vector<legs::PolilineaIntersezione>& polilinee, const std::wstring& id,
                                 std::string& dove) {
        double peggiore = 0;
        for (const legs::PolilineaIntersezione& p : polilinee) {
            if (p.dati.empty() || p.dati[0] != id) continue;
            const std::wstring codice = p.Codice();
            if (codice != L"rCEIN" && codice != L"rCEOUT" && codice != L"rBEIN" && codice != L"rBEOUT") continue;
            const GeometryChecker g(p.vertici);
            for (std::size_t k = 1; k + 1 < g.Size(); ++k) {
                const double angolo =
                    GeometryChecker::AngleBetween(g.TangentIn(k), g.TangentOut(k)) * 180 / kPi;
                if (angolo > peggiore) {
                    peggiore = angolo;
                    dove = U8(codice) + " vertex " + std::to_string(k);
                }
            }
        }
        return peggiore;
    }

    // The closest approach of each drawn shoulder of the leg to its kerb (0
    // where it crosses it), with the shoulder's code.
    static std::vector<std::pair<std::wstring, double>> DistanzeBanchine(
        const std::vector<legs::PolilineaIntersezione>& polilinee, const std::wstring& id) {
        std::vector<std::pair<std::wstring, double>> distanze;
        for (const auto& [c, b] : {std::pair{L"rCEIN", L"rBEIN"}, std::pair{L"rCEOUT", L"rBEOUT"},
                                   std::pair{L"rCIG", L"rBIG"}, std::pair{L"rCIIN", L"rBIIN"},
                                   std::pair{L"rCIOUT", L"rBIOUT"}}) {
            const legs::PolilineaIntersezione *ciglio = nullptr, *banchina = nullptr;
            for (const legs::PolilineaIntersezione& p : polilinee) {
                if (p.dati.empty() || p.dati[0] != id) continue;
                // A left-turn lane adds two more rCIOUT, open: the island is the closed one.
                if (p.Codice() == c && (p.chiusa || std::wstring(c) != L"rCIOUT")) ciglio = &p;
                if (p.Codice() == b) banchina = &p;
            }
            if (!ciglio || !banchina) continue;
            const GeometryChecker g(ciglio->vertici);
            double minima = 1e9;
            int segno = 0;
            bool incrocia = false;
            for (const geomcheck::Vec2& q : GeometryChecker(banchina->vertici).Samples(40)) {
                const double o = g.SignedOffset(q);
                minima = std::min(minima, std::fabs(o));
                const int s = o > 0 ? 1 : -1;
                if (segno && s != segno && std::fabs(o) < 1) incrocia = true;
                segno = s;
            }
            distanze.emplace_back(b, incrocia ? 0.0 : minima);
        }
        return distanze;
    }

    // How far the leg's outer edges (against the main edge) and outer
    // shoulders (against the main shoulder) reach into the main road: the
    // largest offset of a point of theirs on the road's side of that line
    // (0 when none lies there), with the code. The leg's side is the side
    // of the kerb's point farthest from the line.
    static double DentroPrincipale(const std::vector<legs::PolilineaIntersezione>& polilinee, const std::wstring& id,
                                   const CPrincipaleJunctor& principale, int lato, std::wstring& dove) {
        const GeometryChecker ciglio = LineaPrincipale(principale, lato, false);
        const GeometryChecker banchina = LineaPrincipale(principale, lato, true);
        double peggiore = 0;
        for (const legs::PolilineaIntersezione& p : polilinee) {
            if (p.dati.empty() || p.dati[0] != id) continue;
            const std::wstring codice = p.Codice();
            const bool bordo = codice == L"rCEIN" || codice == L"rCEOUT";
            if (!bordo && codice != L"rBEIN" && codice != L"rBEOUT") continue;
            const GeometryChecker& linea = bordo ? ciglio : banchina;
            std::vector<double> scarti;
            double lontano = 0;
            for (const geomcheck::Vec2& q : GeometryChecker(p.vertici).Samples(40)) {
                scarti.push_back(linea.SignedOffset(q));
                if (std::fabs(scarti.back()) > std::fabs(lontano)) lontano = scarti.back();
            }
            for (double o : scarti) {
                const double dentro = lontano > 0 ? -o : o;
                if (dentro > peggiore) {
                    peggiore = dentro;
                    dove = codice;
                }
            }
        }
        return peggiore;
    }

    // The main road's line on the leg's side: its edge or its shoulder.
    static GeometryChecker LineaPrincipale(const CPrincipaleJunctor& principale, int lato, bool banchina) {
        const bool destra = lato == CSecondariaJunctor::kDestra;
        const datipoli* j = banchina ? (destra ? principale.GetDatiPoliBanchinaDx() : principale.GetDatiPoliBanchinaSx())
                                     : (destra ? principale.GetDatiPoliCiglioDx() : principale.GetDatiPoliCiglioSx());
        std::vector<geomcheck::Vertex> v;
        for (; j; j = j->next) v.push_back({j->x, j->y, j->next ? j->bulge : 0});
        return GeometryChecker(v);
    }

    // The largest change of direction where the leg's triangular islands'
    // shoulders run along the main shoulder (at each vertex on it: the
    // closing side's and the corners' feet), in degrees: closed outlines
    // with every corner rounded.
    static double GiuntoIsolePeggiore(const std::vector<legs::PolilineaIntersezione>& polilinee,
                                      const std::wstring& id, const GeometryChecker& banchinaPrincipale,
                                      std::string& dove) {
        double peggiore = 0;
        for (const legs::PolilineaIntersezione& p : polilinee) {
            if (p.dati.empty() || p.dati[0] != id) continue;
            const std::wstring codice = p.Codice();
            if (codice != L"rBIIN" && codice != L"rBIOUT") continue;
            // Closed back on its first vertex, a vertex repeated (a segment
            // of no length has no direction) taken once.
            std::vector<geomcheck::Vertex> v;
            for (const geomcheck::Vertex& q : p.vertici)
                if (v.empty() || std::hypot(q.x - v.back().x, q.y - v.back().y) > 1e-9) v.push_back(q);
                else v.back().bulge = q.bulge;
            if (v.size() < 2) continue;
            if (std::hypot(v.back().x - v.front().x, v.back().y - v.front().y) > 1e-9)
                v.push_back({v.front().x, v.front().y, 0});
            const GeometryChecker g(v);
            for (std::size_t k = 0; k + 1 < g.Size(); ++k) {
                if (banchinaPrincipale.DistanceTo({g.At(k).x, g.At(k).y}) > 1e-6) continue;
                const double entrata = k == 0 ? g.TangentIn(g.Size() - 1) : g.TangentIn(k);
                const double angolo = GeometryChecker::AngleBetween(entrata, g.TangentOut(k)) * 180 / kPi;
                if (angolo > peggiore) {
                    peggiore = angolo;
                    dove = U8(codice) + " vertex " + std::to_string(k);
                }
                if (angolo > 1 && std::getenv("DBG")) { for (auto& q : v) std::printf("DBG %.4f %.4f %.6f\n", q.x, q.y, q.bulge); std::printf("DBG k=%zu\n", k); }
            }
        }
        return peggiore;
    }

    // Draws the roads of one case, loads the style into each leg and builds
    // it; counts the legs built, keeps the worst kerb joint of every leg
    // (what a refused leg drew stays) and the closest shoulder to its kerb,
    // and counts the reasons of the refused legs.
    void Costruisci(const wchar_t* stile, const legs::Incrocio& i, int corsie, const std::string& nome, Conteggio& n,
                    bool conta, std::vector<std::vector<std::string>>* disegni = nullptr) {
        WorkingDrawingTest::TearDown();
        WorkingDrawingTest::SetUp();
        legs::Scenario s(i, m_db.get());
        ASSERT_TRUE(s.Prepara()) << s.Errore();
        DWORD id = 1000;
        for (CSecondariaJunctor* ramo : {s.Ramo(), s.Uscita()}) {
            if (!ramo) continue;
            ASSERT_TRUE(CaricaStile(s.Principale(), ramo, stile, corsie));
            MargineProgressiva = 5.0;
            CConstrJunctor b;
            b.Init(s.Principale(), ramo);
            b.SetParCorsie(ramo->GetParametriCorsie());
            b.SetId(id);
            b.Costruisci();
            id += 1000;
            ++n.totale;
            const std::wstring idRamo(b.GetId());
            const auto polilinee = legs::PolilineeIntersezione();
            if (disegni) disegni->push_back(DisegnoRamo(polilinee, idRamo));
            std::string dove;
            const double giunto = GiuntoPeggiore(polilinee, idRamo, dove);
            if (giunto > m_giuntoPeggiore) {
                m_giuntoPeggiore = giunto;
                m_giuntoDove = nome + " " + dove;
            }
            // The left-turn lane's first edge, an arc, turns through less than a half turn.
            for (const legs::PolilineaIntersezione& p : polilinee)
                if (!p.dati.empty() && p.dati[0] == idRamo && p.Codice() == L"rCIOUT" && !p.chiusa &&
                    p.vertici.size() == 2) {
                    EXPECT_LT(std::fabs(p.vertici[0].bulge), 1.0) << nome;
                }
            for (const auto& [codice, d] : DistanzeBanchine(polilinee, idRamo))
                if (d < m_banchinaVicina) {
                    m_banchinaVicina = d;
                    m_banchinaDove = nome + " " + U8(codice);
                }
            std::wstring doveDentro;
            const double dentro = DentroPrincipale(polilinee, idRamo, *s.Principale(), ramo->GetLato(), doveDentro);
            if (dentro > m_dentroPeggiore) {
                m_dentroPeggiore = dentro;
                m_dentroDove = nome + " " + U8(doveDentro);
            }
            const double giuntoIsole =
                GiuntoIsolePeggiore(polilinee, idRamo, LineaPrincipale(*s.Principale(), ramo->GetLato(), true), dove);
            if (giuntoIsole > m_giuntoIsolePeggiore) {
                m_giuntoIsolePeggiore = giuntoIsole;
                m_giuntoIsoleDove = nome + " " + dove;
            }
            if (b.GetEsito() != 1) {
                // Where the curb return cannot reach the inner arc, the log says which radius to change.
                const std::wstring log(b.GetLog());
                // Every refusal says why, and what to change.
                EXPECT_TRUE(log.find(L": modificare") != std::wstring::npos ||
                            log.find(L": ridurre") != std::wstring::npos)
                    << nome << "\n"
                    << U8(log);
                if (log.find(L"tornerebbe indietro") != std::wstring::npos) {
                    EXPECT_NE(log.find(L": ridurre il raggio r1"), std::wstring::npos) << nome;
                }
                // So does the drop island whose halves cross before its base.
                if (log.find(L"si incrociano prima della base") != std::wstring::npos) {
                    EXPECT_NE(log.find(L"oltre il punto di base: modificare ri"), std::wstring::npos) << nome;
                }
                if (std::getenv("VORTANA_RAMI_MOTIVI"))
                    std::printf("%s\n%s\n", nome.c_str(), U8(std::wstring(b.GetLog())).c_str());
                if (conta) ContaMotivi(std::wstring(b.GetLog()));
                continue;
            }
            std::multiset<std::wstring> codici;
            for (const legs::PolilineaIntersezione& p : polilinee)
                if (!p.dati.empty() && p.dati[0] == idRamo) codici.insert(p.Codice());
            std::multiset<std::wstring> attesi(std::begin(kCodiciRamo), std::end(kCodiciRamo));
            if (corsie == kSvolta || corsie == kTutte) attesi.insert({L"rCIOUT", L"rCIOUT"});
            if (codici == attesi) {
                ++n.interi;
            } else {
                // A leg called built has every piece: one lacking any (the
                // drop island's shoulder too) is refused, with its log shown.
                ADD_FAILURE() << nome << ": a leg called built lacks a piece";
                ++n.senzaBanchina;
                if (conta) ContaMotivi(std::wstring(b.GetLog()));
                if (std::getenv("VORTANA_RAMI_MOTIVI"))
                    std::printf("%s (no island shoulder)\n%s\n", nome.c_str(), U8(std::wstring(b.GetLog())).c_str());
            }
        }
        s.Principale()->Chiudi();
        for (CSecondariaJunctor* ramo : {s.Ramo(), s.Uscita()})
            if (ramo) ramo->Chiudi();
        SalvaSeRichiesto("VORTANA_RAMI_DXF", nome);
    }

    // A leg's polylines as texts (the record but for the id and the roads'
    // internal names, which are the drawing's own; the vertices), sorted.
    static std::vector<std::string> DisegnoRamo(const std::vector<legs::PolilineaIntersezione>& polilinee,
                                                const std::wstring& id) {
        std::vector<std::string> out;
        for (const legs::PolilineaIntersezione& p : polilinee) {
            if (p.dati.empty() || p.dati[0] != id) continue;
            std::string testo = p.chiusa ? "closed" : "open";
            for (size_t k = 1; k < p.dati.size(); ++k)
                if (k != 2 && k != 4) testo += " " + U8(p.dati[k]);
            char v[96];
            for (const geomcheck::Vertex& x : p.vertici) {
                std::snprintf(v, sizeof v, " (%.17g %.17g %.17g)", x.x, x.y, x.bulge);
                testo += v;
            }
            out.push_back(testo);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // The plain flow of the command on a crossing: the legs prepared with
    // the style's name, the main dialog opened on them with the Out leg
    // current (as the command leaves it) and closed untouched, the lane
    // boxes' switches into the current lane set, and each leg built with
    // it, as the command builds; each leg's drawing.
    std::vector<std::vector<std::string>> CostruisciAperto(const wchar_t* stile, const legs::Incrocio& i, int corsie) {
        std::vector<std::vector<std::string>> disegni;
        WorkingDrawingTest::TearDown();
        WorkingDrawingTest::SetUp();
        legs::Scenario s(i, m_db.get());
        if (!s.Prepara()) {
            ADD_FAILURE() << s.Errore();
            return disegni;
        }
        for (CSecondariaJunctor* ramo : {s.Ramo(), s.Uscita()}) ramo->GetParametri()->SetNome(stile);
        m_stili->Seleziona(stile);
        m_settings->SetParametri(s.Uscita()->GetParametri());
        m_settings->SetParCorsie(s.Uscita()->GetParametriCorsie());
        {
            CDlgJunctor dialogo;
            dialogo.SetElementi(s.Principale(), s.Ramo(), s.Uscita());
            dialogo.SetImpostazioni(m_settings.get());
            dialogo.SetLettore(m_lettore.get());
            Script(L"dialog 7001 click 2\n");
            EXPECT_EQ(dialogo.DoModal(), IDCANCEL);
            EXPECT_TRUE(Mismatches().empty());
            vplat::Script::Get().Clear();
        }
        CLanePars* correnti = m_settings->GetParCorsie();
        correnti->SetCorsie(corsie == kImmissione || corsie == kTutte, corsie == kUscita || corsie == kTutte,
                            corsie == kSvolta || corsie == kTutte, false);
        DWORD id = 1000;
        for (CSecondariaJunctor* ramo : {s.Ramo(), s.Uscita()}) {
            MargineProgressiva = 5.0;
            CConstrJunctor b;
            b.Init(s.Principale(), ramo);
            b.SetParCorsie(correnti);
            b.SetId(id);
            b.Costruisci();
            id += 1000;
            disegni.push_back(DisegnoRamo(legs::PolilineeIntersezione(), std::wstring(b.GetId())));
        }
        s.Principale()->Chiudi();
        for (CSecondariaJunctor* ramo : {s.Ramo(), s.Uscita()}) ramo->Chiudi();
        m_settings->SetParametri(m_pars.get());
        m_settings->SetParCorsie(m_corsie.get());
        return disegni;
    }

    // The roads of a case drawn afresh and the style loaded into its leg,
    // with the side radii given (0: the style's) whatever the file holds;
    // null, with a failure, where they cannot be prepared.
    std::unique_ptr<legs::Scenario> NuovoCaso(const legs::Incrocio& i, const wchar_t* stile, int corsie,
                                              double riu = 0, double rie = 0) {
        WorkingDrawingTest::TearDown();
        WorkingDrawingTest::SetUp();
        auto s = std::make_unique<legs::Scenario>(i, m_db.get());
        if (!s->Prepara()) {
            ADD_FAILURE() << s->Errore();
            return nullptr;
        }
        if (!CaricaStile(s->Principale(), s->Ramo(), stile, corsie)) {
            ADD_FAILURE() << U8(stile) << " not loaded";
            return nullptr;
        }
        if (riu > 0) s->Ramo()->GetParametri()->riu.SetValore(riu);
        if (rie > 0) s->Ramo()->GetParametri()->rie.SetValore(rie);
        return s;
    }

    // The drop island's shoulder of a built leg: drawn, reaching the main
    // shoulder on the leg's side (within 0.01) and staying on the island's
    // side of it (but for `fuori`), clear of the island's edge.
    static void BanchinaSullaPrincipale(legs::Scenario& s, CConstrJunctor& b, int lato, double fuori) {
        const auto polilinee = legs::PolilineeIntersezione();
        const legs::PolilineaIntersezione* banchina = nullptr;
        for (const legs::PolilineaIntersezione& p : polilinee)
            if (p.Codice() == L"rBIG") banchina = &p;
        ASSERT_NE(banchina, nullptr) << U8(std::wstring(b.GetLog()));
        std::vector<geomcheck::Vertex> linea;
        const datipoli* j = lato == CSecondariaJunctor::kDestra ? s.Principale()->GetDatiPoliBanchinaDx()
                                                                : s.Principale()->GetDatiPoliBanchinaSx();
        for (; j; j = j->next) linea.push_back({j->x, j->y, j->next ? j->bulge : 0});
        const GeometryChecker principale(linea);
        const std::vector<geomcheck::Vec2> punti = GeometryChecker(banchina->vertici).Samples(200);
        geomcheck::Vec2 medio{0, 0};
        for (const geomcheck::Vec2& q : punti) {
            medio.x += q.x / punti.size();
            medio.y += q.y / punti.size();
        }
        const double latoIsola = principale.SignedOffset(medio) > 0 ? 1 : -1;
        double vicina = 1e9;
        for (const geomcheck::Vec2& q : punti) {
            const double oltre = latoIsola * principale.SignedOffset(q);
            EXPECT_GE(oltre, -fuori);
            vicina = std::min(vicina, oltre);
        }
        EXPECT_LT(vicina, 0.01);
        for (const auto& [codice, d] : DistanzeBanchine(polilinee, std::wstring(b.GetId())))
            if (codice == std::wstring(L"rBIG")) {
                EXPECT_GE(d, 0.01);
            }
    }

    // The scenario's leg built as the command builds it, under the id 100.
    static void CostruisciRamo(legs::Scenario& s, CConstrJunctor& b) {
        MargineProgressiva = 5.0;
        b.Init(s.Principale(), s.Ramo());
        b.SetParCorsie(s.Ramo()->GetParametriCorsie());
        b.SetId(100);
        b.Costruisci();
    }

    // What the legs on one shape of road came to: legs whole of those tried,
    // the kerb deepest in the main road as drawn (and where), the reasons of
    // the refused legs.
    struct Figure {
        Conteggio n;
        double dentro = 0;
        std::string dove;
        std::map<std::wstring, int> motivi;
    };

    // The case's leg built under DEFAULT with the lanes, added to the shape's
    // figures. A leg called built has every piece, the left-turn lane's
    // edges too; a lane is recorded only where it is drawn (the left-turn
    // lane's four records with both its edges, three width records for each
    // entry or exit lane whose kerb is drawn); a refused leg names the road,
    // or the value to change.
    void CostruisciForma(const legs::Incrocio& i, int corsie, const std::string& nome, Figure& f) {
        const auto caso = NuovoCaso(i, L"DEFAULT", corsie);
        ASSERT_TRUE(caso);
        legs::Scenario& s = *caso;
        CConstrJunctor b;
        CostruisciRamo(s, b);
        const std::wstring id(b.GetId()), log(b.GetLog());
        ++f.n.totale;
        f.n.interi += b.GetEsito() == 1;
        const auto polilinee = legs::PolilineeIntersezione();
        std::multiset<std::wstring> codici;
        int corsieSvolta = 0;
        for (const legs::PolilineaIntersezione& p : polilinee) {
            if (p.dati.empty() || p.dati[0] != id) continue;
            codici.insert(p.Codice());
            corsieSvolta += p.Codice() == L"rCIOUT" && !p.chiusa;
        }
        const bool svolta = corsie == kSvolta || corsie == kTutte;
        if (b.GetEsito() == 1) {
            std::multiset<std::wstring> attesi(std::begin(kCodiciRamo), std::end(kCodiciRamo));
            if (svolta) attesi.insert({L"rCIOUT", L"rCIOUT"});
            EXPECT_EQ(codici, attesi) << nome << "\n" << U8(log);
        } else {
            ContaMotiviIn(log, f.motivi);
            EXPECT_TRUE(log.find(L" - Strada ") != std::wstring::npos || log.find(L": modificare") != std::wstring::npos ||
                        log.find(L": ridurre") != std::wstring::npos)
                << nome << ": the refusal names neither the road nor a value to change\n"
                << U8(log);
        }
        int svoltaRecord = 0, larghezze = 0;
        for (const stato::Record& r : stato::RecordCorsie(s.IdAssePrincipale())) {
            const auto& dati = std::get<3>(r);
            const auto dato = dati.find(22405);
            if (dato == dati.end() || dato->second != id) continue;
            svoltaRecord += std::get<0>(r) == 1513;
            larghezze += std::get<0>(r) == 1511 || std::get<0>(r) == 1512;
        }
        EXPECT_EQ(svoltaRecord, corsieSvolta == 2 ? 4 : 0) << nome << "\n" << U8(log);
        const int cigliConCorsia = ((corsie == kImmissione || corsie == kTutte) && codici.count(L"rCEIN")) +
                                   ((corsie == kUscita || corsie == kTutte) && codici.count(L"rCEOUT"));
        EXPECT_EQ(larghezze, 3 * cigliConCorsia) << nome << "\n" << U8(log);
        std::wstring codice;
        const double d = DentroPrincipale(polilinee, id, *s.Principale(), i.lato, codice);
        if (d > f.dentro) {
            f.dentro = d;
            f.dove = nome + " " + U8(codice);
        }
        if (std::getenv("VORTANA_RAMI_MOTIVI") && b.GetEsito() != 1)
            std::printf("%s\n%s\n", nome.c_str(), U8(log).c_str());
        s.Principale()->Chiudi();
        s.Ramo()->Chiudi();
        SalvaSeRichiesto("VORTANA_FORME_DXF", nome);
    }

    // A shape's figures on the test's output.
    static void Stampa(const std::string& forma, const Figure& f) {
        std::printf("%s: %d of %d legs whole; kerb deepest in the main road as drawn %.4f%s%s\n", forma.c_str(),
                    f.n.interi, f.n.totale, f.dentro, f.dove.empty() ? "" : " at ", f.dove.c_str());
        for (const auto& [m, k] : f.motivi) std::printf("  %4d %s\n", k, U8(m).c_str());
    }

    // The reasons a leg gives (its log's lines that start with " - "), each
    // counted once per leg.
    void ContaMotivi(const std::wstring& log) { ContaMotiviIn(log, m_motivi); }
    static void ContaMotiviIn(const std::wstring& log, std::map<std::wstring, int>& conta) {
        std::set<std::wstring> motivi;
        std::size_t inizio = 0;
        while (inizio < log.size()) {
            std::size_t fine = log.find(L"\r\n", inizio);
            if (fine == std::wstring::npos) fine = log.size();
            const std::wstring riga = log.substr(inizio, fine - inizio);
            if (riga.rfind(L" - ", 0) == 0 || riga.rfind(L"\n", 0) == 0 || riga.rfind(L" Nessuna", 0) == 0)
                motivi.insert(riga);
            inizio = fine + 2;
        }
        for (const std::wstring& m : motivi) ++conta[m];
    }

    std::unique_ptr<CConstrStylesMgr> m_stili;
    std::unique_ptr<CConstrPars> m_pars;
    std::unique_ptr<CLanePars> m_corsie;
    std::unique_ptr<CJunctorSettings> m_settings;
    std::unique_ptr<CXmlReaderJunctor> m_lettore;
    std::map<std::wstring, Modello> m_modelli;
    double m_giuntoPeggiore = 0;
    std::string m_giuntoDove;
    double m_banchinaVicina = 1e9;
    std::string m_banchinaDove;
    double m_dentroPeggiore = 0;
    std::string m_dentroDove;
    double m_giuntoIsolePeggiore = 0;
    std::string m_giuntoIsoleDove;
    std::map<std::wstring, int> m_motivi;
};

}  // namespace stilistrade
