/*
 * Implements the symbol tables and their records (blocks, layers, registered applications) plus
 * layouts on top of the database store. A table holds record ids in m_records in the order they
 * were added. It answers name lookups without regard to case through m_byName, an index that find
 * builds lazily from records not yet indexed and that renamed keeps current; namesChanged discards
 * the index and the numbering state. Records join a table only through add, which checks the name
 * and its uniqueness. Block records take entities through appendAcDbEntity, which also creates
 * missing layers and numbers layout viewports. Iterators get a copy of the id list when created.
 */
#include "AcDbSymbolTables.h"

#include <algorithm>
#include <cwctype>

#include "AcDbDatabase.h"
#include "AcDbText.h"
#include "BlockNesting.h"
#include "HostText.h"

using vplat::DxfTag;

VPLAT_DB_CLASS_IMPL(AcDbSymbolTableRecord, AcDbObject)
VPLAT_DB_CLASS_IMPL(AcDbBlockTableRecord, AcDbSymbolTableRecord)
VPLAT_DB_CLASS_IMPL(AcDbLayerTableRecord, AcDbSymbolTableRecord)
VPLAT_DB_CLASS_IMPL(AcDbRegAppTableRecord, AcDbSymbolTableRecord)
VPLAT_DB_CLASS_IMPL(AcDbSymbolTable, AcDbObject)
VPLAT_DB_CLASS_IMPL(AcDbBlockTable, AcDbSymbolTable)
VPLAT_DB_CLASS_IMPL(AcDbLayerTable, AcDbSymbolTable)
VPLAT_DB_CLASS_IMPL(AcDbRegAppTable, AcDbSymbolTable)
VPLAT_DB_CLASS_IMPL(AcDbLayout, AcDbObject)

#define WRITE_GUARD \
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite

namespace vplat {

// Returns an empty string when the name is acceptable and a readable reason otherwise. For
// example, a 300-character name gives "a name of 300 characters (at most 255)".
std::wstring SymbolNameProblem(std::wstring_view name, SymbolTable table, bool fromFile) {
    if (name.empty()) return L"an empty name";
    if (name.size() > 255) return L"a name of " + std::to_wstring(name.size()) + L" characters (at most 255)";
    // A leading star is allowed for any block name, but for a layer name only when read from a
    // file and longer than one character. A lone "*" is therefore checked whole and fails, since
    // the star itself is forbidden.
    const bool star = table == SymbolTable::Block || (fromFile && table == SymbolTable::Layer && name.size() > 1);
    std::wstring_view rest = star && name[0] == L'*' ? name.substr(1) : name;
    // Application names also forbid the comma.
    const wchar_t* forbidden = table == SymbolTable::RegApp ? L"<>/\\\":;?*|=`," : L"<>/\\\":;?*|=`";
    if (rest.find_first_of(forbidden) == std::wstring_view::npos) return L"";
    // Any table other than Layer and Block is reported as an application.
    const wchar_t* what = table == SymbolTable::Layer ? L"layer" : table == SymbolTable::Block ? L"block" : L"application";
    return L"the " + std::wstring(what) + L" name \"" + std::wstring(name) + L"\" holds a character a " + what +
           L" name may not hold (" + forbidden + L")";
}

}  // namespace vplat

Acad::ErrorStatus AcDbSymbolTableRecord::getName(ACHAR*& name) const {
    name = vplat::NewString(m_name);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::getName(const ACHAR*& name) const {
    name = m_name.c_str();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::setName(const ACHAR* name) {
    WRITE_GUARD;
    if (!name || !*name) return Acad::eInvalidInput;
    // A record in a table keeps its name unique there, and a name the table's
    // names may be.
    if (AcDbSymbolTable* t = vplat::Peek<AcDbSymbolTable>(ownerId())) {
        if (!vplat::SymbolNameProblem(name, t->kind()).empty()) return Acad::eInvalidInput;
        AcDbObjectId other = t->find(name);
        // Renaming a record to its own name in another case passes, because the lookup ignores
        // case and finds the record itself.
        if (!other.isNull() && other != objectId()) return Acad::eDuplicateRecordName;
    }
    // setNameRaw makes no checks; it also passes the old name to the owning table so its index
    // follows the change.
    setNameRaw(name);
    return Acad::eOk;
}

void AcDbSymbolTableRecord::setNameRaw(const std::wstring& name) {
    // The old name is moved out first so the table can free its number and move the index entry.
    std::wstring old = std::move(m_name);
    m_name = name;
    if (AcDbSymbolTable* t = vplat::Peek<AcDbSymbolTable>(ownerId())) t->renamed(objectId(), old);
}

AcDbBlockTableRecord::AcDbBlockTableRecord() { m_data.push_back(DxfTag::Point(10, 0, 0, 0)); }

// Puts an id back before the first entity with a larger handle; an id already present is left
// alone. For example, restoring handle 30 into 10, 20, 40 gives 10, 20, 30, 40.
void AcDbBlockTableRecord::restoreEntity(AcDbObjectId id) {
    if (std::find(m_entities.begin(), m_entities.end(), id) != m_entities.end()) return;
    const uint64_t handle = id.stub()->handle;
    auto at = std::find_if(m_entities.begin(), m_entities.end(),
                           [&](AcDbObjectId other) { return other.stub()->handle > handle; });
    m_entities.insert(at, id);
}

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbEntity* e) {
    AcDbObjectId id;
    return appendAcDbEntity(id, e);
}

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbObjectId& id, AcDbEntity* e) {
    // The id is reset before any check so that a failed call leaves it null. The checks run in
    // this order: null entity, record not stored, record not open for write, entity already
    // stored.
    id = AcDbObjectId();
    if (!e) return Acad::eNullEntityPointer;
    if (!m_stub) return Acad::eNotInDatabase;
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    if (!e->isNewObject()) return Acad::eInvalidInput;
    // A block may not insert itself, however indirectly.
    if (auto* ref = AcDbBlockReference::cast(e); ref && vplat::WouldInsertItself(ref->blockTableRecord(), objectId()))
        return Acad::eSelfReference;
    AcDbDatabase* db = database();
    // An entity given a layer by code that the drawing lacks gets the layer;
    // vertices mostly repeat their entity's, looked up once. A name no layer
    // may have keeps the entity out.
    std::wstring_view checked;
    bool any = false;
    // The last accepted name is remembered, so a run of sub-entities on one layer calls
    // EnsureLayer only once. A missing group 8 counts as layer "0", and a null id from EnsureLayer
    // rejects the name.
    auto ensure = [&](const AcDbObject* o) {
        std::wstring_view name = vplat::TagTextView(o->data(), 8, L"0");
        if (any && name == checked) return true;
        if (vplat::EnsureLayer(db, std::wstring(name)).isNull()) return false;
        checked = name, any = true;
        return true;
    };
    // The entity's own layer is checked first. Any failure returns before the entity joins the
    // database.
    if (!ensure(e)) return Acad::eBadLayerName;
    std::vector<AcDbObject*> subs;
    e->subObjects(subs);
    // Sub-objects that are not entities are skipped.
    for (AcDbObject* s : subs)
        if (AcDbEntity::cast(s) && !ensure(s)) return Acad::eBadLayerName;
    // A viewport of a layout takes the next number, after the layout's
    // overall one.
    if (auto* vp = AcDbViewport::cast(e); vp && isLayout() && !vplat::EqualNoCase(m_name, ACDB_MODEL_SPACE)) {
        // Making sure the overall viewport exists first means a new viewport gets at least 2. For
        // example, with viewports numbered 1 and 2 already present, it gets 3.
        ensureOverallViewport();
        vplat::SetTag(vp->data(), DxfTag::Int(69, highestViewportNumber() + 1));
    }
    // After joining, the entity is marked open for write.
    joinEntity(id, e);
    e->m_writer = true;
    return Acad::eOk;
}

void AcDbBlockTableRecord::joinEntity(AcDbObjectId& id, AcDbEntity* e) {
    // The handle the entity had in a drawing file, if any, is passed to the store.
    id = database()->store().Add(e, e->m_fileHandle, true);
    e->m_owner = objectId();
    // Erased ids are purged only when the list reaches m_nextCompaction. The threshold then
    // becomes twice the surviving count, with a minimum of 64; for example, 100 survivors set the
    // next purge at 200.
    if (m_entities.size() >= m_nextCompaction) {
        std::erase_if(m_entities, [](AcDbObjectId i) { return i.isErased(); });
        m_nextCompaction = std::max<size_t>(64, 2 * m_entities.size());
    }
    m_entities.push_back(id);
}

// Erased viewports and other entities are ignored; the result is 0 when there is no viewport.
int AcDbBlockTableRecord::highestViewportNumber() const {
    int highest = 0;
    for (AcDbObjectId id : m_entities)
        if (auto* vp = vplat::Peek<AcDbViewport>(id); vp && !vp->isErased()) highest = std::max(highest, vp->number());
    return highest;
}

void AcDbBlockTableRecord::ensureOverallViewport() {
    // Acts only for a stored layout block other than model space, and adds nothing when a live
    // viewport numbered 1 already exists.
    if (!m_stub || !isLayout() || vplat::EqualNoCase(m_name, ACDB_MODEL_SPACE)) return;
    for (AcDbObjectId id : m_entities)
        if (auto* vp = vplat::Peek<AcDbViewport>(id); vp && !vp->isErased() && vp->number() == 1) return;
    // A sheet of A3 landscape seen whole, as a new layout's page.
    auto* overall = new AcDbViewport;
    vplat::SetPoint(overall->data(), 10, AcGePoint3d(210, 148.5, 0));
    vplat::SetTag(overall->data(), DxfTag::Real(40, 420));
    vplat::SetTag(overall->data(), DxfTag::Real(41, 297));
    vplat::SetTag(overall->data(), DxfTag::Int(68, 1));
    vplat::SetTag(overall->data(), DxfTag::Int(69, 1));
    vplat::SetPoint(overall->data(), 12, AcGePoint3d(210, 148.5, 0));
    vplat::SetTag(overall->data(), DxfTag::Real(45, 297));
    AcDbObjectId id;
    // The overall viewport joins directly, without the layer and write checks of appendAcDbEntity.
    joinEntity(id, overall);
}

// The second argument is ignored; the iterator gets a copy of the current entity ids.
Acad::ErrorStatus AcDbBlockTableRecord::newIterator(AcDbBlockTableRecordIterator*& it, bool, bool skipDeleted) const {
    if (!isReadEnabled()) return Acad::eNotOpenForRead;
    it = new AcDbBlockTableRecordIterator(m_entities, skipDeleted);
    return Acad::eOk;
}

AcGePoint3d AcDbBlockTableRecord::origin() const { return vplat::PointOf(m_data, 10); }

Acad::ErrorStatus AcDbBlockTableRecord::setOrigin(const AcGePoint3d& p) {
    WRITE_GUARD;
    vplat::SetPoint(m_data, 10, p);
    return Acad::eOk;
}

// A name starting with a star counts as anonymous unless the record belongs to a layout.
bool AcDbBlockTableRecord::isAnonymous() const { return !m_name.empty() && m_name[0] == L'*' && !isLayout(); }

// Only attribute definitions that are not erased count.
bool AcDbBlockTableRecord::hasAttributeDefinitions() const {
    for (AcDbObjectId id : m_entities) {
        auto* e = vplat::Peek<AcDbAttributeDefinition>(id);
        if (e && !e->isErased()) return true;
    }
    return false;
}

// True when bit 4 or bit 8 of group 70 is set.
bool AcDbBlockTableRecord::isFromExternalReference() const { return (vplat::TagInt(m_data, 70) & (4 | 8)) != 0; }

std::wstring AcDbBlockTableRecord::pathName() const { return std::wstring(vplat::TagTextView(m_data, 1, L"")); }

AcDbBlockTableRecordIterator::AcDbBlockTableRecordIterator(std::vector<AcDbObjectId> ids, bool skipDeleted)
    : m_ids(std::move(ids)), m_skipDeleted(skipDeleted) {
    // When skipping is on, the iterator starts on the first id that is not erased.
    skip();
}

void AcDbBlockTableRecordIterator::start(bool, bool skipDeleted) {
    m_pos = 0;
    m_skipDeleted = skipDeleted;
    skip();
}

void AcDbBlockTableRecordIterator::skip() {
    while (m_skipDeleted && m_pos < m_ids.size() && m_ids[m_pos].isErased()) ++m_pos;
}

// The skip setting given here replaces the earlier one; stepping at the end stays at the end.
void AcDbBlockTableRecordIterator::step(bool, bool skipDeleted) {
    m_skipDeleted = skipDeleted;
    if (m_pos < m_ids.size()) ++m_pos;
    skip();
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntityId(AcDbObjectId& id) const {
    if (done()) return Acad::eInvalidIndex;
    id = m_ids[m_pos];
    return Acad::eOk;
}

// Goes through acdbOpenObject, so an id that is not an entity yields eNotThatKindOfClass, and an
// open conflict passes its error through.
Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntity(AcDbEntity*& e, AcDb::OpenMode mode, bool openErased) const {
    e = nullptr;
    if (done()) return Acad::eInvalidIndex;
    return acdbOpenObject(e, m_ids[m_pos], mode, openErased);
}

// A new layer has no flags, colour index 7 shown as on (positive), and linetype Continuous.
AcDbLayerTableRecord::AcDbLayerTableRecord() {
    m_data.push_back(DxfTag::Int(70, 0));
    m_data.push_back(DxfTag::Int(62, 7));
    m_data.push_back(DxfTag::Text(6, L"Continuous"));
}

namespace {
// Sets or clears one bit of group 70 and leaves the others; for example, flags 5 with bit 4
// cleared become 1.
void SetFlag(vplat::DxfTags& d, int bit, bool on) {
    int64_t f = vplat::TagInt(d, 70);
    vplat::SetTag(d, DxfTag::Int(70, on ? (f | bit) : (f & ~int64_t(bit))));
}
}  // namespace

bool AcDbLayerTableRecord::isFrozen() const { return (vplat::TagInt(m_data, 70) & 1) != 0; }

Acad::ErrorStatus AcDbLayerTableRecord::setIsFrozen(bool frozen) {
    WRITE_GUARD;
    SetFlag(m_data, 1, frozen);
    return Acad::eOk;
}

// Off is kept as a negative colour, as the drawing file keeps it.
bool AcDbLayerTableRecord::isOff() const { return vplat::TagInt(m_data, 62, 7) < 0; }

void AcDbLayerTableRecord::setIsOff(bool off) {
    int64_t c = vplat::TagInt(m_data, 62, 7);
    // The magnitude is kept, so turning a layer off and on again restores its colour; colour 3
    // turned off is stored as -3.
    if (c < 0) c = -c;
    vplat::SetTag(m_data, DxfTag::Int(62, off ? -c : c));
}

bool AcDbLayerTableRecord::isLocked() const { return (vplat::TagInt(m_data, 70) & 4) != 0; }

void AcDbLayerTableRecord::setIsLocked(bool locked) { SetFlag(m_data, 4, locked); }

bool AcDbLayerTableRecord::isPlottable() const { return vplat::TagInt(m_data, 290, 1) != 0; }

Acad::ErrorStatus AcDbLayerTableRecord::setIsPlottable(bool plottable) {
    WRITE_GUARD;
    // Plottable means group 290 is absent or nonzero, so only the false state is stored.
    if (plottable) vplat::RemoveTags(m_data, 290);
    else vplat::SetTag(m_data, DxfTag::Int(290, 0));
    return Acad::eOk;
}

AcCmColor AcDbLayerTableRecord::color() const {
    int64_t c = vplat::TagInt(m_data, 62, 7);
    AcCmColor col;
    // The sign used for off is dropped, so an off layer still reports its colour.
    col.setColorIndex(static_cast<Adesk::UInt16>(c < 0 ? -c : c));
    return col;
}

void AcDbLayerTableRecord::setColor(const AcCmColor& color) {
    bool off = isOff();
    int c = color.colorIndex();
    // An index outside 1..255 falls back to 7, and the off state survives the change.
    if (c < 1 || c > 255) c = 7;
    vplat::SetTag(m_data, DxfTag::Int(62, off ? -c : c));
}

AcDb::LineWeight AcDbLayerTableRecord::lineWeight() const {
    int64_t w = vplat::TagInt(m_data, 370, AcDb::kLnWtByLwDefault);
    // A negative or unrecognised stored value reads as the default.
    return w >= 0 && vplat::IsLineWeight(w) ? static_cast<AcDb::LineWeight>(w) : AcDb::kLnWtByLwDefault;
}

Acad::ErrorStatus AcDbLayerTableRecord::setLineWeight(AcDb::LineWeight weight) {
    // ByLayer and ByBlock are refused. The default is kept by removing group 370 rather than by
    // storing it.
    if (!vplat::IsLineWeight(weight) || weight == AcDb::kLnWtByLayer || weight == AcDb::kLnWtByBlock)
        return Acad::eInvalidInput;
    if (weight == AcDb::kLnWtByLwDefault) vplat::RemoveTags(m_data, 370);
    else vplat::SetTag(m_data, DxfTag::Int(370, weight));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableIterator::getRecordId(AcDbObjectId& id) const {
    if (done()) return Acad::eInvalidIndex;
    id = m_ids[m_pos];
    return Acad::eOk;
}

namespace {
std::wstring Folded(const std::wstring& name) {
    std::wstring f(name);
    for (wchar_t& c : f) c = static_cast<wchar_t>(std::towlower(c));
    return f;
}
}  // namespace

AcDbObjectId AcDbSymbolTable::find(const std::wstring& name) const {
    // m_named counts the records already indexed. If it exceeds the record count, the index is
    // rebuilt from scratch, and records added since the last lookup are indexed here.
    if (m_named > m_records.size()) namesChanged();
    for (; m_named < m_records.size(); ++m_named)
        if (auto* r = vplat::Peek<AcDbSymbolTableRecord>(m_records[m_named]))
            m_byName[Folded(r->name())].push_back(m_records[m_named]);
    auto it = m_byName.find(Folded(name));
    if (it == m_byName.end()) return {};
    // Bucket keys are folded with towlower, while EqualNoCase decides the match. The first live
    // record of that name in bucket order wins.
    for (AcDbObjectId id : it->second) {
        auto* r = vplat::Peek<AcDbSymbolTableRecord>(id);
        if (r && !r->isErased() && vplat::EqualNoCase(r->name(), name)) return id;
    }
    return {};
}

// Clears the name index and the numbering state; the next find rebuilds the index.
void AcDbSymbolTable::namesChanged() const {
    m_byName.clear();
    m_named = 0;
    m_numbering.clear();
}

void AcDbSymbolTable::renamed(AcDbObjectId id, const std::wstring& oldName) {
    // If the old name ends in a number its prefix tracks, that number becomes reusable.
    nameFreed(oldName);
    auto* r = vplat::Peek<AcDbSymbolTableRecord>(id);
    if (!r) return;
    const std::wstring was = Folded(oldName), now = Folded(r->name());
    // A rename that changes only the case keeps the same bucket.
    if (was == now) return;
    // A record not yet taken in is taken in under its new name when first
    // looked for.
    auto it = m_byName.find(was);
    // A record that was never indexed is picked up under its new name by the next find.
    if (it == m_byName.end()) return;
    auto at = std::find(it->second.begin(), it->second.end(), id);
    if (at == it->second.end()) return;
    it->second.erase(at);
    if (it->second.empty()) m_byName.erase(it);
    std::vector<AcDbObjectId>& same = m_byName[now];
    same.push_back(id);
    // Records of one name stay in the table's order (they are rarely more
    // than one).
    if (same.size() > 1) {
        auto place = [this](AcDbObjectId r) { return std::find(m_records.begin(), m_records.end(), r); };
        std::sort(same.begin(), same.end(), [&](AcDbObjectId a, AcDbObjectId b) { return place(a) < place(b); });
    }
}

void AcDbSymbolTable::nameFreed(const std::wstring& name) {
    if (m_numbering.empty()) return;
    // Counts the trailing digits of the name. Only a name ending in 1 to 9 digits whose prefix has
    // numbering state counts; the limit of 9 keeps stoi within int range.
    size_t digits = name.size();
    while (digits > 0 && std::iswdigit(static_cast<wint_t>(name[digits - 1]))) --digits;
    if (digits == name.size() || name.size() - digits > 9) return;
    auto it = m_numbering.find(Folded(name.substr(0, digits)));
    if (it == m_numbering.end()) return;
    const int n = std::stoi(name.substr(digits));
    // For example, with "*X" numbered from 1 and next at 4, freeing "*X2" records 2, while "*X7"
    // is out of range and is ignored.
    if (n >= it->second.from && n < it->second.next) it->second.freed.insert(n);
}

std::wstring AcDbSymbolTable::firstFreeName(const std::wstring& prefix, int from) const {
    // Reuses the smallest freed number whose name is still unused, and otherwise counts up from
    // next. For example, prefix "*X" from 1 with *X1 and *X2 present yields "*X3".
    Numbering& n = m_numbering.try_emplace(Folded(prefix), Numbering{from, from, {}}).first->second;
    // A different start value resets the counter and drops the freed numbers.
    if (n.from != from) n = Numbering{from, from, {}};
    while (!n.freed.empty()) {
        std::wstring candidate = prefix + std::to_wstring(*n.freed.begin());
        if (find(candidate).isNull()) return candidate;
        n.freed.erase(n.freed.begin());
    }
    while (!find(prefix + std::to_wstring(n.next)).isNull()) ++n.next;
    return prefix + std::to_wstring(n.next);
}

Acad::ErrorStatus AcDbSymbolTable::getAt(const ACHAR* name, AcDbObjectId& id, bool getErasedRecord) const {
    id = AcDbObjectId();
    if (!isReadEnabled()) return Acad::eNotOpenForRead;
    if (!name) return Acad::eInvalidInput;
    id = find(name);
    // When no live record matches, a scan of all records, erased ones included, is made instead;
    // the last match in table order wins.
    if (id.isNull() && getErasedRecord) {
        for (AcDbObjectId r : m_records)
            if (vplat::EqualNoCase(vplat::Peek<AcDbSymbolTableRecord>(r)->name(), name)) id = r;
    }
    return id.isNull() ? Acad::eKeyNotFound : Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::getAt(const ACHAR* name, AcDbSymbolTableRecord*& record, AcDb::OpenMode mode,
                                         bool openErased) const {
    record = nullptr;
    AcDbObjectId id;
    // openErased also decides whether erased records are looked up.
    Acad::ErrorStatus es = getAt(name, id, openErased);
    if (es != Acad::eOk) return es;
    return acdbOpenObject(record, id, mode, openErased);
}

bool AcDbSymbolTable::has(const ACHAR* name) const { return name && !find(name).isNull(); }

// A linear scan over the records in which erased records do not count.
bool AcDbSymbolTable::has(AcDbObjectId id) const {
    for (AcDbObjectId r : m_records)
        if (r == id && !r.isErased()) return true;
    return false;
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbSymbolTableRecord* record) {
    AcDbObjectId id;
    return add(id, record);
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbObjectId& id, AcDbSymbolTableRecord* record) {
    id = AcDbObjectId();
    if (!record) return Acad::eNullObjectPointer;
    if (!m_stub) return Acad::eNotInDatabase;
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    // Fails for a record that is already stored or that accepts() refuses for this table.
    if (!record->isNewObject() || !accepts(record)) return Acad::eInvalidInput;
    std::wstring name = record->name();
    if (name.empty()) return Acad::eInvalidInput;
    // "*X" (a star and a letter) asks for a new anonymous name: *X1, *X2 ...
    if (name.size() == 2 && name[0] == L'*' && AcDbBlockTableRecord::cast(record)) {
        // Numbering starts at 1, and the chosen name is set before validation.
        name = firstFreeName(name, 1);
        record->setNameRaw(name);
    }
    // m_fromFile allows the star-led layer names of SymbolNameProblem.
    if (!vplat::SymbolNameProblem(name, kind(), m_fromFile).empty()) return Acad::eInvalidInput;
    if (!find(name).isNull()) return Acad::eDuplicateRecordName;
    id = database()->store().Add(record, record->m_fileHandle, true);
    record->m_owner = objectId();
    // On success the record is left marked open for write.
    record->m_writer = true;
    m_records.push_back(id);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::newIterator(AcDbSymbolTableIterator*& it, bool, bool skipDeleted) const {
    if (!isReadEnabled()) return Acad::eNotOpenForRead;
    std::vector<AcDbObjectId> ids;
    // Erased records are filtered out when the iterator is created, only if skipDeleted is set.
    for (AcDbObjectId r : m_records)
        if (!skipDeleted || !r.isErased()) ids.push_back(r);
    it = new AcDbSymbolTableIterator(ids);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLayout::getLayoutName(const ACHAR*& name) const {
    name = m_name.c_str();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLayout::setLayoutName(const ACHAR* name) {
    WRITE_GUARD;
    if (!name || !*name) return Acad::eInvalidInput;
    // The old name is kept so the store gets both the old and the new name.
    std::wstring old = std::move(m_name);
    m_name = name;
    if (AcDbDatabase* db = database()) db->store().layoutNamed(objectId(), old, m_name);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLayout::setBlockTableRecordId(AcDbObjectId id) {
    WRITE_GUARD;
    m_block = id;
    // The block record, when found, is pointed back at this layout without its own checks.
    if (auto* b = vplat::Peek<AcDbBlockTableRecord>(id)) b->setLayoutIdRaw(objectId());
    return Acad::eOk;
}

void AcDbLayout::setTabOrder(int order) {
    const int old = m_tabOrder;
    m_tabOrder = order;
    // The store is given both the old and the new tab order.
    if (AcDbDatabase* db = database()) db->store().tabOrderChanged(old, order);
}

bool AcDbLayout::modelType() const {
    // False when the block is missing; otherwise true when the block's name equals the model space
    // name, ignoring case.
    auto* b = vplat::Peek<AcDbBlockTableRecord>(m_block);
    return b && vplat::EqualNoCase(b->name(), ACDB_MODEL_SPACE);
}
