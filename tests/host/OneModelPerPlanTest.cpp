// One plan roundabout has one 3D model in a drawing and each of its
// alignments once, whatever the order of the managed calls and however many
// roundabout objects read it; an edge that cannot be computed leaves nothing
// in the model's block. Files of calls on the sample plan run through the
// host; the saved drawing is read back with ezdxf.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EzdxfSupport.h"
#include "HostRunner.h"

namespace {

const std::string kHost = VORTANA_BIN "/vortana-cad";
const std::string kPianta = VORTANA_SOURCE "/samples/rotatoria-tre-rami.dxf";
const std::string kProgetto = VORTANA_SOURCE "/samples/rotatoria.ini";

// What a saved drawing holds of the roundabout's models and exports.
const char* kConta = R"(import collections, json, sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
msp = doc.modelspace()
out = {"riferimenti": 0, "blocchiConFacce": 0, "polilinee3D": [], "tracciati": {}}
out["riferimenti"] = sum(1 for e in msp.query("INSERT") if e.has_xdata("QV-VORTANA-INTERS-ROT_3D"))
for b in doc.blocks:
    if b.name.startswith("*X") or b.name.startswith("*U"):
        if any(e.dxftype() == "3DFACE" for e in b):
            out["blocchiConFacce"] += 1
        for e in b:
            if e.dxftype() == "POLYLINE" and e.is_3d_polyline:
                out["polilinee3D"].append(len(e.vertices))
nomi = collections.Counter()
for e in msp.query("POLYLINE"):
    if not e.has_xdata("QV-TRACCIATO"):
        continue
    items = list(e.get_xdata("QV-TRACCIATO"))
    for a, b in zip(items, items[1:]):
        if a.code == 1071 and a.value == 22400:
            nomi[b.value] += 1
out["tracciati"] = dict(nomi)
print(json.dumps(out))
)";

struct Conti {
    int riferimenti = 0;
    int blocchiConFacce = 0;
    std::vector<int> polilinee3D;  // vertices of each 3D polyline in a model block
    std::map<std::string, int> tracciati;
};

Conti Conta(const std::string& dxf) {
    int rc = 0;
    std::string out = ezdxf_support::RunPython("conta_modelli.py", kConta, dxf, &rc);
    EXPECT_EQ(rc, 0) << out;
    Conti c;
    if (rc != 0) return c;
    nlohmann::json j = nlohmann::json::parse(out);
    c.riferimenti = j["riferimenti"];
    c.blocchiConFacce = j["blocchiConFacce"];
    c.polilinee3D = j["polilinee3D"].get<std::vector<int>>();
    c.tracciati = j["tracciati"].get<std::map<std::string, int>>();
    return c;
}

// Runs the calls on a drawing and saves it; the transcript.
std::string Esegui(const TempFolder& cartella, const std::string& disegno, const std::string& chiamate,
                   const std::string& salvato) {
    cartella.Write("c.calls", chiamate);
    HostRun run = RunHost(kHost, {"--drawing", disegno, "--project", kProgetto, "--load", "Gyroform.dll", "--managed",
                                  cartella.File("c.calls"), "--save", salvato});
    EXPECT_EQ(run.exitCode, 0) << run.errors << run.transcript;
    return run.transcript;
}

// The alignments of the sample plan's branches, and those its export makes:
// the inner ring's and one per gap.
const std::map<std::string, int> kOgniTracciatoUnaVolta = {{"SP 1", 1}, {"SP 2", 1}, {"SP 3", 1},
                                                           {"Rotatoria Sud", 1}, {"SP 1_SP 2", 1}, {"SP 2_SP 3", 1},
                                                           {"SP 3_SP 1", 1}};

// Two roundabout objects read the same plan (entity 30 is its first ring
// circle): the second takes the model over, the first answers 0 with a
// message to everything that would draw, export or compute, whatever the
// order. Every case saves one model, with faces in one block, and each
// alignment once.
TEST(OneModelPerPlan, TwoObjectsReadingOnePlanMakeOneModel) {
    if (!ezdxf_support::HaveEzdxf()) GTEST_SKIP() << "python3-ezdxf missing";
    struct Caso {
        const char* nome;
        std::string chiamate;
        std::vector<std::string> risposte;  // transcript lines expected, in order
    };
    const std::string due = "a = GyroformFactory.allocaRotatoria()\nb = GyroformFactory.allocaRotatoria()\n";
    const Caso casi[] = {
        {"both read, then both draw and export",
         due + "a.disegna(@30)\nb.disegna(@30)\na.disegna3D(null)\nb.disegna3D(null)\n"
               "a.esporta(Point(580.0, 220.0, 0.0))\nb.esporta(Point(580.0, 220.0, 0.0))\n",
         {"a.disegna(@30) -> 1", "b.disegna(@30) -> 1", "a.disegna3D(null) -> 0", "b.disegna3D(null) -> 1",
          "a.esporta(Point(580.0, 220.0, 0.0)) -> 0", "b.esporta(Point(580.0, 220.0, 0.0)) -> 1"}},
        {"the first draws and exports before the second reads",
         due + "a.disegna(@30)\na.disegna3D(null)\na.esporta(Point(580.0, 220.0, 0.0))\nb.disegna(@30)\n"
               "b.disegna3D(null)\nb.esporta(Point(580.0, 220.0, 0.0))\na.ricalcola(null, 0, 0, null, Dato())\n"
               "a.disegna3D(null)\n",
         {"a.disegna3D(null) -> 1", "a.esporta(Point(580.0, 220.0, 0.0)) -> 1", "b.disegna(@30) -> 1",
          "b.disegna3D(null) -> 1", "b.esporta(Point(580.0, 220.0, 0.0)) -> 1",
          "a.ricalcola(null, 0, 0, null, Dato()) -> 0", "a.disegna3D(null) -> 0"}},
        {"the first reads again and takes the model back",
         due + "a.disegna(@30)\nb.disegna(@30)\nb.disegna3D(null)\na.disegna(@30)\na.disegna3D(null)\n"
               "b.esporta(Point(580.0, 220.0, 0.0))\na.esporta(Point(580.0, 220.0, 0.0))\n",
         {"b.disegna3D(null) -> 1", "a.disegna(@30) -> 1", "a.disegna3D(null) -> 1",
          "b.esporta(Point(580.0, 220.0, 0.0)) -> 0", "a.esporta(Point(580.0, 220.0, 0.0)) -> 1"}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        TempFolder cartella;
        const std::string salvato = cartella.File("modello.dxf");
        const std::string t = Esegui(cartella, kPianta, caso.chiamate, salvato);
        size_t dove = 0;
        for (const std::string& r : caso.risposte) {
            size_t p = t.find(": " + r + "\n", dove);
            EXPECT_NE(p, std::string::npos) << r << "\n" << t;
            if (p != std::string::npos) dove = p;
        }
        // Each refusal names itself.
        EXPECT_NE(t.find("letta di nuovo da un altro modello"), std::string::npos) << t;
        Conti c = Conta(salvato);
        EXPECT_EQ(c.riferimenti, 1);
        EXPECT_EQ(c.blocchiConFacce, 1);
        EXPECT_EQ(c.tracciati, kOgniTracciatoUnaVolta);
    }
}

// The calls read and export, with or without drawing the model, and run
// again on the drawing they saved: the second export finds the first one's
// alignments by their own data and updates them.
TEST(OneModelPerPlan, ExportingAgainOnItsOwnDrawingUpdatesTheAlignments) {
    if (!ezdxf_support::HaveEzdxf()) GTEST_SKIP() << "python3-ezdxf missing";
    const char* letture = "r = GyroformFactory.allocaRotatoria()\nr.disegna(@30)\n";
    const std::string casi[] = {
        std::string(letture) + "r.esporta(Point(580.0, 220.0, 0.0))\n",
        std::string(letture) + "r.disegna3D(null)\nr.esporta(Point(580.0, 220.0, 0.0))\n",
    };
    for (const std::string& chiamate : casi) {
        SCOPED_TRACE(chiamate);
        TempFolder cartella;
        std::string disegno = kPianta;
        for (int volta = 1; volta <= 2; ++volta) {
            const std::string salvato = cartella.File("volta" + std::to_string(volta) + ".dxf");
            Esegui(cartella, disegno, chiamate, salvato);
            EXPECT_EQ(Conta(salvato).tracciati, kOgniTracciatoUnaVolta) << "run " << volta;
            disegno = salvato;
        }
    }
}

// An island edge on rotation without a reference edge cannot be computed:
// disegna3D names it and answers 0, its 3D polyline is not drawn (nor left
// from an earlier drawing), and the saved drawing reopens without repairs.
TEST(OneModelPerPlan, AnEdgeThatCannotBeComputedLeavesNoPolyline) {
    if (!ezdxf_support::HaveEzdxf()) GTEST_SKIP() << "python3-ezdxf missing";
    const char* prima = "r = GyroformFactory.allocaRotatoria()\nr.disegna(@30)\ncigli = r.getCigli()\n"
                        "isola = cigli[3]\n";
    const std::string casi[] = {
        std::string(prima) + "isola.setTipoCalcolo(7)\nr.disegna3D(null)\n",
        // drawn whole first, then without it
        std::string(prima) + "r.disegna3D(null)\nisola.setTipoCalcolo(7)\nr.disegna3D(null)\n",
    };
    for (const std::string& chiamate : casi) {
        SCOPED_TRACE(chiamate);
        TempFolder cartella;
        const std::string salvato = cartella.File("modello.dxf");
        const std::string t = Esegui(cartella, kPianta, chiamate, salvato);
        EXPECT_NE(t.find("calcolo per rotazione senza ciglio di riferimento."), std::string::npos) << t;
        const size_t ultimo = t.rfind("r.disegna3D(null) -> ");
        ASSERT_NE(ultimo, std::string::npos) << t;
        EXPECT_EQ(t.substr(ultimo, 23), "r.disegna3D(null) -> 0\n") << t;
        Conti c = Conta(salvato);
        // Thirteen edges of the fourteen drawn, none of one vertex.
        EXPECT_EQ(c.polilinee3D.size(), 13u);
        for (int n : c.polilinee3D) EXPECT_GE(n, 2);
        HostRun riaperto = RunHost(kHost, {"--drawing", salvato, "--trace"});
        EXPECT_EQ(riaperto.exitCode, 0) << riaperto.errors;
        EXPECT_EQ(riaperto.transcript.find("repaired"), std::string::npos) << riaperto.transcript;
        EXPECT_EQ(riaperto.errors.find("repaired"), std::string::npos) << riaperto.errors;
    }
}

}  // namespace
