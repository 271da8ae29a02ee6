// Elevations a road can be built to, over a sweep of plan roundabouts as a
// new user would try them (3 to 8 branches, radii 13 to 58, grades -8 % to
// +8 %, the ring and the branch edges on each way of setting their
// elevations). Each plan is written by ezdxf, read, computed, drawn in 3D
// and exported through the host as the suite's managed host drives it, and
// the saved drawing is read back with ezdxf, independently of the model:
// every section line ends on the 3D edges it joins, no 3D edge steps or
// sinks below its grades, every exported profile gives its 3D edges'
// elevations.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <future>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DisegnoJson.h"
#include "EzdxfSupport.h"
#include "HostRunner.h"
#include "RoundaboutScenarios.h"
#include "RoundaboutSweep.h"

namespace {

const std::string kHost = VORTANA_BIN "/vortana-cad";
const std::string kProgetto = VORTANA_SOURCE "/samples/rotatoria.ini";
const std::string kControllo = VORTANA_SOURCE "/tests/support/roundabouts/controlla_modello.py";

// The handle ezdxf gives the first entity of a drawing the sample pipeline
// writes (the plan's inner circle): the handle of the first entity of every
// line of the sample's `samples/rotatoria.calls`.
std::string HandlePrimaEntita(const std::string& dxf) {
    int rc = 0;
    std::string out = ezdxf_support::RunPython(
        "primo_handle.py", "import ezdxf, sys\nprint(ezdxf.readfile(sys.argv[1]).modelspace()[0].dxf.handle)\n", dxf,
        &rc);
    EXPECT_EQ(rc, 0) << out;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

void Sostituisci(std::string& s, const std::string& da, const std::string& a) {
    for (size_t p = s.find(da); p != std::string::npos; p = s.find(da, p + a.size())) s.replace(p, da.size(), a);
}

// Writes the plans through the sample pipeline (ezdxf, audited there), runs
// each case's calls on its plan through the host, four at a time, and reads
// the saved drawings back: the checker's JSON, keyed by saved drawing.
struct Corsa {
    std::vector<std::string> salvati;
    nlohmann::json misure;
};

Corsa Esegui(const TempFolder& cartella, const std::vector<rotatorie::CasoSweep>& casi) {
    Corsa corsa;
    nlohmann::json disegni = nlohmann::json::array();
    for (const auto& c : casi) disegni.push_back(rotatorie::Json(c.nome, L"", rotatorie::EntitaDi(c.rotatoria)));
    cartella.Write("piante.json", disegni.dump());
    const std::string comando = std::string(ezdxf_support::kPython) + " " VORTANA_SOURCE
                                "/samples/roads/make_road_samples.py '" + cartella.Path() + "' < '" +
                                cartella.File("piante.json") + "' > /dev/null";
    EXPECT_EQ(std::system(comando.c_str()), 0) << "plans written and audited clean";
    const std::string handle = HandlePrimaEntita(cartella.File(casi.front().nome + ".dxf"));
    EXPECT_FALSE(handle.empty());

    // The host on each plan, four at a time.
    for (const auto& c : casi) {
        std::string chiamate = c.chiamate;
        Sostituisci(chiamate, "@HANDLE", "@" + handle);
        cartella.Write(c.nome + ".calls", chiamate);
        corsa.salvati.push_back(cartella.File(c.nome + "-modello.dxf"));
    }
    std::vector<HostRun> esiti(casi.size());
    for (size_t inizio = 0; inizio < casi.size(); inizio += 4) {
        const size_t fine = std::min(casi.size(), inizio + 4);
        std::vector<std::future<HostRun>> lotto;
        for (size_t k = inizio; k < fine; ++k)
            lotto.push_back(std::async(std::launch::async, RunHost, kHost,
                                       std::vector<std::string>{"--drawing", cartella.File(casi[k].nome + ".dxf"),
                                                                "--project", kProgetto, "--load", "Gyroform.dll",
                                                                "--managed", cartella.File(casi[k].nome + ".calls"),
                                                                "--save", corsa.salvati[k]}));
        for (size_t k = inizio; k < fine; ++k) esiti[k] = lotto[k - inizio].get();
    }
    std::string argomenti;
    for (size_t k = 0; k < casi.size(); ++k) {
        SCOPED_TRACE(casi[k].nome);
        EXPECT_EQ(esiti[k].exitCode, 0) << esiti[k].errors << esiti[k].transcript;
        // Every call answered: nothing refused, every edge computed.
        EXPECT_EQ(esiti[k].transcript.find("-> 0\n"), std::string::npos) << esiti[k].transcript;
        argomenti += " '" + corsa.salvati[k] + "'";
    }
    int rc = 0;
    const std::string out =
        ezdxf_support::RunCommand(std::string(ezdxf_support::kPython) + " " + kControllo + argomenti + " 2>&1", &rc);
    EXPECT_EQ(rc, 0) << out;
    if (rc == 0) corsa.misure = nlohmann::json::parse(out);
    return corsa;
}

TEST(ModelElevationsSweep, SectionsGradesAndProfilesOfEveryRoundabout) {
    if (!ezdxf_support::HaveEzdxf()) GTEST_SKIP() << "python3-ezdxf missing";
    std::vector<rotatorie::CasoSweep> casi = rotatorie::Sweep();
#if defined(__SANITIZE_ADDRESS__)
    // Under the address sanitizer (four times slower) one case in six: every
    // pairing of methods, each number of branches.
    std::vector<rotatorie::CasoSweep> ridotti;
    for (size_t k = 0; k < casi.size(); k += 6) ridotti.push_back(casi[k]);
    casi = ridotti;
#endif
    TempFolder cartella;
    const Corsa corsa = Esegui(cartella, casi);
    ASSERT_FALSE(corsa.misure.is_null());
    double sezioni = 0, gradini = 0, cambi = 0, profili = 0, buche = 0;
    for (size_t k = 0; k < casi.size(); ++k) {
        SCOPED_TRACE(casi[k].nome);
        const nlohmann::json& m = corsa.misure.at(corsa.salvati[k]);
        const auto& r = casi[k].rotatoria;
        EXPECT_EQ(m["polilinee"].get<size_t>(), 2 + 4 * r.rami.size()) << m;
        EXPECT_GT(m["sezioni"]["linee"].get<int>(), 0) << m;
        EXPECT_EQ(m["sezioni"]["fuori"].get<int>(), 0) << m;
        EXPECT_EQ(m["profili"]["tracciati"].get<size_t>(), 1 + r.rami.size()) << m;
        EXPECT_LE(m["sezioni"]["scarto"].get<double>(), 0.001) << m["sezioni"];
        EXPECT_LT(m["gradini"]["salto"].get<double>(), 0.05) << m["gradini"];
        // Where the thirds rule bends a branch edge from a ring left level to
        // its grade, its curves are reduced to radii near 10: grade changes
        // by up to 11 points from one stretch of a metre to the next.
        EXPECT_LT(m["gradini"]["cambio"].get<double>(), 0.15) << m["gradini"];
        EXPECT_LE(m["profili"]["scarto"].get<double>(), 0.001) << m["profili"];
        // A branch edge sags where its ring stands above its grade line and
        // the grade climbs away (by up to 1.03 m here), never below both the
        // grade it leaves the ring on and the one it ends on.
        EXPECT_EQ(m["buche"]["fuori_livella"].get<int>(), 0) << m["buche"];
        sezioni = std::max(sezioni, m["sezioni"]["scarto"].get<double>());
        gradini = std::max(gradini, m["gradini"]["salto"].get<double>());
        cambi = std::max(cambi, m["gradini"]["cambio"].get<double>());
        profili = std::max(profili, m["profili"]["scarto"].get<double>());
        buche = std::max(buche, m["buche"]["profondita"].get<double>());
    }
    std::printf("%zu roundabouts: section ends within %.6f, grade jumps below %.6f, grade changes below %.6f, "
                "profiles within %.6f, low points at most %.3f deep\n",
                casi.size(), sezioni, gradini, cambi, profili, buche);
}

// Branch profiles through the ground at the branch ends: the edges climb or
// fall to the ring in short vertical curves (radii reduced to fit, down to
// 28). Between the 3D points of an edge, a metre apart, the chord cuts under
// such a curve by millimetres, and a section ending there ended off the 3D
// edge (by 2.7 and 3.5 mm here). Each section ends on a vertex of the edges
// it cuts.
TEST(ModelElevationsSweep, SectionsEndOnTheirEdgesWhereTheEdgesCurve) {
    if (!ezdxf_support::HaveEzdxf()) GTEST_SKIP() << "python3-ezdxf missing";
    std::vector<rotatorie::CasoSweep> casi;
    for (int k : {35, 41}) casi.push_back(rotatorie::CasoDelloSweep(k, true));
    TempFolder cartella;
    const Corsa corsa = Esegui(cartella, casi);
    ASSERT_FALSE(corsa.misure.is_null());
    for (size_t k = 0; k < casi.size(); ++k) {
        SCOPED_TRACE(casi[k].nome);
        const nlohmann::json& m = corsa.misure.at(corsa.salvati[k]);
        EXPECT_GT(m["sezioni"]["linee"].get<int>(), 50) << m;
        EXPECT_EQ(m["sezioni"]["fuori"].get<int>(), 0) << m;
        EXPECT_LE(m["sezioni"]["scarto"].get<double>(), 0.001) << m["sezioni"];
        EXPECT_EQ(m["buche"]["fuori_livella"].get<int>(), 0) << m["buche"];
    }
}

}  // namespace
