/*
 * Checks that drawings survive DXF writing and reading. DumpWithoutSeed turns a database's JSON
 * dump into text without its handle seed, so that dumps can be compared. The parameterized suite
 * runs each Fixture's build lambda on a fresh DrawingTest and compares dumps before and after one
 * trip and then a second trip. The other tests check that block references still resolve after
 * reading and that erased entities are dropped. The last test pins the sample files' written bytes
 * by size and a 64-bit FNV-1a hash.
 */
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>

#include <unistd.h>

#include "DrawingFixture.h"
#include "HostText.h"

#include <nlohmann/json.hpp>

std::string DumpWithoutSeed(const AcDbDatabase* db) {
    // ordered_json keeps the keys in dump order, so equal drawings give equal text and a mismatch
    // shows as a line-by-line diff of the indented dump.
    auto j = nlohmann::ordered_json::parse(vplat::DumpDrawingJson(db));
    // The seed is removed so that a seed changed by the trip does not fail a comparison of
    // otherwise equal drawings.
    j.erase("handseed");
    return j.dump(1);
}

namespace {

// The test name comes from `name` through the instantiation's name generator; `build` adds the
// entities under test to the fixture's database.
struct Fixture {
    const char* name;
    std::function<void(DrawingTest&)> build;
};

// Keeps the points in the order given; the polyline constructors take them as vertices in that
// order.
AcGePoint3dArray Points(std::initializer_list<AcGePoint3d> pts) {
    AcGePoint3dArray a;
    for (const auto& p : pts) a.append(p);
    return a;
}

}  // namespace

class DxfRoundTrip : public DrawingTest, public ::testing::WithParamInterface<Fixture> {};

// Every kind survives DXF -> database -> DXF with its geometry, layer and
// extended data: the drawing read back dumps exactly as the original.
TEST_P(DxfRoundTrip, KeepsEveryEntity) {
    // The layer and the registered application exist before any build runs, because the first
    // fixture puts its polyline on that layer and its extended data under that application.
    AddLayer(L"QV-CIGLI", 3);
    acdbRegApp(L"QV-VORTANA-NPOLI");
    GetParam().build(*this);
    std::string before = DumpWithoutSeed(db());
    auto back = RoundTrip();
    EXPECT_EQ(DumpWithoutSeed(back.get()), before);
    // And a second trip changes nothing further.
    std::string text = vplat::WriteDxfText(back.get());
    // Built with false, so the database starts empty and everything it holds comes from the text.
    AcDbDatabase again(false);
    ASSERT_TRUE(vplat::ReadDxfText(text, &again, nullptr));
    EXPECT_EQ(DumpWithoutSeed(&again), before);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DxfRoundTrip,
    ::testing::Values(
        Fixture{"Polyline2dWithBulgesAndXData",
                [](DrawingTest& t) {
                    // One bulge per vertex: 0.41421356… is tan(π/8), a 90° counter-clockwise arc;
                    // -0.25 bends the other way; 0 is straight.
                    AcGeDoubleArray b;
                    b.append(0.41421356237309503);
                    b.append(-0.25);
                    b.append(0);
                    auto* p = new AcDb2dPolyline(AcDb::k2dSimplePoly,
                                                 Points({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}), 0, false, 0, 0, &b);
                    p->setLayer(L"qv-cigli");
                    AcDbObjectId id = t.Append(p);
                    // The z of 1e-12 checks that a tiny value is not rounded away in the text.
                    ads_point pt = {1.5, -2.25, 1e-12};
                    // The braces nest a list; 70000 goes under the 32-bit group 1071 because it is
                    // outside the 16-bit range of 1070; the last text holds non-ASCII characters
                    // to exercise encoding.
                    t.SetXData(id, acutBuildList(1001, L"QV-VORTANA-NPOLI", 1000, L"CDX", 1000, L"Via Roma",
                                                 1002, L"{", 1040, 3.14159265, 1070, 12, 1071, 70000, 1002, L"}",
                                                 1010, pt, 1000, L"perché \u20ac", RTNONE));
                }},
        Fixture{"ClosedPolyline2dAndPolyline3d",
                [](DrawingTest& t) {
                    t.Append(new AcDb2dPolyline(AcDb::k2dSimplePoly, Points({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}), 2.5,
                                                true));
                    t.Append(new AcDb3dPolyline(AcDb::k3dSimplePoly, Points({{0, 0, 1}, {1, 2, 3}, {5, 5, -2}})));
                }},
        Fixture{"LightweightPolyline",
                [](DrawingTest& t) {
                    auto* p = new AcDbPolyline;
                    p->addVertexAt(0, AcGePoint2d(0, 0), 0.5);
                    p->addVertexAt(1, AcGePoint2d(3, 4));
                    p->addVertexAt(2, AcGePoint2d(6, 0), -1);
                    p->setClosed(true);
                    t.Append(p);
                }},
        Fixture{"LineCircleTextFace",
                [](DrawingTest& t) {
                    // Coordinates of very different magnitudes check that numbers keep their
                    // precision.
                    t.Append(new AcDbLine(AcGePoint3d(0.1, 0.2, 0.3), AcGePoint3d(1e6, -1e-7, 0)));
                    auto* c = new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 2.75);
                    c->setColorIndex(1);
                    t.Append(c);
                    // Height 0.2 and rotation π/4 radians.
                    t.Append(new AcDbText(AcGePoint3d(1, 2, 0), L"2.000 %", AcDbObjectId::kNull, 0.2, 0.7853981633974483));
                    t.Append(new AcDbFace(AcGePoint3d(0, 0, 1), AcGePoint3d(1, 0, 2), AcGePoint3d(1, 1, 3),
                                          AcGePoint3d(0, 1, 4)));
                }},
        Fixture{"AnonymousBlockWithAttributeAndReference",
                [](DrawingTest& t) {
                    // The name actually given to "*X" is read back from the record, because the
                    // table numbers anonymous blocks.
                    AcDbObjectId block = t.AddBlock(L"*X");
                    t.Append(new AcDb2dPolyline(AcDb::k2dSimplePoly,
                                                Points({{0, 0, 0}, {210, 0, 0}, {210, 148.5, 0}, {0, 148.5, 0}}), 0,
                                                true),
                             vplat::Peek<AcDbBlockTableRecord>(block)->name().c_str());
                    auto* def = new AcDbAttributeDefinition(AcGePoint3d(), L"", L"SCALEDISTR", L"Scala: ");
                    def->setHeight(7.425);
                    t.Append(def, vplat::Peek<AcDbBlockTableRecord>(block)->name().c_str());
                    auto* ref = new AcDbBlockReference(AcGePoint3d(100, 50, 0), block);
                    ref->setRotation(1.5707963267948966);
                    auto* att = new AcDbAttribute(AcGePoint3d(100, 50, 0), L"500.000000", L"SCALEDISTR");
                    ref->appendAttribute(att);
                    // The attribute is closed once the reference holds it; the reference is
                    // appended afterwards.
                    att->close();
                    t.Append(ref);
                }},
        Fixture{"LayoutWithViewport", [](DrawingTest& t) {
                    // The viewport goes into the current layout's paper space, so T45 is made
                    // current first. Model is made current again so that the line lands in model
                    // space.
                    ASSERT_EQ(vplat::AddLayout(t.db(), L"T45"), 1);
                    ASSERT_TRUE(vplat::SetCurrentLayout(t.db(), L"T45"));
                    auto* vp = new AcDbViewport;
                    vp->setCenterPoint(AcGePoint3d(105, 74.25, 0));
                    vp->setWidth(210);
                    vp->setHeight(148.5);
                    vp->setViewCenter(AcGePoint2d(105, 74.25));
                    vp->setViewTarget(AcGePoint3d(1000, 2000, 0));
                    vp->setViewHeight(148.5);
                    vp->setTwistAngle(-0.5);
                    t.Append(vp, ACDB_PAPER_SPACE);
                    ASSERT_TRUE(vplat::SetCurrentLayout(t.db(), L"Model"));
                    t.Append(new AcDbLine(AcGePoint3d(), AcGePoint3d(1, 1, 0)));
                }}),
    [](const ::testing::TestParamInfo<Fixture>& info) { return std::string(info.param.name); });

// A block reference keeps pointing at its block by name across the file,
// even when the block comes later in the block table than its user.
TEST_F(DrawingTest, ReferencesResolveAfterReading) {
    AcDbObjectId inner = AddBlock(L"INNER");
    Append(new AcDbCircle(AcGePoint3d(), AcGeVector3d::kZAxis, 1), L"INNER");
    AcDbObjectId outer = AddBlock(L"OUTER");
    Append(new AcDbBlockReference(AcGePoint3d(5, 0, 0), inner), L"OUTER");
    Append(new AcDbBlockReference(AcGePoint3d(0, 5, 0), outer));
    auto back = RoundTrip();
    AcDbBlockTable* bt = nullptr;
    ASSERT_EQ(back->getBlockTable(bt, AcDb::kForRead), Acad::eOk);
    AcDbObjectId model, innerBack;
    bt->getAt(ACDB_MODEL_SPACE, model);
    bt->getAt(L"inner", innerBack);
    bt->close();
    // The outer reference is the only entity appended to model space, so it is the first id there.
    auto* ref = vplat::Peek<AcDbBlockReference>(vplat::Peek<AcDbBlockTableRecord>(model)->entityIds().front());
    ASSERT_NE(ref, nullptr);
    auto* outerBack = vplat::Peek<AcDbBlockTableRecord>(ref->blockTableRecord());
    ASSERT_NE(outerBack, nullptr);
    EXPECT_EQ(outerBack->name(), L"OUTER");
    auto* nested = vplat::Peek<AcDbBlockReference>(outerBack->entityIds().front());
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->blockTableRecord(), innerBack);
}

// Erased entities are not written; handles of the others stay.
TEST_F(DrawingTest, ErasedEntitiesAreNotSaved) {
    AcDbObjectId a = Append(new AcDbLine(AcGePoint3d(), AcGePoint3d(1, 0, 0)));
    AcDbObjectId b = Append(new AcDbLine(AcGePoint3d(), AcGePoint3d(2, 0, 0)));
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, a, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(e->erase(), Acad::eOk);
    e->close();
    auto back = RoundTrip();
    AcDbObjectId id;
    // The erased line's handle resolves to nothing in the drawing read back; the surviving line
    // keeps its handle.
    EXPECT_NE(back->getAcDbObjectId(id, false, a.handle()), Acad::eOk);
    ASSERT_EQ(back->getAcDbObjectId(id, false, b.handle()), Acad::eOk);
    EXPECT_NE(vplat::Peek<AcDbLine>(id), nullptr);
}

// The samples read and written again give the very bytes the writer has
// always given them (size and a 64-bit FNV-1a of the text): a faster reader
// or writer must not change a single character of a saved drawing.
TEST(DxfSavedBytes, SamplesAreWrittenAsBefore) {
    // Expected byte count and FNV-1a hash of each sample's written text.
    struct Saved {
        const char* sample;
        size_t size;
        uint64_t fnv;
    };
    const Saved saved[] = {
        // With the header settings, view and table records the samples hold
        // beyond the model, carried through.
        {"rotatoria-tre-rami.dxf", 28587, 0x115afc2ac6ad1a07ull},
        {"rotatorie-due.dxf", 39742, 0x556da50df0e79623ull},
        {"strade-apparente.dxf", 20674, 0x9661d4e80f3ee797ull},
        {"strade-incrocio-curva.dxf", 21721, 0x4439f6a854f8a9c9ull},
        {"strade-innesto.dxf", 19792, 0xe3366c0a14a9b29eull},
        {"tavole-innesto.dxf", 21562, 0x79d1c12a6a3c5babull},
    };
    for (const Saved& s : saved) {
        SCOPED_TRACE(s.sample);
        AcDbDatabase db(false);
        std::wstring error;
        // Samples are read from the source tree under samples/.
        std::string sample = std::string(VORTANA_SOURCE) + "/samples/" + s.sample;
        ASSERT_TRUE(vplat::ReadDxfFile(sample, &db, &error)) << vplat::WideToUtf8(error);
        std::string text = vplat::WriteDxfText(&db);
        // FNV-1a 64: start from the offset basis; for each byte, XOR it in, then multiply by the
        // prime modulo 2^64 through unsigned wrap. Bytes are taken as unsigned char so that bytes
        // above 127 do not sign-extend.
        uint64_t h = 0xcbf29ce484222325ull;
        for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ull;
        EXPECT_EQ(text.size(), s.size);
        EXPECT_EQ(h, s.fnv);
        // The file writer gives the same text as the one in memory.
        std::string path = ::testing::TempDir() + "saved_" + std::to_string(getpid()) + "_" + s.sample;
        ASSERT_TRUE(vplat::WriteDxfFile(path, &db, &error));
        // Opened in binary mode so that no newline translation alters the bytes being compared.
        std::ifstream f(path, std::ios::binary);
        std::string written((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        EXPECT_EQ(written, text);
        std::remove(path.c_str());
    }
}
