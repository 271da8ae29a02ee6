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
// saved, and the save declares them.
TEST(ConvertedDrawing, KindsWithoutTheirClassesAreKeptAndDeclared) {
    AcDbDatabase db(false);
    std::wstring error;
    ASSERT_TRUE(vplat::ReadDxfText(Fixture("classes-left-out.dxf"), &db, &error)) << vplat::WideToUtf8(error);
    EXPECT_EQ(Repairs(), std::vector<std::string>{});
    EXPECT_EQ(EntitiesByBlock(&db)["*MODEL_SPACE"], std::set<std::string>{"40"});

    const std::string saved = vplat::WriteDxfText(&db);
    for (const char* kind : {"\nMESH\n  5\n40\n", "\nACDBPLACEHOLDER\n  5\nF\n", "CLASS\n  1\nMESH\n  2\nAcDbSubDMesh\n",
                             "CLASS\n  1\nACDBPLACEHOLDER\n  2\nAcDbPlaceHolder\n"})
        EXPECT_NE(saved.find(kind), std::string::npos) << kind;
    EXPECT_EQ(Joined(drawing_trust::Breaches(saved)), "");
    EXPECT_EQ(AuditOf(saved), "");
}
