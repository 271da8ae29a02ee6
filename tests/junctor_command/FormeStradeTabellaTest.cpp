// The style table's roads (every style on its classes, 60 to 120 degrees,
// T right, T left and crossing, no lanes and all lanes) redrawn in each of
// the ways drawings hold roads, each leg compared with the same leg on the
// road drawn clean. The whole sweep runs on request (VORTANA_FORME_TUTTE=1,
// half a minute a drawing, ten drawings); the normal run keeps a slice of it.
#include "StiliSuStradeGenerate.h"

namespace stilistrade {

namespace {

using Forma = roads::Strada::Forma;

// A way of drawing the roads, with the clean drawing it is compared with.
struct Disegno {
    const char* nome;
    Forma forma = Forma::kPulita;
    double corda = 0;     // curves as chords of this length (0: arcs)
    double spezza = 0;    // the main road's edges in two pieces meeting here
    double spiraleA = 0;  // > 0: a clothoid into the radius 250 (its curves as arcs of 2 m when corda is 0)
    std::vector<double> curve;
};

const double kCurveCorde[] = {250, 1000};
const double kSpirali[] = {100, 150, 200};

std::vector<Disegno> Disegni() {
    const std::vector<double> corde(std::begin(kCurveCorde), std::end(kCurveCorde));
    const std::vector<double> tutte(std::begin(kCurve), std::end(kCurve));
    return {
        {"chords 1 m", Forma::kPulita, 1, 0, 0, corde},
        {"chords 5 m", Forma::kPulita, 5, 0, 0, corde},
        {"chords 20 m", Forma::kPulita, 20, 0, 0, corde},
        {"clothoid in chords 5 m", Forma::kPulita, 5, 0, 1, {250}},
        {"reversed", Forma::kControVerso, 0, 0, 0, tutte},
        {"doubled vertices", Forma::kVerticiDoppi, 0, 0, 0, tutte},
        {"in pieces 40 m before", Forma::kPulita, 0, -40, 0, tutte},
        {"in pieces 10 m before", Forma::kPulita, 0, -10, 0, tutte},
        {"in pieces 10 m after", Forma::kPulita, 0, 10, 0, tutte},
        {"in pieces 40 m after", Forma::kPulita, 0, 40, 0, tutte},
    };
}

// The roads of a case drawn the way d draws them (clean: as the reference).
legs::Incrocio Ridisegna(legs::Incrocio i, const Disegno& d, bool pulita, double spiraleA) {
    if (d.spiraleA > 0) i.spiraleA = spiraleA;
    if (pulita) return i;
    i.forma = d.forma;
    i.corda = d.corda;
    i.spezza = d.spezza;
    return i;
}

}  // namespace

class FormeStradeTabella : public StiliSuStradeGenerate {
protected:
    // What one leg came to.
    struct Esito {
        bool intero = false;        // called built, every piece drawn
        bool senzaPezzo = false;    // called built, a piece missing
        bool corsieSenzaBordo = false;  // a lane record for a lane edge not drawn
        bool anonimo = false;       // refused naming neither the road, an edge nor a value
        bool banchinaSulCiglio = false;  // a shoulder drawn touching or crossing its kerb
        double dentro = 0;          // the kerb deepest into the main road as drawn
        std::wstring dove, log;
    };

    // Both roads of a case drawn, the style loaded into each leg and each
    // built as the command builds it; what each leg came to.
    std::vector<Esito> Costruisci(const wchar_t* stile, const legs::Incrocio& i, int corsie) {
        std::vector<Esito> esiti;
        WorkingDrawingTest::TearDown();
        WorkingDrawingTest::SetUp();
        legs::Scenario s(i, m_db.get());
        if (!s.Prepara()) {
            ADD_FAILURE() << s.Errore();
            return esiti;
        }
        DWORD id = 100;
        const bool svolta = corsie == kSvolta || corsie == kTutte;
        for (CSecondariaJunctor* ramo : {s.Ramo(), s.Uscita()}) {
            if (!ramo) continue;
            if (!CaricaStile(s.Principale(), ramo, stile, corsie)) {
                ADD_FAILURE() << U8(stile) << " not loaded";
                return esiti;
            }
            MargineProgressiva = 5.0;
            CConstrJunctor b;
            b.Init(s.Principale(), ramo);
            b.SetParCorsie(ramo->GetParametriCorsie());
            b.SetId(id++);
            b.Costruisci();
            Esito e;
            const std::wstring idRamo(b.GetId());
            e.log = std::wstring(b.GetLog());
            const auto polilinee = legs::PolilineeIntersezione();
            std::multiset<std::wstring> codici;
            int cigliSvolta = 0;
            for (const legs::PolilineaIntersezione& p : polilinee) {
                if (p.dati.empty() || p.dati[0] != idRamo) continue;
                codici.insert(p.Codice());
                cigliSvolta += p.Codice() == L"rCIOUT" && !p.chiusa;
            }
            std::multiset<std::wstring> attesi(std::begin(kCodiciRamo), std::end(kCodiciRamo));
            if (svolta) attesi.insert({L"rCIOUT", L"rCIOUT"});
            if (b.GetEsito() == 1) {
                e.intero = codici == attesi;
                e.senzaPezzo = !e.intero;
            } else {
                e.anonimo = e.log.find(L" - Strada ") == std::wstring::npos &&
                            e.log.find(L": modificare") == std::wstring::npos &&
                            e.log.find(L": ridurre") == std::wstring::npos;
            }
            // A lane's records only with its edges drawn: the left-turn
            // lane's four with both its edges, three widths for each entry
            // or exit lane whose kerb is drawn, at most three shoulder
            // widths for each whose shoulder is drawn.
            int svoltaRecord = 0, larghezze = 0, banchine = 0;
            for (const stato::Record& r : stato::RecordCorsie(s.IdAssePrincipale())) {
                const auto& dati = std::get<3>(r);
                const auto dato = dati.find(22405);
                if (dato == dati.end() || dato->second != idRamo) continue;
                svoltaRecord += std::get<0>(r) == 1513;
                larghezze += std::get<0>(r) == 1511 || std::get<0>(r) == 1512;
                banchine += std::get<0>(r) == 1514 || std::get<0>(r) == 1515;
            }
            const bool immissione = corsie == kImmissione || corsie == kTutte;
            const bool uscita = corsie == kUscita || corsie == kTutte;
            const int cigli = (immissione && codici.count(L"rCEIN")) + (uscita && codici.count(L"rCEOUT"));
            const int banchineDisegnate =
                (immissione && codici.count(L"rCEIN") && codici.count(L"rBEIN")) +
                (uscita && codici.count(L"rCEOUT") && codici.count(L"rBEOUT"));
            e.corsieSenzaBordo = svoltaRecord != (cigliSvolta == 2 ? 4 : 0) || larghezze != 3 * cigli ||
                                 banchine > 3 * banchineDisegnate;
            e.dentro = DentroPrincipale(polilinee, idRamo, *s.Principale(), ramo->GetLato(), e.dove);
            for (const auto& [codice, d] : DistanzeBanchine(polilinee, idRamo))
                e.banchinaSulCiglio = e.banchinaSulCiglio || d < 0.01;
            esiti.push_back(e);
        }
        s.Principale()->Chiudi();
        for (CSecondariaJunctor* ramo : {s.Ramo(), s.Uscita()})
            if (ramo) ramo->Chiudi();
        return esiti;
    }

    // What the legs of a style on a class came to, on one drawing of the
    // roads and on the same roads drawn clean.
    struct Riga {
        int totale = 0, interiPuliti = 0, interi = 0;
        int persi = 0;  // whole on the clean road, not on this one
        int senzaPezzo = 0, corsieSenzaBordo = 0, anonimi = 0, banchineSulCiglio = 0;
        double dentro = 0;
        std::string dove;
        std::vector<std::string> casi;  // the legs that fail a goal
        std::map<std::wstring, int> motivi;
    };

    // Every case of the sweep for one drawing of the roads, on the curves
    // and at the angles given: rows per style and class (the first style
    // alone with `primoStile`).
    std::map<std::string, Riga> Percorri(const Disegno& d, const std::vector<double>& curve,
                                         const std::vector<double>& angoli, bool primoStile = false) {
        std::map<std::string, Riga> righe;
        const std::vector<double> spirali =
            d.spiraleA > 0 ? std::vector<double>(std::begin(kSpirali), std::end(kSpirali)) : std::vector<double>{0};
        for (const Stile& stile : kStili) {
            if (primoStile && &stile != &kStili[0]) continue;
            for (int classe : stile.classi) {
                const std::string riga = U8(stile.nome) + " " + kClassi[classe].nome;
                Riga& r = righe[riga];
                for (double curva : curve)
                    for (double spirale : spirali)
                        for (double angolo : angoli)
                            for (int corsie : {kNessuna, kTutte})
                                for (int disposizione = 0; disposizione < kNumeroDisposizioni; ++disposizione)
                                    for (int verso : {CSecondariaJunctor::kIn, CSecondariaJunctor::kOut}) {
                                        if (disposizione == kIncrocio && verso == CSecondariaJunctor::kOut) continue;
                                        legs::Incrocio i = IncrocioDi(
                                            kClassi[classe], curva, angolo,
                                            disposizione == kTSinistra ? CSecondariaJunctor::kSinistra
                                                                       : CSecondariaJunctor::kDestra,
                                            verso);
                                        i.attraversa = disposizione == kIncrocio;
                                        const auto pulita =
                                            Costruisci(stile.nome, Ridisegna(i, d, true, spirale), corsie);
                                        const legs::Incrocio disegnata = Ridisegna(i, d, false, spirale);
                                        const auto esiti = Costruisci(stile.nome, disegnata, corsie);
                                        if (esiti.size() != pulita.size()) {
                                            ADD_FAILURE() << riga << " " << legs::Descrivi(disegnata);
                                            continue;
                                        }
                                        for (std::size_t k = 0; k < esiti.size(); ++k) {
                                            const Esito& e = esiti[k];
                                            const std::string nome = riga + " " + legs::Descrivi(disegnata) +
                                                                     (i.attraversa ? " incrocio" : "") +
                                                                     (k ? " Out" : "") + " " + kNomiCorsie[corsie];
                                            ++r.totale;
                                            r.interiPuliti += pulita[k].intero;
                                            r.interi += e.intero;
                                            r.persi += pulita[k].intero && !e.intero;
                                            r.senzaPezzo += e.senzaPezzo;
                                            r.corsieSenzaBordo += e.corsieSenzaBordo;
                                            r.anonimi += e.anonimo;
                                            r.banchineSulCiglio += e.banchinaSulCiglio;
                                            if (e.dentro > r.dentro) {
                                                r.dentro = e.dentro;
                                                r.dove = nome + " " + U8(e.dove);
                                            }
                                            if (e.senzaPezzo || e.corsieSenzaBordo || e.anonimo || e.banchinaSulCiglio ||
                                                e.dentro > 0.01)
                                                r.casi.push_back(nome + "\n" + U8(e.log));
                                            if (!e.intero) ContaMotiviIn(e.log, r.motivi);
                                            if (std::getenv("VORTANA_RAMI_MOTIVI") && pulita[k].intero && !e.intero)
                                                std::printf("%s\n%s\n", nome.c_str(), U8(e.log).c_str());
                                        }
                                    }
            }
        }
        return righe;
    }

    // A drawing's rows on the output and checked against the goals: legs
    // whole within two points of the clean road's, none called built lacking
    // a piece, no lane recorded without its edges, no refusal that names
    // nothing to act on, no kerb more than a centimetre into the main road
    // as drawn, no shoulder on its kerb.
    static void Verifica(const Disegno& d, const std::map<std::string, Riga>& righe) {
        std::printf("\n%s: style and class | legs whole drawn clean | drawn so | lost | kerb deepest in | "
                    "built lacking a piece | lanes without edges | refusals naming nothing | shoulders on their "
                    "kerb\n",
                    d.nome);
        for (const auto& [nome, r] : righe) {
            std::printf("%-36s | %4d/%4d %5.1f %% | %4d/%4d %5.1f %% | %3d | %.4f | %d | %d | %d | %d\n", nome.c_str(),
                        r.interiPuliti, r.totale, 100.0 * r.interiPuliti / std::max(1, r.totale), r.interi, r.totale,
                        100.0 * r.interi / std::max(1, r.totale), r.persi, r.dentro, r.senzaPezzo,
                        r.corsieSenzaBordo, r.anonimi, r.banchineSulCiglio);
            if (r.interi < r.interiPuliti)
                for (const auto& [motivo, k] : r.motivi) std::printf("    %4d %s\n", k, U8(motivo).c_str());
            EXPECT_GE(r.interi * 50, r.interiPuliti * 50 - r.totale) << d.nome << ", " << nome;
            EXPECT_LE(r.dentro, 0.01) << d.nome << ", " << nome << ": " << r.dove;
            EXPECT_EQ(r.senzaPezzo + r.corsieSenzaBordo + r.anonimi + r.banchineSulCiglio, 0) << d.nome << ", " << nome;
            for (std::size_t k = 0; k < std::min<std::size_t>(r.casi.size(), 3); ++k)
                ADD_FAILURE() << d.nome << ": " << r.casi[k];
        }
    }
};

// Kept in every run: the sweep's chords of 20 m on the radius 250 at 80 and
// 105 degrees, where a vertex of the chords lies next to the kerbs' start on
// the inside of the curve. The start jumped across the vertex from one
// chord to the next and no start kept clear of the carriageway (" - Strada
// SS 1, ciglio sinistro: le sue corde vicino all'incrocio sono troppo lunghe
// ..."), 3 to 9 legs of 216 lost for each style and class; or the kerb was
// let through 1.2 cm into it, its arc checked at too few points. Under the
// address sanitizer the first style alone.
TEST_F(FormeStradeTabella, LongChordsNextToTheKerbsBuildAsOnTheCleanRoad) {
    CaricaFile();
    const Disegno d = Disegni()[2];
    ASSERT_EQ(d.corda, 20);
    Verifica(d, Percorri(d, {250}, {80, 105}, kRidotta));
}

// One drawing of the roads per test, so that they run side by side.
class FormeStradeTabellaTutta : public FormeStradeTabella, public ::testing::WithParamInterface<int> {};

TEST_P(FormeStradeTabellaTutta, LegsAsOnTheCleanRoad) {
    if (!std::getenv("VORTANA_FORME_TUTTE")) GTEST_SKIP() << "the whole sweep runs with VORTANA_FORME_TUTTE=1";
    CaricaFile();
    const Disegno d = Disegni()[GetParam()];
    Verifica(d, Percorri(d, d.curve, std::vector<double>(std::begin(kAngoli), std::end(kAngoli))));
}

INSTANTIATE_TEST_SUITE_P(Disegni, FormeStradeTabellaTutta, ::testing::Range(0, static_cast<int>(Disegni().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             std::string nome = Disegni()[info.param].nome;
                             for (char& c : nome)
                                 if (c == ' ') c = '_';
                             return nome;
                         });

}  // namespace stilistrade
