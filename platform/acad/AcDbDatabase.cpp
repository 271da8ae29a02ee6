/*
 * Holds a drawing's objects and the operations that build, read, write and merge drawings.
 * DrawingStore gives each object a stub with a unique handle, keeps owned objects alive, joins new
 * sub-objects with their owners, indexes layouts by case-folded name and caches the highest tab
 * order. Free functions in vplat build the default tables and layouts, make objects by DXF kind,
 * clone entities and switch layouts by renaming paper-space block records. AcDbDatabase delegates
 * to its store, reads DXF into a fresh database and swaps contents only on success, and insert
 * copies another drawing's model space into a named block with the blocks, layers and records it
 * uses.
 */
#include "AcDbDatabase.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <map>
#include <set>

#include "AcDbAds.h"
#include "BlockNesting.h"
#include "CarriedObjects.h"
#include "DxfFile.h"
#include "HostText.h"
#include "HostTranscript.h"

namespace vplat {

DrawingStore::DrawingStore(AcDbDatabase* db) : m_db(db) {}

DrawingStore::~DrawingStore() {
    // Owned objects delete the objects they own; stubs go last.
    m_owned.clear();
}

// The indexes catch up once, after the whole tree of sub-objects has been joined by Join.
AcDbObjectId DrawingStore::Add(AcDbObject* object, uint64_t handle, bool own) {
    AcDbObjectId id = Join(object, handle, own);
    // An entity joins the selection indexes with the data it has now.
    selection.CatchUp(*this);
    tagged.CatchUp(*this);
    return id;
}

// Gives the object a stub, a handle and, when own is true, ownership. Sub-objects are joined
// recursively without being owned here and get this object as owner.
AcDbObjectId DrawingStore::Join(AcDbObject* object, uint64_t handle, bool own) {
    DbStub* stub = &m_stubPool.emplace_back();
    stub->db = m_db;
    stub->object = object;
    // Never 0, never beyond the range, never one already taken.
    if (handle == 0 || handle > kMaxHandle || !m_byHandle.TryInsert(handle, stub)) {
        // What points at the object by its file's handle finds it all the same.
        if (object->m_fileHandle && object->m_fileHandle == handle) Carried(m_db).renumbered[handle] = stub;
        // A refused handle is replaced, e.g. a file handle of 0 or one already used gets
        // FreeHandle().
        handle = FreeHandle();
        m_byHandle.Insert(handle, stub);
    }
    stub->handle = handle;
    // The next handle stays past every handle issued below the top of the range, so with 1 to 20
    // taken a new object gets 21 without a search.
    if (handle >= m_nextHandle && handle < kMaxHandle) m_nextHandle = handle + 1;
    DbStub* s = stub;
    m_stubs.push_back(s);
    object->m_stub = s;
    // Cleared once used; each sub-object below passes its own file handle before its Join clears
    // it.
    object->m_fileHandle = 0;
    if (own) m_owned.emplace_back(object);
    // A layout named before it joins is found by that name.
    if (auto* l = AcDbLayout::cast(object); l && !l->name().empty()) layoutNamed(AcDbObjectId(s), L"", l->name());
    std::vector<AcDbObject*> subs;
    object->subObjects(subs);
    for (AcDbObject* sub : subs) {
        // Sub-objects for which isNewObject() is false are skipped.
        if (!sub->isNewObject()) continue;
        Join(sub, sub->m_fileHandle, false);
        sub->m_owner = AcDbObjectId(s);
    }
    return AcDbObjectId(s);
}

// Room for the given count of further objects in the handle map, the stub list and the owned list,
// ahead of a bulk load.
void DrawingStore::Reserve(size_t objects) {
    m_byHandle.Reserve(m_byHandle.Size() + objects);
    m_stubs.reserve(m_stubs.size() + objects);
    m_owned.reserve(m_owned.size() + objects);
}

// Usually the handle after the highest issued; once that reaches kMaxHandle or is taken, a scan
// from m_scan, which is kept so later scans resume there instead of restarting.
uint64_t DrawingStore::FreeHandle() {
    if (m_nextHandle < kMaxHandle && !m_byHandle.Contains(m_nextHandle)) return m_nextHandle;
    // The top of the range is taken: the lowest free handle from where the
    // last search stopped.
    while (m_byHandle.Contains(m_scan)) ++m_scan;
    return m_scan;
}

namespace {
// Lower-cases each character with towlower, giving the keys of the case-insensitive layout index.
std::wstring Folded(const std::wstring& name) {
    std::wstring f(name);
    for (wchar_t& c : f) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return f;
}
}  // namespace

// The index can list erased layouts or ones renamed since, so each candidate is checked to be live
// and still so named.
AcDbObjectId DrawingStore::LayoutNamed(const std::wstring& name) const {
    auto it = m_layoutsByName.find(Folded(name));
    if (it == m_layoutsByName.end()) return {};
    auto matches = [&](AcDbObjectId id) {
        auto* l = Peek<AcDbLayout>(id);
        return l && !l->isErased() && EqualNoCase(l->name(), name);
    };
    AcDbObjectId found;
    int live = 0;
    // Counts the live matches and keeps the first; with more than one, the first in the layouts
    // list wins.
    for (AcDbObjectId id : it->second)
        if (matches(id) && live++ == 0) found = id;
    // Two layouts of one name (a rename made them so): the first in tab order.
    if (live > 1)
        for (AcDbObjectId id : layouts)
            if (matches(id)) return id;
    return found;
}

// Moves id from its old folded name's entry to the new one's, dropping an entry left empty. When
// only the case changes and id is already listed, nothing is done.
void DrawingStore::layoutNamed(AcDbObjectId id, const std::wstring& old, const std::wstring& now) {
    const std::wstring was = Folded(old), is = Folded(now);
    if (auto it = m_layoutsByName.find(was); it != m_layoutsByName.end()) {
        if (was == is && std::find(it->second.begin(), it->second.end(), id) != it->second.end()) return;
        std::erase(it->second, id);
        if (it->second.empty()) m_layoutsByName.erase(it);
    }
    m_layoutsByName[is].push_back(id);
}

// Scanned over all layouts on first need and cached; tabOrderChanged keeps the cache up to date or
// drops it.
int DrawingStore::HighestTab() const {
    if (!m_highestTabKnown) {
        m_highestTab = 0;
        for (AcDbObjectId id : layouts)
            if (auto* l = Peek<AcDbLayout>(id)) m_highestTab = std::max(m_highestTab, l->getTabOrder());
        m_highestTabKnown = true;
    }
    return m_highestTab;
}

// Moving a tab to or above the cached highest raises it; moving the one that held the highest
// below it forces a rescan, e.g. highest 3 moved to 1. Nothing is tracked while the cache is
// unknown.
void DrawingStore::tabOrderChanged(int old, int now) {
    if (!m_highestTabKnown) return;
    if (now >= m_highestTab) m_highestTab = now;
    else if (old == m_highestTab) m_highestTabKnown = false;
}

DbStub* DrawingStore::ByHandle(uint64_t handle) const {
    return m_byHandle.Find(handle);
}

// A stub belongs here only if its handle maps back to the very same stub; another drawing's stub
// with an equal handle fails.
bool DrawingStore::Knows(const DbStub* stub) const {
    return m_byHandle.Find(stub->handle) == stub;
}

namespace {

template <typename Table>
AcDbObjectId AddTable(AcDbDatabase* db, uint64_t handle) {
    auto* t = new Table;
    return db->store().Add(t, handle, true);
}

// A null id, with the record deleted, when the table refuses it.
AcDbObjectId AddRecord(AcDbObjectId table, AcDbSymbolTableRecord* r, const std::wstring& name) {
    r->setNameRaw(name);
    auto* t = Peek<AcDbSymbolTable>(table);
    // The table is marked open for write only around the add; after a successful add the record is
    // marked closed.
    t->m_writer = true;
    AcDbObjectId id;
    Acad::ErrorStatus es = t->add(id, r);
    t->m_writer = false;
    if (es != Acad::eOk) {
        delete r;
        return {};
    }
    r->m_writer = false;
    return id;
}

// Joined first so it has an id, opened for write only around the name and block settings, and
// appended to layouts, the tab-order list LayoutNamed falls back on.
AcDbObjectId AddLayoutObject(AcDbDatabase* db, const std::wstring& name, AcDbObjectId block, int tab) {
    auto* l = new AcDbLayout;
    AcDbObjectId id = db->store().Add(l, 0, true);
    l->m_writer = true;
    l->setLayoutName(name.c_str());
    l->setBlockTableRecordId(block);
    l->m_writer = false;
    l->setTabOrder(tab);
    db->store().layouts.push_back(id);
    return id;
}

}  // namespace

// Tables come before records because AddRecord looks the table up. The result is layer 0 as
// current layer, application ACAD, model and paper space blocks, and layouts Model at tab 0 and
// Layout1 at tab 1.
void BuildDefaultDrawing(AcDbDatabase* db) {
    DrawingStore& s = db->store();
    s.blockTable = AddTable<AcDbBlockTable>(db, 0);
    s.layerTable = AddTable<AcDbLayerTable>(db, 0);
    s.regAppTable = AddTable<AcDbRegAppTable>(db, 0);
    s.clayer = AddRecord(s.layerTable, new AcDbLayerTableRecord, L"0");
    AddRecord(s.regAppTable, new AcDbRegAppTableRecord, L"ACAD");
    AcDbObjectId model = AddRecord(s.blockTable, new AcDbBlockTableRecord, ACDB_MODEL_SPACE);
    AcDbObjectId paper = AddRecord(s.blockTable, new AcDbBlockTableRecord, ACDB_PAPER_SPACE);
    AddLayoutObject(db, L"Model", model, 0);
    AddLayoutObject(db, L"Layout1", paper, 1);
}

// The existing layer of that name, or a new one; null for a missing database, an empty name, a
// missing table or a name the table refuses.
AcDbObjectId EnsureLayer(AcDbDatabase* db, const std::wstring& name) {
    if (!db || name.empty()) return {};
    auto* t = Peek<AcDbLayerTable>(db->layerTableId());
    if (!t) return {};
    AcDbObjectId id = t->find(name);
    if (id.isNull()) id = AddRecord(db->layerTableId(), new AcDbLayerTableRecord, name);
    return id;
}

AcDbObjectId EnsureRegApp(AcDbDatabase* db, const std::wstring& name) {
    if (!db || name.empty()) return {};
    auto* t = Peek<AcDbRegAppTable>(db->regAppTableId());
    if (!t) return {};
    AcDbObjectId id = t->find(name);
    if (id.isNull()) id = AddRecord(db->regAppTableId(), new AcDbRegAppTableRecord, name);
    return id;
}

AcDbObject* NewObjectOfKind(const std::wstring& k, int64_t flags70) {
    // Called for every object a file holds: kinds are told apart by length first.
    using namespace std::literals;
    AcDbObject* o = nullptr;
    if (k == L"LINE"sv) o = new AcDbLine;
    else if (k == L"CIRCLE"sv) o = new AcDbCircle;
    else if (k == L"TEXT"sv) o = new AcDbText;
    else if (k == L"3DFACE"sv) o = new AcDbFace;
    else if (k == L"POLYLINE"sv) {
        if (flags70 & (16 | 64)) return nullptr;  // meshes are not kept
        // Flag 8 makes a 3D polyline and vertex flag 32 a 3D polyline vertex; otherwise the 2D
        // kinds are made.
        if (flags70 & 8) o = new AcDb3dPolyline;
        else o = new AcDb2dPolyline;
    } else if (k == L"VERTEX"sv) {
        if (flags70 & 32) o = new AcDb3dPolylineVertex;
        else o = new AcDb2dVertex;
    } else if (k == L"LWPOLYLINE"sv) o = new AcDbPolyline;
    else if (k == L"INSERT"sv) o = new AcDbBlockReference;
    else if (k == L"ATTRIB"sv) o = new AcDbAttribute;
    else if (k == L"ATTDEF"sv) o = new AcDbAttributeDefinition;
    else if (k == L"VIEWPORT"sv) o = new AcDbViewport;
    else if (k == L"SEQEND"sv) o = new AcDbSequenceEnd;
    // The constructor's default tags are cleared so the caller fills data alone; an unknown kind
    // gives null.
    if (o) o->data().clear();
    return o;
}

// A new object of the same DXF kind gets the tag data, extended data and extra tags without
// pointers; polylines copy their vertices and references their attributes, skipping erased ones
// and cloning each recursively. Null when NewObjectOfKind makes no object of that kind.
AcDbEntity* CloneEntity(const AcDbEntity* e, AcDbObjectId block) {
    if (auto* carried = AcDbCarriedEntity::cast(e)) return CloneCarried(carried);
    auto* c = AcDbEntity::cast(NewObjectOfKind(e->dxfName(), TagInt(e->data(), 70)));
    if (!c) return nullptr;
    c->data() = e->data();
    c->xdataGroups() = e->xdataGroups();
    if (e->m_extra) c->m_extra = std::make_unique<DxfTags>(WithoutPointers(*e->m_extra));
    auto cloneSubs = [&](const VertexOwner& from, VertexOwner& to) {
        for (const auto& v : from.vertices) {
            if (v->isErased()) continue;
            AcDbEntity* vc = CloneEntity(v.get(), {});
            if (vc) to.vertices.emplace_back(vc);
        }
        // Only the end marker's tags come across; the clone keeps its own end marker object.
        to.seqEnd->data() = from.seqEnd->data();
    };
    if (auto* p = AcDb2dPolyline::cast(e)) cloneSubs(const_cast<AcDb2dPolyline*>(p)->vertexOwner(),
                                                     AcDb2dPolyline::cast(c)->vertexOwner());
    if (auto* p = AcDb3dPolyline::cast(e)) cloneSubs(const_cast<AcDb3dPolyline*>(p)->vertexOwner(),
                                                     AcDb3dPolyline::cast(c)->vertexOwner());
    if (auto* r = AcDbBlockReference::cast(e)) {
        cloneSubs(const_cast<AcDbBlockReference*>(r)->attributeOwner(), AcDbBlockReference::cast(c)->attributeOwner());
        AcDbBlockReference::cast(c)->setBlockIdRaw(block);
    }
    return c;
}

// One line per open object: handle text, DXF name and whether it is open for write or read.
std::vector<std::wstring> OpenObjects(const AcDbDatabase* db) {
    std::vector<std::wstring> out;
    for (const auto& s : db->store().Stubs()) {
        const AcDbObject* o = s->object;
        if (!o || (!o->m_writer && o->m_readers == 0)) continue;
        out.push_back(AcDbHandle(s->handle).text() + L" " + o->dxfName() + (o->m_writer ? L" write" : L" read"));
    }
    return out;
}

AcDbObjectId FindLayout(const AcDbDatabase* db, const std::wstring& name) { return db->store().LayoutNamed(name); }

// Returns 0 for no database or an empty name, 2 when a layout of that name exists in any case, 1
// when added. The new layout gets a new paper-space block under the first free name derived from
// the paper-space name, and the tab after the highest.
int AddLayout(AcDbDatabase* db, const std::wstring& name, AcDbObjectId* layoutId) {
    if (!db || name.empty()) return 0;
    if (!FindLayout(db, name).isNull()) return 2;
    auto* bt = Peek<AcDbBlockTable>(db->blockTableId());
    const std::wstring blockName = bt->firstFreeName(ACDB_PAPER_SPACE, 0);
    AcDbObjectId block = AddRecord(db->blockTableId(), new AcDbBlockTableRecord, blockName);
    AcDbObjectId id = AddLayoutObject(db, name, block, db->store().HighestTab() + 1);
    if (layoutId) *layoutId = id;
    return 1;
}

// A model layout only turns tilemode on. A paper layout's block takes the paper-space name and
// tilemode goes off.
bool SetCurrentLayout(AcDbDatabase* db, const std::wstring& name) {
    AcDbObjectId id = FindLayout(db, name);
    if (id.isNull()) return false;
    auto* layout = Peek<AcDbLayout>(id);
    if (layout->modelType()) {
        db->store().tilemode = true;
        return true;
    }
    auto* bt = Peek<AcDbBlockTable>(db->blockTableId());
    auto* target = Peek<AcDbBlockTableRecord>(layout->getBlockTableRecordId());
    auto* current = Peek<AcDbBlockTableRecord>(bt->find(ACDB_PAPER_SPACE));
    // Three renames swap the names: the target moves to a temporary name, freeing its old name for
    // the current paper block, which frees the paper-space name for the target; no two blocks
    // share a name at any step.
    if (current && current != target) {
        std::wstring old = target->name();
        target->setNameRaw(L"*Paper_Space_swap");
        current->setNameRaw(old);
    }
    target->setNameRaw(ACDB_PAPER_SPACE);
    target->ensureOverallViewport();
    db->store().tilemode = false;
    return true;
}

// Model while tilemode is on; otherwise the layout of the block named paper space, or Model when
// that lookup fails.
std::wstring CurrentLayoutName(const AcDbDatabase* db) {
    if (db->store().tilemode) return L"Model";
    auto* bt = Peek<AcDbBlockTable>(db->blockTableId());
    auto* paper = Peek<AcDbBlockTableRecord>(bt->find(ACDB_PAPER_SPACE));
    auto* l = paper ? Peek<AcDbLayout>(paper->getLayoutId()) : nullptr;
    return l ? l->name() : L"Model";
}

}  // namespace vplat

// With the flag false the store stays empty, as dxfIn needs for reading a file into it.
AcDbDatabase::AcDbDatabase(bool buildDefaultDrawing, bool) : m_store(new vplat::DrawingStore(this)) {
    vplat::RegisterDatabase(this, true);
    if (buildDefaultDrawing) vplat::BuildDefaultDrawing(this);
}

namespace {
AcDbDatabase* g_working = nullptr;
bool g_workingMade = false;
}  // namespace

// Clears the working pointer when it points here, so workingDatabase does not hand out a destroyed
// drawing.
AcDbDatabase::~AcDbDatabase() {
    if (g_working == this) g_working = nullptr;
    vplat::RegisterDatabase(this, false);
}

// Swaps the stores, then points each store and every stub at its new database, so ids from either
// drawing resolve to the database now holding them.
void AcDbDatabase::swapContents(AcDbDatabase& other) {
    std::swap(m_store, other.m_store);
    m_store->m_db = this;
    other.m_store->m_db = &other;
    for (const auto& s : m_store->Stubs()) s->db = this;
    for (const auto& s : other.m_store->Stubs()) s->db = &other;
}

namespace {
template <typename T>
Acad::ErrorStatus OpenTable(T*& table, AcDbObjectId id, AcDb::OpenMode mode) {
    return acdbOpenObject(table, id, mode);
}
}  // namespace

Acad::ErrorStatus AcDbDatabase::getBlockTable(AcDbBlockTable*& t, AcDb::OpenMode mode) {
    return OpenTable(t, m_store->blockTable, mode);
}
Acad::ErrorStatus AcDbDatabase::getLayerTable(AcDbLayerTable*& t, AcDb::OpenMode mode) {
    return OpenTable(t, m_store->layerTable, mode);
}
Acad::ErrorStatus AcDbDatabase::getRegAppTable(AcDbRegAppTable*& t, AcDb::OpenMode mode) {
    return OpenTable(t, m_store->regAppTable, mode);
}

AcDbObjectId AcDbDatabase::blockTableId() const { return m_store->blockTable; }
AcDbObjectId AcDbDatabase::layerTableId() const { return m_store->layerTable; }
AcDbObjectId AcDbDatabase::regAppTableId() const { return m_store->regAppTable; }
AcDbObjectId AcDbDatabase::clayer() const { return m_store->clayer; }

// Only a layer record of this very database can become current.
Acad::ErrorStatus AcDbDatabase::setClayer(AcDbObjectId layer) {
    if (!vplat::Peek<AcDbLayerTableRecord>(layer) || layer.database() != this) return Acad::eInvalidInput;
    m_store->clayer = layer;
    return Acad::eOk;
}

AcDbObjectId AcDbDatabase::currentSpaceId() const {
    auto* bt = vplat::Peek<AcDbBlockTable>(m_store->blockTable);
    if (!bt) return {};
    return bt->find(m_store->tilemode ? ACDB_MODEL_SPACE : ACDB_PAPER_SPACE);
}

bool AcDbDatabase::tilemode() const { return m_store->tilemode; }
void AcDbDatabase::setTilemode(bool model) { m_store->tilemode = model; }
AcDb::UnitsValue AcDbDatabase::insunits() const { return m_store->insunits; }
Acad::ErrorStatus AcDbDatabase::setInsunits(AcDb::UnitsValue units) {
    if (units < AcDb::kUnitsUndefined || units > AcDb::kUnitsMax) return Acad::eInvalidInput;
    m_store->insunits = units;
    return Acad::eOk;
}
// The handle the next new object would get.
AcDbHandle AcDbDatabase::handseed() const { return AcDbHandle(m_store->NextHandle()); }

// A handle no object has gives a null id and eKeyNotFound.
Acad::ErrorStatus AcDbDatabase::getAcDbObjectId(AcDbObjectId& id, bool, const AcDbHandle& handle, Adesk::UInt32) {
    vplat::DbStub* s = m_store->ByHandle(handle.value());
    id = AcDbObjectId(s);
    return s ? Acad::eOk : Acad::eKeyNotFound;
}

// Reads into a temporary database and swaps only on success, so a failed read leaves this drawing
// unchanged, and the temporary then takes the old contents away. eFileNotFound when the message
// starts with "cannot open", otherwise eFilerError.
Acad::ErrorStatus AcDbDatabase::dxfIn(const ACHAR* fileName, const ACHAR*) {
    if (!fileName) return Acad::eInvalidInput;
    std::wstring error;
    AcDbDatabase fresh(false);
    if (!vplat::ReadDxfFile(vplat::ToPosixPath(fileName), &fresh, &error)) {
        vplat::SetLastDxfError(error);
        return error.find(L"cannot open") == 0 ? Acad::eFileNotFound : Acad::eFilerError;
    }
    swapContents(fresh);
    vplat::SetLastDxfError(L"");
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::readDwgFile(const ACHAR* fileName, int, bool, const wchar_t*) {
    Acad::ErrorStatus es = dxfIn(fileName);
    // The host tells the person why a drawing does not read, on the command
    // line: the file and the line of the fault.
    if (es != Acad::eOk && fileName) vplat::Transcript::Get().CommandLine(L"\n" + vplat::LastDxfError());
    return es;
}

Acad::ErrorStatus AcDbDatabase::dxfOut(const ACHAR* fileName, int, int, bool) {
    if (!fileName) return Acad::eInvalidInput;
    std::wstring error;
    if (!vplat::WriteDxfFile(vplat::ToPosixPath(fileName), this, &error)) {
        vplat::SetLastDxfError(error);
        return Acad::eFilerError;
    }
    // A save never changes a value without a word.
    for (const std::wstring& n : vplat::LastDxfWriteNotes()) vplat::Transcript::Get().Event("drawing", L"saved " + n);
    return Acad::eOk;
}

namespace {

// The blocks that `root` inserts, however deeply, each listed after every
// block it inserts itself, and `root` last; without recursion, since a legal
// chain of blocks may be long.
std::vector<AcDbBlockTableRecord*> NestedFirst(AcDbBlockTableRecord* root) {
    std::vector<AcDbBlockTableRecord*> order;
    std::set<const AcDbBlockTableRecord*> seen{root};
    // Each frame holds a block and the index of its next entity; a block is output once all its
    // entities are examined, e.g. model inserting A, which inserts B, gives B, A, model.
    std::vector<std::pair<AcDbBlockTableRecord*, size_t>> stack{{root, 0}};
    while (!stack.empty()) {
        auto& [b, next] = stack.back();
        if (next == b->entityIds().size()) {
            order.push_back(b);
            stack.pop_back();
            continue;
        }
        auto* ref = vplat::Peek<AcDbBlockReference>(b->entityIds()[next++]);
        if (!ref || ref->isErased()) continue;
        auto* nested = vplat::Peek<AcDbBlockTableRecord>(ref->blockTableRecord());
        // seen keeps a block from being pushed twice, so one reached by two paths is listed once
        // and a cycle ends.
        if (nested && seen.insert(nested).second) stack.push_back({nested, 0});
    }
    return order;
}

// A new anonymous block of the drawing, of the same letter as `like` ("*U3"
// gives the next "*U"); its id.
AcDbObjectId NewAnonymousBlock(AcDbDatabase* to, const std::wstring& like) {
    std::wstring name = L"*U";
    // The second character replaces U when it is a letter: "*D7" gives "*D", anything else "*U".
    if (like.size() > 1 && std::iswalpha(static_cast<wint_t>(like[1]))) name[1] = like[1];
    return vplat::AddRecord(to->blockTableId(), new AcDbBlockTableRecord, name);
}

// Fills the block `into` with copies of the entities of `from`; references
// point at the blocks `copies` gives for theirs (a reference to a block it
// lacks is left out). The layers and applications they use come along. An
// entity the block refuses is not kept.
void CopyEntities(AcDbDatabase* to, const AcDbBlockTableRecord* from, AcDbBlockTableRecord* into,
                  const std::map<const AcDbBlockTableRecord*, AcDbObjectId>& copies) {
    // The block record's own tags come across first.
    into->data() = from->data();
    for (AcDbObjectId eid : from->entityIds()) {
        auto* e = vplat::Peek<AcDbEntity>(eid);
        if (!e || e->isErased()) continue;
        AcDbObjectId nested;
        if (auto* ref = AcDbBlockReference::cast(e)) {
            // A reference whose block has no entry in copies is dropped.
            auto it = copies.find(vplat::Peek<AcDbBlockTableRecord>(ref->blockTableRecord()));
            if (it == copies.end()) continue;
            nested = it->second;
        }
        // The applications named in extended data are registered in this drawing first.
        for (const auto& g : e->xdataGroups()) vplat::EnsureRegApp(to, g.app);
        // A reference gets its block once it is in: the blocks were chosen so
        // that none inserts itself, and a long chain of them is not walked
        // again for every link.
        AcDbEntity* c = vplat::CloneEntity(e, AcDbObjectId());
        if (!c) continue;
        // The block is open for write only around the append; a refused entity is deleted here, an
        // accepted one is marked closed.
        into->m_writer = true;
        AcDbObjectId cid;
        Acad::ErrorStatus es = into->appendAcDbEntity(cid, c);
        into->m_writer = false;
        if (es != Acad::eOk) {
            delete c;
            continue;
        }
        c->m_writer = false;
        if (auto* ref = AcDbBlockReference::cast(c)) ref->setBlockIdRaw(nested);
    }
}

}  // namespace

// Redefines or creates the named block from the source's model space. Refusals found in the first
// pass return before anything is copied; blockId stays null unless the result is eOk.
Acad::ErrorStatus AcDbDatabase::insert(AcDbObjectId& blockId, const ACHAR* blockName, AcDbDatabase* source, bool) {
    blockId = AcDbObjectId();
    if (!blockName || !source || source == this) return Acad::eInvalidInput;
    // A plain block name: never an anonymous or a layout block's.
    const std::wstring name = blockName;
    if (!vplat::SymbolNameProblem(name, vplat::SymbolTable::Block).empty() || name[0] == L'*')
        return Acad::eInvalidInput;
    auto* bt = vplat::Peek<AcDbBlockTable>(blockTableId());
    AcDbObjectId existing = bt->find(name);
    auto* target = vplat::Peek<AcDbBlockTableRecord>(existing);
    if (target && target->isLayout()) return Acad::eInvalidInput;
    auto* sbt = vplat::Peek<AcDbBlockTable>(source->blockTableId());
    auto* model = sbt ? vplat::Peek<AcDbBlockTableRecord>(sbt->find(ACDB_MODEL_SPACE)) : nullptr;
    if (!model) return Acad::eNoDatabase;

    // What each block of the source becomes: a named block this drawing has
    // stays this drawing's; the others are copied, anonymous ones as new
    // anonymous blocks. Nothing is changed when the new block would insert
    // itself: the source holds a block of its name, or one of this drawing's
    // blocks it uses inserts the block being redefined.
    std::vector<AcDbBlockTableRecord*> order = NestedFirst(model);
    // Drops model space, which NestedFirst puts last; its entities go into the target block at the
    // end.
    order.pop_back();
    std::map<const AcDbBlockTableRecord*, AcDbObjectId> copies;
    for (AcDbBlockTableRecord* b : order) {
        // Anonymous and layout blocks (names starting with *), and unnamed ones, are always copied
        // anew, so they are not checked here.
        if (b->name().empty() || b->name()[0] == L'*') continue;
        // E.g. a source whose model space inserts a block DOOR cannot become the block DOOR.
        if (vplat::EqualNoCase(b->name(), name)) return Acad::eSelfReference;
        AcDbObjectId own = bt->find(b->name());
        if (own.isNull()) continue;
        // A block of the same name here is reused, unless WouldInsertItself reports it as reaching
        // the block being redefined.
        if (vplat::WouldInsertItself(own, existing)) return Acad::eSelfReference;
        copies[b] = own;
    }

    // Layers come across with their properties.
    auto* slt = vplat::Peek<AcDbLayerTable>(source->layerTableId());
    auto* lt = vplat::Peek<AcDbLayerTable>(layerTableId());
    for (AcDbObjectId lid : slt->recordIds()) {
        auto* l = vplat::Peek<AcDbLayerTableRecord>(lid);
        // Only layers this drawing lacks are added; existing ones keep their properties.
        if (!l || l->isErased() || !lt->find(l->name()).isNull()) continue;
        if (auto* made = vplat::Peek<AcDbLayerTableRecord>(vplat::EnsureLayer(this, l->name()))) {
            made->data() = l->data();
            if (l->m_extra) made->m_extra = std::make_unique<vplat::DxfTags>(vplat::WithoutPointers(*l->m_extra));
        }
    }
    // So do the text styles, line types ... they and the entities name.
    vplat::CopyCarriedRecords(this, source);
    for (AcDbBlockTableRecord* b : order) {
        if (copies.count(b)) continue;
        // Named blocks keep their name; an anonymous block gets a new one of its letter, a layout
        // block one of *U. A block the table refuses gets no entry, so references to it are
        // dropped.
        AcDbObjectId id = b->name()[0] != L'*' ? vplat::AddRecord(blockTableId(), new AcDbBlockTableRecord, b->name())
                          : NewAnonymousBlock(this, b->isLayout() ? L"*U" : b->name());
        if (id.isNull()) continue;
        copies[b] = id;
        CopyEntities(this, b, vplat::Peek<AcDbBlockTableRecord>(id), copies);
    }
    if (target) {
        // Redefinition: the old entities go.
        for (AcDbObjectId e : target->entityIds()) {
            // Marked erased in place and forgotten by the tagged index; the copies below are
            // appended after them.
            e.stub()->object->m_erased = true;
            store().tagged.Forget(e.stub());
        }
    } else {
        existing = vplat::AddRecord(blockTableId(), new AcDbBlockTableRecord, name);
        target = vplat::Peek<AcDbBlockTableRecord>(existing);
        if (!target) return Acad::eInvalidInput;
    }
    // Model space last, so every block its references need already has its entry in copies.
    CopyEntities(this, model, target, copies);
    blockId = existing;
    return Acad::eOk;
}

// The first call makes a function-static default drawing unless setWorkingDatabase came first;
// later calls return whatever is set, which may be null.
AcDbDatabase* AcDbHostApplicationServices::workingDatabase() const {
    // The host starts with an empty default drawing.
    if (!g_workingMade) {
        g_workingMade = true;
        static AcDbDatabase host(true);
        g_working = &host;
    }
    return g_working;
}

// Marks the default as made, so a null set here is not replaced by the host drawing.
void AcDbHostApplicationServices::setWorkingDatabase(AcDbDatabase* db) {
    g_workingMade = true;
    g_working = db;
}

AcDbHostApplicationServices* acdbHostApplicationServices() {
    static AcDbHostApplicationServices services;
    return &services;
}
