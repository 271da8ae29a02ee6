// A viewport draws only what may show in its window: its picture is the one
// drawn from the whole of model space, and a sheet's page does not carry
// the rest of the project.
#include <sys/stat.h>
#include <unistd.h>

#include "CarriedObjects.h"
#include "DrawingFixture.h"
#include "DrawingRender.h"
#include "ModelIndex.h"

namespace {

class ViewportWindow : public DrawingTest {
protected:
    void TearDown() override {
        vplat::ModelIndex::SetEnabled(true);
        DrawingTest::TearDown();
    }

    template <typename T>
    T* Coloured(T* e, int colour) {
        e->setColorIndex(static_cast<Adesk::UInt16>(colour));
        return e;
    }

    static vplat::DxfTag R(int code, double v) { return vplat::DxfTag::Real(code, v); }
    AcDbCarriedEntity* Carried(const wchar_t* kind, vplat::DxfTags groups, int colour) {
        auto* e = new AcDbCarriedEntity(kind);
        e->data() = std::move(groups);
        return Coloured(e, colour);
    }

    AcDbPolyline* Lw(std::initializer_list<std::pair<AcGePoint2d, double>> vertices) {
        auto* lw = new AcDbPolyline;
        unsigned i = 0;
        for (const auto& [p, bulge] : vertices) lw->addVertexAt(i++, p, bulge);
        return lw;
    }

    // Around the window (0,0)-(100,100): entities whose points all lie
    // outside it but which draw into it, some inside, some far away.
    void Scene() {
        Append(Coloured(Lw({{{-20, 50}, 0}, {{120, 50}, 0}}), 1));                    // a line across
        Append(Coloured(Lw({{{10, -30}, -0.9}, {{90, -30}, 0}}), 2));                  // an arc bulging up into it
        Append(Coloured(Lw({{{130, 20}, -3}, {{130, 80}, 0}}), 3));                    // most of a circle, from the right
        Append(Coloured(new AcDbCircle(AcGePoint3d(-40, 90, 0), AcGeVector3d::kZAxis, 55), 4));
        Append(Coloured(new AcDbLine(AcGePoint3d(-50, -50, 0), AcGePoint3d(150, 150, 0)), 5));
        Append(Coloured(new AcDbText(AcGePoint3d(-60, 10, 0), L"Progressiva 0+120.00 asse", {}, 6), 6));
        auto* aligned = new AcDbText(AcGePoint3d(150, 30, 0), L"Tavola 12 di 40", {}, 8);
        aligned->setHorizontalMode(2);
        aligned->setAlignmentPoint(AcGePoint3d(150, 30, 0));
        Append(Coloured(aligned, 30));
        Append(Coloured(new AcDbFace(AcGePoint3d(90, 90, 0), AcGePoint3d(140, 90, 0), AcGePoint3d(140, 140, 0),
                                     AcGePoint3d(90, 140, 0)),
                        40));
        // A block of an arc, inserted turned and scaled from outside.
        AddBlock(L"Arco");
        Append(Coloured(Lw({{{0, 0}, -0.8}, {{10, 0}, 0}}), 50), L"Arco");
        auto* ref = new AcDbBlockReference(AcGePoint3d(-30, 60, 0), vplat::Peek<AcDbBlockTable>(db()->blockTableId())->find(L"Arco"));
        ref->setScaleFactors(AcGeScale3d(5, 5, 5));
        ref->setRotation(0.3);
        Append(Coloured(ref, 0));
        // A long closed line round a roundabout far below, its first vertex
        // in the window: cut into pieces, one of them through that vertex.
        auto* ring = new AcDbPolyline;
        for (unsigned k = 0; k < 400; ++k) {
            const double t = M_PI / 2 + k * 2 * M_PI / 400;
            ring->addVertexAt(k, AcGePoint2d(50 + 160 * std::cos(t), -110 + 160 * std::sin(t)), k % 2 ? 0.004 : 0);
        }
        ring->setClosed(true);
        Append(Coloured(ring, 150));
        // Far away: another part of the road.
        for (int i = 0; i < 200; ++i)
            Append(Coloured(new AcDbLine(AcGePoint3d(5000 + i * 10.0, 0, 0), AcGePoint3d(5005 + i * 10.0, 40, 0)), 7));
        AddViewportLayout(L"Diritta", 100, AcGePoint3d(50, 50, 0), 100);
        AddViewportLayout(L"Ruotata", 100, AcGePoint3d(50, 50, 0), 70,
                          [](AcDbViewport* vp) { vp->setTwistAngle(0.5); });
    }

    void CarriedScene() {
        // Kinds the model does not keep, as a file gives them: an arc, an
        // ellipse and a note reaching in from outside.
        Append(Carried(L"ARC", {R(10, -30), R(20, 50), R(30, 0), R(40, 45), R(50, -60), R(51, 60)}, 60));
        Append(Carried(L"ELLIPSE", {R(10, 50), R(20, 130), R(11, 70), R(21, 0), R(40, 0.5), R(41, 0), R(42, 6.2832)}, 70));
        Append(Carried(L"MTEXT", {R(10, -40), R(20, 20), R(40, 8), vplat::DxfTag::Text(1, L"Nota\\Pdi un altro programma")}, 80));
    }

    std::vector<unsigned> Pixels(const wchar_t* layout) {
        vplat::RenderOptions o;
        o.width = o.height = 300;
        o.layout = layout;
        std::vector<unsigned> px;
        std::wstring error;
        EXPECT_TRUE(vplat::RenderDrawingPixels(db(), o, px, &error)) << vplat::WideToUtf8(error);
        return px;
    }

    void EraseEntity(AcDbObjectId id) {
        AcDbEntity* e = nullptr;
        ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForWrite), Acad::eOk);
        e->erase();
        e->close();
    }

    long PdfBytes(const wchar_t* layout) {
        vplat::RenderOptions o;
        o.width = 420, o.height = 297;
        o.layout = layout;
        // One file per process: two builds' tests may run side by side.
        const std::string path = ::testing::TempDir() + "viewport_window." + std::to_string(getpid()) + ".pdf";
        std::wstring error;
        EXPECT_TRUE(vplat::RenderDrawingPdf(path, db(), {o}, &error)) << vplat::WideToUtf8(error);
        struct stat st {};
        stat(path.c_str(), &st);
        std::remove(path.c_str());
        return static_cast<long>(st.st_size);
    }
};

}  // namespace

TEST_F(ViewportWindow, DrawsThePictureOfTheWholeModel) {
    Scene();
    CarriedScene();
    for (const wchar_t* layout : {L"Diritta", L"Ruotata"}) {
        SCOPED_TRACE(vplat::WideToUtf8(layout));
        vplat::ModelIndex::SetEnabled(false);
        const std::vector<unsigned> whole = Pixels(layout);
        vplat::ModelIndex::SetEnabled(true);
        const std::vector<unsigned> windowed = Pixels(layout);
        ASSERT_EQ(windowed.size(), whole.size());
        // What lies far outside the window is no longer drawn, and lines are
        // cut there: the rasteriser may then round the antialiasing of a
        // line's pixels some levels differently (a line left out or moved
        // by a pixel changes them by far more).
        size_t drawn = 0, differ = 0;
        for (size_t i = 0; i < whole.size(); ++i) {
            drawn += whole[i] != 0xFFFFFF;
            int most = 0;
            for (int shift : {0, 8, 16})
                most = std::max(most, std::abs(static_cast<int>(whole[i] >> shift & 255) -
                                               static_cast<int>(windowed[i] >> shift & 255)));
            if (most > 32 && differ++ < 5)
                ADD_FAILURE() << "pixel " << i % 300 << "," << i / 300 << ": " << std::hex << whole[i] << " became "
                              << windowed[i];
        }
        EXPECT_GT(drawn, 3000u);
        EXPECT_EQ(differ, 0u);
    }
}

// The road's axis runs through every sheet: a page holds the part of it
// near its window, whatever the road's length.
TEST_F(ViewportWindow, ASheetsPageDoesNotCarryWhatLiesOutsideItsWindow) {
    Scene();
    auto road = [&](double from, double to) {
        auto* lw = new AcDbPolyline;
        unsigned i = 0;
        for (double x = from; x <= to; x += 10, ++i) lw->addVertexAt(i, AcGePoint2d(x, 30 + (i % 2) * 4), 0);
        return Append(lw);
    };
    AcDbObjectId shortRoad = road(-500, 500);
    const long near = PdfBytes(L"Diritta");
    EraseEntity(shortRoad);
    road(-50000, 50000);
    const long far = PdfBytes(L"Diritta");
    EXPECT_LT(far, near * 11 / 10) << near << " bytes became " << far;
    vplat::ModelIndex::SetEnabled(false);
    EXPECT_GT(PdfBytes(L"Diritta"), far * 5) << "the whole road should weigh on a page that draws it";
}
