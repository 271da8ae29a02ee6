// Drawings written by other DXF tools: their ways of writing the same
// drawing read as that drawing, and what they hold beyond the model comes
// back on saving.
#include <cctype>
#include <fstream>
#include <unistd.h>
#include <map>

#include <nlohmann/json.hpp>

#include "CarriedObjects.h"
#include "DrawingFixture.h"
#include "EzdxfSupport.h"

namespace {

std::string Sample(const char* name) {
    std::ifstream in(std::string(VORTANA_SOURCE) + "/samples/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Read {
    bool ok = false;
    std::string error, dump;
    std::vector<std::wstring> repairs;
};

Read ReadText(const std::string& text) {
    Read r;
    AcDbDatabase db(false);
    std::wstring error;
    r.ok = vplat::ReadDxfText(text, &db, &error);
    r.error = vplat::WideToUtf8(error);
    if (r.ok) r.dump = DumpWithoutSeed(&db), r.repairs = vplat::LastDxfRepairs();
    return r;
}

// The same text read from a file in pieces of a few bytes.
Read ReadFileInPieces(const std::string& text, const std::string& name) {
    std::string path = ::testing::TempDir() + "foreign_" + name + "_" + std::to_string(::getpid()) + ".dxf";
    std::ofstream(path, std::ios::binary) << text;
    vplat::SetDxfReadPieceSize(3);
    Read r;
    AcDbDatabase db(false);
    std::wstring error;
    r.ok = vplat::ReadDxfFile(path, &db, &error);
    vplat::SetDxfReadPieceSize(0);
    r.error = vplat::WideToUtf8(error);
    if (r.ok) r.dump = DumpWithoutSeed(&db), r.repairs = vplat::LastDxfRepairs();
    return r;
}

std::string Replace(std::string s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

struct Way {
    const char* name;
    std::function<std::string(const std::string&)> write;
};

void PrintTo(const Way& w, std::ostream* os) { *os << w.name; }

class WayOfWriting : public DrawingTest, public ::testing::WithParamInterface<Way> {};

}  // namespace

// A sample plan written as other tools write it reads as the same drawing,
// from memory and from a file read in small pieces, with no repair.
TEST_P(WayOfWriting, ReadsAsTheSameDrawing) {
    const std::string plain = Sample("strade-innesto.dxf");
    const Read expected = ReadText(plain);
    ASSERT_TRUE(expected.ok) << expected.error;
    const std::string text = GetParam().write(plain);
    ASSERT_NE(text, plain);
    for (const Read& got : {ReadText(text), ReadFileInPieces(text, GetParam().name)}) {
        ASSERT_TRUE(got.ok) << got.error;
        EXPECT_EQ(got.dump, expected.dump);
        EXPECT_EQ(got.repairs, expected.repairs);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tools, WayOfWriting,
    ::testing::Values(
        // Comments: before the first section (as many libraries start a file),
        // between a SECTION and its name, inside the header, a table and entities.
        Way{"CommentFirst", [](const std::string& s) { return "999\nwritten by another tool\n" + s; }},
        Way{"CommentsEverywhere",
            [](const std::string& s) {
                std::string t = Replace(s, "  0\nSECTION\n", "  0\nSECTION\n999\nnext: the name\n");
                t = Replace(t, "  8\n", "999\n  8 is the layer\n  8\n");
                return Replace(t, "  0\nENDSEC\n", "999\n\n  0\nENDSEC\n");
            }},
        Way{"CrOnly", [](const std::string& s) { return Replace(s, "\n", "\r"); }},
        Way{"CommentFirstCrOnly", [](const std::string& s) { return Replace("999\nx\n" + s, "\n", "\r"); }},
        // Numbers with a sign "+": reals, integers, coordinates.
        Way{"PlusSigns", [](const std::string& s) {
                std::string t = s;
                for (const std::string code : {" 10", " 20", " 70", " 40", " 62"}) {
                    const std::string tag = "\n" + code + "\n";
                    for (size_t at = t.find(tag); at != std::string::npos; at = t.find(tag, at + 1)) {
                        const size_t value = at + tag.size();
                        if (value < t.size() && std::isdigit(static_cast<unsigned char>(t[value])))
                            t.insert(value, "+");
                    }
                }
                return t;
            }}),
    [](const ::testing::TestParamInfo<Way>& info) { return std::string(info.param.name); });

// What a sign or a comment does not make a number stays refused.
TEST_F(DrawingTest, SignsOtherThanOnePlusStayMalformed) {
    for (const char* value : {"++5", "+-5", "+", "+ 5"}) {
        SCOPED_TRACE(value);
        std::string text = "0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n" + std::string(value) +
                           "\n0\nENDSEC\n0\nEOF\n";
        Read r = ReadText(text);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find("line 14: malformed number"), std::string::npos) << r.error;
    }
}

namespace {

std::string Entities(const std::string& body, const std::string& version = "AC1009") {
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n" + version + "\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + body +
           "0\nENDSEC\n0\nEOF\n";
}

struct Order {
    const char* name;
    std::string entities, same;  // groups in another order, and in the usual one
};

void PrintTo(const Order& o, std::ostream* os) { *os << o.name; }

class CoordinateOrder : public DrawingTest, public ::testing::WithParamInterface<Order> {};

}  // namespace

// Each coordinate is paired with its x by code, wherever it stands after it
// among the entity's groups.
TEST_P(CoordinateOrder, PairsEachCoordinateWithItsX) {
    Read got = ReadText(Entities(GetParam().entities)), expected = ReadText(Entities(GetParam().same));
    ASSERT_TRUE(got.ok) << got.error;
    ASSERT_TRUE(expected.ok) << expected.error;
    EXPECT_EQ(got.dump, expected.dump);
    EXPECT_TRUE(got.repairs.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, CoordinateOrder,
    ::testing::Values(
        Order{"LineOfRelease12", "0\nLINE\n8\n0\n10\n1\n11\n4\n20\n2\n21\n5\n30\n3\n31\n6\n",
              "0\nLINE\n8\n0\n10\n1\n20\n2\n30\n3\n11\n4\n21\n5\n31\n6\n"},
        Order{"ZApart", "0\nLINE\n8\n0\n10\n1\n20\n2\n11\n4\n21\n5\n30\n3\n31\n6\n",
              "0\nLINE\n8\n0\n10\n1\n20\n2\n30\n3\n11\n4\n21\n5\n31\n6\n"},
        Order{"FaceCorners", "0\n3DFACE\n8\n0\n10\n0\n11\n1\n12\n1\n13\n0\n20\n0\n21\n0\n22\n1\n23\n1\n",
              "0\n3DFACE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n12\n1\n22\n1\n13\n0\n23\n1\n"},
        Order{"TextAlignment",
              "0\nTEXT\n8\n0\n10\n1\n11\n5\n40\n2\n1\nA\n72\n1\n20\n2\n21\n6\n",
              "0\nTEXT\n8\n0\n10\n1\n20\n2\n11\n5\n21\n6\n40\n2\n1\nA\n72\n1\n"}),
    [](const ::testing::TestParamInfo<Order>& info) { return std::string(info.param.name); });

namespace {

struct Repair {
    const char* name;
    std::string text;
    std::vector<std::string> repairs;
};

void PrintTo(const Repair& r, std::ostream* os) { *os << r.name; }

class ForeignRepair : public DrawingTest, public ::testing::WithParamInterface<Repair> {};

std::string Tables(const std::string& layers, const std::string& entities) {
    return "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n" + layers + "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" +
           entities + "0\nENDSEC\n0\nEOF\n";
}

}  // namespace

// What a file holds that the drawing cannot is repaired, each repair on the
// transcript with its line.
TEST_P(ForeignRepair, IsReportedWithItsLine) {
    Read r = ReadText(GetParam().text);
    ASSERT_TRUE(r.ok) << r.error;
    std::vector<std::string> repairs;
    for (const auto& w : r.repairs) repairs.push_back(vplat::WideToUtf8(w));
    EXPECT_EQ(repairs, GetParam().repairs);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ForeignRepair,
    ::testing::Values(
        // A point whose y is nowhere is read at y = 0.
        Repair{"PointWithoutY", Entities("0\nLINE\n8\n0\n10\n1\n11\n4\n21\n5\n"),
               {"line 20: the point of group 10 has no y (group 20): 0 taken"}},
        Repair{"LayerWithoutName", Tables("0\nLAYER\n2\n\n62\n3\n0\nLAYER\n2\nA\n62\n4\n", "0\nLINE\n8\n\n10\n0\n20\n0\n"),
               {"line 9: a LAYER without a name dropped (entities without a layer go to layer \"0\")",
                "line 32: an empty layer name replaced by \"0\""}}),
    [](const ::testing::TestParamInfo<Repair>& info) { return std::string(info.param.name); });

namespace {

// A drawing of a release and code page with a layer, a text and extended
// data each holding `bytes`.
std::string Encoded(const std::string& version, const std::string& codePage, const std::string& bytes) {
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n" + version + "\n" +
           (codePage.empty() ? "" : "9\n$DWGCODEPAGE\n3\n" + codePage + "\n") +
           "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n" + bytes + "\n10\n0\n20\n0\n40\n1\n1\n" + bytes +
           "\n1001\nACAD\n1000\n" + bytes + "\n0\nENDSEC\n0\nEOF\n";
}

struct CodePageCase {
    const char* name;
    std::string text;
    std::string expected;  // UTF-8
};

void PrintTo(const CodePageCase& c, std::ostream* os) { *os << c.name; }

class CodePage : public DrawingTest, public ::testing::WithParamInterface<CodePageCase> {};

}  // namespace

// Texts are read in the code page the file declares, in layers, texts and
// extended data alike, and saved as the same characters.
TEST_P(CodePage, ReadsTextsInTheDeclaredCodePage) {
    Read r = ReadText(GetParam().text);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.repairs.empty());
    AcDbDatabase db(false);
    ASSERT_TRUE(vplat::ReadDxfText(GetParam().text, &db, nullptr));
    const std::wstring expected = vplat::Utf8ToWide(GetParam().expected);
    AcDbLayerTable* lt = nullptr;
    ASSERT_EQ(db.getLayerTable(lt, AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(lt->has(expected.c_str()));
    lt->close();
    const std::string saved = vplat::WriteDxfText(&db);
    size_t n = 0;
    for (size_t at = saved.find(GetParam().expected); at != std::string::npos; at = saved.find(GetParam().expected, at + 1))
        ++n;
    EXPECT_EQ(n, 4u);  // the layer's record, the text's layer, the text, the extended data
}

INSTANTIATE_TEST_SUITE_P(
    Files, CodePage,
    ::testing::Values(CodePageCase{"Ansi1250", Encoded("AC1015", "ANSI_1250", "Dvo\xF8\xE1k \xE8\x9A\x9E"), "Dvořák čšž"},
                      CodePageCase{"Ansi1251", Encoded("AC1018", "ansi_1251", "\xC4\xEE\xF0\xEE\xE3\xE0"), "Дорога"},
                      CodePageCase{"Ansi1253", Encoded("AC1015", "ANSI_1253", "\xCF\xE4\xFC\xF2"), "Οδός"},
                      CodePageCase{"Ansi932", Encoded("AC1009", "ANSI_932", "\x93\xB9\x98" "H"), "道路"},
                      CodePageCase{"Ansi1252ByDefault", Encoded("AC1015", "", "Strada \xE0"), "Strada à"},
                      // As some writers name the Macintosh's.
                      CodePageCase{"MacRoman", Encoded("AC1018", "MAC-ROMAN", "Citt\x88 \x8E"), "Città é"},
                      // From release 2007 on, texts are UTF-8 whatever the code page says.
                      CodePageCase{"Utf8", Encoded("AC1021", "ANSI_1250", "Dvořák"), "Dvořák"},
                      // Escapes, a character beyond 16 bits as a pair of them; in UTF-8 files too.
                      CodePageCase{"Escapes", Encoded("AC1015", "ANSI_1250", "\\U+0159\\U+D83D\\U+DE00x"), "ř😀x"},
                      CodePageCase{"EscapesInUtf8", Encoded("AC1027", "", "Tschüss \\U+00FC"), "Tschüss ü"}),
    [](const ::testing::TestParamInfo<CodePageCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Texts, ForeignRepair,
    ::testing::Values(
        // Line 18 is the layer's name, 26 the text, 30 the extended data: each reported once.
        Repair{"NotUtf8", Encoded("AC1021", "", "Strada \xE0"),
               {"line 18: bytes that are no UTF-8 character replaced by U+FFFD",
                "line 26: bytes that are no UTF-8 character replaced by U+FFFD",
                "line 30: bytes that are no UTF-8 character replaced by U+FFFD"}},
        Repair{"Overlong", Entities("0\nLINE\n8\n0\n10\n0\n20\n0\n1001\nACAD\n1000\n\xC0\xAF\n", "AC1021"),
               {"line 26: bytes that are no UTF-8 character replaced by U+FFFD"}},
        Repair{"HalfAPair", Encoded("AC1015", "", "a\\U+D800b"),
               {"line 18: bytes or escapes that are no character in the code page ANSI_1252 replaced by U+FFFD",
                "line 26: bytes or escapes that are no character in the code page ANSI_1252 replaced by U+FFFD",
                "line 30: bytes or escapes that are no character in the code page ANSI_1252 replaced by U+FFFD"}},
        // Some writers' word for none: read as a file that names none is.
        Repair{"UndefinedCodePage", Encoded("AC1018", "UNDEFINED", "Strada \xE0"),
               {"line 12: the code page \"UNDEFINED\" names none: texts read as ANSI_1252"}},
        Repair{"NotShiftJis", Encoded("AC1015", "ANSI_932", "\x81\x20"),
               {"line 22: bytes or escapes that are no character in the code page ANSI_932 replaced by U+FFFD",
                "line 30: bytes or escapes that are no character in the code page ANSI_932 replaced by U+FFFD",
                "line 34: bytes or escapes that are no character in the code page ANSI_932 replaced by U+FFFD"}}),
    [](const ::testing::TestParamInfo<Repair>& info) { return std::string(info.param.name); });

// A code page the host cannot decode is refused, named.
TEST_F(DrawingTest, AnUnknownCodePageIsRefused) {
    Read r = ReadText(Encoded("AC1015", "ANSI_4711", "x"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "line 12: the code page \"ANSI_4711\" of the drawing cannot be decoded here");
}

namespace {

using namespace ezdxf_support;

std::string Fixture(const char* name) {
    std::ifstream in(std::string(VORTANA_SOURCE) + "/tests/acad_db/fixtures/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What a second reader sees of a drawing: entities by kind and handle with
// their layer, line type and style; the tables; the header's settings; the
// objects below the file's handle seed; the members of each group; its audit.
const char* kSummary = R"PY(
import ezdxf, json, sys
doc = ezdxf.readfile(sys.argv[1])
seed = int(sys.argv[2], 16)
audit = doc.audit()
def style(e):
    return e.dxf.get("style") if e.dxftype() in ("TEXT", "MTEXT", "ATTRIB", "ATTDEF") else None
out = {
  "errors": [str(e.message) for e in audit.errors],
  "entities": [[e.dxftype(), e.dxf.handle, e.dxf.layer, e.dxf.get("linetype"), e.dxf.get("ltscale"), style(e)]
               for e in doc.modelspace()],
  "linetypes": sorted([l.dxf.name, len(l.pattern_tags.tags) if l.pattern_tags else 0] for l in doc.linetypes),
  "styles": sorted([s.dxf.name, s.dxf.width, s.dxf.oblique, s.dxf.font] for s in doc.styles),
  "layers": sorted([l.dxf.name, l.dxf.color, l.dxf.linetype, l.dxf.lineweight] for l in doc.layers),
  "dimstyles": sorted([d.dxf.name, d.dxf.dimscale] for d in doc.dimstyles),
  "header": [doc.header.get(v) for v in ("$INSUNITS", "$MEASUREMENT", "$LTSCALE", "$LUNITS", "$ANGBASE", "$ANGDIR",
                                         "$TEXTSTYLE", "$DIMSTYLE")],
  "objects": sorted([o.dxftype(), o.dxf.handle] for o in doc.objects if int(o.dxf.handle, 16) < seed),
  "groups": sorted([n, sorted(e.dxf.handle for e in g)] for n, g in doc.groups),
  "xrecords": sorted([o.dxf.handle, [list(t) for t in o.tags]] for o in doc.objects.query("XRECORD")),
}
print(json.dumps(out))
)PY";

nlohmann::json Summary(const std::string& path) {
    int rc = 0;
    std::string out = RunCommand(std::string(kPython) + " " + Script("summary.py", kSummary) + " " + path + " 200 2>&1", &rc);
    EXPECT_EQ(rc, 0) << out;
    return rc == 0 ? nlohmann::json::parse(out) : nlohmann::json();
}

class CarriedThrough : public DrawingTest {
protected:
    // The fixture opened, `edit` run on the drawing, saved: the summaries of both files.
    std::pair<nlohmann::json, nlohmann::json> OpenEditSave(const std::function<void(AcDbDatabase*)>& edit) {
        // Of this test and process: the cases run side by side.
        const std::string mine = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                                 std::to_string(::getpid());
        const std::string in = ::testing::TempDir() + "carried_in_" + mine + ".dxf",
                          out = ::testing::TempDir() + "carried_out_" + mine + ".dxf";
        std::ofstream(in, std::ios::binary) << Fixture("carried-plan.dxf");
        AcDbDatabase db(false);
        std::wstring error;
        EXPECT_TRUE(vplat::ReadDxfFile(in, &db, &error)) << vplat::WideToUtf8(error);
        EXPECT_TRUE(vplat::LastDxfRepairs().empty());
        if (edit) edit(&db);
        EXPECT_TRUE(vplat::WriteDxfFile(out, &db, &error)) << vplat::WideToUtf8(error);
        return {Summary(in), Summary(out)};
    }
};

}  // namespace

// A drawing opened and saved with no command run reads back, in a second
// reader, with the same entities (arcs, notes, hatches among them, each with
// its line type and style), tables, header settings, objects and groups.
TEST_F(CarriedThrough, ADrawingOpenedAndSavedComesBackWhole) {
    if (!HaveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
    auto [before, after] = OpenEditSave({});
    ASSERT_FALSE(after.is_null());
    EXPECT_TRUE(after["errors"].empty()) << after["errors"].dump();
    for (const char* part : {"entities", "linetypes", "styles", "layers", "dimstyles", "header", "objects", "groups", "xrecords"})
        EXPECT_EQ(after[part], before[part]) << part;
    EXPECT_EQ(after["header"], nlohmann::json::parse(R"([6, 1, 2.5, 2, 90.0, 1, "TITOLI", "QUOTE"])"));
}

// Erasing what carried objects point at keeps the save consistent: the
// line's extension dictionary and its record go with it, the group lists
// the arc alone.
TEST_F(CarriedThrough, ErasingWhatTheyPointAtKeepsTheSaveConsistent) {
    if (!HaveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
    auto [before, after] = OpenEditSave([](AcDbDatabase* db) {
        AcDbObjectId line;
        ASSERT_EQ(db->getAcDbObjectId(line, false, AcDbHandle(0x40)), Acad::eOk);
        AcDbEntity* e = nullptr;
        ASSERT_EQ(acdbOpenObject(e, line, AcDb::kForWrite), Acad::eOk);
        EXPECT_EQ(e->erase(), Acad::eOk);
        e->close();
    });
    ASSERT_FALSE(after.is_null());
    EXPECT_TRUE(after["errors"].empty()) << after["errors"].dump();
    EXPECT_EQ(after["groups"], nlohmann::json::parse(R"([["STRADA", ["41"]]])"));
    EXPECT_EQ(after["xrecords"], nlohmann::json::array());
    nlohmann::json objects = nlohmann::json::array();
    for (const auto& o : before["objects"])
        if (o[1] != "50" && o[1] != "51") objects.push_back(o);
    EXPECT_EQ(after["objects"], objects);
}

// What is carried reads back as it was written: a second save of the saved
// drawing holds the same drawing.
TEST_F(CarriedThrough, ASavedDrawingSavesTheSame) {
    AcDbDatabase first(false), second(false);
    std::wstring error;
    ASSERT_TRUE(vplat::ReadDxfText(Fixture("carried-plan.dxf"), &first, &error)) << vplat::WideToUtf8(error);
    const std::string saved = vplat::WriteDxfText(&first);
    ASSERT_TRUE(vplat::ReadDxfText(saved, &second, &error)) << vplat::WideToUtf8(error);
    EXPECT_TRUE(vplat::LastDxfRepairs().empty());
    EXPECT_EQ(DumpWithoutSeed(&second), DumpWithoutSeed(&first));
    // The tables, entities and objects come back group for group.
    auto part = [](const std::string& s, const char* from, const char* to) {
        size_t a = s.find(from);
        return s.substr(a, s.find(to, a) - a);
    };
    const std::string again = vplat::WriteDxfText(&second);
    EXPECT_EQ(part(again, "TABLES", "ENDSEC"), part(saved, "TABLES", "ENDSEC"));
    EXPECT_EQ(part(again, "ENTITIES", "EOF"), part(saved, "ENTITIES", "EOF"));
}

namespace {

// A title block as current CAD writes it: a centred field, whose attribute
// subclass holds the groups of release 2010 on, and a field of several lines
// (its text embedded after "101 Embedded Object"), in the styles TITOLI and ROMANI.
std::string TitleBlock() {
    const std::string text = "100\nAcDbText\n10\n10\n20\n5\n30\n0\n40\n2.5\n1\nTavola 1\n7\nTITOLI\n72\n1\n11\n50\n21\n5\n31\n0\n";
    const std::string own = "280\n0\n2\nTITOLO\n70\n0\n74\n0\n280\n0\n71\n1\n72\n0\n11\n0\n21\n0\n31\n0\n";
    const std::string lines = "100\nAcDbText\n10\n10\n20\n20\n30\n0\n40\n2.5\n1\nRiga 1\n7\nROMANI\n72\n1\n11\n30\n21\n20\n31\n0\n"
                              "100\nAcDbAttributeDefinition\n280\n0\n3\nNote\n2\nNOTE\n70\n0\n74\n3\n71\n4\n72\n0\n11\n30\n21\n20\n31\n0\n"
                              "101\nEmbedded Object\n10\n30\n20\n20\n30\n0\n40\n2.5\n41\n80\n46\n0\n71\n1\n72\n5\n1\nRiga 1\\PRiga 2\n"
                              "7\nROMANI\n73\n1\n44\n1\n";
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1032\n0\nENDSEC\n"
           "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nSTYLE\n5\n3\n330\n0\n100\nAcDbSymbolTable\n70\n2\n"
           "0\nSTYLE\n5\n17\n330\n3\n100\nAcDbSymbolTableRecord\n100\nAcDbTextStyleTableRecord\n2\nTITOLI\n70\n0\n40\n0\n41\n0.8\n50\n0\n71\n0\n42\n2.5\n3\nromans.shx\n4\n\n"
           "0\nSTYLE\n5\n18\n330\n3\n100\nAcDbSymbolTableRecord\n100\nAcDbTextStyleTableRecord\n2\nROMANI\n70\n0\n40\n0\n41\n1\n50\n15\n71\n0\n42\n2.5\n3\nromanc.shx\n4\n\n"
           "0\nENDTAB\n0\nENDSEC\n"
           "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n5\n30\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockBegin\n2\nCARTIGLIO\n70\n2\n10\n0\n20\n0\n30\n0\n3\nCARTIGLIO\n"
           "0\nATTDEF\n5\n31\n100\nAcDbEntity\n8\n0\n" + text + "100\nAcDbAttributeDefinition\n280\n0\n3\nTitolo\n" + own.substr(6) +
           "0\nATTDEF\n5\n32\n100\nAcDbEntity\n8\n0\n" + lines + "0\nENDBLK\n5\n33\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockEnd\n0\nENDSEC\n"
           "0\nSECTION\n2\nENTITIES\n0\nINSERT\n5\n40\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockReference\n66\n1\n2\nCARTIGLIO\n10\n0\n20\n0\n30\n0\n"
           "0\nATTRIB\n5\n41\n100\nAcDbEntity\n8\n0\n" + text + "100\nAcDbAttribute\n" + own +
           "0\nSEQEND\n5\n42\n100\nAcDbEntity\n8\n0\n0\nENDSEC\n0\nEOF\n";
}

// Per attribute and definition: tag, horizontal justification, alignment
// point, width factor, style, and the text of its embedded lines if any.
const char* kFields = R"PY(
import ezdxf, json, sys
doc = ezdxf.readfile(sys.argv[1])
def field(a):
    lines = a.virtual_mtext_entity().text if a.has_embedded_mtext_entity else None
    return [a.dxf.tag, a.dxf.get("halign", 0), list(a.dxf.get("align_point", (0, 0, 0)))[:2], a.dxf.get("width", 1),
            a.dxf.get("style", "Standard"), lines]
out = {"errors": [str(e.message) for e in doc.audit().errors],
       "definitions": [field(a) for a in doc.blocks.get("CARTIGLIO").query("ATTDEF")],
       "attributes": [[field(a) for a in i.attribs] for i in doc.modelspace().query("INSERT")]}
print(json.dumps(out))
)PY";

}  // namespace

// Each group of an attribute is read in its subclass: a centred field stays
// centred, a field of several lines keeps its lines and width, each in its
// style; an attribute made from a definition takes its style and lines.
TEST_F(DrawingTest, TitleBlockFieldsKeepPlaceStyleAndLines) {
    AcDbDatabase read(false);
    std::wstring error;
    ASSERT_TRUE(vplat::ReadDxfText(TitleBlock(), &read, &error)) << vplat::WideToUtf8(error);
    AcDbObjectId blockId = vplat::Peek<AcDbBlockTable>(read.blockTableId())->find(L"CARTIGLIO");
    std::vector<AcDbAttributeDefinition*> defs;
    for (AcDbObjectId id : vplat::Peek<AcDbBlockTableRecord>(blockId)->entityIds())
        if (auto* d = vplat::Peek<AcDbAttributeDefinition>(id)) defs.push_back(d);
    ASSERT_EQ(defs.size(), 2u);
    // The text part's groups, not those of the attribute part after them.
    EXPECT_EQ(defs[0]->horizontalMode(), 1);
    EXPECT_EQ(vplat::TagReal(defs[1]->data(), 41, 1), 1.0);
    EXPECT_EQ(vplat::TagText(defs[1]->data(), 7), L"ROMANI");

    // A second reference, its attributes made from the definitions.
    auto* ref = new AcDbBlockReference(AcGePoint3d(100, 0, 0), blockId);
    ASSERT_FALSE(AppendToBlock(&read, ref, ACDB_MODEL_SPACE).isNull());
    AcDbBlockReference* open = nullptr;
    ASSERT_EQ(acdbOpenObject(open, ref->objectId(), AcDb::kForWrite), Acad::eOk);
    for (auto* def : defs) {
        auto* att = new AcDbAttribute;
        ASSERT_EQ(att->setAttributeFromBlock(def, open->blockTransform()), Acad::eOk);
        ASSERT_EQ(open->appendAttribute(att), Acad::eOk);
        att->close();
    }
    open->close();

    const std::string saved = vplat::WriteDxfText(&read);
    AcDbDatabase back(false);
    ASSERT_TRUE(vplat::ReadDxfText(saved, &back, &error)) << vplat::WideToUtf8(error);
    if (!ezdxf_support::HaveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
    const std::string path = ::testing::TempDir() + "title_block_" + std::to_string(::getpid()) + ".dxf";
    std::ofstream(path, std::ios::binary) << saved;
    int rc = 0;
    std::string out = ezdxf_support::RunCommand(
        std::string(ezdxf_support::kPython) + " " + ezdxf_support::Script("fields.py", kFields) + " " + path + " 2>&1", &rc);
    ASSERT_EQ(rc, 0) << out;
    auto j = nlohmann::json::parse(out);
    EXPECT_TRUE(j["errors"].empty()) << j["errors"].dump();
    const auto title = nlohmann::json::parse(R"(["TITOLO", 1, [50.0, 5.0], 1, "TITOLI", null])");
    const auto note = nlohmann::json::parse(R"(["NOTE", 1, [30.0, 20.0], 1, "ROMANI", "Riga 1\\PRiga 2"])");
    EXPECT_EQ(j["definitions"], nlohmann::json::array({title, note}));
    ASSERT_EQ(j["attributes"].size(), 2u);
    EXPECT_EQ(j["attributes"][0], nlohmann::json::array({title}));
    // Made here: moved with the reference, the definition's style and lines.
    auto moved = [](nlohmann::json f) {
        f[2][0] = f[2][0].get<double>() + 100;
        return f;
    };
    EXPECT_EQ(j["attributes"][1], nlohmann::json::array({moved(title), moved(note)}));
}

// A drawing inserted as a block (the title block, the north arrow) brings
// the entities the model does not keep, and the styles and line types its
// texts and layers name.
TEST_F(CarriedThrough, ADrawingInsertedAsABlockBringsItsStylesAndEntities) {
    AcDbDatabase source(false);
    std::wstring error;
    ASSERT_TRUE(vplat::ReadDxfText(Fixture("carried-plan.dxf"), &source, &error)) << vplat::WideToUtf8(error);
    AcDbObjectId block;
    ASSERT_EQ(db()->insert(block, L"PIANTA", &source), Acad::eOk);
    AcDbDatabase back(false);
    const std::string saved = vplat::WriteDxfText(db());
    ASSERT_TRUE(vplat::ReadDxfText(saved, &back, &error)) << vplat::WideToUtf8(error);
    std::vector<std::wstring> kinds;
    AcDbObjectId pianta = vplat::Peek<AcDbBlockTable>(back.blockTableId())->find(L"PIANTA");
    for (AcDbObjectId id : vplat::Peek<AcDbBlockTableRecord>(pianta)->entityIds()) kinds.push_back(vplat::Peek<AcDbEntity>(id)->dxfName());
    EXPECT_EQ(kinds, (std::vector<std::wstring>{L"LINE", L"ARC", L"TEXT", L"MTEXT", L"HATCH"}));
    std::map<std::wstring, double> widths;
    for (AcDbObjectId id : vplat::CarriedOf(&back)->Table(L"STYLE")->records) {
        const auto& d = vplat::Peek<AcDbCarriedObject>(id)->data();
        widths[vplat::TagText(d, 2)] = vplat::TagReal(d, 41);
    }
    EXPECT_EQ(widths, (std::map<std::wstring, double>{{L"Standard", 1.0}, {L"TITOLI", 0.8}, {L"ROMANI", 1.0}}));
    EXPECT_NE(vplat::CarriedOf(&back)->Table(L"LTYPE"), nullptr);
    if (!HaveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
    const std::string path = ::testing::TempDir() + "inserted_" + std::to_string(::getpid()) + ".dxf";
    std::ofstream(path, std::ios::binary) << saved;
    nlohmann::json s = Summary(path);
    EXPECT_TRUE(s["errors"].empty()) << s["errors"].dump();
    bool dashed = false;
    for (const auto& l : s["linetypes"]) dashed = dashed || l[0] == "DASHED";
    EXPECT_TRUE(dashed);
}

// A layer the reading makes for an entity takes a handle above the file's
// seed: an object further on keeps its own, and what points at it finds it.
TEST_F(DrawingTest, WhatTheReadingMakesTakesNoHandleOfTheFile) {
    const std::string text = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$HANDSEED\n5\n100\n0\nENDSEC\n"
                             "0\nSECTION\n2\nENTITIES\n0\nLINE\n5\n30\n8\nNUOVO\n10\n0\n20\n0\n11\n1\n21\n1\n"
                             "0\nCIRCLE\n5\n31\n8\n0\n10\n0\n20\n0\n40\n1\n0\nENDSEC\n0\nEOF\n";
    AcDbDatabase read(false);
    std::wstring error;
    ASSERT_TRUE(vplat::ReadDxfText(text, &read, &error)) << vplat::WideToUtf8(error);
    AcDbObjectId circle;
    ASSERT_EQ(read.getAcDbObjectId(circle, false, AcDbHandle(0x31)), Acad::eOk);
    EXPECT_NE(vplat::Peek<AcDbCircle>(circle), nullptr);
}
