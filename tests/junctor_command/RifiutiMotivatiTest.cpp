// Every step of a leg that fails says why: each "Errore!" of a builder's log
// follows a line with the reason.
#include <sstream>
#include <string>
#include <vector>

#include "ComandoTest.h"
#include "DxfFile.h"

namespace {

using comando::U8;

// The steps of a log that say "Errore!" with no reason line (" - ...") of
// their own: between the step's announcement (a line ending in "...") and
// "Errore!", or, for the left-turn lane, whose reasons come before its
// announcement, just above it.
std::vector<std::wstring> ErroriSenzaMotivo(const std::wstring& log) {
    std::vector<std::wstring> righe, senza;
    std::wistringstream in(log);
    for (std::wstring riga; std::getline(in, riga);) {
        if (!riga.empty() && riga.back() == L'\r') riga.pop_back();
        righe.push_back(riga);
    }
    auto motivo = [&](size_t k) { return righe[k].rfind(L" - ", 0) == 0; };
    for (size_t i = 0; i < righe.size(); ++i) {
        if (righe[i] != L"Errore!") continue;
        size_t j = i;
        while (j > 0 && !(righe[j - 1].size() >= 3 && righe[j - 1].substr(righe[j - 1].size() - 3) == L"...")) --j;
        if (j == 0) continue;
        const size_t annuncio = j - 1;
        bool trovato = annuncio > 0 && motivo(annuncio - 1);
        for (size_t k = annuncio + 1; k < i; ++k) trovato = trovato || motivo(k);
        if (!trovato) senza.push_back(righe[annuncio]);
    }
    return senza;
}

class RifiutiMotivatiTest : public ComandoTest {};

// The T of the sample picked the other way round: the main road (SP 5) ends
// at the crossing, and the curb return on the far side of each leg finds no
// main edge to leave from. The outer edges' step named nothing.
TEST_F(RifiutiMotivatiTest, MainRoadEndingAtTheCrossingIsNamedByTheCurbReturns) {
    std::wstring errore;
    ASSERT_TRUE(vplat::ReadDxfFile(std::string(VORTANA_SOURCE "/samples/strade-innesto.dxf"), m_db.get(), &errore))
        << U8(errore);
    Script(L"tracciato SP 5\ntracciato SS 16\n");
    comando::Passi(SelezionaECostruisci([](CCmdJunctor& c, CJunctorSettings& s) {
        for (CSecondariaJunctor* ramo : {c.GetIn(), c.GetOut()}) {
            if (ramo) {
                EXPECT_TRUE(comando::CaricaStile(c, s, ramo, L"DEFAULT"));
            }
        }
    }));
    CCmdJunctor c;
    ASSERT_TRUE(c.Nuova());
    const std::wstring log(c.GetLog());
    EXPECT_FALSE(c.GetTuttiCostruiti());
    EXPECT_TRUE(ErroriSenzaMotivo(log).empty()) << U8(log);
    // Each leg: the main road, its edge and the outline that cannot join it.
    for (const wchar_t* riga :
         {L" - Strada SP 5, ciglio destro: finisce prima del punto in cui il ciglio esterno di immissione vi si "
          L"raccorda: prolungare la strada oltre l'incrocio o sceglierla come strada secondaria.\r\n"
          L"Errore!\r\nCostruzione delle isole triangolari...\r\n",
          L" - Strada SP 5, ciglio sinistro: finisce prima del punto in cui il ciglio esterno di uscita vi si "
          L"raccorda: prolungare la strada oltre l'incrocio o sceglierla come strada secondaria.\r\n"
          L"Errore!\r\nCostruzione delle isole triangolari...\r\n"})
        EXPECT_NE(log.find(riga), std::wstring::npos) << U8(log);
}

}  // namespace
