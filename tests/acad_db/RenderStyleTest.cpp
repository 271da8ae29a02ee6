// How the render draws what a plotted sheet shows: lines in their weight and
// line type, texts where their justification puts them, and a window of model
// space. Pictures are drawn through a window that maps one drawing unit to one
// pixel, so that every expected pixel can be worked out by hand.
#include <algorithm>
#include <functional>

#include "DrawingFixture.h"
#include "DxfFile.h"
#include "DrawingRender.h"
#include "LineStyle.h"

namespace {

constexpr int kW = 400, kH = 300;

// The picture of model space from (0, 0) to (400, 300): model (x, y) is
// pixel (x, 300 - y).
std::vector<unsigned> Picture(const AcDbDatabase* db) {
    vplat::RenderOptions o;
    o.width = kW, o.height = kH;
    EXPECT_TRUE(o.window.Parse("0,0,400,300", nullptr));
    std::vector<unsigned> px;
    EXPECT_TRUE(vplat::RenderDrawingPixels(db, o, px, nullptr));
    return px;
}

unsigned At(const std::vector<unsigned>& px, int x, int y) { return px[static_cast<size_t>(y * kW + x)]; }

// The rows around `y` whose pixel in column `x` is exactly the colour, and
// whether every other row there is the white page (no row at half strength).
int SolidRows(const std::vector<unsigned>& px, int x, int y, unsigned colour, bool* clean) {
    int n = 0;
    *clean = true;
    for (int r = y - 5; r <= y + 5; ++r) {
        unsigned p = At(px, x, r);
        if (p == colour) ++n;
        else if (p != 0xFFFFFFu) *clean = false;
    }
    return n;
}

// The box of the pixels that are not the page: left, top, right, bottom.
struct Ink {
    int x0 = kW, y0 = kH, x1 = -1, y1 = -1;
};
Ink InkOf(const std::vector<unsigned>& px) {
    Ink k;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (At(px, x, y) != 0xFFFFFFu)
                k.x0 = std::min(k.x0, x), k.x1 = std::max(k.x1, x), k.y0 = std::min(k.y0, y), k.y1 = std::max(k.y1, y);
    return k;
}

void SetLayerWeight(AcDbDatabase* db, const wchar_t* name, AcDb::LineWeight w) {
    AcDbLayerTable* lt = nullptr;
    db->getLayerTable(lt, AcDb::kForRead);
    AcDbLayerTableRecord* l = nullptr;
    ASSERT_EQ(lt->getAt(name, l, AcDb::kForWrite), Acad::eOk);
    lt->close();
    EXPECT_EQ(l->setLineWeight(w), Acad::eOk);
    l->close();
}

}  // namespace

// Each line in its weight: its own, else its layer's, else (by block) its
// reference's, else 0.25 mm; on a picture of 72 points to the inch 1.00 mm is
// 3 pixels, 0.25 and 0.13 mm one pixel (never less), each a solid row of its
// colour, not two rows at half strength.
TEST_F(DrawingTest, LinesAreDrawnInTheirColourAndWeight) {
    AddLayer(L"ROSSO", 1);
    AddLayer(L"BLU", 5);
    SetLayerWeight(db(), L"BLU", AcDb::kLnWt100);
    AddBlock(L"PEZZO");
    auto line = [](double y) { return new AcDbLine(AcGePoint3d(20, y, 0), AcGePoint3d(380, y, 0)); };
    struct Caso {
        const char* what;
        double y;
        unsigned colour;
        int rows;
        std::function<void(double)> draw;
    } const casi[] = {
        {"own 1.00 mm", 270, 0xFF0000, 3,
         [&](double y) {
             auto* l = line(y);
             l->setColorIndex(1);
             l->setLineWeight(AcDb::kLnWt100);
             Append(l);
         }},
        {"own 0.13 mm", 240, 0x00FF00, 1,
         [&](double y) {
             auto* l = line(y);
             l->setColorIndex(3);
             l->setLineWeight(AcDb::kLnWt013);
             Append(l);
         }},
        {"the layer's 1.00 mm", 210, 0x0000FF, 3,
         [&](double y) {
             auto* l = line(y);
             l->setLayer(L"BLU");
             Append(l);
         }},
        {"no weight anywhere: 0.25 mm", 180, 0xFF0000, 1,
         [&](double y) {
             auto* l = line(y);
             l->setLayer(L"ROSSO");
             Append(l);
         }},
        {"by block, the reference's 1.00 mm", 150, 0x00FF00, 3,
         [&](double y) {
             auto* l = line(0);
             l->setColorIndex(0);
             l->setLineWeight(AcDb::kLnWtByBlock);
             Append(l, L"PEZZO");
             auto* bt = vplat::Peek<AcDbBlockTable>(db()->blockTableId());
             auto* ref = new AcDbBlockReference(AcGePoint3d(0, y, 0), bt->find(L"PEZZO"));
             ref->setColorIndex(3);
             ref->setLineWeight(AcDb::kLnWt100, false);
             Append(ref);
         }},
        {"layer 0 in a block, the reference's layer", 120, 0x0000FF, 3,
         [&](double y) {
             AddBlock(L"SU0");
             Append(line(0), L"SU0");
             auto* bt = vplat::Peek<AcDbBlockTable>(db()->blockTableId());
             auto* ref = new AcDbBlockReference(AcGePoint3d(0, y, 0), bt->find(L"SU0"));
             ref->setLayer(L"BLU");
             Append(ref);
         }},
    };
    for (const Caso& c : casi) c.draw(c.y);
    std::vector<unsigned> px = Picture(db());
    for (const Caso& c : casi) {
        bool clean = false;
        EXPECT_EQ(SolidRows(px, 200, kH - static_cast<int>(c.y), c.colour, &clean), c.rows) << c.what;
        EXPECT_TRUE(clean) << c.what << ": a row at half strength";
    }
}

// A layout's lines and the model seen through its viewports are weighed on
// the sheet, whatever the viewport's zoom: 1.00 mm on a sheet of 100 mm fitted
// into 180 pixels is 2 pixels, inside the viewport as outside.
TEST_F(DrawingTest, WeightsOfALayoutAreMillimetresOfItsSheet) {
    auto* modello = new AcDbLine(AcGePoint3d(400, 505, 0), AcGePoint3d(600, 505, 0));
    modello->setColorIndex(1);
    modello->setLineWeight(AcDb::kLnWt100);
    Append(modello);
    AddViewportLayout(L"T1", 100, AcGePoint3d(500, 500, 0), 1000);  // a tenth of the model's size on paper
    ASSERT_TRUE(vplat::SetCurrentLayout(db(), L"T1"));
    auto* carta = new AcDbLine(AcGePoint3d(10, 20, 0), AcGePoint3d(90, 20, 0));
    carta->setColorIndex(5);
    carta->setLineWeight(AcDb::kLnWt100);
    Append(carta, ACDB_PAPER_SPACE);
    ASSERT_TRUE(vplat::SetCurrentLayout(db(), L"Model"));
    vplat::RenderOptions o;
    o.width = o.height = 200;
    o.layout = L"T1";
    std::vector<unsigned> px;
    ASSERT_TRUE(vplat::RenderDrawingPixels(db(), o, px, nullptr));
    auto rows = [&](int x, unsigned colour) {
        int n = 0;
        for (int y = 0; y < 200; ++y) n += px[static_cast<size_t>(y * 200 + x)] == colour;
        return n;
    };
    EXPECT_EQ(rows(100, 0x0000FF), 2) << "the sheet's line";
    EXPECT_EQ(rows(100, 0xFF0000), 2) << "the model's line through the viewport";
}

// A line is dashed in its own line type, else its layer's, else (by block)
// its reference's; a continuous one shows no gap.
TEST_F(DrawingTest, LinesAreDrawnInTheirLineType) {
    AddLayer(L"TRATTEGGIO", 7);
    {
        auto* lt = vplat::Peek<AcDbLayerTable>(db()->layerTableId());
        vplat::SetTag(vplat::Peek<AcDbLayerTableRecord>(lt->find(L"TRATTEGGIO"))->data(),
                      vplat::DxfTag::Text(6, L"DASHED"));
    }
    AddBlock(L"PEZZO");
    auto line = [](double y) { return new AcDbLine(AcGePoint3d(20, y, 0), AcGePoint3d(380, y, 0)); };
    struct Caso {
        const char* what;
        double y;
        bool dashed;
        std::function<void(double)> draw;
    } const casi[] = {
        {"continuous", 250, false, [&](double y) { Append(line(y)); }},
        {"own CENTER", 200, true,
         [&](double y) {
             auto* l = line(y);
             vplat::SetTag(l->data(), vplat::DxfTag::Text(6, L"CENTER"));
             Append(l);
         }},
        {"the layer's DASHED", 150, true,
         [&](double y) {
             auto* l = line(y);
             l->setLayer(L"TRATTEGGIO");
             Append(l);
         }},
        {"by block, the reference's HIDDEN", 100, true,
         [&](double y) {
             auto* l = line(0);
             vplat::SetTag(l->data(), vplat::DxfTag::Text(6, L"ByBlock"));
             Append(l, L"PEZZO");
             auto* bt = vplat::Peek<AcDbBlockTable>(db()->blockTableId());
             auto* ref = new AcDbBlockReference(AcGePoint3d(0, y, 0), bt->find(L"PEZZO"));
             vplat::SetTag(ref->data(), vplat::DxfTag::Text(6, L"HIDDEN"));
             Append(ref);
         }},
        {"a name no line type has", 50, false,
         [&](double y) {
             auto* l = line(y);
             vplat::SetTag(l->data(), vplat::DxfTag::Text(6, L"ZIGZAG_QV"));
             Append(l);
         }},
    };
    for (const Caso& c : casi) c.draw(c.y);
    std::vector<unsigned> px = Picture(db());
    for (const Caso& c : casi) {
        int row = kH - static_cast<int>(c.y), gaps = 0;
        for (int x = 30; x < 370; ++x) gaps += At(px, x, row) == 0xFFFFFFu && At(px, x - 1, row) != 0xFFFFFFu;
        if (c.dashed) EXPECT_GT(gaps, 5) << c.what;
        else EXPECT_EQ(gaps, 0) << c.what;
    }
}

// A drawing of another program names line types by group 6, which the
// reader keeps among the groups no call reads: its lines are dashed all the
// same, by their own line type or their layer's.
TEST(RenderLineStyleRead, LineTypesOfAFileAreDrawn) {
    const char* kFile =
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n"
        "0\nLAYER\n2\nASSI\n70\n0\n62\n7\n6\nDASHDOT\n0\nENDTAB\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n"
        "0\nLINE\n8\nASSI\n10\n20\n20\n200\n30\n0\n11\n380\n21\n200\n31\n0\n"
        "0\nLINE\n8\n0\n6\nDASHED\n10\n20\n20\n150\n30\n0\n11\n380\n21\n150\n31\n0\n"
        "0\nLINE\n8\n0\n10\n20\n20\n100\n30\n0\n11\n380\n21\n100\n31\n0\n"
        "0\nENDSEC\n0\nEOF\n";
    AcDbDatabase db(false);
    std::wstring error;
    ASSERT_TRUE(vplat::ReadDxfText(kFile, &db, &error)) << vplat::WideToUtf8(error);
    const std::vector<unsigned> px = Picture(&db);
    const struct {
        const char* what;
        int y;
        bool dashed;
    } casi[] = {{"the layer's DASHDOT", 200, true}, {"its own DASHED", 150, true}, {"continuous", 100, false}};
    for (const auto& c : casi) {
        int row = kH - c.y, gaps = 0;
        for (int x = 30; x < 370; ++x) gaps += At(px, x, row) == 0xFFFFFFu && At(px, x - 1, row) != 0xFFFFFFu;
        if (c.dashed) {
            EXPECT_GT(gaps, 5) << c.what;
        } else {
            EXPECT_EQ(gaps, 0) << c.what;
        }
    }
}

// Widths on a picture: never under one unit, in whole pixels on a raster
// picture only; the PDF's page has the same units, unrounded.
TEST(RenderLineStyle, WidthOnThePicture) {
    struct Caso {
        double mm;
        bool raster;
        double width;
    } const casi[] = {{0.13, true, 1}, {0.13, false, 1}, {0.0, true, 1},       {0.25, true, 1},
                      {0.70, true, 2}, {1.00, true, 3},  {1.00, false, 2.8346}, {2.11, false, 5.9811}};
    for (const Caso& c : casi)
        EXPECT_NEAR(vplat::LineWidthOnPicture(c.mm, 72 / 25.4, c.raster), c.width, 1e-4) << c.mm << " " << c.raster;
}

// A text stands where its justification puts it, about its alignment point
// (200, 150): left, centred or right of it; on its baseline, bottom, middle
// or top; between its two points when aligned or fitted.
TEST_F(DrawingTest, TextsStandAtTheirAlignmentPoint) {
    enum Across { Starts, Centred, Ends, Spans };
    enum Upright { Above, Below, Around, Lifted };
    struct Caso {
        const char* what;
        int h, v;
        Across across;
        Upright upright;
    } const casi[] = {
        {"left, baseline", 0, 0, Starts, Above},  {"centre", 1, 0, Centred, Above},
        {"right", 2, 0, Ends, Above},             {"top centre", 1, 3, Centred, Below},
        {"middle", 4, 0, Centred, Around},        {"middle left", 0, 2, Starts, Around},
        {"bottom right", 2, 1, Ends, Lifted},     {"fitted from 100 to 300", 5, 0, Spans, Above},
    };
    for (const Caso& c : casi) {
        SetUp();
        // Capitals only: nothing below the baseline.
        auto* t = new AcDbText(AcGePoint3d(c.across == Spans ? 100 : 200, 150, 0), L"PIANTA", AcDbObjectId::kNull, 20);
        t->setHorizontalMode(c.h);
        t->setVerticalMode(c.v);
        if (c.h || c.v) t->setAlignmentPoint(AcGePoint3d(c.across == Spans ? 300 : 200, 150, 0));
        Append(t);
        Ink k = InkOf(Picture(db()));
        SCOPED_TRACE(c.what);
        ASSERT_GE(k.x1, 0) << "nothing drawn";
        switch (c.across) {
        case Starts: EXPECT_NEAR(k.x0, 200, 3); break;
        case Centred: EXPECT_NEAR((k.x0 + k.x1) / 2.0, 200, 2); break;
        case Ends: EXPECT_NEAR(k.x1, 200, 3); break;
        case Spans:  // the glyphs' side bearings widened with them
            EXPECT_NEAR(k.x0, 100, 6);
            EXPECT_NEAR(k.x1, 300, 6);
            break;
        }
        switch (c.upright) {
        case Above: EXPECT_NEAR(k.y1, 150, 1); break;
        case Below: EXPECT_NEAR(k.y0, 150, 1); break;
        case Around: EXPECT_NEAR((k.y0 + k.y1) / 2.0, 150, 1.5); break;
        case Lifted:
            EXPECT_LT(k.y1, 147);
            EXPECT_GT(k.y1, 140);
            break;
        }
        TearDown();
    }
}

// A width factor widens the text about its first point; obliquing leans it
// to the right as it rises.
TEST_F(DrawingTest, TextsTakeTheirWidthFactorAndObliquing) {
    auto draw = [&](double factor, double obliqueDegrees, const wchar_t* text) {
        SetUp();
        auto* t = new AcDbText(AcGePoint3d(100, 100, 0), text, AcDbObjectId::kNull, 40);
        t->setWidthFactor(factor);
        if (obliqueDegrees != 0) vplat::SetTag(t->data(), vplat::DxfTag::Real(51, obliqueDegrees));
        Append(t);
        std::vector<unsigned> px = Picture(db());
        TearDown();
        return px;
    };
    Ink uno = InkOf(draw(1, 0, L"VIA")), due = InkOf(draw(2, 0, L"VIA"));
    EXPECT_NEAR(due.x0, 100, 3);
    EXPECT_NEAR(due.x1 - due.x0, 2 * (uno.x1 - uno.x0), 4);

    // An upright bar: its top stands tan(30) of its height right of its foot.
    std::vector<unsigned> px = draw(1, 30, L"I");
    Ink k = InkOf(px);
    auto leftmost = [&](int y) {
        for (int x = 0; x < kW; ++x)
            if (At(px, x, y) != 0xFFFFFFu) return x;
        return -1;
    };
    double lean = leftmost(k.y0 + 1) - leftmost(k.y1 - 1);
    EXPECT_NEAR(lean, 0.577 * (k.y1 - k.y0 - 2), 3);
}

// A text reads mirrored as CAD draws it: backward (group 71 bit 2) it runs
// leftwards from its first point in mirror writing, upside down (bit 4) it
// hangs below its baseline, and a block reference that mirrors (a negative
// scale) mirrors the texts of its block. "L" shows which: its stem stands at
// the left of the ink, its foot at the bottom, unless mirrored.
TEST_F(DrawingTest, MirroredTextsReadMirrored) {
    enum Mirror { None, Backward, UpsideDown };
    struct Caso {
        const char* what;
        int flags;
        double sx, sy;  // the reference's scale; 0 for a text of model space
        Mirror mirror;
    } const casi[] = {
        {"plain", 0, 0, 0, None},
        {"backward", 2, 0, 0, Backward},
        {"upside down", 4, 0, 0, UpsideDown},
        {"mirrored block, x", 0, -1, 1, Backward},
        {"mirrored block, y", 0, 1, -1, UpsideDown},
        {"backward in a block mirrored in x reads plainly", 2, -1, 1, None},
    };
    for (const Caso& c : casi) {
        SetUp();
        auto* t = new AcDbText(AcGePoint3d(c.sx ? 0 : 200, c.sx ? 0 : 150, 0), L"L", AcDbObjectId::kNull, 60);
        if (c.flags) vplat::SetTag(t->data(), vplat::DxfTag::Int(71, c.flags));
        if (c.sx) {
            AddBlock(L"ETICHETTA");
            Append(t, L"ETICHETTA");
            auto* bt = vplat::Peek<AcDbBlockTable>(db()->blockTableId());
            auto* ref = new AcDbBlockReference(AcGePoint3d(200, 150, 0), bt->find(L"ETICHETTA"));
            ref->setScaleFactors(AcGeScale3d(c.sx, c.sy, 1));
            Append(ref);
        } else {
            Append(t);
        }
        std::vector<unsigned> px = Picture(db());
        TearDown();
        SCOPED_TRACE(c.what);
        Ink k = InkOf(px);
        ASSERT_GE(k.x1, 0) << "nothing drawn";
        // The stem: the column with the most ink; the foot: the row with the most.
        int stem = -1, foot = -1, most = 0;
        for (int x = k.x0; x <= k.x1; ++x) {
            int n = 0;
            for (int y = k.y0; y <= k.y1; ++y) n += At(px, x, y) != 0xFFFFFFu;
            if (n > most) most = n, stem = x;
        }
        most = 0;
        for (int y = k.y0; y <= k.y1; ++y) {
            int n = 0;
            for (int x = k.x0; x <= k.x1; ++x) n += At(px, x, y) != 0xFFFFFFu;
            if (n > most) most = n, foot = y;
        }
        const bool stemLeft = stem < (k.x0 + k.x1) / 2, footLow = foot > (k.y0 + k.y1) / 2;
        EXPECT_EQ(stemLeft, c.mirror != Backward);
        EXPECT_EQ(footLow, c.mirror != UpsideDown);
        // Pixel rows grow downwards: the baseline at y = 150 is row 150.
        if (c.mirror == Backward) EXPECT_NEAR(k.x1, 200, 8);
        else EXPECT_NEAR(k.x0, 200, 8);
        if (c.mirror == UpsideDown) EXPECT_NEAR(k.y0, 150, 1);
        else EXPECT_NEAR(k.y1, 150, 1);
    }
}

// A window of model space: two corners (all of it shown, centred) or a
// centre and a width filling the picture's width.
TEST_F(DrawingTest, WindowShowsThatPartOfModelSpace) {
    Append(new AcDbLine(AcGePoint3d(225, 0, 0), AcGePoint3d(225, 300, 0)));
    Append(new AcDbLine(AcGePoint3d(-5000, 0, 0), AcGePoint3d(5000, 0, 0)));  // far beyond every window
    struct Caso {
        const char* window;
        int column;  // where the upright line at x = 225 falls
    } const casi[] = {
        {"200,150,100", 300},       // 4 px a unit, 200 at the centre
        {"150,100,250,200", 275},   // by its corners: 3 px a unit, so that its height fits too
        {"250,200,150,100", 275},   // the corners either way round
        {"0,0,400,300", 225},
    };
    for (const Caso& c : casi) {
        vplat::RenderOptions o;
        o.width = kW, o.height = kH;
        ASSERT_TRUE(o.window.Parse(c.window, nullptr)) << c.window;
        std::vector<unsigned> px;
        ASSERT_TRUE(vplat::RenderDrawingPixels(db(), o, px, nullptr));
        EXPECT_EQ(At(px, c.column, 20), 0u) << c.window;
        EXPECT_EQ(At(px, c.column - 3, 20), 0xFFFFFFu) << c.window;
    }
}

TEST(RenderWindow, ParsesCornersOrACentreAndAWidth) {
    struct Caso {
        const char* text;
        bool ok;
        double x0, y0, x1, y1, width;
    } const casi[] = {
        {"1,2,3,4", true, 1, 2, 3, 4, 0},      {"3,4,1,2", true, 1, 2, 3, 4, 0},
        {"-10.5,20,7", true, -10.5, 20, 0, 0, 7},
        {"1,2,1,4", false, 0, 0, 0, 0, 0},     {"1,2,3", true, 1, 2, 0, 0, 3},
        {"1,2,0", false, 0, 0, 0, 0, 0},       {"1,2,-3", false, 0, 0, 0, 0, 0},
        {"1,2", false, 0, 0, 0, 0, 0},         {"1,2,3,4,5", false, 0, 0, 0, 0, 0},
        {"a,2,3", false, 0, 0, 0, 0, 0},       {"1,,3", false, 0, 0, 0, 0, 0},
        {"inf,2,3", false, 0, 0, 0, 0, 0},     {"", false, 0, 0, 0, 0, 0},
    };
    for (const Caso& c : casi) {
        vplat::RenderWindow w;
        std::wstring error;
        EXPECT_EQ(w.Parse(c.text, &error), c.ok) << c.text;
        EXPECT_EQ(error.empty(), c.ok) << c.text;
        EXPECT_EQ(w.set, c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(w.x0, c.x0) << c.text;
        EXPECT_EQ(w.y0, c.y0) << c.text;
        EXPECT_EQ(w.x1, c.x1) << c.text;
        EXPECT_EQ(w.y1, c.y1) << c.text;
        EXPECT_EQ(w.width, c.width) << c.text;
    }
}
