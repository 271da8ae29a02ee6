// The reading of a drawing, its BLOCKS and ENTITIES sections: each entity
// with its groups, the vertices and attributes it owns, and the block it
// goes into.
#include <algorithm>
#include <iterator>
#include <memory>

#include "DxfReaderImpl.h"
#include "HostText.h"

namespace vplat::dxfread {

void Reader::BlockRecord(const Record& r) {
    if (r.kind == "BLOCK" || r.kind == "ENDBLK") CheckReals(r);
    if (r.kind == "BLOCK") {
        FinishPending();
        std::wstring name = Name(r, SymbolTable::Block);
        if (name.empty()) Fail(r.line, L"a BLOCK without a name");
        m_block = BlockNamed(name);
        auto* b = Peek<AcDbBlockTableRecord>(m_block);
        // An external reference keeps its flags and the path of its drawing.
        if (int64_t xref = GroupInt(r, 70, 0) & kXrefFlags) {
            SetTag(b->data(), DxfTag::Int(70, xref));
            SetTag(b->data(), DxfTag::Text(1, Group(r, 1)));
        }
        for (size_t i = r.begin; i < r.end; ++i)
            if (m_t[i].code == 10) {
                double p[3];
                ReadPoint(r, i, p);
                SetPoint(b->data(), 10, asPnt3d(p));
            }
        return;
    }
    if (r.kind == "ENDBLK") {
        FinishPending();
        m_block = AcDbObjectId();
        return;
    }
    if (!m_block.isNull()) EntityRecord(r, 1);
}

void Reader::EntityRecord(const Record& r, int inBlock) {
    std::wstring& kind = m_kind;
    kind.clear();
    AppendWide(kind, r.kind);
    // The 3D line of releases 10 and older is a LINE since (its z apart, the
    // same groups); reported once.
    if (r.kind == "3DLINE") {
        kind = L"LINE";
        if (!m_oldLinesReported) Repaired(r.line, L"3DLINE, a kind of release 10 and older, read as LINE");
        m_oldLinesReported = true;
    }
    int64_t flags = 0;
    for (size_t i = r.begin; i < r.end; ++i)
        if (m_t[i].code == 70) {
            flags = Int(m_t[i]);
            break;
        }
    bool isSub = r.kind == "VERTEX" || r.kind == "ATTRIB" || r.kind == "SEQEND";
    if (isSub && m_pendingCarried) {
        // The vertices and end of a mesh go on with it.
        auto* c = new AcDbCarriedEntity(kind);
        m_pendingCarried->subs().emplace_back(c);
        uint64_t owner = 0;
        bool paper = false;
        CarriedGroups(r, c, &owner, &paper);
        if (r.kind == "SEQEND") FinishPending();
        return;
    }
    if (isSub) {
        if (!m_pending) {
            Skip(r);
            return;
        }
        if (r.kind == "SEQEND") {
            uint64_t h = HandleOf(r);
            if (auto* p = m_pendingList) p->seqEnd->m_fileHandle = h;
            FinishPending();
            return;
        }
        bool wantVertex = AcDb2dPolyline::cast(m_pending) || AcDb3dPolyline::cast(m_pending);
        if ((r.kind == "VERTEX") != wantVertex) {
            Skip(r);
            return;
        }
        if (AcDb3dPolyline::cast(m_pending)) flags |= 32;
        else if (wantVertex) flags &= ~int64_t(32);
        std::unique_ptr<AcDbObject> o(NewObjectOfKind(kind, flags));
        uint64_t owner = 0;
        bool paper = false;
        std::wstring bn;
        Groups(r, o.get(), &owner, &paper, &bn);
        m_pendingList->vertices.emplace_back(AcDbEntity::cast(o.release()));
        return;
    }
    FinishPending();
    std::unique_ptr<AcDbObject> o(NewObjectOfKind(kind, flags));
    auto* carried = o || !CarriedEntityKind(r.kind) ? nullptr : new AcDbCarriedEntity(kind);
    if (carried) o.reset(carried);
    auto* e = AcDbEntity::cast(o.get());
    if (!e) {
        Skip(r);
        return;
    }
    uint64_t owner = 0;
    bool paper = false;
    std::wstring blockName;
    if (carried) {
        // A kind the model does not keep that holds the part of one it
        // keeps (a LINE's AcDbLine under another name) is a damaged
        // entity: a reader that knows that kind would refuse it.
        if (!Declared(r.kind)) {
            Repaired(r.line, L"a " + kind + L", a kind the file's classes do not declare, dropped");
            return;
        }
        if (const std::string_view other = MarkerOfAKeptKind(r); !other.empty()) {
            Repaired(r.line, L"a " + kind + L" holding the groups of another kind (" +
                                 Utf8ToWide(std::string(other)) + L") dropped");
            return;
        }
        CarriedGroups(r, carried, &owner, &paper), m_lastCarried = carried;
    } else {
        Groups(r, e, &owner, &paper, &blockName);
    }
    // The entity stays owned here until it is pending: a bad group below
    // stops the reading without leaking it.
    AcDbObjectId block = m_block;
    if (!inBlock) {
        // The ENTITIES section holds the entities of model space and of the
        // paper space shown last: an owner that is a layout's block says
        // which; one that is another block (a converter's model space named
        // "*U") cannot own them there, and would take them out of the
        // drawing with it.
        DbStub* s = m_db->store().ByHandle(owner);
        auto* ownerBlock = s ? AcDbBlockTableRecord::cast(s->object) : nullptr;
        // Entities come by the thousand with the same owner: its name is looked at once.
        if (ownerBlock && s != m_lastOwner)
            m_lastOwner = s, m_lastOwnerIsLayout = IsLayoutBlockName(ownerBlock->name());
        if (ownerBlock && m_lastOwnerIsLayout) {
            block = AcDbObjectId(s);
        } else {
            block = BlockNamed(paper ? ACDB_PAPER_SPACE : ACDB_MODEL_SPACE);
            if (ownerBlock && m_entitiesOwnerReported.insert(s).second)
                Repaired(r.line, L"entities of the ENTITIES section owned by the block \"" + ownerBlock->name() +
                                     L"\" put in " + (paper ? L"paper" : L"model") + L" space");
        }
    }
    if (AcDbBlockReference::cast(e) && blockName.empty()) {
        Skip(r);
        return;
    }
    if (auto* lw = AcDbPolyline::cast(e)) {
        int64_t n = TagInt(lw->data(), 90), declared = GroupInt(r, 90, n);
        if (n < 2) {
            Repaired(r.line, L"LWPOLYLINE with " + std::to_wstring(n) + L" vertices dropped");
            return;
        }
        if (declared != n)
            Repaired(r.line, L"LWPOLYLINE vertex count " + std::to_wstring(declared) + L" replaced by the " +
                                 std::to_wstring(n) + L" vertices it holds");
    }
    if (auto* ref = AcDbBlockReference::cast(e)) {
        m_refNames.push_back({ref, blockName});
        m_refLines[ref] = r.line;
    }
    m_pending = AcDbEntity::cast(o.release());
    m_pendingLine = r.line;
    m_pendingKind = kind;
    m_pendingBlock = block;
    m_pendingList = nullptr;
    // A mesh (a POLYLINE not kept) owns the vertices up to its SEQEND.
    if (carried && r.kind == "POLYLINE") m_pendingCarried = carried;
    else if (carried) FinishPending();
    else if (auto* p = AcDb2dPolyline::cast(e)) m_pendingList = &p->vertexOwner();
    else if (auto* p3 = AcDb3dPolyline::cast(e)) m_pendingList = &p3->vertexOwner();
    else if (auto* ref = AcDbBlockReference::cast(e)) m_pendingList = &ref->attributeOwner();
    else FinishPending();
}

// Appends the entity being read, with the vertices or attributes read so far.
void Reader::FinishPending() {
    if (!m_pending) return;
    AcDbEntity* e = m_pending;
    m_pending = nullptr;
    m_pendingCarried = nullptr;
    if ((AcDb2dPolyline::cast(e) || AcDb3dPolyline::cast(e)) && m_pendingList->vertices.size() < 2) {
        Repaired(m_pendingLine, L"POLYLINE with " + std::to_wstring(m_pendingList->vertices.size()) +
                                    L" vertices dropped");
        m_pendingList = nullptr;
        delete e;
        return;
    }
    auto* b = Peek<AcDbBlockTableRecord>(m_pendingBlock);
    b->m_writer = true;
    AcDbObjectId id;
    const Acad::ErrorStatus es = b->appendAcDbEntity(id, e);
    b->m_writer = false;
    m_pendingList = nullptr;
    if (es != Acad::eOk) {
        // Refused by its block: it is still ours, with what it owns.
        delete e;
        Fail(m_pendingLine, L"the block refuses the " + m_pendingKind + L" (error " + std::to_wstring(es) + L")");
    }
    e->m_writer = false;
}

// A kind not kept is skipped whole, its numbers checked all the same.
void Reader::Skip(const Record& r) {
    CheckReals(r);
    ++m_skipped[std::string(r.kind)];
}

// Every vertex of a lightweight polyline gets its own bulge.
void Reader::NormaliseLw(DxfTags& d) {
    DxfTags out;
    bool open = false, bulge = false;
    int n = 0;
    for (const DxfTag& t : d) {
        if (t.code == 10) {
            if (open && !bulge) out.push_back(DxfTag::Real(42, 0));
            open = true, bulge = false;
            ++n;
            out.push_back(t);
        } else if (t.code == 42 || t.code == 40 || t.code == 41) {
            if (!open) continue;
            if (t.code == 42) bulge = true;
            out.push_back(t);
        } else if (t.code != 90) {
            out.push_back(t);
        }
    }
    if (open && !bulge) out.push_back(DxfTag::Real(42, 0));
    out.insert(out.begin() + 1, DxfTag::Int(90, n));
    d = std::move(out);
}

// Reads an entity's groups: structure (handle, owner, paper space) apart,
// points joined, extended data into its groups, unknown codes dropped.
void Reader::Groups(const Record& r, AcDbObject* o, uint64_t* owner, bool* paper, std::wstring* blockName) {
    // Read into a list kept between entities, then moved to the entity's.
    DxfTags& d = m_groups;
    d.clear();
    const auto* schema = EntitySchema(o);
    bool isRef = AcDbBlockReference::cast(o);
    XDataReading x{o};
    Subclass& sub = m_sub;
    sub.Reset(schema);
    DxfTags* extra = nullptr;
    // A group the model does not read goes on with the subclass it stood under.
    const bool lightweight = AcDbPolyline::cast(o);
    auto carry = [&](size_t& at, bool inMarker) {
        const Tok& g = m_t[at];
        // A lightweight polyline's vertex identifiers belong to vertices the
        // model rewrites: they cannot stand apart from them.
        if (lightweight && g.code == 91) return;
        if (!extra) extra = &ExtraGroupsFor(o), extra->clear();
        std::string_view marker = inMarker ? sub.marker : sub.Implied(g.code);
        if (!marker.empty() && marker != m_extraMarker) {
            extra->push_back(DxfTag::Text(100, Utf8ToWide(std::string(marker))));
            m_extraMarker = marker;
        }
        at += RawInto(r, at, *extra);
    };
    m_extraMarker = {};
    for (size_t i = r.begin; i < r.end; ++i) {
        const Tok& t = m_t[i];
        if (t.code == kTaken) continue;
        if (t.code == 102) {
            // Application groups "{NAME ... }" of owners and reactors go on as they came.
            for (; i < r.end; ++i) {
                if (m_t[i].code == 102 || m_t[i].code == 330 || m_t[i].code == 360) carry(i, true);
                if (m_t[i].code == 102 && Trim(m_t[i].value) == "}") break;
            }
            continue;
        }
        if (t.code == 1001) {
            XDataApplication(x, r, i);
            continue;
        }
        if (t.code >= 1000 && t.code <= 1071) {
            if (t.code == 1004) CheckBinary(t);
            DxfTag tag;
            i += ReadTag(r, i, tag);
            if (tag.kind == DxfTag::Kind::Text && t.code != 1004) CutXDataText(t, tag);
            XDataItem(x, t, std::move(tag));
            continue;
        }
        if (t.code == 8 && t.value.empty()) {
            // No layer may have an empty name: the entity stays, on the layer every drawing has.
            Repaired(t.line + 1, L"an empty layer name replaced by \"0\"");
            d.push_back(DxfTag::Text(8, L"0"));
            continue;
        }
        if (t.code == 8 && t.value != m_checkedLayer) {
            CheckName(Text(t), t.line + 1, SymbolTable::Layer);
            m_checkedLayer.assign(t.value);
        }
        switch (t.code) {
        case 5: o->m_fileHandle = Hex(t); continue;
        case 330:
            if (*owner == 0 && !sub.known) *owner = Hex(t);
            else carry(i, true);
            continue;
        case 67: *paper = Int(t) != 0; continue;
        case 2:
            if (isRef) {
                *blockName = Text(t);
                CheckName(*blockName, t.line + 1, SymbolTable::Block);
                continue;
            }
            break;
        case 100: {
            // Markers come as they are written, seldom with blanks around.
            std::string_view m = t.value;
            if (!m.empty() && (m.front() == ' ' || m.back() == ' ' || m.back() == '\t')) m = Trim(m);
            sub.Enter(m);
            continue;
        }
        case 66:
        case 999: continue;
        default: break;
        }
        if (!sub.Keeps(t.code)) {
            sub.embedded = sub.embedded || t.code == 101;
            carry(i, sub.known);
            continue;
        }
        DxfTag tag;
        i += ReadTag(r, i, tag);
        d.push_back(std::move(tag));
    }
    CloseXData(x, r.line);
    if (!extra && o->m_extra) o->m_extra.reset();
    bool layered = FindTag(d, 8);
    DxfTags& kept = o->data();
    const size_t need = d.size() + (layered ? 0 : 1);
    // The room the new object was made with is used when it is enough.
    if (kept.capacity() < need) DxfTags().swap(kept);
    kept.clear();
    kept.reserve(need);
    if (!layered) kept.push_back(DxfTag::Text(8, L"0"));
    std::move(d.begin(), d.end(), std::back_inserter(kept));
    if (auto* lw = AcDbPolyline::cast(o)) NormaliseLw(lw->data());
}

// Reads an entity of a kind the model does not keep: every group as it
// came, in order (its handle and owner among them, for the writer to put
// the drawing's in their place); extended data and the layer as for any
// entity.
void Reader::CarriedGroups(const Record& r, AcDbCarriedEntity* o, uint64_t* owner, bool* paper) {
    DxfTags& d = o->data();
    d.clear();
    d.reserve(r.end - r.begin);
    XDataReading x{o};
    bool marker = false, in102 = false;
    for (size_t i = r.begin; i < r.end; ++i) {
        const Tok& t = m_t[i];
        if (t.code == 1001) {
            XDataApplication(x, r, i);
            continue;
        }
        if (t.code >= 1000) {
            if (t.code == 1004) CheckBinary(t);
            DxfTag tag;
            i += ReadTag(r, i, tag);
            XDataItem(x, t, std::move(tag));
            continue;
        }
        switch (t.code) {
        case 102: in102 = Trim(t.value).substr(0, 1) == "{"; break;
        case 100: marker = true; break;
        case 5: o->m_fileHandle = Hex(t); break;
        case 330:
            if (!marker && !in102 && *owner == 0) *owner = Hex(t);
            break;
        case 67: *paper = Int(t) != 0; break;
        case 8:
            if (t.value.empty()) {
                Repaired(t.line + 1, L"an empty layer name replaced by \"0\"");
                d.push_back(DxfTag::Text(8, L"0"));
                continue;
            }
            if (t.value != m_checkedLayer) {
                CheckName(Text(t), t.line + 1, SymbolTable::Layer);
                m_checkedLayer.assign(t.value);
            }
            break;
        case kTaken: continue;
        default: break;
        }
        i += RawInto(r, i, d);
    }
    CloseXData(x, r.line);
}

const std::vector<Reader::MarkerCodes>& Reader::CodesByMarker(MarkerCache& made,
                                                               const std::vector<DxfSubclass>* schema) {
    for (const auto& [s, m] : made)
        if (s == schema) return m;
    std::vector<MarkerCodes> m;
    for (const DxfSubclass& sub : *schema) {
        auto it = std::find_if(m.begin(), m.end(), [&](const MarkerCodes& c) { return c.marker == sub.marker; });
        if (it == m.end()) it = m.insert(m.end(), {sub.marker, {}});
        it->codes.insert(it->codes.end(), sub.codes.begin(), sub.codes.end());
    }
    return made.emplace_back(schema, std::move(m)).second;
}

void Reader::Subclass::Reset(const std::vector<DxfSubclass>* s) {
    schema = s;
    known = false;
    embedded = false;
    marker = {};
    codes = nullptr;
}

void Reader::Subclass::Enter(std::string_view m) {
    known = true;
    embedded = false;
    marker = m;
    codes = nullptr;
    if (!schema || m == "AcDbEntity") return;
    for (const MarkerCodes& c : CodesByMarker(cache, schema))
        if (c.marker == m) codes = &c.codes;
}

bool Reader::Subclass::Keeps(int code) const {
    if (embedded || code == 101) return false;
    if (!known) return SchemaKeeps(schema, code);
    const auto& common = CommonEntityCodes();
    return std::find(common.begin(), common.end(), code) != common.end() ||
           (codes && std::find(codes->begin(), codes->end(), code) != codes->end());
}

// The marker a group of an older file, read before any, belongs under.
std::string_view Reader::Subclass::Implied(int code) const {
    static const int kEntity[] = {6, 48, 60, 62, 67, 92, 160, 284, 310, 347, 348, 370, 380, 390, 420, 430, 440};
    if (std::find(std::begin(kEntity), std::end(kEntity), code) != std::end(kEntity)) return "AcDbEntity";
    return schema && !schema->empty() ? std::string_view(schema->front().marker) : std::string_view("AcDbEntity");
}

}  // namespace vplat::dxfread
