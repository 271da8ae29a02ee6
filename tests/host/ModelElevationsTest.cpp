// Elevations a road can be built to, read back from the drawing the managed
// calls saved: every exported profile gives its 3D edges' elevations, along
// the alignment, within 1 mm, and no 3D edge steps. Files of calls on the
// sample plan run through the host; the saved drawing is read with ezdxf,
// independently of the model (`controlla_modello.py`): each alignment's
// plan, its profile on its sheet, and the 3D edges of the model's block
// that lie on that plan.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "EzdxfSupport.h"
#include "HostRunner.h"

namespace {

const std::string kHost = VORTANA_BIN "/vortana-cad";
const std::string kPianta = VORTANA_SOURCE "/samples/rotatoria-tre-rami.dxf";
const std::string kProgetto = VORTANA_SOURCE "/samples/rotatoria.ini";

// The saved drawing read back with ezdxf, independently of the model (see
// the script): section ends, grades along the 3D edges, exported profiles.
const std::string kControllo = VORTANA_SOURCE "/tests/support/roundabouts/controlla_modello.py";

nlohmann::json Misure(const std::string& salvato) {
    int rc = 0;
    const std::string out =
        ezdxf_support::RunCommand(std::string(ezdxf_support::kPython) + " " + kControllo + " '" + salvato + "' 2>&1", &rc);
    EXPECT_EQ(rc, 0) << out;
    return rc == 0 ? nlohmann::json::parse(out).at(salvato) : nlohmann::json();
}

// The sample plan with other grades and cross falls on its branch
// alignments (steeper, and different left and right): argv 1 the sample,
// argv 2 the file written, then per branch "grade,left,right" (grade as a
// fraction, falls in percent).
const char* kVariante = R"PY(
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
valori = [tuple(float(x) for x in a.split(",")) for a in sys.argv[3:]]
k = 0
for e in doc.modelspace().query("POLYLINE"):
    if not e.has_xdata("QV-TRACCIATO") or k >= len(valori):
        continue
    pendenza, sinistra, destra = valori[k]
    k += 1
    items = [(t.code, t.value) for t in e.get_xdata("QV-TRACCIATO")]
    out = []
    for i, (c, v) in enumerate(items):
        if c == 1040 and i > 0 and items[i - 1] == (1071, 22004):
            v = sinistra
        elif c == 1040 and i > 0 and items[i - 1] == (1071, 22005):
            v = destra
        elif c == 1010 and items[i - 1][0] == 1010:
            x0, z0 = items[i - 1][1][0], items[i - 1][1][1]
            v = (v[0], z0 + pendenza * (v[0] - x0), 0.0)
        out.append((c, v))
    e.set_xdata("QV-TRACCIATO", out)
doc.saveas(sys.argv[2])
)PY";

// The variant of the sample this test's own folder holds: steeper grades
// (+6 %, -5 %, +1 %), cross falls that differ left and right.
std::string Variante(const TempFolder& cartella) {
    const std::string pianta = cartella.File("pianta.dxf");
    int rc = 0;
    const std::string scritto = ezdxf_support::RunPython(
        "rotatoria_variante.py", kVariante, kPianta + " " + pianta + " 0.06,-2.0,-3.5 -0.05,-3.0,-1.5 0.01,-2.5,-2.0",
        &rc);
    EXPECT_EQ(rc, 0) << scritto;
    return pianta;
}

// The sample plan read and exported, the branch edges on their default
// methods or all on profiles (vertical curves of their own).
const char* kLettura = "r = GyroformFactory.allocaRotatoria()\nr.disegna(@30)\ncigli = r.getCigli()\n";
const char* kDisegnoEdEsportazione = "r.disegna3D(null)\nr.esporta(Point(580.0, 220.0, 0.0))\n";

std::string TuttiSuProfilo() {
    // The outer edges of the three branches (3000, 6000) are on rotation by default.
    std::string s;
    for (int i : {2, 5, 6, 9, 10, 13}) {
        const std::string c = "c" + std::to_string(i);
        s += c + " = cigli[" + std::to_string(i) + "]\n" + c + ".setTipoCalcolo(8)\nr.ricalcola(" + c +
             ", 0, 29004, null, Dato())\n";
    }
    return s;
}

TEST(ModelElevations, EveryExportedProfileGivesItsEdgesElevations) {
    if (!ezdxf_support::HaveEzdxf()) GTEST_SKIP() << "python3-ezdxf missing";
    TempFolder cartella;
    const std::string variante = Variante(cartella);
    struct Caso {
        const char* nome;
        std::string pianta, chiamate;
    };
    const Caso casi[] = {
        {"default methods", kPianta, std::string(kLettura) + kDisegnoEdEsportazione},
        {"branch edges on profiles", kPianta, std::string(kLettura) + TuttiSuProfilo() + kDisegnoEdEsportazione},
        {"steeper branches on profiles", variante, std::string(kLettura) + TuttiSuProfilo() + kDisegnoEdEsportazione},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        cartella.Write("c.calls", caso.chiamate);
        const std::string salvato = cartella.File("modello.dxf");
        HostRun run = RunHost(kHost, {"--drawing", caso.pianta, "--project", kProgetto, "--load", "Gyroform.dll",
                                      "--managed", cartella.File("c.calls"), "--save", salvato});
        ASSERT_EQ(run.exitCode, 0) << run.errors << run.transcript;
        const nlohmann::json m = Misure(salvato);
        ASSERT_FALSE(m.is_null());
        // Every alignment's profile against the 3D edges on its plan (the
        // inner ring's and the three gaps').
        EXPECT_EQ(m["profili"]["tracciati"].get<int>(), 4) << m;
        EXPECT_GE(m["profili"]["punti"].get<int>(), 50) << m;
        EXPECT_LE(m["profili"]["scarto"].get<double>(), 0.001) << m["profili"];
    }
}

// Branch grades of +6 %, -5 % and +1 % with cross falls that differ left and
// right; the branch edges on their default methods, each inner left edge on
// rotation about the inner right edge, and both island edges on rotation
// about the outer edges of their side. The island edges hand the elevation
// over where they meet: no edge steps there.
TEST(ModelElevations, NoStepWhereTheIslandEdgesMeet) {
    if (!ezdxf_support::HaveEzdxf()) GTEST_SKIP() << "python3-ezdxf missing";
    TempFolder cartella;
    const std::string pianta = Variante(cartella);
    std::string rotazione;
    for (int i : {3, 7, 11}) {
        const std::string c = "c" + std::to_string(i);
        rotazione += c + " = cigli[" + std::to_string(i) + "]\n" + c + ".setProfRif(5000)\n" + c +
                     ".setTipoCalcolo(7)\nr.ricalcola(" + c + ", 0, 29006, null, Dato())\n";
    }
    // The island edges on rotation about the outer edges of their side
    // (which must leave rotation first: they hang from the island edges).
    std::string suEsterni = TuttiSuProfilo();
    for (int i : {3, 4, 7, 8, 11, 12}) {
        const std::string c = "i" + std::to_string(i);
        suEsterni += c + " = cigli[" + std::to_string(i) + "]\n" + c + ".setProfRif(" + (i % 4 == 3 ? "3000" : "6000") +
                     ")\n" + c + ".setTipoCalcolo(7)\nr.ricalcola(" + c + ", 0, 29006, null, Dato())\n";
    }
    const std::map<std::string, std::string> casi = {
        {"default methods", std::string(kLettura) + "r.disegna3D(null)\n"},
        {"inner left edges on rotation", std::string(kLettura) + rotazione + "r.disegna3D(null)\n"},
        {"island edges on rotation about the outer edges", std::string(kLettura) + suEsterni + "r.disegna3D(null)\n"},
    };
    for (const auto& [nome, chiamate] : casi) {
        SCOPED_TRACE(nome);
        cartella.Write("c.calls", chiamate);
        const std::string salvato = cartella.File("modello.dxf");
        HostRun run = RunHost(kHost, {"--drawing", pianta, "--project", kProgetto, "--load", "Gyroform.dll",
                                      "--managed", cartella.File("c.calls"), "--save", salvato});
        ASSERT_EQ(run.exitCode, 0) << run.errors << run.transcript;
        EXPECT_EQ(run.transcript.find("-> 0\n"), std::string::npos) << run.transcript;
        const nlohmann::json m = Misure(salvato);
        ASSERT_FALSE(m.is_null());
        EXPECT_EQ(m["polilinee"].get<int>(), 14) << m;
        EXPECT_LT(m["gradini"]["salto"].get<double>(), 0.05) << m["gradini"];
    }
}

}  // namespace
