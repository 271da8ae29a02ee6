// Elevations a road can be built to, read back from the drawing the managed
// calls saved: every exported profile gives its 3D edges' elevations, along
// the alignment, within 1 mm. Files of calls on the sample plan run through
// the host; the saved drawing is read with ezdxf, independently of the
// model: each alignment's plan, its profile on its sheet, and the 3D edges
// of the model's block that lie on that plan.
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

// For each exported alignment: how many 3D edge vertices lie on its plan,
// and how far (profile - edge) elevation strays from its median there (the
// sheet draws the profile from a reference elevation of its own, so only
// the differences count). The chainage of a vertex is that of its foot on
// the alignment's plan, its arcs taken exactly from their bulges.
const char* kProfili = R"PY(
# For every exported alignment of a saved drawing: its profile (on its
# sheet) against the model's 3D edges lying on its plan. Prints JSON:
# {name: {"punti": n, "scarto": how far (profile - edge) strays from its
# median, "dove": the chainage where it strays most}}.
import bisect, json, math, sys
import ezdxf

doc = ezdxf.readfile(sys.argv[1])
msp = doc.modelspace()
APP = "QV-VORTANA-INTERS-ROT_3D_EXP"

def segmenti(e):
    """The plan of a 2D polyline as lines and arcs (bulges exact)."""
    v = [(p.dxf.location.x, p.dxf.location.y, p.dxf.bulge) for p in e.vertices]
    out, s = [], 0.0
    for (ax, ay, b), (bx, by, _) in zip(v, v[1:]):
        c = math.hypot(bx - ax, by - ay)
        if abs(b) < 1e-12:
            out.append(("L", s, ax, ay, bx, by, c))
            s += c
            continue
        th = 4.0 * math.atan(b)
        r = c / (2.0 * math.sin(abs(th) / 2.0))
        mx, my = (ax + bx) / 2.0, (ay + by) / 2.0
        h = r * math.cos(abs(th) / 2.0)
        ux, uy = (bx - ax) / c, (by - ay) / c
        sgn = 1.0 if th > 0 else -1.0
        cx, cy = mx - sgn * uy * h, my + sgn * ux * h
        a0 = math.atan2(ay - cy, ax - cx)
        out.append(("A", s, cx, cy, r, a0, th))
        s += r * abs(th)
    return out

def project(segs, p):
    best = (1e300, 0.0)
    for g in segs:
        if g[0] == "L":
            _, s0, ax, ay, bx, by, c = g
            t = 0.0 if c == 0 else max(0.0, min(1.0, ((p[0] - ax) * (bx - ax) + (p[1] - ay) * (by - ay)) / (c * c)))
            d = math.hypot(p[0] - (ax + t * (bx - ax)), p[1] - (ay + t * (by - ay)))
            cand = (d, s0 + t * c)
        else:
            _, s0, cx, cy, r, a0, th = g
            a = math.atan2(p[1] - cy, p[0] - cx)
            da = (a - a0) if th > 0 else (a0 - a)
            da = da % (2.0 * math.pi)
            if da > abs(th):
                da = 0.0 if (2.0 * math.pi - da) < (da - abs(th)) else abs(th)
            ang = a0 + (da if th > 0 else -da)
            d = math.hypot(p[0] - (cx + r * math.cos(ang)), p[1] - (cy + r * math.sin(ang)))
            cand = (d, s0 + r * da)
        if cand[0] < best[0]:
            best = cand
    return best

alignments = {}
for e in msp.query("POLYLINE"):
    if not e.has_xdata("QV-TRACCIATO"):
        continue
    items = list(e.get_xdata("QV-TRACCIATO"))
    for a, b in zip(items, items[1:]):
        if a.code == 1071 and a.value == 22400:
            alignments[b.value] = e

profiles = [e for e in msp.query("POLYLINE") if e.has_xdata(APP) and not e.has_xdata("QV-TRACCIATO")]
sheets = []
for ins in msp.query("INSERT"):
    if not ins.has_xdata(APP):
        continue
    texts = [t.dxf.text for t in doc.blocks[ins.dxf.name] if t.dxftype() in ("TEXT", "MTEXT")]
    name = next((t for t in texts if t in alignments), None)
    if name:
        sheets.append((name, ins.dxf.insert))

edges3d = []
for ins in msp.query("INSERT"):
    if not ins.has_xdata("QV-VORTANA-INTERS-ROT_3D"):
        continue
    o = ins.dxf.insert
    for e in doc.blocks[ins.dxf.name]:
        if e.dxftype() == "POLYLINE" and e.is_3d_polyline:
            edges3d.append([(v.dxf.location.x + o.x, v.dxf.location.y + o.y, v.dxf.location.z + o.z) for v in e.vertices])

out = {}
for name, base in sheets:
    cands = [p for p in profiles if abs(list(p.points())[0][0] - base.x) < 1e-6 and min(v[1] for v in p.points()) >= base.y - 1e-6]
    if not cands:
        continue
    prof = min(cands, key=lambda p: min(v[1] for v in p.points()))
    pp = [(v[0] - base.x, v[1]) for v in prof.points()]
    xs = [p[0] for p in pp]
    def zprof(s):
        i = bisect.bisect_left(xs, s)
        if i <= 0: return pp[0][1] if abs(s - xs[0]) < 1e-6 else None
        if i >= len(xs): return pp[-1][1] if abs(s - xs[-1]) < 1e-6 else None
        a, b = pp[i - 1], pp[i]
        return a[1] + (b[1] - a[1]) * (s - a[0]) / (b[0] - a[0])
    segs = segmenti(alignments[name])
    diffs = []
    for edge in edges3d:
        for p in edge:
            d, s = project(segs, p)
            if d > 1e-3:
                continue
            z = zprof(s)
            if z is not None:
                diffs.append((s, z - p[2]))
    if diffs:
        ds = [d for _, d in diffs]
        med = sorted(ds)[len(ds) // 2]
        worst = max(diffs, key=lambda x: abs(x[1] - med))
        out[name] = {"punti": len(diffs), "scarto": max(abs(d - med) for d in ds), "dove": worst[0]}
print(json.dumps(out, sort_keys=True))
)PY";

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
        int rc = 0;
        const std::string out = ezdxf_support::RunPython("profili_esportati.py", kProfili, salvato, &rc);
        ASSERT_EQ(rc, 0) << out;
        const nlohmann::json j = nlohmann::json::parse(out);
        EXPECT_EQ(j.size(), 4u) << out;
        for (const auto& [tracciato, v] : j.items()) {
            EXPECT_GE(v["punti"].get<int>(), 50) << tracciato;
            EXPECT_LE(v["scarto"].get<double>(), 0.001) << tracciato << " at chainage " << v["dove"];
        }
    }
}


// Every 3D polyline of the model's block: the worst jump of grade between a
// stretch from vertex to vertex and the steeper of its two neighbours (a
// step shows as one stretch far steeper than those around it; a vertical
// curve changes the grade a little from stretch to stretch).
const char* kGradini = R"PY(
import json, math, sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
out = []
for ins in doc.modelspace().query("INSERT"):
    if not ins.has_xdata("QV-VORTANA-INTERS-ROT_3D"):
        continue
    for e in doc.blocks[ins.dxf.name]:
        if e.dxftype() != "POLYLINE" or not e.is_3d_polyline:
            continue
        v = [p.dxf.location for p in e.vertices]
        g, s, tratto = [], [], 0.0
        for a, b in zip(v, v[1:]):
            d = math.hypot(b.x - a.x, b.y - a.y)
            tratto += d
            if d > 1e-6:
                g.append(abs(b.z - a.z) / d)
                s.append(tratto)
        worst = (0.0, 0.0)
        for i in range(1, len(g) - 1):
            salto = g[i] - max(g[i - 1], g[i + 1])
            if salto > worst[0]:
                worst = (salto, s[i])
        out.append({"salto": worst[0], "dove": worst[1], "vertici": len(v)})
print(json.dumps(out))
)PY";

// Branch grades of +6 %, -5 % and +1 % with cross falls that differ left and
// right; the branch edges on their default methods, each inner left edge on
// rotation about the inner right edge, and both island edges on rotation
// about the outer edges of their side. The island edges hand the elevation
// over where they meet: no edge steps there.
TEST(ModelElevations, NoStepWhereTheIslandEdgesMeet) {
    if (!ezdxf_support::HaveEzdxf()) GTEST_SKIP() << "python3-ezdxf missing";
    TempFolder cartella;
    const std::string pianta = Variante(cartella);
    int rc = 0;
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
        const std::string out = ezdxf_support::RunPython("gradini.py", kGradini, salvato, &rc);
        ASSERT_EQ(rc, 0) << out;
        const nlohmann::json j = nlohmann::json::parse(out);
        ASSERT_EQ(j.size(), 14u) << out;
        for (size_t k = 0; k < j.size(); ++k)
            EXPECT_LT(j[k]["salto"].get<double>(), 0.05) << "3D polyline " << k << " at " << j[k]["dove"];
    }
}

}  // namespace
