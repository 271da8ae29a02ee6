// Drawings written by other DXF tools: their ways of writing the same
// drawing read as that drawing, and what they hold beyond the model comes
// back on saving.
#include <fstream>
#include <regex>

#include "DrawingFixture.h"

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
    std::string path = ::testing::TempDir() + "foreign_" + name + ".dxf";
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
                std::string t = std::regex_replace(s, std::regex("\n( 10| 20| 70| 40| 62)\n([0-9])"), "\n$1\n+$2");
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
