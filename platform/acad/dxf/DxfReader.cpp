// The second pass of a drawing's reading: its objects, one at a time, into
// the database. The reader's work on each section is in DxfReader*.cpp
// (DxfReaderImpl.h); here the passes over the file and what is done at its
// end.
#include <algorithm>
#include <functional>
#include <map>
#include <string_view>

#include "BlockNesting.h"
#include "DxfFile.h"
#include "DxfReaderImpl.h"
#include "HostText.h"

namespace vplat {

void SetLastDxfSkipped(std::vector<std::wstring> s);
void SetLastDxfRepairs(std::vector<std::wstring> r);

namespace dxfread {

// `betweenPasses`, when set, is called once the first pass is over.
void Reader::Run(const DxfSource& source, const std::function<void()>& betweenPasses) {
    FileShape shape = CheckShape(source);
    // Header first: the version tells how texts are encoded.
    for (size_t i = 0; i < shape.header.size();) {
        size_t j = i + 1;
        while (j < shape.header.size() && shape.header[j].code != 0) ++j;
        m_t.assign(shape.header.begin() + static_cast<std::ptrdiff_t>(i),
                   shape.header.begin() + static_cast<std::ptrdiff_t>(j));
        Header(Record{Trim(m_t[0].value), 1, m_t.size(), m_t[0].line});
        i = j;
    }
    Setup(shape);
    // While the file is read, its layers may bear the names only the CAD
    // host gives (a leading star), the layers entities name among them.
    struct FromFile {
        AcDbSymbolTable* t;
        ~FromFile() {
            if (t) t->m_fromFile = false;
        }
    } fromFile{Peek<AcDbLayerTable>(m_db->layerTableId())};
    if (fromFile.t) fromFile.t->m_fromFile = true;
    m_db->store().Reserve(shape.records);
    if (betweenPasses) betweenPasses();
    // Then one object at a time: its groups are the only ones held. The
    // section's name is kept as a copy: the text it was read from moves on.
    std::string section;
    size_t headerAt = 0;
    TagCursor cursor(source, true);
    while (cursor.NextObject(m_t)) {
        const Record r{Trim(m_t[0].value), 1, m_t.size(), m_t[0].line};
        // A 0 that names no kind stands where the file is damaged: what
        // was carried just before it is cut short, and goes.
        if (m_lastCarried && !IsKindName(r.kind)) {
            m_lastCarried->m_erased = true;
            Repaired(r.line + 1, L"a group 0 naming no kind (" + Quote(r.kind) + L"): the " +
                                     std::wstring(m_lastCarried->dxfName()) + L" before it dropped");
        }
        m_lastCarried = nullptr;
        if (r.kind == "SECTION") {
            if (!section.empty()) NoEndsec(section, r.line);
            section = r.end > r.begin ? Trim(m_t[r.begin].value) : std::string_view();
            if (r.end == r.begin || section == "HEADER") SameHeader(shape, headerAt);
            continue;
        }
        if (r.kind == "ENDSEC") {
            FinishPending();
            section.clear();
            continue;
        }
        if (r.kind == "EOF") {
            if (!section.empty()) NoEndsec(section, r.line);
            break;
        }
        if (section == "TABLES") TableRecord(r);
        else if (section == "BLOCKS") BlockRecord(r);
        else if (section == "ENTITIES") EntityRecord(r, 0);
        else if (section == "OBJECTS") ObjectRecord(r);
        else if (section == "CLASSES" && r.kind == "CLASS") Carried(m_db).classes.push_back(RawGroups(r));
        else CheckReals(r);
    }
    // The text read again ends where it ended and had the same header, or
    // the file is no longer the one checked.
    if (!cursor.Done() || cursor.Offset() != shape.end || headerAt != shape.header.size()) FailChanged();
    Finish();
}

// The groups of the header read again are the ones the first pass kept.
void Reader::SameHeader(const FileShape& shape, size_t& at) const {
    if (shape.header.size() - at < m_t.size()) FailChanged();
    for (const Tok& t : m_t) {
        const Tok& kept = shape.header[at++];
        if (t.code != kept.code || t.line != kept.line || t.value != kept.value) FailChanged();
    }
}

void Reader::NoEndsec(std::string_view section, int line) {
    Fail(line, L"the section " + Utf8ToWide(std::string(section)) + L" has no ENDSEC");
}

std::vector<std::wstring> Reader::Skipped() const {
    std::vector<std::wstring> out;
    for (const auto& [k, n] : m_skipped) out.push_back(Utf8ToWide(k) + L" x" + std::to_wstring(n));
    return out;
}

void Reader::Finish() {
    FinishPending();
    DrawingStore& s = m_db->store();
    m_db->store().SetNextHandle(m_seed);
    s.clayer = EnsureLayer(m_db, L"0");
    EnsureRegApp(m_db, L"ACAD");
    AcDbObjectId model = BlockNamed(ACDB_MODEL_SPACE);
    BlockNamed(ACDB_PAPER_SPACE);
    // Layouts, by tab order; the blocks of paper space without one get one.
    std::stable_sort(m_layouts.begin(), m_layouts.end(),
                     [](const LayoutRec& a, const LayoutRec& b) { return a.tab < b.tab; });
    for (const LayoutRec& l : m_layouts) {
        // The block by the file's handle, which the drawing may have had to
        // change (one beyond the range of handles).
        DbStub* bs = ResolveFileHandle(m_db, l.block);
        auto* b = bs ? AcDbBlockTableRecord::cast(bs->object) : nullptr;
        if (!b || b->isLayout() || !FindLayout(m_db, l.name).isNull()) continue;
        MakeLayout(l.name, b->objectId(), l.tab, l.handle);
    }
    auto* bt = Peek<AcDbBlockTable>(m_db->blockTableId());
    if (!Peek<AcDbBlockTableRecord>(model)->isLayout()) MakeLayout(L"Model", model, 0, 0);
    int n = 1;
    for (AcDbObjectId id : bt->recordIds()) {
        auto* b = Peek<AcDbBlockTableRecord>(id);
        if (b->isLayout() || !IsPaperSpaceBlockName(b->name())) continue;
        while (!FindLayout(m_db, L"Layout" + std::to_wstring(n)).isNull()) ++n;
        MakeLayout(L"Layout" + std::to_wstring(n), id, n, 0);
    }
    std::stable_sort(s.layouts.begin(), s.layouts.end(), [](AcDbObjectId a, AcDbObjectId b) {
        return Peek<AcDbLayout>(a)->getTabOrder() < Peek<AcDbLayout>(b)->getTabOrder();
    });
    // A layout's block is drawn on its own sheet, never inserted: the
    // database refuses such a reference, and so does the reading.
    for (auto& [ref, name] : m_refNames) {
        if (IsLayoutBlockName(name))
            Fail(m_refLines[ref], L"a reference to \"" + name + L"\", the block of a layout: it cannot be inserted");
        ref->setBlockIdRaw(BlockNamed(name));
    }
    // A block that inserts itself, however indirectly, cannot be drawn.
    BlockCycle cycle = FindBlockCycle(m_db);
    if (!cycle.names.empty())
        Fail(m_refLines[cycle.reference], L"the block \"" + cycle.names.front() + L"\" inserts itself (" +
                                              CycleText(cycle) + L")");
    // Extended data names applications the table must hold.
    auto* apps = Peek<AcDbRegAppTable>(m_db->regAppTableId());
    for (const auto& [app, line] : m_xdataApps)
        if (apps->find(app).isNull()) {
            EnsureRegApp(m_db, app);
            Repaired(line, L"the application \"" + app + L"\" of extended data registered");
        }
    if (!m_clayer.empty()) {
        std::wstring clayer = Text(Tok{8, m_clayerLine - 1, m_clayer});
        CheckName(clayer, m_clayerLine, SymbolTable::Layer);
        s.clayer = EnsureLayer(m_db, clayer);
    }
    s.tilemode = m_tilemode;
    // An object whose owner the drawing does not hold (the extension
    // dictionary of a BLOCK's begin, which the model makes anew; of an
    // entity dropped above) cannot be saved: it goes with what it owns, and
    // that is said.
    if (const CarriedStore* c = CarriedOf(m_db))
        for (AcDbObjectId id : c->objects) {
            auto line = m_objectLines.find(id.stub());
            const uint64_t owner = FileOwnerOf(Peek<AcDbCarriedObject>(id)->data());
            if (owner && line != m_objectLines.end() && !ResolveFileHandle(m_db, owner))
                Repaired(line->second, L"the " + std::wstring(id.stub()->object->dxfName()) + L" owned by " +
                                           AcDbHandle(owner).text() + L", which the drawing does not keep, dropped with what it owns");
        }
    // Units beyond the known ones read as none, as a drawing without them.
    if (m_insunits > AcDb::kUnitsUndefined && m_insunits <= AcDb::kUnitsMax)
        s.insunits = static_cast<AcDb::UnitsValue>(m_insunits);
}

void Reader::MakeLayout(const std::wstring& name, AcDbObjectId block, int tab, uint64_t handle) {
    auto* l = new AcDbLayout;
    l->m_fileHandle = handle;
    AcDbObjectId id = m_db->store().Add(l, handle, true);
    l->m_writer = true;
    l->setLayoutName(name.c_str());
    l->setBlockTableRecordId(block);
    l->m_writer = false;
    l->setTabOrder(tab);
    m_db->store().layouts.push_back(id);
}

}  // namespace dxfread

namespace {

std::function<void()> g_betweenPasses;

}  // namespace

bool dxfread::ReadSource(const DxfSource& source, AcDbDatabase* db, std::wstring* error,
                         std::vector<std::wstring>* skipped, const std::function<bool()>& sameFile) {
    try {
        Reader r(db);
        r.Run(source, g_betweenPasses);
        if (sameFile && !sameFile()) FailChanged();
        if (skipped) *skipped = r.Skipped();
        SetLastDxfSkipped(r.Skipped());
        SetLastDxfRepairs(r.Repairs());
        return true;
    } catch (const ReadError& e) {
        if (error) *error = e.message;
        return false;
    }
}

void SetDxfReadBetweenPasses(std::function<void()> call) { g_betweenPasses = std::move(call); }


}  // namespace vplat
