// The urban left-turn lane on divided main roads of every island shape the
// generator draws (continuous, broken around or beside the crossing, ending
// on the axis, a short median) and width, straight and curved, on either
// side: each leg is either built with both lane edges where the lane is (the
// second edge from F2 across to the island edge moved SLCLm towards the axis,
// along it inside the median and on to the axis, away from the leg) or
// refused with the lane's reason; lane records stand only beside both lane
// edges. Measured on the generated island edges, not on the builder's lists.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "CConstrJunctor.h"
#include "DxfFile.h"
#include "LegTest.h"
#include "PolilineeIntersezione.h"
#include "QvEngineering.h"

namespace {

using geomcheck::GeometryChecker;
using geomcheck::Vec2;

std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

// The chainage along a polyline of the foot of a point (its nearest point).
double Progressiva(const std::vector<geomcheck::Vertex>& linea, Vec2 p) {
    GeometryChecker g(linea);
    double migliore = 1e300, risultato = 0, percorsa = 0;
    for (std::size_t i = 0; i + 1 < g.Size(); ++i) {
        const geomcheck::Arc s = g.Segment(i);
        double f = 0;
        Vec2 q{};
        if (!s.isArc) {
            const double dx = g.At(i + 1).x - g.At(i).x, dy = g.At(i + 1).y - g.At(i).y;
            f = std::clamp(((p.x - g.At(i).x) * dx + (p.y - g.At(i).y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
            q = {g.At(i).x + f * dx, g.At(i).y + f * dy};
        } else {
            const double a0 = std::atan2(g.At(i).y - s.centre.y, g.At(i).x - s.centre.x);
            double a = std::atan2(p.y - s.centre.y, p.x - s.centre.x) - a0;
            a = std::remainder(a, 2 * 3.14159265358979323846);
            f = std::clamp(a / s.sweep, 0.0, 1.0);
            q = {s.centre.x + s.radius * std::cos(a0 + f * s.sweep), s.centre.y + s.radius * std::sin(a0 + f * s.sweep)};
        }
        const double d = std::hypot(p.x - q.x, p.y - q.y);
        if (d < migliore) {
            migliore = d;
            risultato = percorsa + f * s.length;
        }
        percorsa += s.length;
    }
    return risultato;
}

// The left-turn lane's reasons for a refusal.
const char* const kMotiviCorsia[] = {
    " - Corsia di accumulo fuori dalla strada principale.",
    " - Il ciglio dell'isola spartitraffico non incontra l'asse della strada principale in un solo punto.",
    " - Isola spartitraffico troppo stretta per la corsia di accumulo: il suo ciglio, spostato verso l'asse, "
    "non resta dalla parte della strada secondaria.",
    " - Numero di intersezioni insufficienti in fase di costruzione 1.",
    " - La strada principale non ha i cigli dell'isola spartitraffico.",
    " - Polilinea che incrocia se stessa, non disegnata: rCIOUT.",
    " - Polilinea che torna indietro su se stessa, non disegnata: rCIOUT.",
};

const char* NomeForma(legs::FormaIsola f) {
    static const char* const nomi[] = {"continua", "apertura", "apertura_prima", "apertura_dopo", "rastremata",
                                       "corta", "varco"};
    return nomi[static_cast<int>(f)];
}

// The leg whole; its lane refused; its lane whole and another step failed.
enum class Esito { kIntera, kRifiutata, kAltroPasso };

class CorsiaUrbanaSuIsole : public LegTest {
protected:
    // The records of list 1513 as the drawing holds them: their chainages.
    std::vector<double> RecordsCorsia() {
        std::vector<double> v;
        tracciato* record = nullptr;
        EXPECT_TRUE(GetTracciato(m_scenario->IdAssePrincipale(), &record));
        ICTRACCIATO* t = ICTRACCIATO_Costructor::Alloca(record, m_scenario->IdAssePrincipale());
        ICLISTADATI* l = t ? t->getListaDati(1513) : nullptr;
        for (ICELEMENTODATI* e = l ? l->getPrimo() : nullptr; e; e = l->getSuccessivo(e))
            v.push_back(e->getProgressiva());
        ICTRACCIATO_Costructor::Libera(&t, 1);
        return v;
    }

    // Builds the leg as the command does and checks its lane; answers how it went.
    Esito Verifica(const legs::Incrocio& i, std::string& motivo, const std::string& nome) {
        const Esito e = VerificaCorsia(i, motivo);
        // On request each case's drawing is saved, to be looked at.
        if (const char* cartella = std::getenv("VORTANA_CORSIA_URBANA_DXF")) {
            m_scenario->Principale()->Chiudi();
            m_scenario->Ramo()->Chiudi();
            std::wstring errore;
            EXPECT_TRUE(vplat::WriteDxfFile(std::string(cartella) + "/" + nome + ".dxf", m_db.get(), &errore))
                << Narrow(errore);
        }
        return e;
    }

    Esito VerificaCorsia(const legs::Incrocio& i, std::string& motivo) {
        legs::Scenario& s = Prepara(i);
        CLanePars& corsie = *s.Ramo()->GetParametriCorsie();
        legs::ImpostaCorsie(corsie, false, false, true, true);
        corsie.SLCLm.SetValore(0.5);
        MargineProgressiva = 5.0;
        CConstrJunctor b;
        b.Init(s.Principale(), s.Ramo());
        b.SetParCorsie(&corsie);
        b.SetId(1000);
        b.Costruisci();
        const std::string log = Narrow(std::wstring(b.GetLog()));
        const bool costruito = b.GetEsito() == 1;
        if (std::getenv("VORTANA_CORSIA_URBANA_LOG")) std::printf("%s\n", log.c_str());

        // The lane's two edges are the open polylines of their code (the exit
        // triangular island's, closed, shares it).
        std::vector<GeometryChecker> cigli;
        for (const legs::PolilineaIntersezione& p : legs::PolilineeIntersezione(L"rCIOUT"))
            if (!p.chiusa) cigli.emplace_back(p.vertici);
        const std::vector<double> records = RecordsCorsia();

        const bool intera = records.size() == 4;
        // Records only beside both edges; no edge without records.
        EXPECT_TRUE(records.empty() || intera) << records.size();
        EXPECT_EQ(cigli.size(), intera ? 2u : 0u) << log;
        if (!costruito) {
            EXPECT_NE(log.find("Errore!"), std::string::npos) << log;
        }
        if (!intera) {
            EXPECT_FALSE(costruito) << log;
            const std::string annuncio = "Costruzione della corsia di accumulo per la svolta  a sinistra...\r\n";
            const std::size_t a = log.find(annuncio);
            EXPECT_NE(a, std::string::npos) << log;
            EXPECT_EQ(log.compare(a + annuncio.size(), 9, "Errore!\r\n"), 0) << log;
            motivo.clear();
            for (const char* m : kMotiviCorsia)
                if (log.find(m) != std::string::npos && log.find(m) < a) motivo = m;
            EXPECT_FALSE(motivo.empty()) << log;
            return Esito::kRifiutata;
        }
        if (cigli.size() != 2) return Esito::kAltroPasso;

        // Edge 2: F2 on O2 (SRacd2 beyond the axis), then the island edge
        // moved SLCLm towards the axis from the foot of F3 to the axis, away
        // from the leg: right legs towards increasing chainages.
        const std::vector<geomcheck::Vertex>& asse = s.StradaPrincipale().asse;
        const GeometryChecker checkerAsse(asse);
        const bool destra = i.lato == CSecondariaJunctor::kDestra;
        const double verso = destra ? 1.0 : -1.0;
        std::vector<Vec2> v;
        for (std::size_t k = 0; k < cigli[1].Size(); ++k) v.push_back({cigli[1].At(k).x, cigli[1].At(k).y});
        if (!destra) std::reverse(v.begin(), v.end());
        EXPECT_GE(v.size(), 3u);
        if (v.size() < 3) return Esito::kAltroPasso;
        EXPECT_NEAR(checkerAsse.SignedOffset(v[0]), -verso * corsie.SRacd2.GetValore(), 1e-3);
        const double c2 = Progressiva(asse, v[0]);
        // F2 and the foot of F3 stand on the same normal of the axis (the
        // island edge's slope in a narrowing moves the foot by decimetres).
        EXPECT_NEAR(Progressiva(asse, v[1]), c2, 0.35) << "(" << v[1].x << ", " << v[1].y << ")";
        // Along the island edge on the leg's side, inside the median.
        std::vector<GeometryChecker> pezzi;
        pezzi.emplace_back(destra ? s.StradaPrincipale().isolaDx : s.StradaPrincipale().isolaSx);
        for (const auto& p : destra ? s.StradaPrincipale().pezziIsolaDx : s.StradaPrincipale().pezziIsolaSx)
            pezzi.emplace_back(p);
        double precedente = Progressiva(asse, v[1]);
        for (std::size_t k = 1; k < v.size(); ++k) {
            double distanza = 1e300;
            for (const GeometryChecker& p : pezzi) distanza = std::min(distanza, p.DistanceTo(v[k]));
            EXPECT_NEAR(distanza, 0.5, 0.01) << k << " (" << v[k].x << ", " << v[k].y << ")";
            const double offset = verso * checkerAsse.SignedOffset(v[k]);
            EXPECT_GE(offset, -1e-6) << k;
            EXPECT_LE(offset, i.semiIsola) << k;
            const double prog = Progressiva(asse, v[k]);
            EXPECT_GE(verso * (prog - precedente), -1e-6) << k << " runs back towards the leg";
            precedente = prog;
        }
        EXPECT_NEAR(checkerAsse.SignedOffset(v.back()), 0, 1e-3);
        // The storage ends SAcuLaa past F3 (on the normal of F2): the third
        // record on the right, the second (of increasing chainages) on the left.
        EXPECT_NEAR(records[destra ? 2 : 1], c2 + verso * corsie.SAcuLaa.GetValore(), 1e-3);
        return costruito ? Esito::kIntera : Esito::kAltroPasso;
    }
};

TEST_F(CorsiaUrbanaSuIsole, EachLegIsWholeWithBothLaneEdgesOrRefusedWithItsCause) {
    using legs::FormaIsola;
    // shape -> island half width -> whole, refused, built with another step failing
    std::map<std::string, std::map<std::string, int>> conteggi;
    for (FormaIsola forma : {FormaIsola::kContinua, FormaIsola::kApertura, FormaIsola::kAperturaPrima,
                             FormaIsola::kAperturaDopo, FormaIsola::kRastremata, FormaIsola::kCorta,
                             FormaIsola::kVarco})
        for (double semiIsola : {0.5, 1.0, 2.0})
            for (bool curva : {false, true})
                for (int lato : {CSecondariaJunctor::kDestra, CSecondariaJunctor::kSinistra})
                    for (int verso : {CSecondariaJunctor::kIn, CSecondariaJunctor::kOut})
                        for (double angolo : {60.0, 90.0, 120.0}) {
                            legs::Incrocio i;
                            i.curva = curva;
                            i.raggioCurva = 250;
                            i.lato = lato;
                            i.verso = verso;
                            i.angoloGradi = angolo;
                            i.semiIsola = semiIsola;
                            i.semiPrincipale = semiIsola + 3.75;
                            i.formaIsola = forma;
                            const std::string nome = legs::Descrivi(i) + "_" + NomeForma(forma);
                            SCOPED_TRACE(nome);
                            TearDown();
                            SetUp();
                            std::string motivo;
                            const Esito e = Verifica(i, motivo, nome);
                            const std::string chiave =
                                std::string(NomeForma(forma)) + " " + std::to_string(semiIsola).substr(0, 3) +
                                (lato == CSecondariaJunctor::kDestra ? " destra" : " sinistra");
                            // One rule on either side: an island edge that, moved
                            // SLCLm, lies on the axis leaves no room (a 1 m island);
                            // one that never meets the axis gives the lane no end.
                            if (semiIsola == 0.5) {
                                // (or F3 beside an opening)
                                EXPECT_EQ(e, Esito::kRifiutata);
                                if (forma == FormaIsola::kContinua || forma == FormaIsola::kCorta) {
                                    EXPECT_EQ(motivo, kMotiviCorsia[2]);
                                } else {
                                    EXPECT_TRUE(motivo == kMotiviCorsia[2] || motivo == kMotiviCorsia[0]) << motivo;
                                }
                            } else if (forma == FormaIsola::kContinua) {
                                EXPECT_EQ(motivo, kMotiviCorsia[1]);
                            } else if (forma == FormaIsola::kCorta ||
                                       (forma == FormaIsola::kRastremata && lato == CSecondariaJunctor::kDestra) ||
                                       (forma == FormaIsola::kVarco && angolo < 120)) {
                                // The median's moved edge meets the axis once away from
                                // the leg, through the corner where its narrowing ends;
                                // past a short opening, on the piece beside F3 (at 120
                                // degrees F3 lies in the opening on the right).
                                EXPECT_NE(e, Esito::kRifiutata) << motivo;
                            }
                            ++conteggi[chiave][e == Esito::kIntera     ? "intera"
                                               : e == Esito::kAltroPasso ? "altro passo"
                                                                          : motivo];
                        }
    for (const auto& [chiave, perEsito] : conteggi) {
        std::printf("%s:", chiave.c_str());
        for (const auto& [esito, n] : perEsito) std::printf(" [%s] %d", esito.c_str(), n);
        std::printf("\n");
    }
}

}  // namespace
