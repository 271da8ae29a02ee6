// Names looked up in a symbol table: the table's map by name must answer as
// a walk of its records would, through adding, renaming, erasing and
// restoring records.
#include "DrawingFixture.h"

namespace {

AcDbObjectId Walk(const AcDbSymbolTable* t, const std::wstring& name) {
    for (AcDbObjectId id : t->recordIds()) {
        auto* r = vplat::Peek<AcDbSymbolTableRecord>(id);
        if (r && !r->isErased() && vplat::EqualNoCase(r->name(), name)) return id;
    }
    return {};
}

AcDbObjectId AddNamed(AcDbDatabase* db, const wchar_t* name) {
    AcDbLayerTable* lt = nullptr;
    db->getLayerTable(lt, AcDb::kForWrite);
    auto* l = new AcDbLayerTableRecord;
    l->setName(name);
    AcDbObjectId id;
    EXPECT_EQ(lt->add(id, l), Acad::eOk) << vplat::WideToUtf8(name);
    l->close();
    lt->close();
    return id;
}

}  // namespace

TEST_F(DrawingTest, LayerLookupsByNameFollowEveryChange) {
    auto* table = vplat::Peek<AcDbLayerTable>(db()->layerTableId());
    const std::vector<std::wstring> names = {L"0", L"strade", L"STRADE", L"Cigli", L"cigli", L"Banchine", L"Assi",
                                             L"nessuno"};
    auto check = [&](const char* step) {
        for (const auto& n : names)
            EXPECT_EQ(table->find(n), Walk(table, n)) << step << ": " << vplat::WideToUtf8(n);
    };
    auto edit = [&](AcDbObjectId id, const std::function<void(AcDbLayerTableRecord*)>& change) {
        AcDbLayerTableRecord* r = nullptr;
        ASSERT_EQ(acdbOpenObject(r, id, AcDb::kForWrite, true), Acad::eOk);
        change(r);
        r->close();
    };
    check("a new drawing");
    AcDbObjectId strade = AddNamed(db(), L"Strade");
    AcDbObjectId cigli = AddNamed(db(), L"CIGLI");
    check("two layers added");
    EXPECT_EQ(table->find(L"strade"), strade);

    edit(strade, [](AcDbLayerTableRecord* r) { EXPECT_EQ(r->setName(L"Banchine"), Acad::eOk); });
    check("renamed");
    EXPECT_TRUE(table->find(L"Strade").isNull());
    EXPECT_EQ(table->find(L"BANCHINE"), strade);

    edit(cigli, [](AcDbLayerTableRecord* r) { EXPECT_EQ(r->erase(), Acad::eOk); });
    check("erased");
    EXPECT_TRUE(table->find(L"cigli").isNull());
    // The name is free again; when the erased one comes back, the first in
    // the table's order is found.
    AcDbObjectId second = AddNamed(db(), L"cigli");
    check("the name taken again");
    EXPECT_EQ(table->find(L"Cigli"), second);
    edit(cigli, [](AcDbLayerTableRecord* r) { EXPECT_EQ(r->erase(false), Acad::eOk); });
    check("restored");
    EXPECT_EQ(table->find(L"Cigli"), cigli);

    // A name taken by a rename of the record just found, and the drawing
    // saved and read again.
    edit(cigli, [](AcDbLayerTableRecord* r) { EXPECT_EQ(r->setName(L"Assi"), Acad::eOk); });
    check("renamed after a look-up");
    EXPECT_EQ(table->find(L"cigli"), second);
    auto back = RoundTrip();
    table = vplat::Peek<AcDbLayerTable>(back->layerTableId());
    check("read back");
    EXPECT_FALSE(table->find(L"assi").isNull());
}

namespace {

// Adds a block record under the name given ("*X" asks for an anonymous one)
// and answers the name it got.
std::wstring AddBlockNamed(AcDbDatabase* db, const wchar_t* name) {
    AcDbBlockTable* bt = nullptr;
    db->getBlockTable(bt, AcDb::kForWrite);
    auto* rec = new AcDbBlockTableRecord;
    rec->setNameRaw(name);
    std::wstring got;
    if (bt->add(rec) == Acad::eOk) {
        got = rec->name();
        rec->close();
    } else {
        delete rec;
    }
    bt->close();
    return got;
}

void EditBlock(AcDbDatabase* db, const wchar_t* name, const std::function<void(AcDbBlockTableRecord*)>& change) {
    auto* bt = vplat::Peek<AcDbBlockTable>(db->blockTableId());
    AcDbBlockTableRecord* r = nullptr;
    ASSERT_EQ(acdbOpenObject(r, bt->find(name), AcDb::kForWrite), Acad::eOk) << vplat::WideToUtf8(name);
    change(r);
    r->close();
}

}  // namespace

// An anonymous block takes the first free number of its letter, also after
// numbers were freed by an erasure or a rename, or taken by hand.
TEST_F(DrawingTest, AnonymousBlocksTakeTheFirstFreeNumber) {
    struct Step {
        const char* what;
        std::function<void()> change;  // before the block is added
        const wchar_t* asked;
        const wchar_t* given;
    };
    auto erase = [this](const wchar_t* n) { EditBlock(db(), n, [](AcDbBlockTableRecord* r) { r->erase(); }); };
    auto rename = [this](const wchar_t* n, const wchar_t* to) {
        EditBlock(db(), n, [to](AcDbBlockTableRecord* r) { EXPECT_EQ(r->setName(to), Acad::eOk); });
    };
    const std::vector<Step> steps = {
        {"first", [] {}, L"*X", L"*X1"},
        {"second", [] {}, L"*X", L"*X2"},
        {"third", [] {}, L"*X", L"*X3"},
        {"another letter", [] {}, L"*U", L"*U1"},
        {"after *X2 was erased", [&] { erase(L"*X2"); }, L"*X", L"*X2"},
        {"after *X1 was renamed", [&] { rename(L"*X1", L"Contorno"); }, L"*X", L"*X1"},
        {"past the ones taken", [] {}, L"*X", L"*X4"},
        {"after *X5 was taken by hand", [&] { AddBlockNamed(db(), L"*X5"); }, L"*X", L"*X6"},
        {"the letter in lower case", [] {}, L"*x", L"*x7"},
        {"a name freed and taken again", [&] { rename(L"*X3", L"Nord"); rename(L"Nord", L"*x3"); }, L"*X", L"*X8"},
    };
    for (const Step& s : steps) {
        s.change();
        EXPECT_EQ(AddBlockNamed(db(), s.asked), s.given) << s.what;
    }
}

// Layouts made one after the other, each made current, as the sheet layout
// makes them: their blocks, tab order and names are those a walk of the
// drawing gives, also after renames, erasures and a save.
TEST_F(DrawingTest, LayoutsKeepTheirBlocksTabsAndNamesWhileTheCurrentOneChanges) {
    auto* bt = vplat::Peek<AcDbBlockTable>(db()->blockTableId());
    auto walk = [&](const std::wstring& name) -> AcDbObjectId {
        for (AcDbObjectId id : db()->store().layouts) {
            auto* l = vplat::Peek<AcDbLayout>(id);
            if (l && !l->isErased() && vplat::EqualNoCase(l->name(), name)) return id;
        }
        return {};
    };
    auto blockOf = [&](const wchar_t* layout) {
        return vplat::Peek<AcDbLayout>(vplat::FindLayout(db(), layout))->getBlockTableRecordId();
    };
    const wchar_t* names[] = {L"T0", L"T200", L"T400", L"T600"};
    for (const wchar_t* n : names) {
        ASSERT_EQ(vplat::AddLayout(db(), n), 1);
        ASSERT_TRUE(vplat::SetCurrentLayout(db(), n));
        EXPECT_EQ(bt->find(ACDB_PAPER_SPACE), blockOf(n)) << vplat::WideToUtf8(n);
    }
    // Layout1 keeps *Paper_Space's first number; the new ones follow.
    std::vector<std::pair<std::wstring, int>> seen;
    for (AcDbObjectId id : db()->store().layouts) {
        auto* l = vplat::Peek<AcDbLayout>(id);
        seen.emplace_back(l->name(), l->getTabOrder());
    }
    const std::vector<std::pair<std::wstring, int>> expected = {
        {L"Model", 0}, {L"Layout1", 1}, {L"T0", 2}, {L"T200", 3}, {L"T400", 4}, {L"T600", 5}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(vplat::CurrentLayoutName(db()), L"T600");
    EXPECT_EQ(bt->find(L"*Paper_Space3"), blockOf(L"T400"));
    ASSERT_TRUE(vplat::SetCurrentLayout(db(), L"t200"));
    EXPECT_EQ(bt->find(ACDB_PAPER_SPACE), blockOf(L"T200"));
    EXPECT_EQ(bt->find(L"*Paper_Space2"), blockOf(L"T600"));

    // A renamed layout is found by its new name only; an erased one not at
    // all, and its name can be used again.
    AcDbLayout* l = nullptr;
    ASSERT_EQ(acdbOpenObject(l, vplat::FindLayout(db(), L"T0"), AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(l->setLayoutName(L"Tavola 1"), Acad::eOk);
    l->close();
    ASSERT_EQ(acdbOpenObject(l, vplat::FindLayout(db(), L"T400"), AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(l->erase(), Acad::eOk);
    l->close();
    for (const wchar_t* n : {L"T0", L"tavola 1", L"T200", L"T400", L"Layout1", L"Model", L"nessuno"})
        EXPECT_EQ(vplat::FindLayout(db(), n), walk(n)) << vplat::WideToUtf8(n);
    EXPECT_EQ(vplat::AddLayout(db(), L"T400"), 1);
    EXPECT_EQ(vplat::Peek<AcDbLayout>(vplat::FindLayout(db(), L"T400"))->getTabOrder(), 6);
    // The erased layout's block *Paper_Space3 is still there.
    EXPECT_EQ(vplat::Peek<AcDbBlockTableRecord>(blockOf(L"T400"))->name(), L"*Paper_Space4");

    auto back = RoundTrip();
    for (const wchar_t* n : {L"Tavola 1", L"T200", L"T400", L"T600"}) {
        AcDbObjectId id = vplat::FindLayout(back.get(), n);
        ASSERT_FALSE(id.isNull()) << vplat::WideToUtf8(n);
        EXPECT_EQ(vplat::Peek<AcDbLayout>(id)->getTabOrder(),
                  vplat::Peek<AcDbLayout>(vplat::FindLayout(db(), n))->getTabOrder());
    }
    EXPECT_EQ(vplat::AddLayout(back.get(), L"T800"), 1);
    EXPECT_EQ(vplat::Peek<AcDbLayout>(vplat::FindLayout(back.get(), L"T800"))->getTabOrder(), 7);
}
