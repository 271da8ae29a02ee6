// The outline and north-arrow commands: what they draw, and every way they stop.
#include "Ombrix.h"
#include "SheetorFixture.h"

namespace {

// Reads a block reference straight from the store by id, without opening it.
const AcDbBlockReference* Rif(AcDbObjectId id) { return vplat::Peek<AcDbBlockReference>(id); }

}  // namespace

// The name is taken after the last backslash, so the dot in the folder a.b does not matter, and
// Nord.dwg gives Nord.
TEST(SheetorNomi, NomeBloccoDaFileTakesTheFileNameWithoutItsLastFourCharacters) {
    const struct {
        const wchar_t* percorso;
        const wchar_t* nome;
    } casi[] = {
        {L"C:\\Suite\\Cartiglio.dwg", L"Cartiglio"},
        {L"Cartiglio.dwg", L"Cartiglio"},
        {L"\\work\\a.b\\Nord.dwg", L"Nord"},
        {L"C:\\a.b", L""},   // a name of four characters or fewer gives no block
        {L"C:\\abcd", L""},
        {L"", L""},
    };
    for (const auto& c : casi) EXPECT_EQ(NomeBloccoDaFile(c.percorso), c.nome) << vplat::WideToUtf8(c.percorso);
}

TEST(SheetorNomi, CountersAndLayoutNamesReadPastTheIntRange) {
    const struct {
        const wchar_t* testo;
        long long valore;
    } contatori[] = {
        {L"7", 7}, {L"  -3", -3}, {L"+12abc", 12}, {L"abc", 0}, {L"", 0},
        {L"2147483647", 2147483647LL}, {L"99999999999999999999999", LLONG_MAX},
    };
    // Leading spaces and a sign are read, reading stops at the first non-digit, text without
    // digits gives 0, and a number past the range stops at LLONG_MAX.
    for (const auto& c : contatori) EXPECT_EQ(ValoreContatore(c.testo), c.valore) << vplat::WideToUtf8(c.testo);

    // The prefix is kept whole even at 130 characters, and 3e9, which is past the int range, is
    // written in full.
    std::wstring lungo(130, L'P');
    EXPECT_EQ(NomeLayout(lungo, 3e9, 0), lungo + L"3000000000");
    // The number is cut toward zero (45.9 gives 45, -45.9 gives -45). A non-zero third argument is
    // added as _n, and NaN is written as 0.
    EXPECT_EQ(NomeLayout(L"T", 45.9, 0), L"T45");
    EXPECT_EQ(NomeLayout(L"T", -45.9, 2), L"T-45_2");
    EXPECT_EQ(NomeLayout(L"T", std::nan(""), 0), L"T0");
}

class BlkDisTrTest : public SheetorTest {};

TEST_F(BlkDisTrTest, DrawsAnAnonymousOutlineBlockWithItsScaleAttribute) {
    // The answers in prompt order: insertion point, sheet width, sheet height, scale.
    Script(L"point 100,200\nint 420\nint 297\nreal 500\n");
    CGestoreTavole g;
    g.m_pDb = m_db.get();
    // 0 is the command's success code.
    EXPECT_EQ(g.CreaContornoTavola(), 0);

    std::vector<AcDbObjectId> rif = Riferimenti(ACDB_MODEL_SPACE);
    ASSERT_EQ(rif.size(), 1u);
    const AcDbBlockReference* r = Rif(rif[0]);
    EXPECT_EQ(r->position(), AcGePoint3d(100, 200, 0));
    EXPECT_EQ(r->layerName(), L"QV_LAYOUT_CONTOUR");
    // The scale is stored as text with six decimals.
    EXPECT_EQ(Attributi(r), (std::vector<std::pair<std::wstring, std::wstring>>{{L"SCALEDISTR", L"500.000000"}}));
    EXPECT_DOUBLE_EQ(g.LeggiScalaTavola(r), 500.0);

    auto* blocco = vplat::Peek<AcDbBlockTableRecord>(r->blockTableRecord());
    ASSERT_TRUE(blocco);
    EXPECT_TRUE(blocco->isAnonymous());
    std::vector<vplat::PolyVertex> vertici;
    const AcDbAttributeDefinition* def = nullptr;
    // Scans every stored object for the entities owned by the new anonymous block: a closed 2D
    // polyline and the scale attribute definition, both checked below.
    for (const auto& stub : m_db->store().Stubs()) {
        auto* e = AcDbEntity::cast(stub->object);
        if (!e || e->ownerId() != blocco->objectId()) continue;
        if (auto* p = AcDb2dPolyline::cast(e)) {
            EXPECT_TRUE(p->isClosed());
            EXPECT_EQ(p->layerName(), L"QV_LAYOUT_CONTOUR");
            vplat::PolylineVertices(p, vertici);
        }
        if (auto* a = AcDbAttributeDefinition::cast(e)) def = a;
    }
    ASSERT_EQ(vertici.size(), 4u);
    // A 420 x 297 sheet gives an outline of 210 x 148.5, drawn from the block origin. The
    // insertion at 100,200 places it in the drawing.
    const AcGePoint3d attesi[] = {{0, 0, 0}, {210, 0, 0}, {210, 148.5, 0}, {0, 148.5, 0}};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(vertici[i].point, attesi[i]) << i;
    ASSERT_TRUE(def);
    EXPECT_STREQ(def->tagConst(), L"SCALEDISTR");
    EXPECT_STREQ(def->promptConst(), L"Scala: ");
    EXPECT_DOUBLE_EQ(def->height(), 7.425);
    EXPECT_EQ(def->layerName(), L"QV_LAYOUT_SCALE");
    EXPECT_EQ(def->position(), AcGePoint3d(0, 0, 0));
}

TEST_F(BlkDisTrTest, ACancelledInputDrawsNothing) {
    const wchar_t* casi[] = {
        L"point <cancel>\n",
        L"point 0,0\nint <cancel>\n",
        L"point 0,0\nint 420\nint <cancel>\n",  // no further prompt after the height
        L"point 0,0\nint 420\nint 297\nreal <cancel>\n",
    };
    for (const wchar_t* script : casi) {
        Script(script);
        CGestoreTavole g;
        g.m_pDb = m_db.get();
        // 3 is the code for a stopped command.
        EXPECT_EQ(g.CreaContornoTavola(), 3) << vplat::WideToUtf8(script);
        // No mismatch means no prompt was asked after the cancel.
        EXPECT_TRUE(vplat::Script::Get().Mismatches().empty()) << vplat::WideToUtf8(script);
        EXPECT_TRUE(Riferimenti(ACDB_MODEL_SPACE).empty());
    }
    // After all four cancels no anonymous block record exists, so the block is made only once
    // every answer is in.
    auto* bt = vplat::Peek<AcDbBlockTable>(m_db->blockTableId());
    for (AcDbObjectId id : bt->recordIds())
        EXPECT_FALSE(vplat::Peek<AcDbBlockTableRecord>(id)->isAnonymous()) << "an outline block was made";
}

// Sizes and scales that are no sheet's are asked again, and the outline is
// drawn from the answer that is.
TEST_F(BlkDisTrTest, AValueThatIsNoSheetsIsAskedAgain) {
    const struct {
        const wchar_t* risposte;  // width, height and scale, with the refused ones
        const wchar_t* motivo;
    } casi[] = {
        {L"int 0\nint 420\nint 297\nreal 500\n", L"Value must be nonzero."},
        {L"int 420\nint -1\nint 297\nreal 500\n", L"Value must be positive."},
        {L"int 420\nint <enter>\nint 297\nreal 500\n", L"Requires an integer value"},
        {L"int 420\nint 297\nreal 0\nreal 500\n", L"Value must be nonzero."},
        {L"int 420\nint 297\nreal 1e308\nreal 500\n", L"Scala fuori dai limiti (al massimo 1000000)."},
        {L"int 420\nint 297\nreal 1000001\nreal 500\n", L"Scala fuori dai limiti (al massimo 1000000)."},
        {L"int 420\nint 297\nreal inf\nreal nan\nreal 500\n", L"Requires numeric value"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(vplat::WideToUtf8(c.risposte));
        // Clearing the transcript lets the search find only this case's messages. The database is
        // shared by the cases, so the latest reference is the last one.
        vplat::Transcript::Get().Clear();
        Script(std::wstring(L"point 0,0\n") + c.risposte);
        CGestoreTavole g;
        g.m_pDb = m_db.get();
        EXPECT_EQ(g.CreaContornoTavola(), 0);
        // Every scripted answer was used up, the refused ones included, so each refusal led to
        // exactly one new prompt.
        EXPECT_TRUE(vplat::Script::Get().Remaining().empty());
        EXPECT_NE(CommandLine().find(c.motivo), std::wstring::npos) << vplat::WideToUtf8(CommandLine());
        std::vector<AcDbObjectId> rif = Riferimenti(ACDB_MODEL_SPACE);
        ASSERT_FALSE(rif.empty());
        const AcDbBlockReference* r = Rif(rif.back());
        EXPECT_EQ(Attributi(r), (std::vector<std::pair<std::wstring, std::wstring>>{{L"SCALEDISTR", L"500.000000"}}));
        AcDbExtents ext;
        ASSERT_EQ(r->getGeomExtents(ext), Acad::eOk);
        // The sheet width accepted in every case is 420, which gives an outline 210 wide.
        EXPECT_NEAR(ext.maxPoint().x - ext.minPoint().x, 210, 1e-9);
    }
}

TEST_F(BlkDisTrTest, EveryCommandStopsAtTheGateAndWithoutTheSuiteFolder) {
    const struct {
        // The first case leaves USERS1 empty. The second sets it but leaves the qv-cpath symbol
        // unset, and its message names that symbol.
        const wchar_t* users1;
        bool cartella;
        const wchar_t* messaggio;
    } casi[] = {
        {L"", true, L"Attenzione: e' necessario inizializzare Vortana."},
        {L"QV-PX", false, L"qv-cpath"},
    };
    for (const auto& c : casi) {
        SetUsers1(c.users1);
        vplat::LispSymbols::Clear();
        if (c.cartella) vplat::LispSymbols::SetText(L"qv-cpath", L"C:\\Suite\\");
        for (int comando = 0; comando < 3; ++comando) {
            vplat::Transcript::Get().Clear();
            // With the script empty, any prompt a command asked would show up as a mismatch.
            vplat::Script::Get().Clear();
            CGestoreTavole g;
            g.m_pDb = m_db.get();
            // Commands 0, 1 and 2 are the outline, the north arrow and the sheet layout.
            int r = comando == 0 ? g.CreaContornoTavola() : comando == 1 ? g.InserisciNord() : g.DisegnaTavole();
            EXPECT_EQ(r, 3);
            EXPECT_NE(CommandLine().find(c.messaggio), std::wstring::npos) << comando << ": " << vplat::WideToUtf8(CommandLine());
            EXPECT_TRUE(vplat::Script::Get().Mismatches().empty()) << "a prompt came after the stop";
        }
    }
    EXPECT_TRUE(Riferimenti(ACDB_MODEL_SPACE).empty());
    // The layout count stays at one, so the sheet command made no layouts.
    EXPECT_TRUE(Layouts().size() == 1);
}

class BlkNordTest : public SheetorTest {
protected:
    // Writes Nord.dwg holding a closed triangle 10 wide and 15 high.
    std::string Nord() {
        return Disegno("Nord.dwg", [](AcDbDatabase& db) {
            AcGePoint3dArray v;
            v.append(AcGePoint3d(-5, 0, 0));
            v.append(AcGePoint3d(5, 0, 0));
            v.append(AcGePoint3d(0, 15, 0));
            AppendToBlock(&db, new AcDb2dPolyline(AcDb::k2dSimplePoly, v, 0, true));
        });
    }
    // Collects the insertion points of model-space references on QV_LAYOUT_NORD, and requires each
    // arrow to be unturned.
    std::vector<AcGePoint3d> Frecce() const {
        std::vector<AcGePoint3d> out;
        for (AcDbObjectId id : Riferimenti(ACDB_MODEL_SPACE)) {
            const AcDbBlockReference* r = Rif(id);
            if (r->layerName() != L"QV_LAYOUT_NORD") continue;
            EXPECT_EQ(r->rotation(), 0.0);
            out.push_back(r->position());
        }
        return out;
    }
};

TEST_F(BlkNordTest, PutsAnArrowNearTheTopRightCornerOfEveryOutline) {
    Contorno(100, 200, 420, 297, 500);
    // Turned by 90 about (500,0), this outline covers x 351.5 to 500 and y 0 to 210. Its sheet's
    // top right lies at (351.5,210), and moving 30 back along the sheet and 20 down the sheet
    // gives (371.5,180).
    Contorno(500, 0, 420, 297, 500, 90);
    // Not outlines: an outline reference on another layer, and a reference
    // on the outline layer without the scale attribute.
    std::wstring altro = Contorno(900, 900, 420, 297, 500);
    CADDatoArray layer;
    layer.Add(8, L"ALTRO");
    // Group code 8 moves this outline to layer ALTRO, so it is no longer on the outline layer.
    EXPECT_EQ(ZylBlockRefID(ZylEntityID(altro.c_str(), ZylDatabase(m_db.get()))).SetDati(layer), 1);
    // A plain block placed on the outline layer but without the SCALEDISTR attribute.
    AcDbObjectId idSemplice = Blocco(L"SEMPLICE");
    auto* r = new AcDbBlockReference(AcGePoint3d(-500, -500, 0), idSemplice);
    vplat::EnsureLayer(m_db.get(), L"QV_LAYOUT_CONTOUR");
    r->setLayer(L"QV_LAYOUT_CONTOUR");
    AppendToBlock(m_db.get(), r);

    // The two integers are the distances from the corner: 30 along the sheet and 20 down it. For
    // the outline at 100,200 this gives (310-30, 348.5-20) = (280,328.5).
    Script(L"openfile " + vplat::Utf8ToWide(Nord()) + L"\nint 30\nint 20\n");
    CGestoreTavole g;
    g.m_pDb = m_db.get();
    EXPECT_EQ(g.InserisciNord(), 0);
    std::vector<AcGePoint3d> frecce = Frecce();
    ASSERT_EQ(frecce.size(), 2u);
    EXPECT_TRUE(Vicini(frecce[0], AcGePoint3d(280, 328.5, 0))) << frecce[0].x << "," << frecce[0].y;
    EXPECT_TRUE(Vicini(frecce[1], AcGePoint3d(371.5, 180, 0))) << frecce[1].x << "," << frecce[1].y;
    auto* tabella = vplat::Peek<AcDbBlockTable>(m_db->blockTableId());
    // The arrow drawing comes in as a block named after its file.
    EXPECT_FALSE(tabella->find(L"Nord").isNull());
}

// An outline turned or mirrored with CAD's own commands gets its arrow near
// the top-right corner of the sheet it is laid out on: a mirrored one keeps
// its own up on its sheet, so the corner is the block's top-left one. Every
// outline here covers x 100 to 310 and y 200 to 348.5 (210 x 148.5).
TEST_F(BlkNordTest, AnEditedOutlineGetsItsArrowAtItsSheetsTopRightCorner) {
    const struct {
        const char* caso;
        AcGePoint3d posizione;
        double gradi, sx, sy;
        AcGePoint3d freccia;
    } casi[] = {
        {"as drawn", {100, 200, 0}, 0, 1, 1, {280, 328.5, 0}},
        {"mirrored across the road", {310, 200, 0}, 0, -1, 1, {280, 328.5, 0}},
        {"mirrored as CAD stores a mirror across", {310, 200, 0}, 180, 1, -1, {280, 328.5, 0}},
        // The sheet turned round: its top right is the world's bottom left.
        {"mirrored along the road", {100, 348.5, 0}, 0, 1, -1, {130, 220, 0}},
        {"turned 180 about its centre", {310, 348.5, 0}, 180, 1, 1, {130, 220, 0}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        // A fresh database for each case, so the single outline and its one arrow are the only
        // ones present.
        TearDown();
        SetUp();
        const std::string nord = Nord();
        std::wstring contorno = Contorno(0, 0, 420, 297, 500);
        AcDbBlockReference* r = nullptr;
        // The outline reference is opened for write and edited in place, then closed before the
        // command reads it.
        ASSERT_EQ(acdbOpenObject(r, ZylEntityID(contorno.c_str(), ZylDatabase(m_db.get())).GetObjectId(),
                                 AcDb::kForWrite),
                  Acad::eOk);
        r->setPosition(c.posizione);
        r->setRotation(c.gradi * M_PI / 180);
        r->setScaleFactors(AcGeScale3d(c.sx, c.sy, 1));
        r->close();
        Script(L"openfile " + vplat::Utf8ToWide(nord) + L"\nint 30\nint 20\n");
        CGestoreTavole g;
        g.m_pDb = m_db.get();
        EXPECT_EQ(g.InserisciNord(), 0);
        std::vector<AcGePoint3d> frecce = Frecce();
        ASSERT_EQ(frecce.size(), 1u);
        EXPECT_TRUE(Vicini(frecce[0], c.freccia, 1e-9)) << frecce[0].x << "," << frecce[0].y;
    }
}

TEST_F(BlkNordTest, AnOutlineWithoutAPolylineGetsNoArrowAndTheOthersStillDo) {
    Contorno(100, 200, 420, 297, 500);
    // An outline whose block holds only a lightweight polyline.
    AcDbObjectId id = Blocco(L"LEGGERO");
    // A lightweight polyline, not a 2D one, so this outline has no shape the command can measure.
    auto* lw = new AcDbPolyline;
    lw->addVertexAt(0, AcGePoint2d(0, 0));
    lw->addVertexAt(1, AcGePoint2d(200, 0));
    lw->addVertexAt(2, AcGePoint2d(200, 100));
    AppendToBlock(m_db.get(), lw, L"LEGGERO");
    AppendToBlock(m_db.get(), Definizione(L"SCALEDISTR", L"Scala: ", L""), L"LEGGERO");
    CADDatoArray dati;
    dati.Add(10, 1000.0, 1000.0, 0.0);
    dati.Add(8, L"QV_LAYOUT_CONTOUR");
    ZylBlockRefID rif;
    // The reference is placed at 1000,1000 on the outline layer with the scale attribute, so it is
    // still taken as an outline.
    ASSERT_TRUE(Ombrix::GetEntityUtils()->InserisciBlocco(rif, ZylBlockID(id), dati));

    Script(L"openfile " + vplat::Utf8ToWide(Nord()) + L"\nint 30\nint 20\n");
    CGestoreTavole g;
    g.m_pDb = m_db.get();
    EXPECT_EQ(g.InserisciNord(), 0);
    std::vector<AcGePoint3d> frecce = Frecce();
    ASSERT_EQ(frecce.size(), 1u);
    EXPECT_TRUE(Vicini(frecce[0], AcGePoint3d(280, 328.5, 0)));
    // The block was read: the message names what it lacks.
    EXPECT_NE(CommandLine().find(L"Contorno senza polilinea 2D: freccia del nord non inserita."), std::wstring::npos);
    EXPECT_EQ(CommandLine().find(L"Impossibile leggere il blocco."), std::wstring::npos);
}

// A drawing that does not read, one whose name is no block's own, one that
// holds a block named like itself, or a cancel: nothing drawn, nothing of the
// drawing changed, and the reason on the command line.
TEST_F(BlkNordTest, AnArrowDrawingThatCannotBeInsertedStopsWithItsReason) {
    Contorno(100, 200, 420, 297, 500);
    // A text file posing as a drawing, which the reader rejects at its first line.
    const std::string rotto = File("Rotto.dwg", "questo non e' un disegno\n");
    auto freccia = [](AcDbDatabase& db) {
        AcGePoint3dArray v;
        v.append(AcGePoint3d(-5, 0, 0));
        v.append(AcGePoint3d(5, 0, 0));
        v.append(AcGePoint3d(0, 15, 0));
        AppendToBlock(&db, new AcDb2dPolyline(AcDb::k2dSimplePoly, v, 0, true));
    };
    // The arrow drawn as a block named like the file, inserted in its model space.
    const std::string nordInNord = Disegno("Nord.dwg", [&](AcDbDatabase& db) {
        AcDbBlockTable* bt = nullptr;
        db.getBlockTable(bt, AcDb::kForWrite);
        auto* b = new AcDbBlockTableRecord;
        b->setName(L"NORD");
        AcDbObjectId id;
        bt->add(id, b);
        b->close();
        bt->close();
        AcGePoint3dArray v;
        v.append(AcGePoint3d(-5, 0, 0));
        v.append(AcGePoint3d(5, 0, 0));
        AppendToBlock(&db, new AcDb2dPolyline(AcDb::k2dSimplePoly, v, 0, false), L"NORD");
        AppendToBlock(&db, new AcDbBlockReference(AcGePoint3d(0, 0, 0), id));
    });
    const struct {
        std::string file;
        const wchar_t* motivo;
    } casi[] = {
        {rotto, L"Rotto.dwg: line 1: not a DXF file"},
        {Disegno("*Model_Space.dwg", freccia), L"Il nome del file non e' un nome di blocco valido: *Model_Space"},
        {Disegno("*X1.dwg", freccia), L"Il nome del file non e' un nome di blocco valido: *X1"},
        {Disegno("a.b", freccia), L"Il nome del file non e' un nome di blocco valido: "},
        {nordInNord, L"Il blocco inserirebbe se stesso: Nord"},
        {"<cancel>", L""},
    };
    auto* tabella = vplat::Peek<AcDbBlockTable>(m_db->blockTableId());
    // Block count and model-space references are taken before the cases, to show that no failed
    // insert leaves anything behind.
    const size_t blocchi = tabella->recordIds().size();
    const std::vector<AcDbObjectId> modello = Riferimenti(ACDB_MODEL_SPACE);
    for (const auto& c : casi) {
        SCOPED_TRACE(c.file);
        vplat::Transcript::Get().Clear();
        Script(L"openfile " + vplat::Utf8ToWide(c.file) + L"\n");
        CGestoreTavole g;
        g.m_pDb = m_db.get();
        EXPECT_EQ(g.InserisciNord(), 3);
        EXPECT_TRUE(vplat::Script::Get().Mismatches().empty()) << "a prompt came after the stop";
        EXPECT_TRUE(Frecce().empty());
        EXPECT_NE(CommandLine().find(c.motivo), std::wstring::npos) << vplat::WideToUtf8(CommandLine());
        if (c.file != "<cancel>") {
            // Every failure except a cancel also prints the general message about the drawing.
            EXPECT_NE(CommandLine().find(L"Impossibile leggere il disegno del nord."), std::wstring::npos);
        }
        EXPECT_EQ(tabella->recordIds().size(), blocchi);
        EXPECT_EQ(Riferimenti(ACDB_MODEL_SPACE), modello);
    }
    // The outline *X1 keeps its polyline.
    double w = 0, h = 0;
    // The arrow file named *X1.dwg did not replace the outline block *X1: it still measures 210
    // wide.
    EXPECT_EQ(MisuraContorno(tabella->find(L"*X1"), w, h), 1);
    EXPECT_DOUBLE_EQ(w, 210);
}
