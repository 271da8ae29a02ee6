// The render draws what a drawing of another program holds beyond lines,
// circles, polylines and texts: arcs, points, solids, ellipses, splines,
// notes, hatches by their boundary, leaders and dimensions; what it cannot
// draw it names. The fixture's picture maps one drawing unit to one pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>

#include "AcDbDatabase.h"
#include "CarriedShapes.h"
#include "DrawingRender.h"
#include "DxfFile.h"
#include "HostRunner.h"
#include "HostText.h"

namespace {

// With the window "0,0,400,300" on a picture of this size, one drawing unit is one pixel, so every
// expected pixel below can be worked out by hand.
constexpr int kW = 400, kH = 300;

using Groups = std::initializer_list<std::pair<int, std::string>>;

// Lays out one entity as DXF text: its kind on group 0, layer 0 on group 8, the colour index on
// group 62, then each group as a code line and a value line in the order given, repeats kept. For
// example, Entity("POINT", 5, {{10, "250"}}) gives "0\nPOINT\n8\n0\n62\n5\n10\n250\n".
std::string Entity(const std::string& kind, int colour, Groups groups) {
    std::string s = "0\n" + kind + "\n8\n0\n62\n" + std::to_string(colour) + "\n";
    for (const auto& [code, value] : groups) s += std::to_string(code) + "\n" + value + "\n";
    return s;
}

// The blocks go into a BLOCKS section and the entities into an ENTITIES section; an empty blocks
// string still writes an empty BLOCKS section before them.
std::string File(const std::string& blocks, const std::string& entities) {
    return "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities +
           "0\nENDSEC\n0\nEOF\n";
}

// One of each kind drawn, each in its own colour and place.
std::string Fixture() {
    std::string e;
    // Centre (50, 250), radius 30, from 0 to 180 degrees: only the upper half, so (50, 280) and
    // (80, 250) carry ink and (50, 220) must not.
    e += Entity("ARC", 1, {{10, "50"}, {20, "250"}, {30, "0"}, {40, "30"}, {50, "0"}, {51, "180"}});
    // Seen from below: its centre (-150, 250) stands at (150, 250).
    e += Entity("ARC", 3, {{10, "-150"}, {20, "250"}, {30, "0"}, {40, "20"}, {210, "0"}, {220, "0"}, {230, "-1"},
                           {50, "0"}, {51, "90"}});
    // A point has no size of its own, so only its neighbourhood at (250, 250) is tested.
    e += Entity("POINT", 5, {{10, "250"}, {20, "250"}, {30, "0"}});
    // Corners in group order are (300,220), (380,220), (300,280), (380,280). Taken in the order
    // 1-2-3-4 they would make a bow tie crossing at (340, 250), leaving (310, 250) blank; only
    // 1-2-4-3 fills it.
    e += Entity("SOLID", 2, {{10, "300"}, {20, "220"}, {11, "380"}, {21, "220"}, {12, "300"}, {22, "280"},
                             {13, "380"}, {23, "280"}});
    // Centre (50, 150), major axis (40, 0) and ratio 0.5, so the minor half axis is 20; parameters
    // 0 to 2π make it whole. Its ends are (90, 150) and (50, 170), while a circle of radius 40
    // would reach (50, 190), which must stay blank.
    e += Entity("ELLIPSE", 4, {{10, "50"}, {20, "150"}, {11, "40"}, {21, "0"}, {40, "0.5"}, {41, "0"},
                               {42, "6.283185307179586"}});
    // The control points (groups 10/20) all lie on y = 100 and the fit points (11/21) rise to
    // (160, 180), so ink at the fit point but none at (160, 100) tells which set was followed.
    e += Entity("SPLINE", 6, {{70, "8"}, {71, "3"}, {74, "3"}, {10, "120"}, {20, "100"}, {10, "160"}, {20, "100"},
                              {10, "200"}, {20, "100"}, {11, "120"}, {21, "120"}, {11, "160"}, {21, "180"},
                              {11, "200"}, {21, "120"}});
    // The font code and its braces hold no text and \P starts a new paragraph, so two lines,
    // "Alto" and "Basso", stand below (250, 180).
    e += Entity("MTEXT", 30, {{10, "250"}, {20, "180"}, {40, "10"}, {71, "1"}, {1, "{\\fArial|b0;Alto}\\PBasso"}});
    // Two paths: a polyline path of four vertices around 300..380 by 100..160, and an edge path of
    // a line from (310, 20) to (370, 20) and an upper half arc of radius 30 about (340, 20), whose
    // top is (340, 50). Only boundaries are expected: ink on the edges, none at (340, 130) inside.
    e += Entity("HATCH", 140, {{10, "0"}, {20, "0"}, {30, "0"}, {2, "SOLID"}, {70, "0"}, {71, "0"}, {91, "2"},
                               {92, "2"}, {72, "0"}, {73, "1"}, {93, "4"}, {10, "300"}, {20, "100"}, {10, "380"},
                               {20, "100"}, {10, "380"}, {20, "160"}, {10, "300"}, {20, "160"}, {97, "0"},
                               {92, "1"}, {93, "2"}, {72, "1"}, {10, "310"}, {20, "20"}, {11, "370"}, {21, "20"},
                               {72, "2"}, {10, "340"}, {20, "20"}, {40, "30"}, {50, "0"}, {51, "180"}, {73, "1"},
                               {97, "0"}, {75, "0"}, {76, "1"}, {98, "0"}});
    // Three vertices make two legs, (20,20) to (100,20) and (100,20) to (100,60); the cases probe
    // (60, 20) and (100, 55) on them.
    e += Entity("LEADER", 8, {{76, "3"}, {10, "20"}, {20, "20"}, {10, "100"}, {20, "20"}, {10, "100"}, {20, "60"}});
    // The dimension is drawn through its block *D1, whose line of colour 0 takes this entity's
    // 210.
    e += Entity("DIMENSION", 210, {{2, "*D1"}, {10, "0"}, {20, "0"}, {70, "0"}});
    // Kinds with no drawing: they end up in leftOut, expected as "3DSOLID x2, RAY x1".
    e += Entity("3DSOLID", 7, {{1, "x"}}) + Entity("3DSOLID", 7, {{1, "y"}}) + Entity("RAY", 7, {{10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}});
    // The dimension's block: a line by block, so in the dimension's colour.
    std::string b = "0\nBLOCK\n8\n0\n2\n*D1\n70\n1\n10\n0\n20\n0\n3\n*D1\n" +
                    Entity("LINE", 0, {{10, "150"}, {20, "40"}, {11, "250"}, {21, "40"}}) + "0\nENDBLK\n8\n0\n";
    return File(b, e);
}

// Whether the pixel is the colour laid on the white page at some strength
// (anti-aliased edges included), a third of it at least.
bool Shows(unsigned p, unsigned c) {
    // a starts at -1, so a colour with no channel below 200 never shows. Strength is (255 - pixel)
    // / (255 - colour) over the channels dark enough to measure: for red 0xFF0000 only green and
    // blue count, and a pixel 0xFF8080 gives a ≈ 0.5.
    double a = -1;
    for (int sh : {16, 8, 0}) {
        double pc = (p >> sh) & 255, cc = (c >> sh) & 255;
        if (cc < 200) a = std::max(a, (255 - pc) / (255 - cc));
    }
    if (a < 0.33) return false;
    // Each channel must then be white blended towards the colour at that strength, within 40: for
    // red at 0.5, green and blue near 127 and red near 255; a pixel of another hue fails here.
    for (int sh : {16, 8, 0}) {
        double pc = (p >> sh) & 255, cc = (c >> sh) & 255;
        if (std::fabs(255 - a * (255 - cc) - pc) > 40) return false;
    }
    return true;
}

// Whether the colour shows within two pixels of model point (x, y).
bool Near(const std::vector<unsigned>& px, int x, int y, unsigned c) {
    // Model y grows upwards and rows downwards, so (50, 280) is column 50, row 20; the bounds
    // check skips pixels of the 5 by 5 box that fall off the picture.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            int cx = x + dx, cy = kH - y + dy;
            if (cx >= 0 && cx < kW && cy >= 0 && cy < kH && Shows(px[static_cast<size_t>(cy * kW + cx)], c))
                return true;
        }
    return false;
}

// Each test reads the fixture's drawing afresh and renders it once into px; a failed ASSERT in
// SetUp ends the test before its body runs.
class RenderCarriedTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::wstring error;
        ASSERT_TRUE(vplat::ReadDxfText(Fixture(), &db, &error)) << vplat::WideToUtf8(error);
        vplat::RenderOptions o;
        o.width = kW, o.height = kH;
        ASSERT_TRUE(o.window.Parse("0,0,400,300", nullptr));
        // The render fills this map as it goes, so it must stay alive as a member for KindsLeftOut
        // to read.
        o.leftOut = &leftOut;
        ASSERT_TRUE(vplat::RenderDrawingPixels(&db, o, px, &error)) << vplat::WideToUtf8(error);
    }
    AcDbDatabase db{false};
    std::vector<unsigned> px;
    std::map<std::wstring, std::set<const void*>> leftOut;
};

TEST_F(RenderCarriedTest, EachKindDrawsInItsColourWhereItStands) {
    struct Case {
        const char* what;
        int x, y, colour;
        bool shown;
    } cases[] = {
        {"arc top", 50, 280, 1, true},
        {"arc start", 80, 250, 1, true},
        {"arc leaves out its lower half", 50, 220, 1, false},
        {"arc from below, mirrored: start", 130, 250, 3, true},
        {"arc from below, mirrored: end", 150, 270, 3, true},
        {"point", 250, 250, 5, true},
        {"solid filled in the order 1-2-4-3", 310, 250, 2, true},
        {"solid's middle", 340, 250, 2, true},
        {"ellipse's major end", 90, 150, 4, true},
        {"ellipse's minor end", 50, 170, 4, true},
        {"ellipse is no circle", 50, 190, 4, false},
        {"spline through its fit points", 160, 180, 6, true},
        {"spline between them", 140, 150, 6, true},
        {"spline not through its control points", 160, 100, 6, false},
        {"note's first line", 258, 175, 30, true},
        {"note's second line", 258, 158, 30, true},
        {"hatch's polyline path", 300, 130, 140, true},
        {"hatch not filled", 340, 130, 140, false},
        {"hatch's line edge", 340, 20, 140, true},
        {"hatch's arc edge", 340, 50, 140, true},
        {"leader", 60, 20, 8, true},
        {"leader's last vertex", 100, 55, 8, true},
        {"dimension's block, by block", 200, 40, 210, true},
    };
    // Cases expected blank guard against the wrong shape: a whole arc, a circle, a path through
    // control points, a filled hatch.
    for (const Case& c : cases)
        EXPECT_EQ(Near(px, c.x, c.y, vplat::AciColor(c.colour)), c.shown) << c.what;
}

TEST_F(RenderCarriedTest, KindsLeftOutAreNamedWithTheirCount) {
    // Each kind once, with the number of its entities not drawn.
    EXPECT_EQ(vplat::LeftOutText(leftOut), L"3DSOLID x2, RAY x1");
}

// The host names what a picture leaves out once for each picture, however
// many pages it draws.
TEST(RenderCarriedHost, TheTranscriptNamesTheKindsLeftOut) {
    TempFolder folder;
    folder.Write("plan.dxf", Fixture());
    // Two --render outputs, a PNG and a PDF, make two pictures of the same drawing.
    HostRun r = RunHost(std::string(VORTANA_BIN) + "/vortana-cad",
                        {"--drawing", folder.File("plan.dxf"), "--render", folder.File("a.png"), "--render",
                         folder.File("b.pdf")});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    const std::string line = "[render] not drawn: 3DSOLID x2, RAY x1\n";
    // Each search starts one past the previous match, so every occurrence of the line is counted
    // once.
    size_t at = r.transcript.find(line), count = 0;
    for (; at != std::string::npos; at = r.transcript.find(line, at + 1)) ++count;
    // Two pictures, so the note appears exactly twice: once each, not once per page.
    EXPECT_EQ(count, 2u) << r.transcript;
}

// What CAD keeps but does not show is not drawn: an entity made invisible
// (group 60 = 1), of a kind the drawing models or one it carries; and an
// attribute definition outside a block shows its tag, not its value.
TEST(RenderCarriedVisibility, InvisibleEntitiesAreNotDrawnAndDefinitionsShowTheirTag) {
    // Only the lines at y = 280 and y = 10 are visible. The arc of radius 50 about (200, 150) tops
    // out at (200, 200), and the definition's value is "i", its prompt "Chiedi" and its tag
    // "ETICHETTA".
    std::string e = Entity("LINE", 1, {{10, "20"}, {20, "280"}, {11, "380"}, {21, "280"}}) +
                    Entity("LINE", 3, {{60, "1"}, {10, "20"}, {20, "240"}, {11, "380"}, {21, "240"}}) +
                    Entity("ARC", 5, {{60, "1"}, {10, "200"}, {20, "150"}, {40, "50"}, {50, "0"}, {51, "180"}}) +
                    Entity("TEXT", 6, {{60, "1"}, {10, "20"}, {20, "20"}, {40, "20"}, {1, "NASCOSTO"}}) +
                    Entity("ATTDEF", 4, {{10, "20"}, {20, "60"}, {40, "20"}, {1, "i"}, {3, "Chiedi"}, {2, "ETICHETTA"}, {70, "0"}}) +
                    Entity("LINE", 1, {{10, "20"}, {20, "10"}, {11, "380"}, {21, "10"}});
    AcDbDatabase db(false);
    std::wstring error;
    ASSERT_TRUE(vplat::ReadDxfText(File("", e), &db, &error)) << vplat::WideToUtf8(error);
    vplat::RenderOptions o;
    o.width = kW, o.height = kH;
    ASSERT_TRUE(o.window.Parse("0,0,400,300", nullptr));
    std::vector<unsigned> px;
    ASSERT_TRUE(vplat::RenderDrawingPixels(&db, o, px, &error)) << vplat::WideToUtf8(error);
    EXPECT_TRUE(Near(px, 200, 280, vplat::AciColor(1))) << "the visible line";
    EXPECT_FALSE(Near(px, 200, 240, vplat::AciColor(3))) << "the invisible line";
    EXPECT_FALSE(Near(px, 200, 200, vplat::AciColor(5))) << "the invisible arc";
    int text = 0, tag = 0, right = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const unsigned p = px[static_cast<size_t>(y * kW + x)];
            text += Shows(p, vplat::AciColor(6));
            // right keeps the rightmost column of the definition's colour, to tell how far its
            // text reaches from x = 20.
            if (Shows(p, vplat::AciColor(4))) ++tag, right = std::max(right, x);
        }
    EXPECT_EQ(text, 0) << "the invisible text";
    // "ETICHETTA" at height 20 reaches far beyond what "i" would.
    EXPECT_GT(tag, 0);
    EXPECT_GT(right, 120);
}

// A drawing of carried kinds only is fitted to them, not to an empty page.
TEST(RenderCarriedFit, ExtentsHoldTheCarriedKinds) {
    AcDbDatabase db(false);
    std::string e = Entity("POINT", 5, {{10, "1000"}, {20, "1000"}}) +
                    Entity("ARC", 1, {{10, "5000"}, {20, "3000"}, {40, "500"}, {50, "0"}, {51, "90"}});
    ASSERT_TRUE(vplat::ReadDxfText(File("", e), &db, nullptr));
    vplat::RenderOptions o;
    // No window is set, so the picture is fitted to the drawing's extents; were the carried kinds
    // left out of them, neither the point at (1000, 1000) nor the arc would land on the picture.
    o.width = kW, o.height = kH;
    std::vector<unsigned> px;
    ASSERT_TRUE(vplat::RenderDrawingPixels(&db, o, px, nullptr));
    int point = 0, arc = 0;
    for (unsigned p : px) point += Shows(p, vplat::AciColor(5)), arc += Shows(p, vplat::AciColor(1));
    EXPECT_GT(point, 0);
    // More than 20 pixels shows the arc drawn at a visible size, not a dot.
    EXPECT_GT(arc, 20);
}

// Groups no program writes (angles and parameters far beyond a turn, not
// numbers, counts larger than what follows) draw what they can and never
// hang the render.
TEST(RenderCarriedHostile, OutlandishGroupsDrawAndEnd) {
    using vplat::DxfTag;
    struct Case {
        const wchar_t* kind;
        vplat::DxfTags groups;
        bool drawn;
    } cases[] = {
        {L"ARC", {DxfTag::Real(10, 0), DxfTag::Real(20, 0), DxfTag::Real(40, 5), DxfTag::Real(50, 1e300), DxfTag::Real(51, -1e300)}, true},
        {L"ARC", {DxfTag::Real(40, 5), DxfTag::Real(50, 1e300), DxfTag::Real(51, std::nan(""))}, false},
        {L"ARC", {DxfTag::Real(40, 5), DxfTag::Real(50, 720), DxfTag::Real(51, 810)}, true},
        {L"ELLIPSE", {DxfTag::Real(11, 3), DxfTag::Real(21, 0), DxfTag::Real(40, 1), DxfTag::Real(41, 1e300), DxfTag::Real(42, -1e300)}, true},
        {L"ELLIPSE", {DxfTag::Real(11, 3), DxfTag::Real(21, 0), DxfTag::Real(40, 1), DxfTag::Real(41, 5), DxfTag::Real(42, 1e9)}, true},
        {L"HATCH", {DxfTag::Int(91, 1000000000), DxfTag::Int(92, 1), DxfTag::Int(93, 1000000000), DxfTag::Int(72, 2),
                    DxfTag::Real(40, 5), DxfTag::Real(50, 1e300), DxfTag::Real(51, 0)}, true},
        {L"HATCH", {DxfTag::Int(91, 3), DxfTag::Int(92, 2), DxfTag::Int(72, 1), DxfTag::Int(73, 1), DxfTag::Int(93, 1000000000),
                    DxfTag::Real(10, 0), DxfTag::Real(20, 0), DxfTag::Real(42, 1e300), DxfTag::Real(10, 5), DxfTag::Real(20, 0)}, true},
        {L"MTEXT", {DxfTag::Real(40, -2), DxfTag::Text(1, L"x")}, false},
        {L"SPLINE", {DxfTag::Real(10, 1)}, false},
    };
    for (const Case& c : cases) {
        std::vector<vplat::CarriedShape> shapes;
        // Every case, even one that yields nothing, must return true; drawn only tells whether any
        // shape came out.
        EXPECT_TRUE(vplat::CarriedShapes(c.kind, c.groups, shapes)) << vplat::WideToUtf8(c.kind);
        EXPECT_EQ(!shapes.empty(), c.drawn) << vplat::WideToUtf8(c.kind);
        for (const auto& sh : shapes) {
            // A bound on points per shape keeps angles of 1e300 and counts of 1e9 from turning
            // into endless point lists, and every point must be finite.
            EXPECT_LE(sh.pts.size(), 4100u);
            for (const auto& p : sh.pts) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        }
    }
}

TEST(NoteText, FormattingCodesAreDroppedAndParagraphsSplit) {
    struct Case {
        const wchar_t* in;
        std::vector<std::wstring> lines;
    } cases[] = {
        {L"{\\fArial|b0|i0;Alto}\\PBasso", {L"Alto", L"Basso"}},
        {L"\\A1;\\H2.5x;\\C3;Quota\\~12", {L"Quota 12"}},
        {L"\\LSotto\\l e \\Ssu^giu;", {L"Sotto e su/giu"}},
        {L"45%%d \\\\ \\{x\\}", {L"45\u00B0 \\ {x}"}},
        {L"a\\P\\Pb", {L"a", L"", L"b"}},
        {L"troncato \\H", {L"troncato "}},
    };
    // From the cases: \P splits lines and "a\P\Pb" keeps an empty one between; \~ becomes a space;
    // \S su^giu; becomes su/giu; %%d becomes the degree sign; \\, \{ and \} become their
    // characters; a trailing \H with no value is dropped.
    for (const Case& c : cases) EXPECT_EQ(vplat::PlainNoteLines(c.in), c.lines) << vplat::WideToUtf8(c.in);
}

}  // namespace
