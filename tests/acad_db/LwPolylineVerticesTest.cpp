// The vertices of a lightweight polyline read in one walk must be those the
// polyline answers one by one, whatever tags lie between its points, and
// must come back the same from a saved and read drawing.
#include "DrawingFixture.h"

namespace {

struct LwCase {
    const char* name;
    std::string tags;  // the LWPOLYLINE's groups after its layer
};

void PrintTo(const LwCase& c, std::ostream* os) { *os << c.name; }

std::string Entity(const std::string& tags) {
    return "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n" + tags + "0\nENDSEC\n0\nEOF\n";
}

const LwCase kCases[] = {
    {"BulgesOnSomeVertices", "90\n3\n70\n0\n10\n0\n20\n0\n42\n0.5\n10\n3\n20\n4\n10\n6\n20\n0\n42\n-1\n"},
    {"WidthsAroundTheBulge", "90\n3\n70\n1\n10\n1\n20\n1\n40\n0.2\n41\n0.3\n42\n0.25\n10\n2\n20\n5\n40\n1\n10\n7\n20\n2\n"},
    {"ElevationAfterThePoints", "90\n2\n70\n0\n10\n1\n20\n2\n42\n0.1\n10\n4\n20\n6\n38\n12.5\n"},
    {"ABulgeBeforeAnyPoint", "90\n2\n70\n0\n42\n0.9\n10\n0\n20\n0\n10\n1\n20\n1\n42\n0.3\n"},
};

class LwPolylineVertices : public DrawingTest, public ::testing::WithParamInterface<LwCase> {
protected:
    // The vertices as the polyline answers them index by index.
    static std::vector<vplat::PolyVertex> OneByOne(const AcDbPolyline* lw) {
        std::vector<vplat::PolyVertex> out;
        for (unsigned i = 0; i < lw->numVerts(); ++i) {
            vplat::PolyVertex v;
            EXPECT_EQ(lw->getPointAt(i, v.point), Acad::eOk);
            EXPECT_EQ(lw->getBulgeAt(i, v.bulge), Acad::eOk);
            out.push_back(v);
        }
        return out;
    }

    static const AcDbPolyline* OnlyPolyline(AcDbDatabase* d) {
        auto* model = vplat::Peek<AcDbBlockTableRecord>(
            vplat::Peek<AcDbBlockTable>(d->blockTableId())->find(ACDB_MODEL_SPACE));
        EXPECT_EQ(model->entityIds().size(), 1u);
        return model->entityIds().empty() ? nullptr : vplat::Peek<AcDbPolyline>(model->entityIds().front());
    }

    static void ExpectSame(const std::vector<vplat::PolyVertex>& a, const std::vector<vplat::PolyVertex>& b) {
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].point, b[i].point) << "vertex " << i;
            EXPECT_EQ(a[i].bulge, b[i].bulge) << "vertex " << i;
        }
    }
};

}  // namespace

TEST_P(LwPolylineVertices, AreTheOnesAnsweredOneByOneBeforeAndAfterSaving) {
    AcDbDatabase read(false);
    std::wstring error;
    ASSERT_TRUE(vplat::ReadDxfText(Entity(GetParam().tags), &read, &error)) << vplat::WideToUtf8(error);
    const AcDbPolyline* lw = OnlyPolyline(&read);
    ASSERT_NE(lw, nullptr);
    std::vector<vplat::PolyVertex> walked;
    bool closed = false;
    ASSERT_TRUE(vplat::PolylineVertices(lw, walked, &closed));
    ExpectSame(walked, OneByOne(lw));
    EXPECT_EQ(closed, lw->isClosed());

    AcDbDatabase back(false);
    ASSERT_TRUE(vplat::ReadDxfText(vplat::WriteDxfText(&read), &back, &error)) << vplat::WideToUtf8(error);
    std::vector<vplat::PolyVertex> again;
    ASSERT_TRUE(vplat::PolylineVertices(OnlyPolyline(&back), again));
    ExpectSame(again, walked);
}

INSTANTIATE_TEST_SUITE_P(Tags, LwPolylineVertices, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A long polyline built vertex by vertex and with bulges set afterwards, and
// its extents, which the writer takes from the same walk.
TEST_F(DrawingTest, LongLwPolylineKeepsEveryVertexAndItsExtents) {
    auto* lw = new AcDbPolyline;
    const unsigned n = 3000;
    for (unsigned i = 0; i < n; ++i) lw->addVertexAt(i, AcGePoint2d(i * 2.0, (i % 7) * 0.5), i % 3 == 0 ? 0.1 : 0.0);
    lw->setBulgeAt(n - 1, -0.4);
    lw->setElevation(3);
    std::vector<vplat::PolyVertex> walked;
    ASSERT_TRUE(vplat::PolylineVertices(lw, walked));
    ASSERT_EQ(walked.size(), n);
    for (unsigned i : {0u, 1u, 1500u, n - 1}) {
        AcGePoint3d p;
        double b = 0;
        lw->getPointAt(i, p);
        lw->getBulgeAt(i, b);
        EXPECT_EQ(walked[i].point, p) << i;
        EXPECT_EQ(walked[i].bulge, b) << i;
    }
    EXPECT_EQ(walked.back().bulge, -0.4);
    AcDbExtents ext;
    ASSERT_EQ(lw->getGeomExtents(ext), Acad::eOk);
    EXPECT_EQ(ext.minPoint(), AcGePoint3d(0, 0, 3));
    EXPECT_EQ(ext.maxPoint(), AcGePoint3d((n - 1) * 2.0, 3, 3));
    delete lw;
}
