// The drawings written here open cleanly in an independent DXF reader, and
// drawings that reader writes open here.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "DrawingFixture.h"
#include "EzdxfSupport.h"

namespace {

using namespace ezdxf_support;

// Reads a file with ezdxf: audit result, and per model-space and block
// entity its kind, handle, layer, geometry and extended data.
const char* kReadBack = R"PY(
import ezdxf, json, sys
doc = ezdxf.readfile(sys.argv[1])
audit = doc.audit()
out = {"errors": [str(e.message) for e in audit.errors], "fixes": len(audit.fixes), "entities": [],
       "layouts": sorted(l.name for l in doc.layouts),
       "xrefs": [[b.name, b.block.dxf.flags & 12, b.block.dxf.xref_path] for b in doc.blocks if b.block.is_xref]}
def xdata(e):
    r = {}
    if e.xdata:
        for app in e.xdata.data:
            r[app] = [[t.code, list(t.value) if isinstance(t.value, tuple) else t.value] for t in e.xdata.get(app)]
    return r
def geom(e):
    t = e.dxftype()
    if t == "POLYLINE": return [[v.dxf.location.x, v.dxf.location.y, v.dxf.location.z, v.dxf.bulge] for v in e.vertices]
    if t == "LWPOLYLINE": return [list(p) for p in e.get_points("xyb")]
    if t == "LINE": return [list(e.dxf.start), list(e.dxf.end)]
    if t == "CIRCLE": return [list(e.dxf.center), e.dxf.radius]
    if t == "TEXT": return [list(e.dxf.insert), e.dxf.text, e.dxf.height]
    if t == "3DFACE": return [list(e.dxf.vtx0), list(e.dxf.vtx3)]
    if t == "INSERT": return [e.dxf.name, list(e.dxf.insert), [[a.dxf.tag, a.dxf.text] for a in e.attribs]]
    if t == "ATTDEF": return [e.dxf.tag, e.dxf.prompt]
    if t == "VIEWPORT": return [list(e.dxf.center), e.dxf.width, e.dxf.height, list(e.dxf.view_target_point), e.dxf.view_height, e.dxf.id]
    return None
for layout in [doc.modelspace()] + [b for b in doc.blocks if not b.name.lower().startswith("*model")]:
    for e in layout:
        out["entities"].append({"kind": e.dxftype(), "handle": e.dxf.handle, "layer": e.dxf.layer,
                                "geom": geom(e), "xdata": xdata(e)})
print(json.dumps(out))
)PY";

// Writes a drawing with ezdxf.
const char* kWrite = R"PY(
import ezdxf, sys
d = ezdxf.new("R2013")
d.layers.add("QV-CIGLI", color=3)
d.appids.add("QV-VORTANA-NPOLI")
m = d.modelspace()
p = m.add_polyline2d([(0, 0), (10, 0), (10, 10)], dxfattribs={"layer": "QV-CIGLI"})
p.vertices[0].dxf.bulge = 0.5
p.set_xdata("QV-VORTANA-NPOLI", [(1000, "CDX"), (1000, "Asse 1"), (1040, 2.5), (1071, 70000)])
m.add_lwpolyline([(0, 0), (5, 5, 0, 0, 1), (10, 0)], format="xyseb")
m.add_circle((5, 5), 3)
m.add_text("perché", dxfattribs={"height": 2, "insert": (1, 1)})
b = d.blocks.new("CONT")
b.add_lwpolyline([(0, 0), (4, 0), (4, 3), (0, 3)], close=True)
b.add_attdef("SCALEDISTR", (0, 0), dxfattribs={"height": 0.2, "prompt": "Scala: "})
r = m.add_blockref("CONT", (30, 30))
r.add_attrib("SCALEDISTR", "500.000000", (30, 30))
m.add_ellipse((0, 0), (2, 0))
d.add_xref_def("C:\\Progetti\\rilievo.dwg", "RILIEVO")
m.add_blockref("RILIEVO", (40, 40))
lay = d.layouts.new("T45")
lay.add_viewport(center=(100, 100), size=(200, 150), view_center_point=(15, 15), view_height=40)
d.saveas(sys.argv[1])
)PY";

// Runs kReadBack under Python on the file at `dxf`, which is a path and not DXF text, and gives
// back its JSON: the audit's errors and fix count, the sorted layout names, the external
// references, and the entities of model space followed by those of each block.
nlohmann::json ReadBack(const std::string& dxf) {
    int rc = 0;
    std::string out = RunCommand(std::string(kPython) + " " + Script("readback.py", kReadBack) + " " + dxf, &rc);
    EXPECT_EQ(rc, 0) << out;
    // The output is parsed only when the script exits with 0. On any other exit the caller gets a
    // null value, not a parse exception, which is why callers check is_null() before indexing.
    return rc == 0 ? nlohmann::json::parse(out) : nlohmann::json();
}

}  // namespace

// A drawing of every kind, written here, audits clean in ezdxf and reads
// back with the same entities, geometry and extended data.
TEST_F(DrawingTest, WrittenDrawingAuditsCleanInEzdxf) {
    // Every later check reads the file with ezdxf, so without it the test is skipped rather than
    // failed.
    if (!HaveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
    AddLayer(L"QV-CIGLI", 3);
    acdbRegApp(L"QV-VORTANA-INTERS-T");
    AcGePoint3dArray pts;
    pts.append(AcGePoint3d(0, 0, 0));
    pts.append(AcGePoint3d(10, 0, 0));
    pts.append(AcGePoint3d(10, 10, 0));
    AcGeDoubleArray bulges;
    // One bulge per vertex: only the first segment is an arc (0.5). The read-back geometry at the
    // end expects the same values: [[0,0,0,0.5],[10,0,0,0],[10,10,0,0]].
    bulges.append(0.5);
    bulges.append(0);
    bulges.append(0);
    // An open simple 2D polyline at elevation 0 with zero default widths and the bulges above. Its
    // id is kept so its handle can be compared with the one ezdxf reports.
    auto* p = new AcDb2dPolyline(AcDb::k2dSimplePoly, pts, 0, false, 0, 0, &bulges);
    p->setLayer(L"QV-CIGLI");
    AcDbObjectId pid = Append(p);
    ads_point xp = {1, 2, 3};
    // The list begins with the application registered above. It covers one value each of string,
    // real, 16-bit integer, 32-bit integer (70000 does not fit 16 bits), point and a non-ASCII
    // string, in the order the expected JSON repeats.
    SetXData(pid, acutBuildList(1001, L"QV-VORTANA-INTERS-T", 1000, L"1700000000", 1000, L"rCIG", 1040, 0.25,
                                1070, 4, 1071, 70000, 1010, xp, 1000, L"perché", RTNONE));
    // One entity of each further kind, in the order the expected kinds list names them: POLYLINE,
    // LINE, CIRCLE, TEXT, 3DFACE.
    Append(new AcDb3dPolyline(AcDb::k3dSimplePoly, pts));
    Append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 4, 0)));
    Append(new AcDbCircle(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, 2));
    Append(new AcDbText(AcGePoint3d(1, 2, 0), L"2.000 %", AcDbObjectId::kNull, 0.2, 0));
    Append(new AcDbFace(AcGePoint3d(0, 0, 1), AcGePoint3d(1, 0, 1), AcGePoint3d(1, 1, 1), AcGePoint3d(0, 1, 1)));
    AcDbObjectId block = AddBlock(L"*X");
    // Entities go into the block by the name its record holds, read back through Peek, not by the
    // "*X" passed to AddBlock.
    const wchar_t* bname = vplat::Peek<AcDbBlockTableRecord>(block)->name().c_str();
    // This closed polyline and the definition below are listed after every model-space entity,
    // because the script walks model space first and then the blocks.
    Append(new AcDb2dPolyline(AcDb::k2dSimplePoly, pts, 0, true), bname);
    Append(new AcDbAttributeDefinition(AcGePoint3d(), L"", L"SCALEDISTR", L"Scala: "), bname);
    auto* ref = new AcDbBlockReference(AcGePoint3d(50, 50, 0), block);
    auto* att = new AcDbAttribute(AcGePoint3d(50, 50, 0), L"500.000000", L"SCALEDISTR");
    ref->appendAttribute(att);
    // The attribute is closed once the reference holds it, and only then is the reference itself
    // appended.
    att->close();
    Append(ref);
    // Making T45 current sends the ACDB_PAPER_SPACE append below into T45. Model is made current
    // again before the save.
    vplat::AddLayout(db(), L"T45");
    vplat::SetCurrentLayout(db(), L"T45");
    auto* vp = new AcDbViewport;
    vp->setCenterPoint(AcGePoint3d(105, 74, 0));
    vp->setWidth(210);
    vp->setHeight(148);
    // The target (1000, 2000, 0) comes back as geom[3] of entities[10], the last VIEWPORT.
    vp->setViewTarget(AcGePoint3d(1000, 2000, 0));
    vp->setViewHeight(148);
    Append(vp, ACDB_PAPER_SPACE);
    vplat::SetCurrentLayout(db(), L"Model");

    std::string path = ::testing::TempDir() + "written.dxf";
    std::wstring wpath = vplat::ToWindowsPath(path);
    // dxfOut takes a wide path in the host's form, hence the conversion of the temporary path.
    ASSERT_EQ(db()->dxfOut(wpath.c_str()), Acad::eOk);
    nlohmann::json r = ReadBack(path);
    ASSERT_FALSE(r.is_null());
    EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();
    EXPECT_EQ(r["fixes"], 0);
    // "Layout1" is expected as well as T45, although this test only adds T45.
    EXPECT_EQ(r["layouts"], nlohmann::json::parse(R"(["Layout1","Model","T45"])"));
    std::vector<std::string> kinds;
    for (auto& e : r["entities"]) kinds.push_back(e["kind"]);
    // The layout made current has its overall viewport (1), then the plan's (2).
    EXPECT_EQ(kinds, (std::vector<std::string>{"POLYLINE", "POLYLINE", "LINE", "CIRCLE", "TEXT", "3DFACE", "INSERT",
                                               "POLYLINE", "ATTDEF", "VIEWPORT", "VIEWPORT"}));
    // geom[5] is the viewport's id: 1 for the layout's overall viewport, 2 for the one added here.
    EXPECT_EQ(r["entities"][9]["geom"][5], 1);
    EXPECT_EQ(r["entities"][10]["geom"][5], 2);
    auto& poly = r["entities"][0];
    EXPECT_EQ(poly["handle"], vplat::WideToUtf8(pid.handle().text()));
    EXPECT_EQ(poly["layer"], "QV-CIGLI");
    EXPECT_EQ(poly["geom"], nlohmann::json::parse("[[0,0,0,0.5],[10,0,0,0],[10,10,0,0]]"));
    EXPECT_EQ(poly["xdata"]["QV-VORTANA-INTERS-T"],
              nlohmann::json::parse(R"([[1001,"QV-VORTANA-INTERS-T"],[1000,"1700000000"],[1000,"rCIG"],[1040,0.25],[1070,4],[1071,70000],)"
                                    R"([1010,[1,2,3]],[1000,"perché"]])"));
    // entities[6] is the INSERT, and geom[2] holds its attributes as tag and text pairs.
    EXPECT_EQ(r["entities"][6]["geom"][2], nlohmann::json::parse(R"([["SCALEDISTR","500.000000"]])"));
    EXPECT_EQ(r["entities"][10]["geom"][3], nlohmann::json::parse("[1000,2000,0]"));
}

// The host opens an ezdxf drawing, saves, dumps and renders it; the saved
// drawing reads back in ezdxf with the same entities and extended data.
TEST(HostDrawing, OpensSavesDumpsAndRendersAForeignDrawing) {
    if (!HaveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
    std::string dir = ::testing::TempDir();
    std::string a = dir + "host_a.dxf", b = dir + "host_b.dxf", j = dir + "host_b.json", png = dir + "host_b.png";
    int rc = 0;
    // ezdxf writes drawing a with kWrite. Stderr is merged so a failure message shows in the
    // assertion.
    std::string out = RunCommand(std::string(kPython) + " " + Script("write.py", kWrite) + " " + a + " 2>&1", &rc);
    ASSERT_EQ(rc, 0) << out;
    // Any PNG left from an earlier run is removed, so only a render from this run can pass the
    // signature check.
    std::remove(png.c_str());
    // One host run opens a, saves b, writes the JSON dump j and renders png. Stderr is merged so
    // the checks below also see the host's messages.
    out = RunCommand(std::string(VORTANA_BIN) + "/vortana-cad --drawing " + a + " --save " + b + " --dump " + j +
                  " --render " + png + " 2>&1",
              &rc);
    ASSERT_EQ(rc, 0) << out;
    // The host must print nothing containing "skipped" for this drawing.
    EXPECT_EQ(out.find("skipped"), std::string::npos) << out;
    std::ifstream pngFile(png, std::ios::binary);
    char sig[8] = {};
    pngFile.read(sig, 8);
    // A PNG file starts with one byte and then the letters "PNG", so bytes 1 to 3 are compared.
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");

    // `before` reads ezdxf's own file and `after` reads the host's save. The entity lists are
    // compared whole, handles included.
    nlohmann::json before = ReadBack(a), after = ReadBack(b);
    ASSERT_FALSE(after.is_null());
    EXPECT_TRUE(after["errors"].empty()) << after["errors"].dump();
    // Everything comes back with handle, layer, geometry and extended data,
    // the ellipse the model does not keep among it.
    EXPECT_EQ(after["entities"], before["entities"]);
    EXPECT_EQ(after["layouts"], before["layouts"]);
    // An external reference keeps its flag and the path of its drawing.
    EXPECT_EQ(after["xrefs"], nlohmann::json::parse(R"([["RILIEVO",4,"C:\\Progetti\\rilievo.dwg"]])"));

    std::ifstream jf(j);
    // The dump is the one the host wrote at its --dump path in the same run.
    nlohmann::json dump = nlohmann::json::parse(jf);
    std::vector<std::string> layers;
    for (auto& l : dump["layers"]) layers.push_back(l["name"]);
    EXPECT_NE(std::find(layers.begin(), layers.end(), "QV-CIGLI"), layers.end());
    // The first dumped entity is the polyline kWrite adds first: it is in model space, carries its
    // application's extended data, and its first vertex keeps the bulge 0.5 that kWrite set.
    auto& first = dump["entities"][0];
    EXPECT_EQ(first["kind"], "POLYLINE");
    EXPECT_EQ(first["block"], "*Model_Space");
    EXPECT_EQ(first["xdata"][0]["app"], "QV-VORTANA-NPOLI");
    EXPECT_EQ(first["vertices"][0][3], 0.5);
}

// A host run that cannot read its drawing fails naming the file and line.
TEST(HostDrawing, BadDrawingStopsTheHost) {
    std::string path = ::testing::TempDir() + "host_bad.dxf";
    // The group 10 value "abc" is not a number, and nothing follows it, no ENDSEC and no EOF.
    std::ofstream(path) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nabc\n";
    int rc = 0;
    std::string out = RunCommand(std::string(VORTANA_BIN) + "/vortana-cad --drawing " + path + " 2>&1", &rc);
    EXPECT_NE(rc, 0);
    // Only the file's name followed by ": line" is required, not which line is named.
    EXPECT_NE(out.find("host_bad.dxf: line"), std::string::npos) << out;
}
