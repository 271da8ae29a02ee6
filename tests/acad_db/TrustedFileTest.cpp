// What a program that trusts a saved drawing relies on, read from the text
// the writer gives: the handle seed above every handle, no anonymous block
// nothing references, a class entry for the layouts, every group of a
// viewport, texts of extended data within 255 bytes and only finite numbers,
// each said when the drawing held what no file holds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "DrawingFixture.h"
#include "DrawingTrust.h"

namespace {

// The names of the BLOCKs a file defines.
std::set<std::string> BlocksOf(const std::string& text) {
    std::set<std::string> out;
    for (size_t at = text.find("\nBLOCK\n"); at != std::string::npos; at = text.find("\nBLOCK\n", at + 1)) {
        size_t name = text.find("\n  2\n", at);
        size_t end = text.find('\n', name + 5);
        out.insert(text.substr(name + 5, end - name - 5));
    }
    return out;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

}  // namespace

// A reference whose attributes come after it joined the drawing (as the
// sheet-outline and title-block commands make them) gets the end of its
// attribute list numbered then, below the seed, like every other object.
TEST_F(DrawingTest, TheSeedIsAboveTheEndOfEveryAttributeList) {
    AcDbObjectId block = AddBlock(L"*X");
    const wchar_t* name = vplat::Peek<AcDbBlockTableRecord>(block)->name().c_str();
    Append(new AcDbAttributeDefinition(AcGePoint3d(), L"", L"SCALEDISTR", L"Scala: "), name);
    for (bool attributesFirst : {false, true}) {
        auto* ref = new AcDbBlockReference(AcGePoint3d(), block);
        auto* att = new AcDbAttribute(AcGePoint3d(), L"500.000000", L"SCALEDISTR");
        if (attributesFirst) {
            ref->appendAttribute(att);
            Append(ref);
        } else {
            AcDbObjectId id = Append(ref);
            AcDbBlockReference* open = nullptr;
            ASSERT_EQ(acdbOpenObject(open, id, AcDb::kForWrite), Acad::eOk);
            ASSERT_EQ(open->appendAttribute(att), Acad::eOk);
            open->close();
        }
        att->close();
    }
    AcGePoint3dArray pts;
    pts.append(AcGePoint3d(0, 0, 0));
    pts.append(AcGePoint3d(1, 0, 0));
    Append(new AcDb2dPolyline(AcDb::k2dSimplePoly, pts));
    const std::string text = vplat::WriteDxfText(db());
    EXPECT_EQ(Joined(drawing_trust::Breaches(text)), "");
    // The seed the drawing answers is the file's: the next object made takes
    // no handle of the file.
    auto back = RoundTrip();
    EXPECT_EQ(Joined(drawing_trust::Breaches(vplat::WriteDxfText(back.get()))), "");
}

// Anonymous blocks reached from a named block or a layout through live
// references are saved; every other anonymous block is left out, as the
// CAD host purges it on save, and a named block stays whatever uses it.
TEST_F(DrawingTest, AnonymousBlocksNothingReferencesAreNotSaved) {
    auto anonymous = [this](double radius) {
        AcDbObjectId id = AddBlock(L"*X");
        Append(new AcDbCircle(AcGePoint3d(), AcGeVector3d::kZAxis, radius),
               vplat::Peek<AcDbBlockTableRecord>(id)->name().c_str());
        return id;
    };
    auto nameOf = [](AcDbObjectId id) { return vplat::WideToUtf8(vplat::Peek<AcDbBlockTableRecord>(id)->name()); };
    AcDbObjectId used = anonymous(1), unused = anonymous(2), erasedUse = anonymous(3), onlyFromUnused = anonymous(4),
                 fromNamed = anonymous(5), nested = anonymous(6);
    Append(new AcDbBlockReference(AcGePoint3d(), used));
    AcDbObjectId ref = Append(new AcDbBlockReference(AcGePoint3d(), erasedUse));
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, ref, AcDb::kForWrite), Acad::eOk);
    e->erase();
    e->close();
    Append(new AcDbBlockReference(AcGePoint3d(), onlyFromUnused), vplat::Utf8ToWide(nameOf(unused)).c_str());
    AddBlock(L"NOBODYUSESME");
    Append(new AcDbBlockReference(AcGePoint3d(), fromNamed), L"NOBODYUSESME");
    Append(new AcDbBlockReference(AcGePoint3d(), nested), vplat::Utf8ToWide(nameOf(used)).c_str());

    const std::set<std::string> written = BlocksOf(vplat::WriteDxfText(db()));
    const struct {
        AcDbObjectId block;
        bool saved;
    } cases[] = {{used, true}, {unused, false}, {erasedUse, false}, {onlyFromUnused, false},
                 {fromNamed, true}, {nested, true}};
    for (const auto& c : cases) EXPECT_EQ(written.count(nameOf(c.block)), c.saved ? 1u : 0u) << nameOf(c.block);
    EXPECT_EQ(written.count("NOBODYUSESME"), 1u);
    EXPECT_EQ(Joined(drawing_trust::Breaches(vplat::WriteDxfText(db()))), "");
}

// The layouts have their class entry, counting them; a viewport made here
// carries every group of its release, and one read from a file keeps the
// values the file gave it.
TEST_F(DrawingTest, ClassesAndViewportGroupsAreWritten) {
    AddViewportLayout(L"T45", 100, AcGePoint3d(10, 20, 0), 50);
    const std::string text = vplat::WriteDxfText(db());
    EXPECT_NE(text.find("  0\nCLASS\n  1\nLAYOUT\n  2\nAcDbLayout\n  3\nObjectDBX Classes\n 90\n0\n 91\n3\n"),
              std::string::npos);
    EXPECT_EQ(Joined(drawing_trust::Breaches(text)), "");

    // Snap spacing 5 x 2.5, render mode 3, brightness 7: another tool's
    // viewport read and written again.
    std::string other = text;
    const size_t viewport = other.rfind("\nVIEWPORT\n");
    ASSERT_NE(viewport, std::string::npos);
    for (auto [from, to] : {std::pair<std::string, std::string>{" 14\n10.0\n 24\n10.0\n", " 14\n5.0\n 24\n2.5\n"},
                           {"281\n0\n", "281\n3\n"},
                           {"141\n0.0\n", "141\n7.0\n"}}) {
        size_t at = other.find(from, viewport);
        ASSERT_NE(at, std::string::npos) << from;
        other.replace(at, from.size(), to);
    }
    AcDbDatabase back(false);
    std::wstring error;
    ASSERT_TRUE(vplat::ReadDxfText(other, &back, &error)) << vplat::WideToUtf8(error);
    const std::string again = vplat::WriteDxfText(&back);
    for (const char* kept : {" 14\n5.0\n 24\n2.5\n", "281\n3\n", "141\n7.0\n"})
        EXPECT_NE(again.find(kept), std::string::npos) << kept;
}

// A text of extended data a file brings beyond 255 bytes is cut on a whole
// character, with a repair line; the bytes of the characters decide.
TEST(DxfXDataTexts, LongTextsOfAFileAreCutOnAWholeCharacter) {
    const struct {
        const char* name;
        std::wstring text;
        size_t characters;  // kept
    } cases[] = {
        {"ASCII", std::wstring(300, L'a'), 255},
        {"two bytes", std::wstring(300, L'\u00e8'), 127},
        {"three bytes", std::wstring(100, L'\u20ac'), 85},
        {"four bytes", std::wstring(70, L'\U0001F600'), 63},
        {"255 bytes exactly", std::wstring(85, L'\u20ac'), 85},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AcDbDatabase db;
        acdbHostApplicationServices()->setWorkingDatabase(&db);
        acdbRegApp(L"QV-TEST");
        auto* line = new AcDbLine(AcGePoint3d(), AcGePoint3d(1, 0, 0));
        resbuf* chain = acutBuildList(1001, L"QV-TEST", 1000, c.text.c_str(), RTNONE);
        line->setXData(chain);
        acutRelRb(chain);
        AppendToBlock(&db, line, ACDB_MODEL_SPACE);
        // Written as it is held, the way another tool would write it.
        std::string text = vplat::WriteDxfText(&db);
        const std::string utf8 = vplat::WideToUtf8(c.text);
        const std::string cut = vplat::WideToUtf8(c.text.substr(0, c.characters));
        size_t at = text.find(cut);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, cut.size(), utf8);
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);

        AcDbDatabase back(false);
        std::wstring error;
        ASSERT_TRUE(vplat::ReadDxfText(text, &back, &error)) << vplat::WideToUtf8(error);
        std::wstring read;
        for (const auto& s : back.store().Stubs())
            if (auto* l = AcDbLine::cast(s->object); l && !l->xdataGroups().empty())
                read = std::wstring(l->xdataGroups()[0].items[0].s());
        EXPECT_EQ(read, c.text.substr(0, c.characters));
        const auto& repairs = vplat::LastDxfRepairs();
        if (utf8.size() > 255) {
            ASSERT_EQ(repairs.size(), 1u);
            EXPECT_NE(repairs[0].find(L"a text of extended data of " + std::to_wstring(utf8.size()) + L" bytes cut to"),
                      std::wstring::npos)
                << vplat::WideToUtf8(repairs[0]);
        } else {
            EXPECT_TRUE(repairs.empty());
        }
    }
}

// What the drawing holds and no file can is never written as it stands nor
// changed without a word: a long text of extended data is cut, a value that
// is no number written as 0.0, and each is named with its object.
TEST_F(DrawingTest, WhatNoFileHoldsIsReplacedAndSaid) {
    acdbRegApp(L"QV-TEST");
    auto* line = new AcDbLine(AcGePoint3d(), AcGePoint3d(1, 0, 0));
    const std::wstring name(300, L'x');
    resbuf* chain = acutBuildList(1001, L"QV-TEST", 1000, name.c_str(), 1040,
                                  std::numeric_limits<double>::quiet_NaN(), 1040,
                                  std::numeric_limits<double>::infinity(), 1040, 2.5, RTNONE);
    AcDbObjectId id = AppendWithData(line, chain, false, ACDB_MODEL_SPACE);
    // Binary data are no text: 150 bytes as 300 hexadecimal digits stay whole.
    AcDbObjectId binary = Append(new AcDbLine(AcGePoint3d(), AcGePoint3d(0, 1, 0)));
    const std::wstring hex(300, L'A');
    vplat::Peek<AcDbLine>(binary)->xdataGroups().push_back({L"QV-TEST", {vplat::DxfTag::Text(1004, hex)}});
    const std::string text = vplat::WriteDxfText(db());
    EXPECT_NE(text.find("1004\n" + std::string(300, 'A') + "\n"), std::string::npos);
    EXPECT_EQ(Joined(drawing_trust::Breaches(text)), "");
    EXPECT_NE(text.find("1000\n" + std::string(255, 'x') + "\n1040\n0.0\n1040\n0.0\n1040\n2.5\n"), std::string::npos);
    const std::wstring h = id.handle().text();
    const std::vector<std::wstring> expected = {
        L"object " + h + L", group 1000: a text of 300 bytes cut to 255 (at most 255)",
        L"object " + h + L", group 1040: a value that is not a number written as 0.0",
        L"object " + h + L", group 1040: an infinite value written as 0.0"};
    EXPECT_EQ(vplat::LastDxfWriteNotes(), expected);
    // A save says so on the transcript.
    const std::string path = ::testing::TempDir() + "notes_" + std::to_string(getpid()) + ".dxf";
    ASSERT_EQ(db()->dxfOut(vplat::Utf8ToWide(path).c_str()), Acad::eOk);
    EXPECT_NE(vplat::Transcript::Get().Render().find("[drawing] saved object " + vplat::WideToUtf8(h) +
                                                   ", group 1040: a value that is not a number written as 0.0"),
              std::string::npos)
        << vplat::Transcript::Get().Render();
    std::remove(path.c_str());
}

namespace {

// The value of the first group `code` after `from` in a file's text.
std::string ValueAfter(const std::string& text, size_t from, const std::string& code) {
    size_t at = text.find(code + "\n", from);
    size_t end = text.find('\n', at + code.size() + 1);
    return text.substr(at + code.size() + 1, end - at - code.size() - 1);
}

void Replace(std::string& text, size_t from, const std::string& what, const std::string& with) {
    size_t at = text.find(what, from);
    ASSERT_NE(at, std::string::npos) << what;
    text.replace(at, what.size(), with);
}

}  // namespace

// The check finds each breach in a file the writer made whole and then
// spoiled in one place.
TEST_F(DrawingTest, TheCheckFindsEachBreach) {
    acdbRegApp(L"QV-TEST");
    AppendWithData(new AcDbLine(AcGePoint3d(), AcGePoint3d(1, 0, 0)),
                   acutBuildList(1001, L"QV-TEST", 1000, L"abc", 1040, 2.5, RTNONE), false, ACDB_MODEL_SPACE);
    AcDbObjectId block = AddBlock(L"*X");
    Append(new AcDbAttributeDefinition(AcGePoint3d(), L"", L"T", L"T: "),
           vplat::Peek<AcDbBlockTableRecord>(block)->name().c_str());
    auto* ref = new AcDbBlockReference(AcGePoint3d(), block);
    auto* att = new AcDbAttribute(AcGePoint3d(), L"1", L"T");
    ref->appendAttribute(att);
    att->close();
    Append(ref);
    AddViewportLayout(L"T1", 100, AcGePoint3d(), 50);
    const std::string good = vplat::WriteDxfText(db());
    ASSERT_EQ(Joined(drawing_trust::Breaches(good)), "");

    const size_t line = good.find("\nLINE\n"), viewport = good.rfind("\nVIEWPORT\n"), attrib = good.find("\nATTRIB\n");
    const std::string lineHandle = ValueAfter(good, line, "  5"), lineOwner = ValueAfter(good, line, "330");
    const struct {
        const char* name;
        std::function<void(std::string&)> spoil;
        const char* found;
    } cases[] = {
        {"seed below the handles",
         [&](std::string& t) {
             Replace(t, 0, "$HANDSEED\n  5\n" + ValueAfter(t, t.find("$HANDSEED"), "  5"), "$HANDSEED\n  5\n1");
         },
         "not below $HANDSEED"},
        {"a handle twice",
         [&](std::string& t) { Replace(t, viewport, "  5\n" + ValueAfter(t, viewport, "  5"), "  5\n" + lineHandle); },
         "taken already"},
        {"an owner the file lacks",
         [&](std::string& t) { Replace(t, line, "330\n" + lineOwner, "330\nFFFFFF"); }, "names FFFFFF, no object"},
        {"an attribute owned by the space",
         [&](std::string& t) { Replace(t, attrib, "330\n" + ValueAfter(t, attrib, "330"), "330\n" + lineOwner); },
         "ATTRIB owned by another object than its entity"},
        {"no class for the layouts",
         [&](std::string& t) {
             size_t from = t.find("  0\nCLASS\n"), to = t.find("  0\nENDSEC\n", from);
             t.erase(from, to - from);
         },
         "LAYOUT has no entry in the CLASSES section"},
        {"a viewport without its grid frequency", [&](std::string& t) { Replace(t, viewport, " 61\n5\n", ""); },
         "lacks the groups 61"},
        {"a text of 300 bytes",
         [&](std::string& t) { Replace(t, line, "1000\nabc\n", "1000\n" + std::string(300, 'a') + "\n"); },
         "a text of extended data of 300 bytes"},
        {"a group after the extended data",
         [&](std::string& t) { Replace(t, line, "1040\n2.5\n", "1040\n2.5\n 62\n1\n"); },
         "LINE: group 62 after the extended data"},
        {"a value that is no number", [&](std::string& t) { Replace(t, line, "1040\n2.5\n", "1040\nnan\n"); },
         "\"nan\" is no finite number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string spoilt = good;
        c.spoil(spoilt);
        const std::string found = Joined(drawing_trust::Breaches(spoilt));
        EXPECT_NE(found.find(c.found), std::string::npos) << found;
    }
}

// With VORTANA_KEEP_DRAWINGS naming a folder, each drawing written leaves a
// copy of its very bytes there, so that the check can read it after the
// test removed its own; without it nothing is kept.
TEST_F(DrawingTest, EveryDrawingWrittenLeavesACopyForTheCheck) {
    Append(new AcDbLine(AcGePoint3d(), AcGePoint3d(1, 0, 0)));
    const std::string folder = ::testing::TempDir() + "kept_" + std::to_string(getpid());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const char* before = std::getenv("VORTANA_KEEP_DRAWINGS");
    const std::string saved = before ? before : "";
    auto copies = [&] {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(folder)) {
            std::ifstream in(e.path(), std::ios::binary);
            out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return out;
    };
    ::setenv("VORTANA_KEEP_DRAWINGS", folder.c_str(), 1);
    const std::string path = folder + "/../kept_" + std::to_string(getpid()) + ".dxf";
    std::wstring error;
    ASSERT_TRUE(vplat::WriteDxfFile(path, db(), &error));
    std::ifstream in(path, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    EXPECT_EQ(copies(), std::vector<std::string>{file});
    const std::string text = vplat::WriteDxfText(db());
    EXPECT_EQ(copies().size(), 2u);
    ::unsetenv("VORTANA_KEEP_DRAWINGS");
    vplat::WriteDxfText(db());
    EXPECT_EQ(copies().size(), 2u);
    if (before) ::setenv("VORTANA_KEEP_DRAWINGS", saved.c_str(), 1);
    std::filesystem::remove_all(folder);
}

// A dimension of another tool names its anonymous block by name only: the
// block is saved with it, and one nothing names is not.
TEST(DxfBlocksKept, ABlockACarriedEntityNamesIsSaved) {
    const char* kFile =
        "0\nSECTION\n2\nBLOCKS\n"
        "0\nBLOCK\n8\n0\n2\n*D1\n70\n1\n10\n0\n20\n0\n30\n0\n3\n*D1\n"
        "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n0\nENDBLK\n"
        "0\nBLOCK\n8\n0\n2\n*D2\n70\n1\n10\n0\n20\n0\n30\n0\n3\n*D2\n"
        "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n2\n21\n0\n31\n0\n0\nENDBLK\n"
        "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
        "0\nDIMENSION\n8\n0\n2\n*D1\n10\n0\n20\n0\n30\n0\n11\n0\n21\n0\n31\n0\n70\n0\n"
        "0\nENDSEC\n0\nEOF\n";
    AcDbDatabase db(false);
    std::wstring error;
    ASSERT_TRUE(vplat::ReadDxfText(kFile, &db, &error)) << vplat::WideToUtf8(error);
    const std::set<std::string> written = BlocksOf(vplat::WriteDxfText(&db));
    EXPECT_EQ(written.count("*D1"), 1u);
    EXPECT_EQ(written.count("*D2"), 0u);
}
