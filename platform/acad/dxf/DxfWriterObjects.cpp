// The writing of a drawing, its OBJECTS section: the dictionaries and
// objects the file had, carried through, and the drawing's layouts.
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "DxfWriterImpl.h"

namespace vplat::dxfwrite {

// The file's root dictionary and layout dictionary, when it had them:
// the layouts go into the file's own.
void Writer::FindCarriedRoot() {
    if (!m_carried || m_carried->objects.empty()) return;
    auto* root = Peek<AcDbCarriedObject>(m_carried->objects.front());
    if (!root || root->isErased() || !IsDictionary(root) || OwnerOf(root->data()) != 0) return;
    m_root = root;
    const DxfTags& d = root->data();
    for (size_t i = 0; i + 1 < d.size(); ++i)
        if (d[i].code == 3 && d[i].s() == L"ACAD_LAYOUT" && (d[i + 1].code == 350 || d[i + 1].code == 360)) {
            DbStub* s = ResolveFileHandle(m_db, CarriedHandle(d[i + 1]));
            if (s && AcDbCarriedObject::cast(s->object) && IsDictionary(s->object)) {
                m_layoutDict = s;
                m_hLayoutDict = s->handle;
            }
        }
}

// Which carried objects are left out is known before anything is written
// (an entity's extension dictionary, a dictionary's entries, a reactor name
// none of them): those whose owner is gone, or is not written, with what
// they own, whatever their order in the file.
void Writer::LeaveOutOrphans() {
    if (!m_carried) return;
    // Each object is settled once: up its chain of carried owners to one
    // settled or to an owner that is not carried, and that answer goes down
    // the chain again (linear, whatever the order of the file).
    std::unordered_map<const DbStub*, bool> out;  // settled: left out or not
    std::vector<const DbStub*> chain;
    std::unordered_set<const DbStub*> inChain;
    for (AcDbObjectId id : m_carried->objects) {
        chain.clear(), inChain.clear();
        bool left = false;
        for (const DbStub* at = id.stub(); at;) {
            if (auto it = out.find(at); it != out.end()) {
                left = it->second;
                break;
            }
            auto* o = Peek<AcDbCarriedObject>(AcDbObjectId(const_cast<DbStub*>(at)));
            if (!o || o->isErased()) break;
            // An owner loop is a chain without an end: its objects stay.
            if (!inChain.insert(at).second) break;
            chain.push_back(at);
            const uint64_t fileOwner = OwnerOf(o->data());
            if (!fileOwner) break;
            const DbStub* owner = ResolveFileHandle(m_db, fileOwner);
            if (!owner || GoesWithItsBlock(owner)) {
                left = true;
                break;
            }
            at = AcDbCarriedObject::cast(owner->object) ? owner : nullptr;
        }
        for (const DbStub* c : chain) {
            out.emplace(c, left);
            if (left) m_leftOut.insert(c);
        }
    }
    cw.LeaveOut([this](const DbStub* s) { return m_leftOut.count(s) || GoesWithItsBlock(s); });
}

bool Writer::IsDictionary(const AcDbObject* o) {
    std::wstring_view k = o->dxfName();
    return k == L"DICTIONARY" || k == L"ACDBDICTIONARYWDFLT";
}

uint64_t Writer::OwnerOf(const DxfTags& d) { return FileOwnerOf(d); }

// Whether an object's groups name its owner (330, 0 for none) before its
// first subclass marker, outside application groups.
bool Writer::HasOwnerGroup(const DxfTags& d) {
    bool in102 = false;
    for (const DxfTag& t : d) {
        if (t.code == 102) in102 = t.s().substr(0, 1) == L"{";
        else if (t.code == 100) return false;
        else if (t.code == 330 && !in102) return true;
    }
    return false;
}

// A dictionary carried: entries whose object is gone are left out; the
// layout dictionary lists the drawing's layouts; the root names the
// layout dictionary when the file's did not.
void Writer::Dictionary(const AcDbCarriedObject* o, uint64_t owner) {
    const bool layouts = o->m_stub == m_layoutDict, root = o == m_root;
    w.Str(0, o->dxfName());
    w.Handle(5, H(o->objectId()));
    bool ownerDone = false, marker = false, in102 = false, namesLayouts = false;
    const DxfTag* name = nullptr;
    // Extended data stands last: after the entries this dictionary gains
    // here (the drawing's layouts, the root's ACAD_LAYOUT) too.
    const DxfTags& d = o->data();
    const auto xdata = std::find_if(d.begin(), d.end(), [](const DxfTag& t) { return t.code == 1001; });
    for (auto it = d.begin(); it != xdata; ++it) {
        const DxfTag& t = *it;
        if (t.code == 5) continue;
        if (cw.App(t, in102)) continue;
        if (t.code == 330 && !ownerDone && !marker) {
            ownerDone = true;
            if (owner) w.Handle(330, owner);
            else w.Str(330, "0");
            continue;
        }
        if (t.code == 100) marker = true;
        if (t.code == 3) {
            name = &t;
            continue;
        }
        if (t.code == 350 || t.code == 360) {
            // An entry is a name and its object: one without the other is left out.
            if (!name) continue;
            DbStub* s = ResolveFileHandle(m_db, CarriedHandle(t));
            // Only objects are entries: a handle the drawing gave another
            // kind of thing names nothing the file holds as an entry.
            const bool entry = s && s->object && !s->object->isErased() && !m_leftOut.count(s) &&
                               (AcDbCarriedObject::cast(s->object) || AcDbLayout::cast(s->object));
            if (entry && !layouts) {
                w.Tag(*name);
                w.Handle(t.code, s->handle);
                namesLayouts = namesLayouts || name->s() == L"ACAD_LAYOUT";
            }
            name = nullptr;
            continue;
        }
        cw.Tag(t);
    }
    cw.App(DxfTag::Text(100, L""), in102);
    if (layouts)
        for (auto* l : m_layouts) {
            w.Str(3, l->name());
            w.Handle(350, H(l->objectId()));
        }
    if (root && !namesLayouts) {
        w.Str(3, "ACAD_LAYOUT");
        w.Handle(350, m_hLayoutDict);
    }
    for (auto it = xdata; it != d.end(); ++it) cw.Tag(*it);
}

// The OBJECTS section of a file that had one: its objects as they came
// (those whose owner is gone left out, with what they own), the
// drawing's layouts in its layout dictionary.
bool Writer::CarriedObjects() {
    if (!m_root) return false;
    const std::set<const DbStub*>& left = m_leftOut;
    for (AcDbObjectId id : m_carried->objects) {
        auto* o = Peek<AcDbCarriedObject>(id);
        if (!o || o->isErased() || left.count(id.stub())) continue;
        uint64_t owner = 0;
        if (uint64_t fileOwner = OwnerOf(o->data())) owner = ResolveFileHandle(m_db, fileOwner)->handle;
        if (IsDictionary(o)) Dictionary(o, owner);
        else cw.Record(o->dxfName(), o->data(), H(id), owner || HasOwnerGroup(o->data()) ? owner : kNoOwner, false);
    }
    if (!m_layoutDict) LayoutDictionary(H(m_root->objectId()));
    for (auto* l : m_layouts) Layout(l);
    return true;
}

// The dictionary of the drawing's layouts, owned by the root.
void Writer::LayoutDictionary(uint64_t root) {
    w.Str(0, "DICTIONARY");
    w.Handle(5, m_hLayoutDict);
    w.Handle(330, root);
    w.Str(100, "AcDbDictionary");
    w.Int(281, 1);
    for (auto* l : m_layouts) {
        w.Str(3, l->name());
        w.Handle(350, H(l->objectId()));
    }
}

void Writer::Objects() {
    w.Str(0, "SECTION");
    w.Str(2, "OBJECTS");
    if (CarriedObjects()) {
        w.Str(0, "ENDSEC");
        return;
    }
    w.Str(0, "DICTIONARY");
    w.Handle(5, m_hRoot);
    w.Str(330, "0");
    w.Str(100, "AcDbDictionary");
    w.Int(281, 1);
    w.Str(3, "ACAD_GROUP");
    w.Handle(350, m_hGroups);
    w.Str(3, "ACAD_LAYOUT");
    w.Handle(350, m_hLayoutDict);
    w.Str(0, "DICTIONARY");
    w.Handle(5, m_hGroups);
    w.Handle(330, m_hRoot);
    w.Str(100, "AcDbDictionary");
    w.Int(281, 1);
    LayoutDictionary(m_hRoot);
    for (auto* l : m_layouts) Layout(l);
    w.Str(0, "ENDSEC");
}

void Writer::Layout(const AcDbLayout* l) {
    w.Str(0, "LAYOUT");
    w.Handle(5, H(l->objectId()));
    w.Handle(330, m_hLayoutDict);
    w.Str(100, "AcDbPlotSettings");
    w.Str(1, "");
    w.Str(2, "none_device");
    w.Str(4, "");
    w.Str(6, "");
    for (int code : {40, 41, 42, 43, 44, 45, 46, 47, 48, 49}) w.Real(code, 0.0);
    w.Real(140, 0.0);
    w.Real(141, 0.0);
    w.Real(142, 1.0);
    w.Real(143, 1.0);
    w.Int(70, l->modelType() ? 1712 : 688);
    w.Int(72, 1);
    w.Int(73, 0);
    w.Int(74, 5);
    w.Str(7, "");
    w.Int(75, 16);
    w.Int(76, 0);
    w.Int(77, 2);
    w.Int(78, 300);
    w.Real(147, 1.0);
    w.Real(148, 0.0);
    w.Real(149, 0.0);
    w.Str(100, "AcDbLayout");
    w.Str(1, l->name());
    w.Int(70, 1);
    w.Int(71, l->getTabOrder());
    double zero[3] = {0, 0, 0}, lim[3] = {420, 297, 0}, one[3] = {1, 0, 0}, yaxis[3] = {0, 1, 0};
    w.Point(10, zero, false);
    w.Point(11, lim, false);
    w.Point(12, zero);
    w.Point(14, zero);
    w.Point(15, lim);
    w.Real(146, 0.0);
    w.Point(13, zero);
    w.Point(16, one);
    w.Point(17, yaxis);
    w.Int(76, 0);
    w.Handle(330, H(l->getBlockTableRecordId()));
}

}  // namespace vplat::dxfwrite
