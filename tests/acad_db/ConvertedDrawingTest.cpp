// Drawings that converters and older writers make: what they hold comes
// back from a save where it stood, and the save is one a second reader
// takes without a fix.
#include <cctype>
#include <fstream>
#include <map>
#include <iterator>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "DrawingFixture.h"
#include "DrawingTrust.h"
#include "EzdxfSupport.h"

namespace {

using namespace ezdxf_support;

std::string Fixture(const char* name) {
    std::ifstream in(std::string(VORTANA_SOURCE) + "/tests/acad_db/fixtures/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The handles of the entities of each block (by its name in capitals), as
// the dump lists them.
std::map<std::string, std::set<std::string>> EntitiesByBlock(const AcDbDatabase* db) {
    std::map<std::string, std::set<std::string>> out;
    const nlohmann::json dump = nlohmann::json::parse(DumpWithoutSeed(db));
    for (const auto& e : dump["entities"]) {
        std::string block = e["block"].get<std::string>();
        for (char& c : block) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        out[block].insert(e["handle"].get<std::string>());
    }
    return out;
}

// What ezdxf's audit says of a saved drawing, errors and fixes alike, one
// a line: empty when it takes the file as it is.
std::string AuditOf(const std::string& text) {
    if (!HaveEzdxf()) return "";
    const std::string path = ::testing::TempDir() + "converted_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                             std::to_string(::getpid()) + ".dxf";
    std::ofstream(path, std::ios::binary) << text;
    int rc = 0;
    std::string out = RunPython("audit_fixes.py",
                                "import ezdxf, sys\nd = ezdxf.readfile(sys.argv[1])\na = d.audit()\n"
                                "print(''.join(str(m.message) + '\\n' for m in a.errors + a.fixes), end='')\n",
                                path, &rc);
    EXPECT_EQ(rc, 0) << out;
    return out;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

std::vector<std::string> Repairs() {
    std::vector<std::string> out;
    for (const auto& r : vplat::LastDxfRepairs()) out.push_back(vplat::WideToUtf8(r));
    return out;
}

}  // namespace

// A converter's file whose model space is a block named "*U" and whose paper
// space is "*PAPER_SPACE": the entities of the ENTITIES section stay in model
// and paper space, and what hung on the block that is not saved (its
// extension dictionary, a reactor of the line naming what that owned) leaves
// with it.
TEST(ConvertedDrawing, EntitiesStayInTheirSpaces) {
    AcDbDatabase db(false);
    std::wstring error;
    ASSERT_TRUE(vplat::ReadDxfText(Fixture("converted-spaces.dxf"), &db, &error)) << vplat::WideToUtf8(error);
    EXPECT_EQ(Repairs(), std::vector<std::string>{"line 155: entities of the ENTITIES section owned by the block "
                                                  "\"*U1\" put in model space"});
    auto blocks = EntitiesByBlock(&db);
    EXPECT_EQ(blocks["*MODEL_SPACE"], (std::set<std::string>{"22", "23"}));
    EXPECT_EQ(blocks["*PAPER_SPACE"], std::set<std::string>{"58"});

    const std::string saved = vplat::WriteDxfText(&db);
    EXPECT_EQ(Joined(drawing_trust::Breaches(saved)), "");
    EXPECT_EQ(AuditOf(saved), "");
    AcDbDatabase again(false);
    ASSERT_TRUE(vplat::ReadDxfText(saved, &again, &error)) << vplat::WideToUtf8(error);
    EXPECT_TRUE(vplat::LastDxfRepairs().empty());
    blocks = EntitiesByBlock(&again);
    EXPECT_EQ(blocks["*MODEL_SPACE"], (std::set<std::string>{"22", "23"}));
    EXPECT_EQ(blocks["*PAPER_SPACE"], std::set<std::string>{"58"});
}

// Kinds of the CAD host's own that some DXF libraries write without their
// class entries (the default plot style's placeholder, a mesh) are read and
// saved, and the save declares them; a kind the format knows by itself (an
// OLE frame) needs none.
TEST(ConvertedDrawing, KindsWithoutTheirClassesAreKeptAndDeclared) {
    AcDbDatabase db(false);
    std::wstring error;
    ASSERT_TRUE(vplat::ReadDxfText(Fixture("classes-left-out.dxf"), &db, &error)) << vplat::WideToUtf8(error);
    EXPECT_EQ(Repairs(), std::vector<std::string>{});
    EXPECT_EQ(EntitiesByBlock(&db)["*MODEL_SPACE"], (std::set<std::string>{"40", "41"}));

    const std::string saved = vplat::WriteDxfText(&db);
    for (const char* kind : {"\nMESH\n  5\n40\n", "\nOLE2FRAME\n  5\n41\n", "\nACDBPLACEHOLDER\n  5\nF\n",
                             "CLASS\n  1\nMESH\n  2\nAcDbSubDMesh\n",
                             "CLASS\n  1\nACDBPLACEHOLDER\n  2\nAcDbPlaceHolder\n"})
        EXPECT_NE(saved.find(kind), std::string::npos) << kind;
    EXPECT_EQ(Joined(drawing_trust::Breaches(saved)), "");
    EXPECT_EQ(AuditOf(saved), "");
}

namespace {

// For each entity of a kind (argument 3) in the first file, with the one of
// the second in the same place: its kind (a dimension's type too) and the
// properties ezdxf reads differently, a viewport's frozen layers among them.
const char* kEntitiesCompared = R"PY(
import ezdxf, sys
a, b = ezdxf.readfile(sys.argv[1]), ezdxf.readfile(sys.argv[2])
def props(e):
    p = {k: str(v) for k, v in e.dxf.all_existing_dxf_attribs().items() if k not in ("owner", "handle")}
    if e.dxftype() == "VIEWPORT":
        p["frozen_layers"] = str(e.frozen_layers)
    return p
for e, f in zip(a.query(sys.argv[3]), b.query(sys.argv[3])):
    pa, pb = props(e), props(f)
    kind = str(e.dxf.dimtype) if e.dxftype() == "DIMENSION" else e.dxftype()
    print(kind, sorted(k for k in pa if pa[k] != pb.get(k)))
)PY";

// A fixture opened and saved: what ezdxf finds different in its entities of
// a kind, one line each.
std::string EntitiesCompared(const char* fixture, const char* kind) {
    const std::string in = std::string(VORTANA_SOURCE) + "/tests/acad_db/fixtures/" + fixture,
                      out = ::testing::TempDir() + "compared_" + std::to_string(::getpid()) + "_" + fixture;
    AcDbDatabase db(false);
    std::wstring error;
    EXPECT_TRUE(vplat::ReadDxfText(Fixture(fixture), &db, &error)) << vplat::WideToUtf8(error);
    EXPECT_TRUE(vplat::WriteDxfFile(out, &db, &error)) << vplat::WideToUtf8(error);
    int rc = 0;
    const std::string found =
        RunPython("entities_compared.py", kEntitiesCompared, in + " " + out + " " + kind, &rc);
    EXPECT_EQ(rc, 0) << found;
    return found;
}

}  // namespace

// A dimension of release 12 or older has no subclass markers: the save gives
// each type its own (AcDbAlignedDimension, AcDbRadialDimension ...) before
// the groups they hold, and a second reader finds its points where they were.
TEST(ConvertedDrawing, DimensionsOfAnOlderReleaseKeepTheirPoints) {
    if (!HaveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
    // Rotated, aligned, angular, diameter, radius, three-point angular, ordinate (x).
    EXPECT_EQ(EntitiesCompared("dimensions-r12.dxf", "DIMENSION"), "0 []\n1 []\n2 []\n3 []\n4 []\n5 []\n70 []\n");
}

// A viewport's settings beyond those every viewport has (the layers frozen
// in it, its ambient colour) stay with it, under its own marker.
TEST(ConvertedDrawing, AViewportKeepsItsOwnSettings) {
    if (!HaveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
    EXPECT_EQ(EntitiesCompared("viewport-own-settings.dxf", "VIEWPORT"), "VIEWPORT []\n");
}

// The 3D line of release 10 and older is read as the LINE it became, with
// its z, and said once.
TEST(ConvertedDrawing, ThreeDimensionalLinesOfRelease10AreLines) {
    AcDbDatabase db(false);
    std::wstring error;
    ASSERT_TRUE(vplat::ReadDxfText(Fixture("lines-r10.dxf"), &db, &error)) << vplat::WideToUtf8(error);
    EXPECT_EQ(Repairs(), std::vector<std::string>{"line 15: 3DLINE, a kind of release 10 and older, read as LINE"});
    const nlohmann::json dump = nlohmann::json::parse(DumpWithoutSeed(&db));
    ASSERT_EQ(dump["entities"].size(), 2u);
    for (const auto& e : dump["entities"]) EXPECT_EQ(e["kind"], "LINE");
    EXPECT_EQ(dump["entities"][0]["groups"].dump(), "[[10,[5.0,9.0,0.0]],[11,[6.0,10.0,1.0]]]");
    EXPECT_EQ(dump["entities"][1]["groups"].dump(), "[[10,[0.0,0.0,2.0]],[11,[1.0,1.0,2.0]]]");
}

// The CAD host's own layers ("*SYSTEM_LIGHTS" of a drawing with lights,
// "*CONSTRAINTS" of one with constraints) start with a star: a file
// holding them is read and saved with them, while a name no user may give
// stays refused to the calls once the file is read.
TEST(ConvertedDrawing, TheCadHostsOwnLayersAreRead) {
    AcDbDatabase db(false);
    std::wstring error;
    ASSERT_TRUE(vplat::ReadDxfText(Fixture("system-layers.dxf"), &db, &error)) << vplat::WideToUtf8(error);
    EXPECT_EQ(Repairs(), std::vector<std::string>{});
    AcDbLayerTable* lt = nullptr;
    ASSERT_EQ(db.getLayerTable(lt, AcDb::kForWrite), Acad::eOk);
    EXPECT_TRUE(lt->has(L"*SYSTEM_LIGHTS"));
    EXPECT_TRUE(lt->has(L"*CONSTRAINTS"));
    auto* mine = new AcDbLayerTableRecord;
    mine->setName(L"*MIO");
    EXPECT_EQ(lt->add(mine), Acad::eInvalidInput);
    delete mine;
    lt->close();
    const std::string saved = vplat::WriteDxfText(&db);
    EXPECT_NE(saved.find("LAYER\n  5\n"), std::string::npos);
    for (const char* layer : {"\n  2\n*SYSTEM_LIGHTS\n", "\n  2\n*CONSTRAINTS\n"})
        EXPECT_NE(saved.find(layer), std::string::npos) << layer;
    EXPECT_EQ(Joined(drawing_trust::Breaches(saved)), "");
}

// A dictionary the save adds entries to (the root its layout dictionary, the
// layout dictionary the drawing's layouts) keeps its extended data last, where
// a reader looks for it and ends it.
TEST(ConvertedDrawing, ExtendedDataOfADictionaryStaysLast) {
    for (const char* fixture : {"xdata-root-dictionary.dxf", "xdata-layout-dictionary.dxf"}) {
        SCOPED_TRACE(fixture);
        AcDbDatabase db(false);
        std::wstring error;
        ASSERT_TRUE(vplat::ReadDxfText(Fixture(fixture), &db, &error)) << vplat::WideToUtf8(error);
        const std::string saved = vplat::WriteDxfText(&db);
        EXPECT_EQ(Joined(drawing_trust::Breaches(saved)), "");
        EXPECT_NE(saved.find("AcadStringInfo\n1000\nMIFCodePage\n1070\n5\n  0\n"), std::string::npos);
        EXPECT_EQ(AuditOf(saved), "");
    }
}

// The model space split in tiles is several viewport records of one name
// ("*ACTIVE", or a configuration's saved name): each is kept and saved.
TEST(ConvertedDrawing, TiledViewportsShareTheirName) {
    AcDbDatabase db(false);
    std::wstring error;
    ASSERT_TRUE(vplat::ReadDxfText(Fixture("tiled-viewports.dxf"), &db, &error)) << vplat::WideToUtf8(error);
    EXPECT_EQ(Repairs(), std::vector<std::string>{});
    const std::string saved = vplat::WriteDxfText(&db);
    for (const char* tile : {"VPORT\n  5\n20\n", "VPORT\n  5\n21\n", "VPORT\n  5\n22\n", "VPORT\n  5\n23\n"})
        EXPECT_NE(saved.find(tile), std::string::npos) << tile;
    EXPECT_EQ(Joined(drawing_trust::Breaches(saved)), "");
    EXPECT_EQ(AuditOf(saved), "");
}

// A writer whose handles run beyond the range (64 bits): the objects get
// handles of the range, and what names them by the file's handles finds them
// still: a sheet keeps its name ("PIANTA", not "Layout1") and the data of its
// extension dictionary.
TEST(ConvertedDrawing, LayoutsWithHandlesBeyondTheRangeKeepTheirNamesAndData) {
    AcDbDatabase db(false);
    std::wstring error;
    ASSERT_TRUE(vplat::ReadDxfText(Fixture("handles-beyond-range.dxf"), &db, &error)) << vplat::WideToUtf8(error);
    EXPECT_EQ(Repairs(), std::vector<std::string>{});
    EXPECT_FALSE(vplat::FindLayout(&db, L"PIANTA").isNull());
    EXPECT_TRUE(vplat::FindLayout(&db, L"Layout1").isNull());
    const std::string saved = vplat::WriteDxfText(&db);
    EXPECT_NE(saved.find("\n  1\nTavola 1 - planimetria\n"), std::string::npos);
    EXPECT_EQ(Joined(drawing_trust::Breaches(saved)), "");
    EXPECT_EQ(AuditOf(saved), "");
}

// What the drawing cannot save, for its owner is not kept (the extension
// dictionary of a BLOCK's begin, which the drawing makes anew), goes with
// what it owns, and the transcript says so.
TEST(ConvertedDrawing, WhatHangsOnABlockBeginIsDroppedAndSaid) {
    AcDbDatabase db(false);
    std::wstring error;
    ASSERT_TRUE(vplat::ReadDxfText(Fixture("block-extension-dictionary.dxf"), &db, &error))
        << vplat::WideToUtf8(error);
    EXPECT_EQ(Repairs(), std::vector<std::string>{"line 543: the DICTIONARY owned by 30, which the drawing does not "
                                                  "keep, dropped with what it owns"});
    const std::string saved = vplat::WriteDxfText(&db);
    EXPECT_EQ(Joined(drawing_trust::Breaches(saved)), "");
    EXPECT_EQ(AuditOf(saved), "");
}

// An object whose file gave it no owner before its marker (a reactor whose
// only 330 is the entity it reacts to, in its body) is saved as it came,
// without an owner 0 a reader would take as its owner.
TEST(ConvertedDrawing, AnObjectWithoutAnOwnerGetsNoneWritten) {
    AcDbDatabase db(false);
    std::wstring error;
    ASSERT_TRUE(vplat::ReadDxfText(Fixture("reactor-without-owner.dxf"), &db, &error)) << vplat::WideToUtf8(error);
    const std::string saved = vplat::WriteDxfText(&db);
    EXPECT_NE(saved.find("IMAGEDEF_REACTOR\n  5\n50\n100\nAcDbRasterImageDefReactor\n 90\n2\n330\n40\n"),
              std::string::npos);
    EXPECT_EQ(Joined(drawing_trust::Breaches(saved)), "");
    EXPECT_EQ(AuditOf(saved), "");
}
