// The writing of a drawing, its HEADER and CLASSES sections: the variables
// the drawing keeps and those carried through, and an entry for each kind
// the format does not know by itself.
#include "DxfClasses.h"
#include "DxfViewportGroups.h"
#include "DxfWriterImpl.h"
#include "HostText.h"

namespace vplat::dxfwrite {

void Writer::Header() {
    w.Str(0, "SECTION");
    w.Str(2, "HEADER");
    w.Str(9, "$ACADVER");
    w.Str(1, kWrittenRelease);
    w.Str(9, "$DWGCODEPAGE");
    w.Str(3, "ANSI_1252");
    w.Str(9, "$HANDSEED");
    w.Handle(5, m_seed);
    double zero[3] = {0, 0, 0};
    if (!CarriedVariable(L"$INSBASE")) {
        w.Str(9, "$INSBASE");
        w.Point(10, zero);
    }
    auto* clayer = Peek<AcDbLayerTableRecord>(m_db->clayer());
    w.Str(9, "$CLAYER");
    w.Str(8, clayer ? clayer->name() : std::wstring(L"0"));
    w.Str(9, "$TILEMODE");
    w.Int(70, m_db->tilemode() ? 1 : 0);
    if (m_db->insunits() != AcDb::kUnitsUndefined) {
        w.Str(9, "$INSUNITS");
        w.Int(70, m_db->insunits());
    }
    // The file's other settings (units, scales, dimension style ...) as they came.
    if (m_carried)
        for (const auto& [name, groups] : m_carried->header) {
            w.Str(9, name);
            for (const DxfTag& t : groups) cw.Tag(t);
        }
    w.Str(0, "ENDSEC");
}

bool Writer::CarriedVariable(std::wstring_view name) const {
    if (m_carried)
        for (const auto& v : m_carried->header)
            if (v.first == name) return true;
    return false;
}

// The carried kinds of the CAD host's own that the file will hold, with
// how many of each: a file of another tool may have held them without their
// class entries.
std::map<std::string, size_t> Writer::CarriedKindsWithAClass() const {
    std::map<std::string, size_t> held;
    auto count = [&](const wchar_t* kind) {
        std::string k = WideToUtf8(kind);
        if (ClassOfKind(k)) ++held[k];
    };
    for (const AcDbBlockTableRecord* b : m_blocks)
        for (AcDbObjectId id : b->entityIds())
            if (auto* e = Peek<AcDbCarriedEntity>(id); e && !e->isErased()) count(e->dxfName());
    if (m_carried && m_root)
        for (AcDbObjectId id : m_carried->objects)
            if (auto* o = Peek<AcDbCarriedObject>(id); o && !o->isErased() && !m_leftOut.count(id.stub()))
                count(o->dxfName());
    return held;
}

// An entry for each kind the file holds that the format does not know
// by itself, with how many the file holds.
// The file's own class entries come as they came, but for the layouts',
// whose count is the drawing's.
void Writer::Classes() {
    w.Str(0, "SECTION");
    w.Str(2, "CLASSES");
    std::map<std::string, size_t> lacking = CarriedKindsWithAClass();
    if (m_carried)
        for (const DxfTags& c : m_carried->classes) {
            const DxfTag* name = FindTag(c, 1);
            if (name && name->kind == DxfTag::Kind::Text && name->s() == L"LAYOUT") continue;
            if (name && name->kind == DxfTag::Kind::Text) lacking.erase(WideToUtf8(std::wstring(name->s())));
            w.Str(0, "CLASS");
            for (const DxfTag& t : c) w.Tag(t);
        }
    Class("LAYOUT", m_layouts.size());
    for (const auto& [kind, count] : lacking)
        if (kind != "LAYOUT") Class(kind, count);
    w.Str(0, "ENDSEC");
}

void Writer::Class(std::string_view kind, size_t count) {
    const DxfClass* c = ClassOfKind(kind);
    if (!c || count == 0) return;
    w.Str(0, "CLASS");
    w.Str(1, c->name);
    w.Str(2, c->className);
    w.Str(3, c->application);
    w.Int(90, c->proxyFlags);
    w.Int(91, static_cast<int64_t>(count));
    w.Int(280, 0);
    w.Int(281, c->entity ? 1 : 0);
}

}  // namespace vplat::dxfwrite
