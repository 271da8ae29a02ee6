// The sheet layout: layouts in chainage order, their viewports and title
// blocks, and every way the command stops or skips a sheet.
#include "GridCellCheck.h"
#include "GridCtrl.h"
#include "SheetorFixture.h"

namespace {

// Snapshot of a viewport's geometry that the tests compare: the paper centre and size, the model
// height shown, the twist, the model target and the view centre.
struct Vista {
    AcGePoint3d centro;
    double larghezza, altezza, altezzaVista, rotazione;
    AcGePoint3d obiettivo;
    AcGePoint2d centroVista;
};

// Fills the fields by aggregate initialisation, so the order of the accessors must match the order
// the fields are declared in; most fields are doubles, so swapping two of them would still compile
// and silently mix up the values.
Vista Leggi(const AcDbViewport* v) {
    return {v->centerPoint(), v->width(), v->height(), v->viewHeight(), v->twistAngle(), v->viewTarget(),
            v->viewCenter()};
}

}  // namespace

// Fixture for the sheet command: Scenario draws the alignment and the outlines, Risposte scripts
// the prompts in the order the command asks them, and Esegui runs the command and checks that the
// script was followed.
class DisTrTest : public SheetorTest {
protected:
    // The straight alignment (0,0)-(1000,0) and the outlines A to D.
    void Scenario(const ICPROFILO::Disegno* profilo = nullptr) {
        // The third argument is the alignment's starting chainage, as the layout names show: with
        // 0 here, outline A at x = 45.2 gives the sheet T45.
        m_asse = Tracciato({0, 0}, {1000, 0}, 0, profilo);
        // Outline at (x, y) for a 420 x 297 sheet at 1:500, so it covers 210 x 148.5 in the model
        // and reaches from y = -50 up to 98.5, across the road at y = 0.
        m_a = Contorno(45.2, -50, 420, 297, 500);
        m_b = Contorno(120.7, -70, 420, 297, 1000);
        m_c = Contorno(300, 100, 420, 297, 500);       // the probe misses the alignment
        m_d = Contorno(600, -50, 420, 297, 500, 30);  // meets it at x = 571.1325
    }
    // The answers in prompt order: the alignment pick, the prefix, the outlines, the profile
    // question (Enter, which gives no profile viewport), the title block file (cancelled by
    // default), any dialog lines, then the two integers that place the sheet's lower-left corner
    // at (10, 20) on paper.
    std::wstring Risposte(const std::wstring& selezione, const std::wstring& profilo = L"<enter>",
                          const std::wstring& cartiglio = L"<cancel>", const std::wstring& dialogo = L"") {
        return L"entsel " + m_asse + L"\nstring T\nselect " + selezione + L"\nstring " + profilo +
               L"\nopenfile " + cartiglio + L"\n" + dialogo + L"int 10\nint 20\n";
    }
    // Each run uses a fresh command object on the fixture's database and returns its result code:
    // 0 when the sheets are laid out, 3 when the command stops.
    int Esegui() {
        CGestoreTavole g;
        g.m_pDb = m_db.get();
        int r = g.DisegnaTavole();
        // The streamed message is only evaluated when the expectation fails, so front() is only
        // called on a list that is not empty.
        EXPECT_TRUE(vplat::Script::Get().Mismatches().empty())
            << vplat::WideToUtf8(vplat::Script::Get().Mismatches().front());
        return r;
    }
    // Resolves an outline handle returned by Contorno to its block reference in the fixture
    // database.
    AcDbBlockReference* Riferimento(const std::wstring& handle) const {
        return vplat::Peek<AcDbBlockReference>(ZylEntityID(handle.c_str(), ZylDatabase(m_db.get())).GetObjectId());
    }
    // Writes a title block drawing named Cartiglio.dwg: a closed polyline through three corners of
    // a 420 x 297 millimetre sheet, followed by the given attribute definitions in the order they
    // are listed, and returns its path.
    std::string Cartiglio(std::vector<AcDbAttributeDefinition*> definizioni) {
        return Disegno("Cartiglio.dwg", [&](AcDbDatabase& db) {
            AcGePoint3dArray v;
            for (auto p : {AcGePoint3d(0, 0, 0), AcGePoint3d(420, 0, 0), AcGePoint3d(420, 297, 0)}) v.append(p);
            AppendToBlock(&db, new AcDb2dPolyline(AcDb::k2dSimplePoly, v, 0, true));
            for (auto* d : definizioni) AppendToBlock(&db, d);
        });
    }

    // Handles of the alignment and the outlines A to D; Scenario sets them.
    std::wstring m_asse, m_a, m_b, m_c, m_d;
};

TEST_F(DisTrTest, LaysTheSheetsOutInChainageOrderWithTheirPlanViewports) {
    Scenario();
    // The layout T45 made here in advance clashes with outline A's name, so A's sheet must become
    // T45_1.
    ASSERT_EQ(vplat::AddLayout(m_db.get(), L"T45"), 1);
    Script(Risposte(m_a + L" " + m_b + L" " + m_c + L" " + m_d));
    EXPECT_EQ(Esegui(), 0);

    // Chainage order puts C (at 0, since it misses the road) first, then A (45, renamed to T45_1),
    // B (120) and D (571). The names use the whole part of the chainage, so 120.7 gives T120.
    EXPECT_EQ(Layouts(), (std::vector<std::wstring>{L"Layout1", L"T45", L"T0", L"T45_1", L"T120", L"T571"}));
    // The outline the alignment misses, and only it, is named.
    const std::wstring riga = CommandLine(), manca = L"Contorno tavola che non incontra il tracciato, tavola a progressiva 0: ";
    EXPECT_NE(riga.find(manca + m_c), std::wstring::npos) << vplat::WideToUtf8(riga);
    // Searching again from just past the first match shows that the message appears only once.
    EXPECT_EQ(riga.find(manca, riga.find(manca) + 1), std::wstring::npos) << vplat::WideToUtf8(riga);
    const struct {
        const wchar_t* layout;
        std::wstring* contorno;
        double altezzaVista, gradi;
    } fogli[] = {
        {L"T0", &m_c, 148.5, 0}, {L"T45_1", &m_a, 148.5, 0}, {L"T120", &m_b, 297, 0}, {L"T571", &m_d, 148.5, 30}};
    for (const auto& f : fogli) {
        SCOPED_TRACE(vplat::WideToUtf8(f.layout));
        std::vector<AcDbViewport*> viste = Viste(f.layout);
        ASSERT_EQ(viste.size(), 1u);
        // The sheet's own viewport (1) first, the plan's numbered after it.
        std::vector<AcDbViewport*> tutte = DelLayout<AcDbViewport>(f.layout);
        ASSERT_EQ(tutte.size(), 2u);
        EXPECT_EQ(tutte[0]->number(), 1);
        EXPECT_EQ(viste[0]->number(), 2);
        // Risposte cancels the title block file, so none of these layouts may hold a block
        // reference.
        EXPECT_TRUE(DelLayout<AcDbBlockReference>(f.layout).empty()) << "a title block without a file";
        Vista v = Leggi(viste[0]);
        const AcDbBlockReference* r = Riferimento(*f.contorno);
        EXPECT_TRUE(viste[0]->isOn());
        // The centre is the corner (10, 20) plus half of 420 x 297.
        EXPECT_TRUE(Vicini(v.centro, AcGePoint3d(220, 168.5, 0)));
        EXPECT_NEAR(v.larghezza, 420, 1e-9);
        EXPECT_NEAR(v.altezza, 297, 1e-9);
        EXPECT_NEAR(v.altezzaVista, f.altezzaVista, 1e-9);
        // The plan is aimed at the outline's insertion point, and its twist is the opposite of the
        // outline's rotation, so a turned outline reads square on the sheet.
        EXPECT_TRUE(Vicini(v.obiettivo, r->position()));
        EXPECT_NEAR(v.rotazione, -f.gradi * M_PI / 180, 1e-12);
        // Every corner of the outline lands on the viewport's corner.
        AcGeMatrix3d m = vplat::ViewportModelToPaper(viste[0]);
        // The outline's own size in block units; at 1:500 this is 148.5 * 420 / 297 = 210 by
        // 148.5.
        double w = f.altezzaVista * 420 / 297, h = f.altezzaVista;
        const AcGePoint3d angoli[] = {{0, 0, 0}, {w, 0, 0}, {w, h, 0}, {0, h, 0}};
        const AcGePoint3d carta[] = {{10, 20, 0}, {430, 20, 0}, {430, 317, 0}, {10, 317, 0}};
        for (int i = 0; i < 4; ++i) {
            AcGePoint3d p = angoli[i];
            // A corner in block coordinates goes to the model through the outline's transform,
            // then to paper through the viewport.
            p.transformBy(r->blockTransform()).transformBy(m);
            EXPECT_TRUE(Vicini(p, carta[i], 1e-9)) << i << ": " << p.x << "," << p.y;
        }
    }
    EXPECT_NE(CommandLine().find(L"Selezionare i contorni tavola:"), std::wstring::npos);
}

// Tests the model-to-paper helper on its own. The scale is height / viewHeight = 40 / 20 = 2, and
// the target lands at (100, 50) - 2 * (5, 2) = (90, 46).
TEST(SheetorViste, ModelToPaperTurnsAboutTheTargetAndScalesByTheViewHeight) {
    AcDbViewport v;
    v.setCenterPoint(AcGePoint3d(100, 50, 0));
    v.setWidth(80);
    v.setHeight(40);
    v.setViewHeight(20);
    v.setViewCenter(AcGePoint2d(5, 2));
    v.setViewTarget(AcGePoint3d(1000, 2000, 0));
    v.setTwistAngle(M_PI / 2);
    AcGeMatrix3d m = vplat::ViewportModelToPaper(&v);
    const struct {
        AcGePoint3d modello, carta;
    } casi[] = {
        // The target goes to the centre less the view centre (scale 2).
        {{1000, 2000, 0}, {90, 46, 0}},
        // A step east turns north on paper, twice as long.
        {{1001, 2000, 0}, {90, 48, 0}},
        {{1000, 2001, 0}, {88, 46, 0}},
    };
    // The third case is a step north that turns west on paper: (90 - 2, 46) = (88, 46).
    for (const auto& c : casi) {
        AcGePoint3d p = c.modello;
        p.transformBy(m);
        EXPECT_TRUE(Vicini(p, c.carta, 1e-9)) << p.x << "," << p.y;
    }
}

TEST_F(DisTrTest, TheProfileViewportSitsAboveThePlanWhenAskedFor) {
    ICPROFILO::Disegno d = DisegnoProfilo();
    Scenario(&d);
    const struct {
        const wchar_t* risposta;
        size_t viste;
    } casi[] = {{L"s", 2}, {L"S", 2}, {L"<enter>", 1}, {L"N", 1}};
    int n = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(vplat::WideToUtf8(c.risposta));
        std::wstring script = Risposte(m_a, c.risposta);
        // 8 is the length of "string T". Each case gets its own prefix, P0_, P1_ and so on, so
        // that every run's sheet is the newest layout.
        script.replace(script.find(L"string T"), 8, L"string P" + std::to_wstring(n++) + L"_");
        Script(script);
        EXPECT_EQ(Esegui(), 0);
        std::vector<AcDbViewport*> viste = Viste(Layouts().back());
        ASSERT_EQ(viste.size(), c.viste);
        if (c.viste < 2) continue;
        // The profile viewport is numbered after the plan and sits on top of it: the plan's top
        // edge is at 20 + 297 = 317, and 317 + 120 / 2 = 377.
        EXPECT_EQ(viste[1]->number(), 3);
        Vista v = Leggi(viste[1]);
        EXPECT_NEAR(v.altezza, 120, 1e-9);
        EXPECT_NEAR(v.larghezza, 420, 1e-9);
        EXPECT_TRUE(Vicini(v.centro, AcGePoint3d(220, 377, 0)));
        // A height of 120 on paper over a view height of 60 gives scale 2. The view centre (105,
        // 30) is half of 420 / 2 by half of 60, so the target lies at the view's lower-left
        // corner.
        EXPECT_NEAR(v.altezzaVista, 60, 1e-12);
        EXPECT_TRUE(Vicini(v.obiettivo, AcGePoint3d(45.2, 500, 0)));
        EXPECT_TRUE(Vicini(AcGePoint3d(v.centroVista.x, v.centroVista.y, 0), AcGePoint3d(105, 30, 0)));
        EXPECT_EQ(v.rotazione, 0.0);
    }
}

TEST_F(DisTrTest, ProfileScalesThatReadAsZeroSkipOnlyTheProfileViewport) {
    // The plan viewport keeps its 297 height; only the profile viewport is left out, and a message
    // says why.
    ICPROFILO::Disegno d = DisegnoProfilo(0, L"0");
    Scenario(&d);
    Script(Risposte(m_a, L"s"));
    EXPECT_EQ(Esegui(), 0);
    std::vector<AcDbViewport*> viste = Viste(L"T45");
    ASSERT_EQ(viste.size(), 1u);
    EXPECT_NEAR(viste[0]->height(), 297, 1e-9);
    EXPECT_NE(CommandLine().find(L"Scale del profilo non valide"), std::wstring::npos);
}

TEST_F(DisTrTest, AProfileAskedForOfAnAlignmentWithoutOneIsSaidOnce) {
    Scenario();
    Script(Risposte(m_a + L" " + m_b, L"s"));
    EXPECT_EQ(Esegui(), 0);
    // Both sheets lose only the profile viewport, yet the message must appear once for the whole
    // run and not once per sheet.
    for (const wchar_t* l : {L"T45", L"T120"}) EXPECT_EQ(Viste(l).size(), 1u) << vplat::WideToUtf8(l);
    const std::wstring messaggio = L"Il tracciato non ha un profilo: tavole senza vista del profilo.";
    const std::wstring riga = CommandLine();
    ASSERT_NE(riga.find(messaggio), std::wstring::npos) << vplat::WideToUtf8(riga);
    EXPECT_EQ(riga.find(messaggio, riga.find(messaggio) + 1), std::wstring::npos);
}

// The scale text a designer may leave in an outline's attribute: a number
// (blanks around it, a decimal comma as an Italian installation writes it)
// is its scale; any other text, "1:500" among them, is none, and the sheet
// is skipped instead of laid out at 1:1.
TEST_F(DisTrTest, AnOutlineWhoseScaleIsNoPositiveNumberIsNotLaidOut) {
    const struct {
        const wchar_t* testo;
        double altezza;  // of the plan viewport; 0 for a sheet skipped
    } casi[] = {
        {L"abc", 0}, {L"1:500", 0}, {L"500 m", 0}, {L"", 0}, {L"-500", 0}, {L"0", 0}, {L"1,5,0", 0},
        {L"500.000000", 297}, {L" 500 ", 297}, {L"500,000000", 297}, {L"250,0", 594},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(vplat::WideToUtf8(c.testo));
        // Restarting the fixture gives each case a fresh database, so the layout names start again
        // at T45.
        TearDown();
        SetUp();
        Scenario();
        vplat::Transcript::Get().Clear();
        CADDatoArray attributi;
        ASSERT_TRUE(ZylBlockRefID(ZylEntityID(m_a.c_str(), ZylDatabase(m_db.get()))).GetAttributi(attributi));
        // This text is the one the outline's scale is read from, as the viewport heights checked
        // below show.
        attributi.GetArray(1)->operator[](0).SetStringa(c.testo);
        ASSERT_TRUE(ZylBlockRefID(ZylEntityID(m_a.c_str(), ZylDatabase(m_db.get()))).SetAttributi(attributi));
        Script(Risposte(m_a + L" " + m_b));
        EXPECT_EQ(Esegui(), 0);
        for (const std::wstring& l : Layouts())
            for (AcDbViewport* v : Viste(l)) {
                // No rejected scale may leave an infinite or NaN size in any viewport.
                EXPECT_TRUE(std::isfinite(v->height()) && std::isfinite(v->width()) && std::isfinite(v->viewHeight()));
            }
        if (c.altezza == 0) {
            // A skipped outline leaves only B's sheet; the command still ends with 0.
            EXPECT_EQ(Layouts(), (std::vector<std::wstring>{L"Layout1", L"T120"}));
            EXPECT_NE(CommandLine().find(L"Scala del contorno non valida"), std::wstring::npos);
        } else {
            ASSERT_EQ(Layouts(), (std::vector<std::wstring>{L"Layout1", L"T45", L"T120"}));
            ASSERT_EQ(Viste(L"T45").size(), 1u);
            EXPECT_NEAR(Viste(L"T45")[0]->height(), c.altezza, 1e-9);
        }
    }
}

TEST_F(DisTrTest, LongPrefixesAndFarChainagesMakeWholeNames) {
    // A starting chainage of 3e9 is past the 32-bit integer range, and the name must still carry
    // every digit.
    m_asse = Tracciato({0, 0}, {1000, 0}, 3e9);
    m_a = Contorno(0, -50, 420, 297, 500);
    // A prefix the command line cannot hold whole stops the command.
    const struct {
        size_t lunghezza;
        int risultato;
    } casi[] = {{130, 0}, {250, 3}};
    for (const auto& c : casi) {
        std::wstring prefisso(c.lunghezza, L'P');
        std::wstring script = Risposte(m_a);
        // The command stops after the prefix, so in that case the script holds only the answers
        // given before the stop.
        if (c.risultato) script = L"entsel " + m_asse + L"\nstring T\n";
        script.replace(script.find(L"string T"), 8, L"string " + prefisso);
        Script(script);
        size_t prima = Layouts().size();
        EXPECT_EQ(Esegui(), c.risultato);
        if (c.risultato == 0) {
            ASSERT_EQ(Layouts().size(), prima + 1);
            EXPECT_EQ(Layouts().back(), prefisso + L"3000000000");
        } else {
            EXPECT_EQ(Layouts().size(), prima);
        }
    }
}

TEST_F(DisTrTest, APrefixALayoutNameCannotHoldIsAskedForAgain) {
    Scenario();
    // Each of these characters, which a layout name cannot hold, is refused; the prefix is then
    // asked for again and T is accepted.
    for (const wchar_t* prefisso : {L"A/B", L"Tav:", L"T<1", L"T\\", L"T\"", L"T,1", L"T=", L"T`", L"T|", L"T?*;"}) {
        SCOPED_TRACE(vplat::WideToUtf8(prefisso));
        vplat::Transcript::Get().Clear();
        std::wstring script = Risposte(m_a);
        script.replace(script.find(L"string T"), 8, L"string " + std::wstring(prefisso) + L"\nstring T");
        Script(script);
        EXPECT_EQ(Esegui(), 0);
        // rfind at position 0 tests for a prefix, since repeated runs in one database add suffixes
        // such as T45_1.
        EXPECT_EQ(Layouts().back().rfind(L"T45", 0), 0u) << vplat::WideToUtf8(Layouts().back());
        EXPECT_NE(CommandLine().find(L"Il nome di un layout non puo' contenere"), std::wstring::npos);
    }
    // Blanks, accents and dots are a layout name's own.
    Script(L"entsel " + m_asse + L"\nstring Tav. Città 1-\nselect " + m_a + L"\nstring <enter>\nopenfile <cancel>\nint 10\nint 20\n");
    EXPECT_EQ(Esegui(), 0);
    EXPECT_EQ(Layouts().back(), L"Tav. Città 1-45");
}

TEST_F(DisTrTest, ALayoutThatCannotBeMadeCurrentIsSkippedAndTheOthersStayWhole) {
    vplat::LispSymbols::SetText(L"qv-cpath", vplat::ToWindowsPath(VORTANA_SHEETOR_PROBE "/"));
    Scenario();
    std::string cartiglio = Cartiglio({Definizione(L"TAVOLA", L"Tavola", L"1")});
    // The counter ticked with the value 7, as the person would in the grid.
    vplat::ModalLoop::SetIdleHook([](HWND h, int) {
        auto* g = dynamic_cast<CGridCtrl*>(CWnd::FromHandle(GetDlgItem(h, 1003)));
        ASSERT_TRUE(g);
        g->SetCellText(1, 1, L"7");
        dynamic_cast<CGridCellCheck*>(g->CellAt(1, 2))->SetCheck(TRUE);
    });
    // Clicking control 1 in dialog 101 is the standard Windows OK button.
    Script(Risposte(m_a + L" " + m_b + L" " + m_d, L"<enter>", vplat::Utf8ToWide(cartiglio), L"dialog 101 click 1\n"));
    EXPECT_EQ(Esegui(), 0);
    // T120 stays in the list but is left empty. The counter follows the sheet's index and not the
    // number of sheets laid out, so T45 gets 07, the failed T120 uses up 08, and T571 gets 09.
    EXPECT_EQ(Layouts(), (std::vector<std::wstring>{L"Layout1", L"T45", L"T120", L"T571"}));
    EXPECT_TRUE(DelLayout<AcDbEntity>(L"T120").empty());
    const std::pair<const wchar_t*, const wchar_t*> fogli[] = {{L"T45", L"07"}, {L"T571", L"09"}};
    for (const auto& [l, numero] : fogli) {
        std::vector<AcDbBlockReference*> cartigli = DelLayout<AcDbBlockReference>(l);
        ASSERT_EQ(cartigli.size(), 1u) << vplat::WideToUtf8(l);
        EXPECT_EQ(Attributi(cartigli[0]), (std::vector<std::pair<std::wstring, std::wstring>>{{L"TAVOLA", numero}}));
        EXPECT_EQ(Viste(l).size(), 1u) << vplat::WideToUtf8(l);
    }
    EXPECT_NE(CommandLine().find(L"Impossibile rendere corrente il layout"), std::wstring::npos);
}

TEST_F(DisTrTest, BadAnswersStopBeforeAnyLayoutIsMade) {
    Scenario();
    std::string cartiglio = Cartiglio({Definizione(L"PROGETTO", L"Progetto", L"")});
    const struct {
        const char* caso;
        std::wstring script;
        const wchar_t* messaggio;
    } casi[] = {
        {"pick cancelled", L"entsel <cancel>\n", nullptr},
        {"not an alignment", L"entsel " + m_a + L"\n", L"*Invalid selection*"},
        {"prefix cancelled", L"entsel " + m_asse + L"\nstring <cancel>\n", nullptr},
        {"prefix a layout name cannot hold, then cancelled", L"entsel " + m_asse + L"\nstring A/B\nstring <cancel>\n",
         L"Il nome di un layout non puo' contenere"},
        {"nothing selected", L"entsel " + m_asse + L"\nstring T\nselect <cancel>\n",
         L"Nessun contorno tavola selezionato."},
        {"no outline among the selected", L"entsel " + m_asse + L"\nstring T\nselect " + m_asse + L"\n",
         L"Nessun contorno tavola selezionato."},
        {"profile question cancelled", L"entsel " + m_asse + L"\nstring T\nselect " + m_a + L"\nstring <cancel>\n",
         nullptr},
        {"dialog cancelled", L"entsel " + m_asse + L"\nstring T\nselect " + m_a + L"\nstring <enter>\nopenfile " +
                                 vplat::Utf8ToWide(cartiglio) + L"\ndialog 101 click 2\n",
         nullptr},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        vplat::Transcript::Get().Clear();
        Script(c.script);
        // Every stop returns 3 and leaves only the drawing's Layout1.
        EXPECT_EQ(Esegui(), 3);
        EXPECT_EQ(Layouts(), (std::vector<std::wstring>{L"Layout1"}));
        if (c.messaggio) {
            EXPECT_NE(CommandLine().find(c.messaggio), std::wstring::npos) << vplat::WideToUtf8(CommandLine());
        }
    }
}

TEST_F(DisTrTest, AMissingExtensionModuleStopsWithAMessage) {
    // A folder without the extension, and one given without its closing
    // separator: the message names the path tried.
    for (const std::string& cartella : {m_cartella.string() + "/", std::string(VORTANA_SHEETOR_PROBE)}) {
        SCOPED_TRACE(cartella);
        vplat::Transcript::Get().Clear();
        const std::wstring percorso = vplat::ToWindowsPath(cartella);
        vplat::LispSymbols::SetText(L"qv-cpath", percorso);
        Scenario();
        EXPECT_EQ(Esegui(), 3);
        EXPECT_NE(CommandLine().find(L"Impossibile caricare QvCADExtension.ARX. (" + percorso + L"QvCADExtension.ARX)"),
                  std::wstring::npos)
            << vplat::WideToUtf8(CommandLine());
        EXPECT_EQ(Layouts(), (std::vector<std::wstring>{L"Layout1"}));
    }
}

TEST_F(DisTrTest, AFileThatDoesNotReadGivesSheetsWithoutTitleBlock) {
    Scenario();
    // A file that does not read as a drawing still lets the sheet be laid out, with its viewport
    // but without a title block.
    std::string rotto = File("Rotto.dwg", "niente\n");
    Script(Risposte(m_a, L"<enter>", vplat::Utf8ToWide(rotto)));
    EXPECT_EQ(Esegui(), 0);
    EXPECT_EQ(DelLayout<AcDbBlockReference>(L"T45").size(), 0u);
    EXPECT_EQ(Viste(L"T45").size(), 1u);
    EXPECT_NE(CommandLine().find(L"Impossibile caricare il cartiglio"), std::wstring::npos);
    // The reader's reason comes first, with the file and the line.
    EXPECT_NE(CommandLine().find(L"Rotto.dwg: line 1: not a DXF file"), std::wstring::npos)
        << vplat::WideToUtf8(CommandLine());
}

TEST_F(DisTrTest, TheTitleBlockTakesTheFieldsAfterOkOnEverySheet) {
    Scenario();
    std::wstring lungo(300, L'L');
    std::string cartiglio = Cartiglio({Definizione(L"PROGETTO", L"Progetto", L"SS 16"),
                                       Definizione(L"TAVOLA", L"Tavola", L"1"),
                                       Definizione(L"LUNGO", lungo.c_str(), L"X"),
                                       Definizione(L"COPIA", L"Progetto", L"altro"),
                                       Definizione(L"TITOLO", L"Titolo", L"Strada", true)});
    // All three sheets, including T0 for outline C, which misses the road, get the same title
    // block at the origin.
    Script(Risposte(m_a + L" " + m_b + L" " + m_c, L"<enter>", vplat::Utf8ToWide(cartiglio),
                    L"dialog 101 click 1\n"));
    EXPECT_EQ(Esegui(), 0);
    for (const wchar_t* l : {L"T0", L"T45", L"T120"}) {
        std::vector<AcDbBlockReference*> rif = DelLayout<AcDbBlockReference>(l);
        ASSERT_EQ(rif.size(), 1u) << vplat::WideToUtf8(l);
        EXPECT_EQ(rif[0]->position(), AcGePoint3d(0, 0, 0));
        // A constant field has no attribute; two definitions of one prompt
        // take the first field's text; a prompt of 300 characters keeps its text.
        EXPECT_EQ(Attributi(rif[0]), (std::vector<std::pair<std::wstring, std::wstring>>{
                                         {L"PROGETTO", L"SS 16"}, {L"TAVOLA", L"1"}, {L"LUNGO", L"X"},
                                         {L"COPIA", L"SS 16"}}))
            << vplat::WideToUtf8(l);
    }
}

TEST_F(DisTrTest, ATitleBlockWithOnlyConstantFieldsAsksNothing) {
    Scenario();
    std::string cartiglio = Cartiglio({Definizione(L"TITOLO", L"Titolo", L"Strada", true)});
    // No dialog line is scripted: a title block with only a constant field must not open the
    // dialog.
    Script(Risposte(m_a, L"<enter>", vplat::Utf8ToWide(cartiglio)));
    EXPECT_EQ(Esegui(), 0);
    std::vector<AcDbBlockReference*> rif = DelLayout<AcDbBlockReference>(L"T45");
    ASSERT_EQ(rif.size(), 1u);
    EXPECT_TRUE(Attributi(rif[0]).empty());
}

// Counters advance by the sheet's index and never lose digits.
TEST_F(DisTrTest, CountersAdvanceBySheetIndex) {
    std::string percorso = Cartiglio({Definizione(L"TAVOLA", L"Tavola", L"1"), Definizione(L"SCALA", L"Scala", L"")});
    const struct {
        const wchar_t* valore;
        bool contatore;
        std::vector<std::wstring> testi;
    } casi[] = {
        {L"7", true, {L"07", L"08", L"09", L"10"}},
        {L"1", true, {L"01", L"02", L"03", L"04"}},
        {L"99", true, {L"99", L"100", L"101", L"102"}},
        {L"abc", true, {L"00", L"01", L"02", L"03"}},
        {L"2147483647", true, {L"2147483647", L"2147483648", L"2147483649", L"2147483650"}},
        // At the ends of the 64-bit range the count stays there.
        {L"9223372036854775805", true,
         {L"9223372036854775805", L"9223372036854775806", L"9223372036854775807", L"9223372036854775807"}},
        {L"99999999999999999999", true,
         {L"9223372036854775807", L"9223372036854775807", L"9223372036854775807", L"9223372036854775807"}},
        {L"-99999999999999999999", true,
         {L"-9223372036854775807", L"-9223372036854775806", L"-9223372036854775805", L"-9223372036854775804"}},
        {L"7", false, {L"7", L"7", L"7", L"7"}},
    };
    // The title block file is read once and inserted as the block Cartiglio; all cases use that
    // same block.
    AcDbDatabase sorgente(false, true);
    ASSERT_EQ(sorgente.readDwgFile(vplat::Utf8ToWide(percorso).c_str(), 1), Acad::eOk);
    AcDbObjectId blocco;
    ASSERT_EQ(m_db->insert(blocco, L"Cartiglio", &sorgente), Acad::eOk);
    for (const auto& c : casi) {
        CGestoreTavole g;
        g.m_pDb = m_db.get();
        // The fields are set directly as (prompt, value, counter), so no dialog is involved; the
        // sheet index k drives the count.
        g.m_attributi = {{L"Tavola", c.valore, c.contatore}, {L"Scala", L"500", false}};
        for (int k = 0; k < 4; ++k) {
            auto* r = new AcDbBlockReference(AcGePoint3d(0, 0, 0), blocco);
            AcDbObjectId id = AppendToBlock(m_db.get(), r);
            AcDbBlockReference* aperto = nullptr;
            ASSERT_EQ(acdbOpenObject(aperto, id, AcDb::kForWrite), Acad::eOk);
            g.AggiungiAttributiCartiglio(aperto, blocco, k);
            // The reference is closed before the check, so any object still open afterwards was
            // left open by the attribute code.
            aperto->close();
            // Every attribute appended is closed again.
            EXPECT_TRUE(vplat::OpenObjects(m_db.get()).empty()) << vplat::WideToUtf8(vplat::OpenObjects(m_db.get())[0]);
            EXPECT_EQ(Attributi(vplat::Peek<AcDbBlockReference>(id)),
                      (std::vector<std::pair<std::wstring, std::wstring>>{{L"TAVOLA", c.testi[k]}, {L"SCALA", L"500"}}))
                << vplat::WideToUtf8(c.valore) << " sheet " << k;
        }
    }
}

// Outlines as a designer edits them with CAD's own commands: turned round,
// scaled, mirrored, or put over the road's start. Each sheet shows the
// outline's own rectangle, is named after the chainage where the road enters
// it, and its profile starts there.
TEST_F(DisTrTest, EditedOutlinesShowTheStretchTheyCover) {
    // The road runs east from chainage 1000 at x = 0 to 2000 at x = 1000;
    // each outline is 210 x 148.5 (420 x 297 at 1:500).
    ICPROFILO::Disegno d = DisegnoProfilo();
    // The profile comes with the alignment, and the chainage runs from 1000 at x = 0, so a sheet
    // entered at x = 100 is named T1100.
    m_asse = Tracciato({0, 0}, {1000, 0}, 1000, &d);
    // The outline's model size: a 420 x 297 sheet at 1:500.
    const double w = 210, h = 148.5;
    const struct {
        const char* caso;
        AcGePoint3d posizione;
        double gradi, sx, sy;
        const wchar_t* layout;
        double ingresso;
        double twist;  // of the plan view, degrees
    } casi[] = {
        {"as drawn", {100, -50, 0}, 0, 1, 1, L"T1100", 1100, 0},
        {"turned 180 about its centre", {100 + w, -50 + h, 0}, 180, 1, 1, L"T1100_1", 1100, -180},
        {"over the road's start", {-50, -50, 0}, 0, 1, 1, L"T1000", 1000, 0},
        {"scaled 2 about its insertion", {100, -50, 0}, 0, 2, 2, L"T1100_2", 1100, 0},
        {"mirrored across the road", {100 + w, -50, 0}, 0, -1, 1, L"T1100_3", 1100, 0},
        {"mirrored as CAD stores a mirror across", {100 + w, -50, 0}, 180, 1, -1, L"T1100_4", 1100, 0},
        {"mirrored along the road", {100, -50 + h, 0}, 0, 1, -1, L"T1100_5", 1100, -180},
        {"turned 90, road read upwards", {100 + h, -50, 0}, 90, 1, 1, L"T1100_6", 1100, -90},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        m_db->setTilemode(true);  // the last sheet's layout was left current
        std::wstring contorno = Contorno(0, 0, 420, 297, 500);
        {
            AcDbBlockReference* r = nullptr;
            ASSERT_EQ(acdbOpenObject(r, Riferimento(contorno)->objectId(), AcDb::kForWrite), Acad::eOk);
            r->setPosition(c.posizione);
            r->setRotation(c.gradi * M_PI / 180);
            r->setScaleFactors(AcGeScale3d(c.sx, c.sy, 1));
            r->close();
        }
        Script(Risposte(contorno, L"s"));
        ASSERT_EQ(Esegui(), 0);
        ASSERT_EQ(Layouts().back(), c.layout);
        std::vector<AcDbViewport*> viste = Viste(c.layout);
        ASSERT_EQ(viste.size(), 2u);
        const AcDbViewport* pianta = viste[0];
        // The sheet grows with the outline's scale factor, so the drawing scale stays the same:
        // scale 2 gives an 840 x 594 viewport.
        const double s = std::abs(c.sx);
        EXPECT_NEAR(pianta->width(), 420 * s, 1e-9);
        EXPECT_NEAR(pianta->height(), 297 * s, 1e-9);
        // The remainder compares the angles over a full turn, so that 180 and -180 agree.
        EXPECT_NEAR(std::remainder(pianta->twistAngle() - c.twist * M_PI / 180, 2 * M_PI), 0, 1e-12);
        // Each corner of the outline as it stands lands on a corner of the
        // viewport, and the sheet is not mirrored: the corners keep their turn.
        AcGeMatrix3d m = vplat::ViewportModelToPaper(pianta);
        const AcDbBlockReference* r = Riferimento(contorno);
        const AcGePoint3d locali[] = {{0, 0, 0}, {w, 0, 0}, {w, h, 0}, {0, h, 0}};
        const AcGePoint3d c0 = pianta->centerPoint();
        const double mw = pianta->width() / 2, mh = pianta->height() / 2;
        const AcGePoint3d carta[] = {
            {c0.x - mw, c0.y - mh, 0}, {c0.x + mw, c0.y - mh, 0}, {c0.x + mw, c0.y + mh, 0}, {c0.x - mw, c0.y + mh, 0}};
        // The paper corner each local corner lands on, or -1 if it lands on none.
        std::vector<int> dove;
        for (const AcGePoint3d& l : locali) {
            AcGePoint3d p = l;
            p.transformBy(r->blockTransform()).transformBy(m);
            int trovato = -1;
            for (int k = 0; k < 4; ++k)
                if (Vicini(p, carta[k], 1e-9)) trovato = k;
            EXPECT_NE(trovato, -1) << p.x << "," << p.y;
            dove.push_back(trovato);
        }
        const bool specchiato = c.sx * c.sy < 0;
        for (int k = 0; k < 4; ++k)
            if (dove[0] >= 0 && dove[k] >= 0) {
                // Unmirrored corners follow one another round the viewport in the same order, and
                // mirrored ones in reverse. For example, with dove[0] = 1 and a mirror, corner 1
                // must land on (1 + 3) % 4 = 0.
                EXPECT_EQ(dove[k], (dove[0] + (specchiato ? 4 - k : k)) % 4);
            }
        // The profile starts where the road enters the outline.
        EXPECT_NEAR(viste[1]->viewTarget().x, c.ingresso, 1e-9);
        // The profile viewport is exactly as wide as the plan, scale factor included.
        EXPECT_NEAR(viste[1]->width(), 420 * s, 1e-9);
    }
}

// A title block drawn in other units reaches the millimetre sheet at its
// size, fields included, and the command line says so; units that are no
// length of paper are inserted as they are, with a word.
TEST_F(DisTrTest, ATitleBlockInOtherUnitsIsScaledToMillimetres) {
    const struct {
        AcDb::UnitsValue unita;
        double unitaPerMm;
        double scala;
        const wchar_t* messaggio;
    } casi[] = {
        {AcDb::kUnitsUndefined, 1, 1, nullptr},
        {AcDb::kUnitsMillimeters, 1, 1, nullptr},
        {AcDb::kUnitsMeters, 1e-3, 1000, L"Cartiglio disegnato in metri: scalato di 1000 ai millimetri del foglio."},
        {AcDb::kUnitsInches, 1 / 25.4, 25.4, L"Cartiglio disegnato in pollici: scalato di 25.4"},
        {AcDb::kUnitsParsecs, 1, 1, L"Cartiglio in unita' che non sono millimetri (20): inserito senza scala."},
    };
    Scenario();
    int n = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(static_cast<int>(c.unita));
        const double u = c.unitaPerMm;
        // Everything in the drawing is multiplied by u, so once scaled each case should stand at
        // the same millimetre size on the sheet.
        std::string file = Disegno("Cartiglio" + std::to_string(n) + ".dwg", [&](AcDbDatabase& db) {
            ASSERT_EQ(db.setInsunits(c.unita), Acad::eOk);
            AcGePoint3dArray v;
            for (auto p : {AcGePoint3d(0, 0, 0), AcGePoint3d(420 * u, 0, 0), AcGePoint3d(420 * u, 297 * u, 0)})
                v.append(p);
            AppendToBlock(&db, new AcDb2dPolyline(AcDb::k2dSimplePoly, v, 0, true));
            auto* def = new AcDbAttributeDefinition(AcGePoint3d(400 * u, 10 * u, 0), L"01", L"TAVOLA", L"Tavola");
            def->setHeight(3 * u);
            AppendToBlock(&db, def);
        });
        std::wstring script = Risposte(m_a, L"<enter>", vplat::Utf8ToWide(file), L"dialog 101 click 1\n");
        // A distinct prefix, U0_, U1_ and so on, makes each case's sheet the newest layout.
        script.replace(script.find(L"string T"), 8, L"string U" + std::to_wstring(n++) + L"_");
        // The length of the command line text before the run, so that only the text this run adds
        // is searched.
        size_t righe = CommandLine().size();
        Script(script);
        ASSERT_EQ(Esegui(), 0);
        std::vector<AcDbBlockReference*> rif = DelLayout<AcDbBlockReference>(Layouts().back());
        ASSERT_EQ(rif.size(), 1u);
        EXPECT_NEAR(rif[0]->scaleFactors().sx, c.scala, 1e-12);
        EXPECT_NEAR(rif[0]->scaleFactors().sy, c.scala, 1e-12);
        std::vector<AcDbObject*> figli;
        rif[0]->subObjects(figli);
        ASSERT_FALSE(figli.empty());
        // The title block's only attribute is its first sub-object.
        auto* a = AcDbAttribute::cast(figli[0]);
        ASSERT_TRUE(a);
        // In metres, u = 0.001 and the scale is 1000, so mm = 1 and the attribute stands at (400,
        // 10) with a height of 3, exactly as on the millimetre sheet.
        const double mm = c.scala * u;  // millimetres on the sheet per millimetre drawn
        EXPECT_TRUE(Vicini(a->position(), AcGePoint3d(400 * mm, 10 * mm, 0), 1e-9));
        EXPECT_NEAR(a->height(), 3 * mm, 1e-12);
        std::wstring detto = CommandLine().substr(righe);
        if (c.messaggio) {
            EXPECT_NE(detto.find(c.messaggio), std::wstring::npos) << vplat::WideToUtf8(detto);
        } else {
            // No message about the title block for millimetres or undefined units.
            EXPECT_EQ(detto.find(L"Cartiglio"), std::wstring::npos) << vplat::WideToUtf8(detto);
        }
    }
}

// The title block the installation ships is drawn in millimetres and says
// so: it stands on the sheet at its own size.
TEST_F(DisTrTest, TheShippedTitleBlockStandsAtItsSize) {
    Scenario();
    // The title block that ships with the installation must be inserted at a scale of exactly 1,
    // with no scaling message.
    const std::wstring file = vplat::Utf8ToWide(VORTANA_BIN "/Sheetor/Cartiglio.dwg");
    Script(Risposte(m_a, L"<enter>", file, L"dialog 101 click 1\n"));
    ASSERT_EQ(Esegui(), 0);
    std::vector<AcDbBlockReference*> rif = DelLayout<AcDbBlockReference>(L"T45");
    ASSERT_EQ(rif.size(), 1u);
    EXPECT_EQ(rif[0]->scaleFactors().sx, 1.0);
    EXPECT_EQ(CommandLine().find(L"scalato"), std::wstring::npos) << vplat::WideToUtf8(CommandLine());
}
