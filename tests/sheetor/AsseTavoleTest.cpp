// The alignment boxed once for the sheet layout answers every probe's
// crossings and their chainages exactly as the whole alignment does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "AsseTavole.h"
#include "ICTRACCIATO.h"
#include "LeggiDatiPoli.h"

namespace {

// A winding alignment of straights and arcs both ways, with a loop that
// crosses itself and a half circle, starting at chainage 1250.
datipoli* Asse() {
    datipoli *testa = nullptr, *coda = nullptr;
    auto punto = [&](double x, double y, double bulge) {
        ads_point p = {x, y, 0};
        AggpuntoDATIPOLI(p, bulge, &testa, &coda);
    };
    for (int i = 0; i < 120; ++i) punto(i * 20.0, 15 * std::sin(i / 6.0), i % 4 == 1 ? 0.08 : (i % 4 == 3 ? -0.05 : 0));
    // A loop: out, round and back across the way it came.
    punto(2400, 0, 0);
    punto(2500, 60, 0.4);
    punto(2450, 120, 0);
    punto(2380, 60, 0);
    punto(2520, -20, 1.0);  // a half circle
    punto(2600, -20, 0);
    punto(2700, -20, 0);
    ProgDATIPOLI(testa, 1250, nullptr);
    return testa;
}

}  // namespace

TEST(AsseTavole, ProbesCrossAndMeasureAsOnTheWholeAlignment) {
    datipoli* asse = Asse();
    ICTRACCIATO* tracciato = ICTRACCIATO_Constructor::Alloca(asse, 1250);
    ASSERT_NE(tracciato, nullptr);
    const AsseTavole boxed(tracciato->getDatiPoli());
    int crossed = 0, missed = 0;
    // Probes of several lengths and turns over the whole alignment, some
    // through vertices, some missing it, some meeting it twice.
    for (double x = -30; x <= 2730; x += 11.3) {
        for (double y : {-40.0, -20.0, 0.0, 35.0, 90.0}) {
            for (double gradi : {0.0, 30.0, 90.0, 135.0, 270.0}) {
                for (double lungo : {5.0, 148.5}) {
                    SCOPED_TRACE(testing::Message() << x << "," << y << " " << gradi << " " << lungo);
                    const double a = gradi * M_PI / 180;
                    ads_point da = {x, y, 0}, fino = {x + lungo * std::cos(a), y + lungo * std::sin(a), 0};
                    datipoli *sonda = nullptr, *coda = nullptr;
                    AggpuntoDATIPOLI(da, 0, &sonda, &coda);
                    AggpuntoDATIPOLI(fino, 0, &sonda, &coda);
                    AcGePoint3dArray incroci;
                    const bool tutto = Inters_2_DATIPOLI_2D(sonda, tracciato->getDatiPoli(), incroci, 0, 0, 0) > 0;
                    LiberaDATIPOLI(&sonda);
                    // The same crossings, whatever their order.
                    const AcGePoint3dArray trovati = boxed.Incroci(da, fino);
                    ASSERT_EQ(trovati.length(), tutto ? incroci.length() : 0);
                    if (!tutto) {
                        ++missed;
                        continue;
                    }
                    ++crossed;
                    auto ordinati = [](const AcGePoint3dArray& punti) {
                        std::vector<std::pair<double, double>> xy;
                        for (int k = 0; k < punti.length(); ++k) xy.emplace_back(punti[k].x, punti[k].y);
                        std::sort(xy.begin(), xy.end());
                        return xy;
                    };
                    ASSERT_EQ(ordinati(trovati), ordinati(incroci));
                    for (int k = 0; k < trovati.length(); ++k) {
                        ads_point q = {trovati[k].x, trovati[k].y, 0};
                        double attesa = 0, data = 0;
                        ASSERT_EQ(tracciato->getProgressivaPunto(q, &attesa), 1);
                        ASSERT_TRUE(boxed.Progressiva(q, &data));
                        ASSERT_EQ(data, attesa);
                    }
                }
            }
        }
    }
    EXPECT_GT(crossed, 500);
    EXPECT_GT(missed, 500);
    // Points away from the alignment have their feet where the whole
    // alignment has them.
    for (auto [x, y] : {std::pair{1000.0, 300.0}, {2450.0, 60.0}, {-100.0, -5.0}, {2800.0, 10.0}}) {
        ads_point q = {x, y, 0};
        double attesa = 0, data = 0;
        ASSERT_EQ(tracciato->getProgressivaPunto(q, &attesa), 1);
        ASSERT_TRUE(boxed.Progressiva(q, &data));
        EXPECT_EQ(data, attesa) << x << "," << y;
    }
    ICTRACCIATO_Costructor::Libera(&tracciato, 1);
    LiberaDATIPOLI(&asse);
}
