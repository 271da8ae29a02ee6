// Names longer than a drawing's extended data carry, and exporting again:
// what the model, its export and its alignments write into the drawing is
// a file any CAD program trusts.
#include <string>
#include <vector>

#include "DrawingTrust.h"
#include "DxfFile.h"
#include "ExportFixture.h"
#include "HostText.h"

using namespace esportazione;

namespace {

class NomiLunghiTest : public ExportTest {};

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

bool Contiene(const std::vector<std::wstring>& messaggi, const std::wstring& testo) {
    for (const auto& m : messaggi)
        if (m.find(testo) != std::wstring::npos) return true;
    return false;
}

// The anonymous blocks a saved drawing defines.
int BlocchiAnonimi(const std::string& testo) {
    int n = 0;
    for (size_t at = testo.find("\nAcDbBlockBegin\n  2\n*"); at != std::string::npos;
         at = testo.find("\nAcDbBlockBegin\n  2\n*", at + 1)) {
        const std::string nome = testo.substr(at + 20, 12);
        if (nome.rfind("*Model_Space", 0) != 0 && nome.rfind("*Paper_Space", 0) != 0) ++n;
    }
    return n;
}

// A roundabout named with 300 characters in its plan, with branches of 200
// (a gap between two is named after both): the model takes the name cut to
// 255 bytes and says so, the alignment named after two branches is cut and
// said, and no text the model, its export or its alignments write goes
// beyond 255 bytes; the name set from outside is refused whole.
TEST_F(NomiLunghiTest, NamesBeyondWhatTheDrawingCarriesAreCutOrRefusedWithAMessage) {
    const std::wstring nome(300, L'R');
    const std::wstring a(200, L'A'), b(200, L'B'), c(200, L'C');
    // The plan as another tool left it in memory, its texts whole.
    std::vector<AcDbObjectId> pianta =
        rotatorie::Disegna(Pianta(nome.c_str(), {{a.c_str(), 0.0}, {b.c_str(), 120.0}, {c.c_str(), 240.0}}), m_db.get());
    ZylEntityID primo(pianta.front());
    ASSERT_EQ(m_rotatoria->disegna(primo), 1);
    EXPECT_EQ(W(m_rotatoria->getNome()), nome.substr(0, 255));
    EXPECT_TRUE(Contiene(Messaggi(), L"Nome della rotatoria troppo lungo (al massimo 255 byte), ridotto a: "));

    Profili();
    Esporta();
    EXPECT_TRUE(Contiene(Messaggi(), L"Nome del tracciato troppo lungo (al massimo 255 byte), ridotto a: "));
    const std::string testo = vplat::WriteDxfText(m_db.get());
    EXPECT_EQ(Joined(drawing_trust::Breaches(testo)), "");
    // The writer cuts only the plan's own texts, never one the model wrote.
    std::vector<std::wstring> dellaPianta;
    for (AcDbObjectId id : pianta) dellaPianta.push_back(L"object " + id.handle().text() + L",");
    for (const auto& n : vplat::LastDxfWriteNotes()) {
        bool suPianta = false;
        for (const auto& p : dellaPianta) suPianta = suPianta || n.rfind(p, 0) == 0;
        EXPECT_TRUE(suPianta) << vplat::WideToUtf8(n);
    }
    EXPECT_NE(testo.find("1000\n" + std::string(255, 'R') + "\n"), std::string::npos);

    // Two-byte characters: 127 of them fill 254 bytes, the 128th would not fit.
    vplat::MessageBoxes::Clear();
    EXPECT_EQ(m_rotatoria->SetDato(CDato(1, std::wstring(128, L'\u00e8').c_str())), 0);
    EXPECT_EQ(W(m_rotatoria->getNome()), nome.substr(0, 255));
    EXPECT_TRUE(Contiene(Messaggi(), L"Nome della rotatoria troppo lungo (al massimo 255 byte): non impostato."));
    EXPECT_EQ(m_rotatoria->SetDato(CDato(1, std::wstring(127, L'\u00e8').c_str())), 1);
}

// Every export replaces the sheets of the last: their blocks, which nothing
// references any more, are not saved, so exporting again and again leaves
// a file of the same blocks.
TEST_F(NomiLunghiTest, SheetsReplacedByAnExportLeaveNoBlockInTheFile) {
    ASSERT_EQ(Leggi(TreRami()), 1);
    Profili();
    ASSERT_EQ(Esporta(), 1);
    const int dopoUna = BlocchiAnonimi(vplat::WriteDxfText(m_db.get()));
    EXPECT_GT(dopoUna, 0);
    for (int volta = 2; volta <= 3; ++volta) {
        ASSERT_EQ(Esporta(), 1);
        const std::string testo = vplat::WriteDxfText(m_db.get());
        EXPECT_EQ(BlocchiAnonimi(testo), dopoUna) << volta;
        EXPECT_EQ(Joined(drawing_trust::Breaches(testo)), "");
    }
}

// A model read back from the drawing holds its plan's name as the extended
// data carry it, cut to 255 bytes. Reading the plan again takes over every
// live model of that plan, the one read back included: left alive, it would
// go on drawing into the block the new model draws into.
TEST_F(NomiLunghiTest, ReadingALongNamedPlanAgainReplacesTheModelReadBack) {
    const std::wstring nome(300, L'R');
    const rotatorie::Rotatoria pianta = Pianta(nome.c_str(), {{L"A", 0.0}, {L"B", 120.0}, {L"C", 240.0}});
    std::vector<AcDbObjectId> ids = rotatorie::Disegna(pianta, m_db.get());
    ZylEntityID cerchio(ids.front());
    ASSERT_EQ(m_rotatoria->disegna(cerchio), 1);
    m_rotatoria->inizializzaCalcolo();
    m_rotatoria->disegna3D(nullptr);
    ASSERT_TRUE(m_rotatoria->getRiferimentoBlocco().IsVivo());
    ZylEntityID riferimento(m_rotatoria->getRiferimentoBlocco().GetObjectId());
    auto riletto = Nuovo<CRotatoria3D>(TIPO_ROTATORIA3D);
    ASSERT_EQ(riletto->disegna(riferimento), 1);
    ASSERT_NE(W(riletto->getNomePianta()), W(m_rotatoria->getNomePianta()));

    auto nuovo = Nuovo<CRotatoria3D>(TIPO_ROTATORIA3D);
    ASSERT_EQ(nuovo->disegna(cerchio), 1);
    EXPECT_TRUE(m_rotatoria->isSostituito());
    EXPECT_TRUE(riletto->isSostituito());
    EXPECT_FALSE(nuovo->isSostituito());
}

}  // namespace
