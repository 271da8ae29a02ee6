/*
 * Holds the object-level machinery: handle text, id accessors that go through the object's stub,
 * open and close bookkeeping, erase, and extended data. An object counts its own opens, either one
 * writer or up to 256 readers; acdbOpenAcDbObject sets these counters and close, upgradeOpen and
 * downgradeOpen later undo them. An object with no stub is not in a database, so every read or
 * write check passes and close, upgrade and downgrade do nothing. Erase keeps the owning symbol
 * table's names, the tagged index and the owning block in step. setXData converts resbuf chains
 * into per-application tag groups, and xData turns them back.
 */
#include "AcDbObject.h"

#include "AcDbSymbolTables.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>

#include "AcDbDatabase.h"
#include "HostText.h"

const AcDbObjectId AcDbObjectId::kNull;

// Any character that is not a hex digit, or a value too large, returns before assigning, so the
// handle keeps its default.
AcDbHandle::AcDbHandle(const ACHAR* hex) {
    if (!hex || !*hex) return;
    uint64_t v = 0;
    for (const ACHAR* p = hex; *p; ++p) {
        int d;
        if (*p >= L'0' && *p <= L'9') d = *p - L'0';
        else if (*p >= L'a' && *p <= L'f') d = *p - L'a' + 10;
        else if (*p >= L'A' && *p <= L'F') d = *p - L'A' + 10;
        else return;
        // A nonzero top digit means one more digit would overflow 64 bits, so a 17th significant
        // hex digit is refused.
        if (v >> 60) return;
        v = v * 16 + static_cast<uint64_t>(d);
    }
    m_value = v;
}

// Uppercase hex with no leading zeros; 24 characters hold the 16 digits of the largest value plus
// the terminator.
std::wstring AcDbHandle::text() const {
    wchar_t buf[24];
    std::swprintf(buf, 24, L"%llX", static_cast<unsigned long long>(m_value));
    return buf;
}

// The buffer needs room for the text and its terminator; for example "1F" needs a size of at least
// 3.
bool AcDbHandle::getIntoAsciiBuffer(ACHAR* buffer, size_t size) const {
    std::wstring t = text();
    if (!buffer || size <= t.size()) return false;
    std::wmemcpy(buffer, t.c_str(), t.size() + 1);
    return true;
}

bool AcDbObjectId::isErased() const { return m_stub && m_stub->object && m_stub->object->isErased(); }
AcDbDatabase* AcDbObjectId::database() const { return m_stub ? m_stub->db : nullptr; }
AcDbHandle AcDbObjectId::handle() const { return m_stub ? AcDbHandle(m_stub->handle) : AcDbHandle(); }

// The integer is taken as the stub's address itself.
AcDbObjectId& AcDbObjectId::setFromOldId(Adesk::IntDbId oldId) {
    m_stub = reinterpret_cast<vplat::DbStub*>(oldId);
    return *this;
}

AcRxClass* AcDbObject::desc() {
    static AcRxClass c(L"AcDbObject", AcRxObject::desc());
    return &c;
}

AcDbObject::~AcDbObject() = default;

AcDbObjectId AcDbObject::objectId() const { return AcDbObjectId(m_stub); }

Acad::ErrorStatus AcDbObject::setOwnerId(AcDbObjectId owner) {
    m_owner = owner;
    return Acad::eOk;
}

AcDbDatabase* AcDbObject::database() const { return m_stub ? m_stub->db : nullptr; }

// Falls back to the host's working database for an object not yet added, which is how a new entity
// finds layer and application tables.
AcDbDatabase* AcDbObject::databaseOrWorking() const {
    return m_stub ? m_stub->db : acdbHostApplicationServices()->workingDatabase();
}

void AcDbObject::getAcDbHandle(AcDbHandle& handle) const { handle = m_stub ? AcDbHandle(m_stub->handle) : AcDbHandle(); }

bool AcDbObject::isErased() const { return m_erased; }

Acad::ErrorStatus AcDbObject::erase(bool erasing) {
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    // Erasing an erased object, or unerasing a live one, reports the state and changes nothing.
    if (erasing == isErased()) return erasing ? Acad::eWasErased : Acad::eWasNotErased;
    m_erased = erasing;
    // Erasing a symbol table record releases its name in the owning table.
    if (auto* record = AcDbSymbolTableRecord::cast(this); record && erasing)
        if (auto* table = vplat::Peek<AcDbSymbolTable>(ownerId())) table->nameFreed(record->name());
    if (m_stub && m_stub->db) {
        vplat::TaggedIndex& tagged = m_stub->db->store().tagged;
        erasing ? tagged.Forget(m_stub) : tagged.Note(m_stub);
    }
    std::vector<AcDbObject*> subs;
    subObjects(subs);
    // Owned objects get the flag directly, with no write check and no index update of their own.
    for (AcDbObject* s : subs) s->m_erased = erasing;
    // A block may have dropped this entity from its list while it was erased.
    if (!erasing && m_owner.stub() && m_owner.stub()->object)
        if (auto* block = AcDbBlockTableRecord::cast(m_owner.stub()->object)) block->restoreEntity(objectId());
    return Acad::eOk;
}

// The writer is released before any reader. An object with a stub that is not open gives
// eNotOpenForRead.
Acad::ErrorStatus AcDbObject::close() {
    if (!m_stub) return Acad::eOk;
    if (m_writer) {
        m_writer = false;
        return Acad::eOk;
    }
    if (m_readers > 0) {
        --m_readers;
        return Acad::eOk;
    }
    return Acad::eNotOpenForRead;
}

Acad::ErrorStatus AcDbObject::upgradeOpen() {
    if (!m_stub) return Acad::eOk;
    if (m_writer) return Acad::eWasOpenForWrite;
    // Only a single reader can become the writer; with two readers this returns eWasOpenForRead.
    if (m_readers != 1) return m_readers == 0 ? Acad::eNotOpenForRead : Acad::eWasOpenForRead;
    m_readers = 0;
    m_writer = true;
    return Acad::eOk;
}

// The writer becomes one reader, so a later close still balances.
Acad::ErrorStatus AcDbObject::downgradeOpen() {
    if (!m_stub) return Acad::eOk;
    if (!m_writer) return Acad::eNotOpenForWrite;
    m_writer = false;
    m_readers = 1;
    return Acad::eOk;
}

bool AcDbObject::isReadEnabled() const { return !m_stub || m_writer || m_readers > 0; }
bool AcDbObject::isWriteEnabled() const { return !m_stub || m_writer; }

Acad::ErrorStatus AcDbObject::assertReadEnabled() const {
    return isReadEnabled() ? Acad::eOk : Acad::eNotOpenForRead;
}

Acad::ErrorStatus AcDbObject::assertWriteEnabled() const {
    return isWriteEnabled() ? Acad::eOk : Acad::eNotOpenForWrite;
}

// The value kind of the tag's code decides which resbuf field is filled. Strings get a malloc'd
// copy that acutDelString can free.
resbuf* vplat::NewResbuf(const vplat::DxfTag& t) {
    resbuf* rb = acutNewRb(t.code);
    if (!rb) return nullptr;
    switch (vplat::ValueKindOf(t.code)) {
    case vplat::RbValue::Real: rb->resval.rreal = t.AsReal(); break;
    case vplat::RbValue::Point:
        rb->resval.rpoint[0] = t.v()[0], rb->resval.rpoint[1] = t.v()[1], rb->resval.rpoint[2] = t.v()[2];
        break;
    case vplat::RbValue::Short: rb->resval.rint = static_cast<short>(t.i()); break;
    case vplat::RbValue::Long: rb->resval.rlong = static_cast<int32_t>(t.i()); break;
    case vplat::RbValue::Int64: rb->resval.rlong64 = t.i(); break;
    case vplat::RbValue::String: rb->resval.rstring = vplat::NewString(std::wstring(t.s())); break;
    case vplat::RbValue::Binary: {
        // Binary chunks are kept as hexadecimal text.
        size_t n = t.s().size() / 2;
        rb->resval.rbinary.clen = static_cast<int32_t>(n);
        // At least one byte is allocated, so an empty chunk still has a buffer.
        rb->resval.rbinary.buf = static_cast<char*>(std::malloc(n ? n : 1));
        for (size_t i = 0; i < n; ++i)
            rb->resval.rbinary.buf[i] = static_cast<char>(std::wcstol(std::wstring(t.s().substr(2 * i, 2)).c_str(), nullptr, 16));
        break;
    }
    default: break;
    }
    return rb;
}

namespace {


// Turns one resbuf into a tag, only for extended data codes 1000 to 1071 and the kinds listed;
// anything else returns false, which setXData reports as eInvalidInput.
bool TagFromItem(const resbuf* rb, vplat::DxfTag& t) {
    int code = rb->restype;
    if (code < 1000 || code > 1071) return false;
    switch (vplat::ValueKindOf(code)) {
    case vplat::RbValue::Real: t = vplat::DxfTag::Real(code, rb->resval.rreal); return true;
    case vplat::RbValue::Point:
        t = vplat::DxfTag::Point(code, rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]);
        return true;
    case vplat::RbValue::Short: t = vplat::DxfTag::Int(code, rb->resval.rint); return true;
    case vplat::RbValue::Long: t = vplat::DxfTag::Int(code, rb->resval.rlong); return true;
    case vplat::RbValue::String:
        t = vplat::DxfTag::Text(code, rb->resval.rstring ? rb->resval.rstring : L"");
        return true;
    case vplat::RbValue::Binary: {
        // Bytes go back to uppercase hex pairs, the form NewResbuf reads.
        std::wstring hex;
        wchar_t b[4];
        for (int i = 0; i < rb->resval.rbinary.clen; ++i) {
            std::swprintf(b, 4, L"%02X", static_cast<unsigned char>(rb->resval.rbinary.buf[i]));
            hex += b;
        }
        t = vplat::DxfTag::Text(code, hex);
        return true;
    }
    default: return false;
    }
}

}  // namespace

namespace vplat {
// For each group of the named application (case ignored), or of every application when app is
// null, adds a 1001 name item followed by its items. The tail pointer appends without walking the
// chain. If an allocation fails, the chain built so far is returned.
resbuf* XDataChain(const std::vector<XDataGroup>& groups, const ACHAR* app) {
    resbuf* head = nullptr;
    resbuf** tail = &head;
    for (const XDataGroup& g : groups) {
        if (app && !EqualNoCase(g.app, app)) continue;
        resbuf* name = acutNewRb(1001);
        if (!name) break;
        name->resval.rstring = NewString(g.app);
        *tail = name;
        tail = &name->rbnext;
        for (const DxfTag& t : g.items) {
            resbuf* rb = vplat::NewResbuf(t);
            if (!rb) break;
            *tail = rb;
            tail = &rb->rbnext;
        }
    }
    return head;
}
}  // namespace vplat

// Null when the object is not open for read; the caller owns the returned chain.
resbuf* AcDbObject::xData(const ACHAR* regappName) const {
    if (!isReadEnabled()) return nullptr;
    return vplat::XDataChain(m_xdata, regappName);
}

Acad::ErrorStatus AcDbObject::setXData(const resbuf* xdata) {
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    // Check the whole chain first, so that a bad chain changes nothing.
    std::vector<vplat::XDataGroup> groups;
    AcDbDatabase* db = databaseOrWorking();
    AcDbRegAppTable* apps = db ? vplat::Peek<AcDbRegAppTable>(db->regAppTableId()) : nullptr;
    int braces = 0;
    for (const resbuf* rb = xdata; rb; rb = rb->rbnext) {
        // A 1001 item starts a new group. Any open braces must be closed first, and the
        // application must be registered in the drawing.
        if (rb->restype == 1001) {
            if (braces != 0) return Acad::eInvalidInput;
            const ACHAR* name = rb->resval.rstring;
            if (!name || !*name) return Acad::eInvalidInput;
            if (!apps || apps->find(name).isNull()) return Acad::eRegappIdNotFound;
            groups.push_back({name, {}});
            continue;
        }
        vplat::DxfTag t;
        // An item before any 1001 is invalid.
        if (groups.empty() || !TagFromItem(rb, t)) return Acad::eInvalidInput;
        // Group 1002 may only be "{" or a "}" that closes one; for example "{", "{", "}" ends with
        // one brace open and is refused.
        if (rb->restype == 1002) {
            if (t.s() == L"{") ++braces;
            else if (t.s() == L"}" && braces > 0) --braces;
            else return Acad::eInvalidInput;
        }
        groups.back().items.push_back(std::move(t));
    }
    if (braces != 0) return Acad::eInvalidInput;
    // The tagged-entity index takes the entity out under its old names and
    // back under the new ones.
    vplat::TaggedIndex* tagged = m_stub && m_stub->db ? &m_stub->db->store().tagged : nullptr;
    if (tagged) tagged->Forget(m_stub);
    // Changes are made per application, and other applications' data stays. A name with no items
    // deletes that application's data, an existing group is replaced, and a new one is appended.
    for (vplat::XDataGroup& g : groups) {
        auto it = std::find_if(m_xdata.begin(), m_xdata.end(),
                               [&](const vplat::XDataGroup& e) { return vplat::EqualNoCase(e.app, g.app); });
        if (g.items.empty()) {
            if (it != m_xdata.end()) m_xdata.erase(it);
        } else if (it != m_xdata.end()) {
            it->items = std::move(g.items);
        } else {
            m_xdata.push_back(std::move(g));
        }
    }
    // A resident entity tells the drawing's selection index which
    // applications and first texts it now carries (one not yet in the drawing
    // is indexed when it joins).
    if (m_stub && m_stub->db) m_stub->db->store().selection.NoteXData(m_stub, m_xdata);
    if (tagged) tagged->Note(m_stub);
    return Acad::eOk;
}

// obj stays null on any failure. An id whose stub this database does not know, or whose object is
// gone, gives eInvalidInput, and an erased object needs openErased. A write open needs no writer
// and no readers; a read open allows other readers up to 256, but no writer. Each successful open
// must be matched by close.
Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased) {
    obj = nullptr;
    vplat::DbStub* s = id.stub();
    if (!s) return Acad::eNullObjectId;
    if (!s->db || !s->db->store().Knows(s) || !s->object) return Acad::eInvalidInput;
    AcDbObject* o = s->object;
    if (o->isErased() && !openErased) return Acad::eWasErased;
    if (mode == AcDb::kForWrite) {
        if (o->m_writer) return Acad::eWasOpenForWrite;
        if (o->m_readers > 0) return Acad::eWasOpenForRead;
        o->m_writer = true;
    } else {
        if (o->m_writer) return Acad::eWasOpenForWrite;
        if (o->m_readers >= 256) return Acad::eAtMaxReaders;
        ++o->m_readers;
    }
    obj = o;
    return Acad::eOk;
}
