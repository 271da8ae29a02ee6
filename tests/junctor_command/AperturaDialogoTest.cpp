// A crossing built through the command's own main dialog: pressed
// "Disegna" as it opens, each leg is built with its own sets, sized for its
// own geometry, as it is after the person selects it in the list and
// chooses its style again.
#include <filesystem>

#include "ArxAppContext.h"
#include "CDlgErrs.h"
#include "ComandoTest.h"
#include "HostRunner.h"
#include "WinInput.h"

namespace {

namespace fs = std::filesystem;
using comando::PerId;
using comando::Secondaria;
using comando::U8;

constexpr double kPi = 3.14159265358979323846;

class AperturaDialogo : public ComandoTest {
protected:
    void SetUp() override {
        ComandoTest::SetUp();
        // "Disegna" saves the style file: a copy of the installation's.
        fs::create_directories(fs::path(m_cartella.Path()) / "Junctor");
        fs::copy_file(VORTANA_BIN "/Junctor/Junctor.xml", m_cartella.File("Junctor/Junctor.xml"));
        const CString dir = CString(m_cartella.Path().c_str()) + L"/";
        wcsncpy(GetArxAppContext()->m_szAppDir, dir, CArxAppContext::kDirLength - 1);
    }
    void TearDown() override {
        const CString dir = CString(VORTANA_BIN) + L"/";
        wcsncpy(GetArxAppContext()->m_szAppDir, dir, CArxAppContext::kDirLength - 1);
        ComandoTest::TearDown();
    }

    // The roads drawn afresh: the main road heading east into a curve, the
    // secondary road across the curve at `angolo` degrees, from `da` (-1 south, +1 north) to the
    // other side; the new-intersection command through its dialog with
    // `passi` after the road selection. The intersection polylines by id.
    std::map<std::wstring, std::vector<stato::Polilinea>> Costruisci(double angolo, int da, const std::wstring& prima,
                                                                    const std::wstring& passi) {
        WorkingDrawingTest::TearDown();
        WorkingDrawingTest::SetUp();
        vplat::Clock::Get().Set(1000000);
        vplat::MessageBoxes::Clear();
        // On a curve of radius 200 turning left from (0, 0): the legs on its
        // inside and outside are sized apart.
        roads::Strada principale = roads::Curva(L"SS 1", {-200, 0, 0}, 200, 200, 0.6, 200);
        principale.semiDx = principale.semiSx = 3.75;
        principale.banchinaDx = principale.banchinaSx = 1.5;
        Disegna(principale);
        const double a = angolo * kPi / 180, l = 150.0 * da;
        const double x = 200 * std::sin(0.2), y = 200 - 200 * std::cos(0.2);
        Disegna(Secondaria({x - l * std::cos(a), y - l * std::sin(a), 0}, {x + l * std::cos(a), y + l * std::sin(a), 0}));
        CCmdJunctor::SetPassoDialogo(nullptr);
        std::vector<std::wstring> errori;
        vplat::ModalLoop::SetIdleHook([&](HWND d, int) {
            if (dynamic_cast<CDlgErrs*>(CWnd::FromHandlePermanent(d))) errori.push_back(L"error dialog");
        });
        Script(prima + L"dialog 7001 click 7002\ntracciato SS 1\ntracciato SP 2\n" + passi + L"dialog 7001 click 1\n");
        CCmdJunctor c;
        EXPECT_TRUE(c.Nuova());
        EXPECT_TRUE(Mismatches().empty());
        vplat::ModalLoop::SetIdleHook(nullptr);
        EXPECT_TRUE(errori.empty()) << U8(std::wstring(c.GetLog()));
        EXPECT_TRUE(Messaggi().empty());
        vplat::Script::Get().Clear();
        return PerId();
    }

    TempFolder m_cartella;
};

// The first difference between two drawings' intersection polylines, empty
// when they agree. The roads' internal names are the drawing's own.
std::string Differenza(const std::map<std::wstring, std::vector<stato::Polilinea>>& a,
                       const std::map<std::wstring, std::vector<stato::Polilinea>>& b) {
    if (a.size() != b.size()) return "ids " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    for (const auto& [id, pa] : a) {
        if (!b.count(id)) return "id " + U8(id) + " missing";
        const auto& pb = b.at(id);
        if (pa.size() != pb.size()) return U8(id) + ": polylines " + std::to_string(pa.size()) + " and " + std::to_string(pb.size());
        for (size_t i = 0; i < pa.size(); ++i) {
            for (size_t k = 0; k < std::min(pa[i].dati.size(), pb[i].dati.size()); ++k)
                if (k != 2 && k != 4 && pa[i].dati[k] != pb[i].dati[k])
                    return U8(id) + " polyline " + std::to_string(i) + " item " + std::to_string(k) + ": " +
                           U8(pa[i].dati[k]) + " and " + U8(pb[i].dati[k]);
            if (pa[i].vertici != pb[i].vertici) return U8(id) + " polyline " + std::to_string(i) + " differs";
        }
    }
    return "";
}

// Skew crossings, the leg on either side first, with DEFAULT and with
// Extraurbana chosen before the roads, on the inside and the outside of a
// curve: each leg is built as it is once selected and its style chosen
// again. Before, only the leg current at
// the opening (Out) took the style: the other kept the sizing from the road
// widths (h four widths, not the style's) and was refused or built short.
TEST_F(AperturaDialogo, EachLegIsBuiltAsOnceSelected) {
    struct Caso {
        double angolo;
        int da;
        const wchar_t* stile;
    };
    const Caso casi[] = {{75, -1, L"DEFAULT"}, {75, 1, L"DEFAULT"}, {105, -1, L"Extraurbana"}, {105, 1, L"Extraurbana"}};
    for (const Caso& k : casi) {
        SCOPED_TRACE(std::to_string(k.angolo) + (k.da < 0 ? " from the south " : " from the north ") + U8(k.stile));
        const std::wstring stile = std::wstring(L"dialog 7001 select 7009 ") + k.stile + L"\n";
        const auto aperto = Costruisci(k.angolo, k.da, stile, L"");
        // The list reads Out, In: each item selected and its style chosen again.
        const auto scelto = Costruisci(k.angolo, k.da, stile,
                                       L"dialog 7001 select 7003 #1\n" + stile + L"dialog 7001 select 7003 #0\n" + stile);
        ASSERT_EQ(aperto.size(), 2u);
        EXPECT_EQ(Differenza(aperto, scelto), "");
        // Both legs whole, with the style's island length.
        for (const auto& [id, polilinee] : aperto) {
            EXPECT_EQ(polilinee.size(), 12u) << U8(id);
            ASSERT_FALSE(polilinee.empty());
            EXPECT_EQ(polilinee[0].dati[6], k.stile);
            EXPECT_EQ(std::stod(polilinee[0].dati[8]), std::wstring(k.stile) == L"DEFAULT" ? 45.0 : 50.0);
        }
    }
}

}  // namespace
