// The writing of a drawing, its TABLES section: the tables the model keeps,
// those carried as the file held them, and the records the drawing needs
// that they lack.
#include <algorithm>
#include <cstring>
#include <cwctype>

#include "DxfWriterImpl.h"
#include "HostText.h"

namespace vplat::dxfwrite {

// Tables are owned by nothing, so 330 is always "0"; the count in 70 is whatever the caller
// passes.
void Writer::TableHead(const char* name, uint64_t h, size_t count) {
    w.Str(0, "TABLE");
    w.Str(2, name);
    w.Handle(5, h);
    w.Str(330, "0");
    w.Str(100, "AcDbSymbolTable");
    w.Int(70, static_cast<int64_t>(count));
}

// Opens a symbol table record with its handle, its owning table and both subclass markers; the
// caller writes the record's own groups next, under `sub`.
void Writer::RecordHead(const char* kind, uint64_t h, uint64_t table, const char* sub) {
    w.Str(0, kind);
    w.Handle(5, h);
    w.Handle(330, table);
    w.Str(100, "AcDbSymbolTableRecord");
    w.Str(100, sub);
}

// A line type with no dash elements (73 is 0) and a total pattern length of 0.
void Writer::Ltype(uint64_t h, std::wstring_view name, const char* description, uint64_t table) {
    RecordHead("LTYPE", h, table, "AcDbLinetypeTableRecord");
    w.Str(2, name);
    w.Int(70, 0);
    w.Str(3, description);
    w.Int(72, 65);
    w.Int(73, 0);
    w.Real(40, 0.0);
}

// A text style with no fixed height (40 is 0), width factor 1, no oblique angle, a last-used
// height of 2.5, primary font file "txt" and no big font file.
void Writer::Style(uint64_t h, std::wstring_view name, uint64_t table) {
    RecordHead("STYLE", h, table, "AcDbTextStyleTableRecord");
    w.Str(2, name);
    w.Int(70, 0);
    w.Real(40, 0.0);
    w.Real(41, 1.0);
    w.Real(50, 0.0);
    w.Int(71, 0);
    w.Real(42, 2.5);
    w.Str(3, "txt");
    w.Str(4, "");
}

// A table the model does not keep, as the file held it; `more` writes
// the records the drawing needs that the file lacked (given the names
// the file's records have, in lower case, and the table's handle).
const CarriedTable* Writer::CarriedTableOf(const wchar_t* name) const {
    // A table counts as carried only while its head is still a carried object; otherwise, or when
    // the drawing carries nothing, the result is null and the caller writes its own default table.
    const CarriedTable* t = m_carried ? m_carried->Table(name) : nullptr;
    return t && Peek<AcDbCarriedObject>(t->head) ? t : nullptr;
}

template <typename More>
void Writer::CarriedTableOut(const CarriedTable& t, More more) {
    // Precondition: t.head peeks as a carried object, which CarriedTableOf has already checked, so
    // pass only its result here.
    const DxfTags& head = Peek<AcDbCarriedObject>(t.head)->data();
    const uint64_t hh = H(t.head);
    w.Str(0, "TABLE");
    w.Str(2, t.name);
    w.Handle(5, hh);
    w.Str(330, "0");
    // The marker is added only when the file's head has none, so a head that has its own 100
    // groups gets them once, through the loop below.
    if (std::none_of(head.begin(), head.end(), [](const DxfTag& g) { return g.code == 100; }))
        w.Str(100, "AcDbSymbolTable");
    bool name = false, owner = false;
    for (const DxfTag& g : head) {
        // Groups written above are skipped: the handle, the first name and the first owner. Later
        // 2 or 330 groups pass through, and every 102 tag is dropped. Example: a head of 2 VPORT,
        // 330 0, 100 AcDbSymbolTable, 70 3 copies only the 100 and the 70.
        if (g.code == 5 || (g.code == 2 && !name) || (g.code == 330 && !owner) || g.code == 102) {
            name = name || g.code == 2, owner = owner || g.code == 330;
            continue;
        }
        cw.Tag(g);
    }
    std::set<std::wstring> names;
    for (AcDbObjectId id : t.records) {
        auto* r = Peek<AcDbCarriedObject>(id);
        if (!r || r->isErased()) continue;
        // Names are kept in lower case so that Lacking matches without regard to case: a file
        // record named CONTINUOUS stops a second Continuous being added. Erased records are
        // neither written nor named, so their names can be added again.
        names.insert(Lower(TagTextView(r->data(), 2)));
        cw.Record(r->dxfName(), r->data(), H(id), hh, false);
    }
    // Runs after the file's records and before ENDTAB, so any records it adds stay inside this
    // table.
    more(names, hh);
    w.Str(0, "ENDTAB");
}

std::wstring Writer::Lower(std::wstring_view s) {
    std::wstring l(s);
    // Each character goes through std::towlower, so the result follows the current C locale.
    for (wchar_t& c : l) c = static_cast<wchar_t>(std::towlower(c));
    return l;
}

// The line types and text styles the drawing's objects name, for the
// tables to hold each.
void Writer::NamesUsed() {
    // Keys are lower case and try_emplace keeps the first spelling seen: Dashed and then DASHED
    // give one entry, written as Dashed.
    auto note = [](std::map<std::wstring, std::wstring>& to, const DxfTag* t) {
        if (t && t->kind == DxfTag::Kind::Text && !t->s().empty()) to.try_emplace(Lower(t->s()), std::wstring(t->s()));
    };
    for (auto* l : Records<AcDbLayerTableRecord>(m_db->layerTableId()))
        if (const DxfTags* x = ExtraGroups(l)) note(m_linetypesUsed, FindTag(*x, 6));
    for (auto* b : m_blocks)
        for (AcDbObjectId id : b->entityIds()) {
            auto* e = Peek<AcDbEntity>(id);
            if (!e || e->isErased()) continue;
            if (const DxfTags* x = ExtraGroups(e)) note(m_linetypesUsed, FindTag(*x, 6));
            // A carried entity gives its line type from its own groups; for text, the style comes
            // from group 7. Because of the else, a carried entity adds no style.
            if (e->isA() == AcDbCarriedEntity::desc()) note(m_linetypesUsed, FindTag(e->data(), 6));
            else if (AcDbText::cast(e)) note(m_stylesUsed, FindTag(e->data(), 7));
            if (auto* ref = AcDbBlockReference::cast(e)) {
                std::vector<AcDbObject*> attrs;
                // Attributes of a block reference are text too, so their styles are noted as well.
                ref->subObjects(attrs);
                for (AcDbObject* a : attrs)
                    if (AcDbText::cast(a)) note(m_stylesUsed, FindTag(a->data(), 7));
            }
        }
}

// The records of `used` the table lacks, made by `make` (handle, name, table).
template <typename Make>
void Writer::Lacking(const std::map<std::wstring, std::wstring>& used, const std::set<std::wstring>& have,
             std::initializer_list<const wchar_t*> always, uint64_t table, Make make) {
    // The `always` names come first, then each used name that is neither one of them nor in
    // `have`. Example: always ByBlock, ByLayer, Continuous, have {bylayer}, used {continuous:
    // CONTINUOUS, dashed: Dashed} makes ByBlock, Continuous and Dashed, each with its own handle
    // from Spare.
    for (const wchar_t* n : always)
        if (!have.count(Lower(n))) make(Spare(), std::wstring_view(n), table);
    for (const auto& [lower, name] : used) {
        bool standard = false;
        for (const wchar_t* n : always) standard = standard || Lower(n) == lower;
        if (!standard && !have.count(lower)) make(Spare(), std::wstring_view(name), table);
    }
}

// A handle taken before the seed was written.
uint64_t Writer::Spare() {
    // Reserved handles are handed out front to back; once none remain, each call takes a new one
    // from New.
    if (m_spare.empty()) return New();
    uint64_t h = m_spare.front();
    m_spare.pop_front();
    return h;
}

void Writer::Tables() {
    w.Str(0, "SECTION");
    w.Str(2, "TABLES");

    // A carried VPORT table is used only when it has a record; an empty one is replaced by the
    // single *Active record below, and no records are added to a carried one.
    if (const CarriedTable* t = CarriedTableOf(L"VPORT"); t && !t->records.empty()) {
        CarriedTableOut(*t, [](const std::set<std::wstring>&, uint64_t) {});
    } else {
        TableHead("VPORT", m_hVport, 1);
        RecordHead("VPORT", m_hVportRec, m_hVport, "AcDbViewportTableRecord");
        w.Str(2, "*Active");
        w.Int(70, 0);
        double ll[3] = {0, 0, 0}, ur[3] = {1, 1, 0};
        w.Point(10, ll, false);
        w.Point(11, ur, false);
        AcDbExtents ext = ModelExtents();
        double c[3] = {0, 0, 0};
        double height = 100;
        // Centres the view on the model and sizes its height to fit the 1.5 aspect ratio of group
        // 41 with a tenth to spare. Example: extents 0,0 to 300,100 give centre 150,50 and height
        // max(100, 200) * 1.1 = 220. Empty extents, or extents of a single point, keep the height
        // at 100.
        if (!ext.isEmpty()) {
            c[0] = (ext.minPoint().x + ext.maxPoint().x) / 2;
            c[1] = (ext.minPoint().y + ext.maxPoint().y) / 2;
            height = std::max(ext.maxPoint().y - ext.minPoint().y, (ext.maxPoint().x - ext.minPoint().x) / 1.5) * 1.1;
            if (height <= 0) height = 100;
        }
        w.Point(12, c, false);
        w.Real(40, height);
        w.Real(41, 1.5);
        w.Str(0, "ENDTAB");
    }

    auto ltype = [this](uint64_t h, std::wstring_view name, uint64_t table) {
        // Continuous, in any case, gets the description "Solid line"; every other name gets none.
        Ltype(h, name, EqualNoCase(std::wstring(name), L"Continuous") ? "Solid line" : "", table);
    };
    if (const CarriedTable* t = CarriedTableOf(L"LTYPE")) {
        CarriedTableOut(*t, [&](const std::set<std::wstring>& have, uint64_t table) {
            Lacking(m_linetypesUsed, have, {L"ByBlock", L"ByLayer", L"Continuous"}, table, ltype);
        });
    } else {
        TableHead("LTYPE", m_hLtype, 3);
        Ltype(m_hByBlock, L"ByBlock", "", m_hLtype);
        Ltype(m_hByLayer, L"ByLayer", "", m_hLtype);
        Ltype(m_hContinuous, L"Continuous", "Solid line", m_hLtype);
        std::set<std::wstring> have = {L"byblock", L"bylayer", L"continuous"};
        Lacking(m_linetypesUsed, have, {}, m_hLtype, ltype);
        w.Str(0, "ENDTAB");
    }

    // Layers always come from the model's own layer table, never from a carried one.
    auto layers = Records<AcDbLayerTableRecord>(m_db->layerTableId());
    TableHead("LAYER", H(m_db->layerTableId()), layers.size());
    for (auto* l : layers) {
        CarriedWriter<TagWriter>::Extras x(cw, ExtraGroups(l));
        w.Str(0, "LAYER");
        w.Handle(5, H(l->objectId()));
        x.Bucket(L"");
        w.Handle(330, H(m_db->layerTableId()));
        w.Str(100, "AcDbSymbolTableRecord");
        x.Bucket(L"AcDbSymbolTableRecord");
        w.Str(100, "AcDbLayerTableRecord");
        w.Str(2, l->name());
        // Only flag bits 1, 2 and 4 are kept; the colour is 7 when the layer's groups give none.
        w.Int(70, TagInt(l->data(), 70) & 7);
        w.Int(62, TagInt(l->data(), 62, 7));
        // The defaults for 6 and 370 are written only when the layer's extra groups have none, so
        // neither group is written twice.
        if (!x.Has(6)) w.Str(6, "Continuous");
        // Group 290 is written only for a layer that does not plot.
        if (!l->isPlottable()) w.Int(290, 0);
        if (!x.Has(370)) w.Int(370, l->lineWeight());
        x.Bucket(L"AcDbLayerTableRecord");
        x.Rest();
    }
    w.Str(0, "ENDTAB");

    auto style = [this](uint64_t h, std::wstring_view name, uint64_t table) { Style(h, name, table); };
    if (const CarriedTable* t = CarriedTableOf(L"STYLE")) {
        CarriedTableOut(*t, [&](const std::set<std::wstring>& have, uint64_t table) {
            Lacking(m_stylesUsed, have, {L"Standard"}, table, style);
        });
    } else {
        TableHead("STYLE", m_hStyle, 1);
        Style(m_hStandard, L"Standard", m_hStyle);
        // Standard is written just above, so it is passed as already had and only the other used
        // styles are added.
        Lacking(m_stylesUsed, {L"standard"}, {}, m_hStyle, style);
        w.Str(0, "ENDTAB");
    }

    for (const char* name : {"VIEW", "UCS"}) {
        // VIEW and UCS go out as the file held them, or else as empty tables with a count of 0;
        // the first letter picks the handle.
        if (const CarriedTable* t = CarriedTableOf(std::wstring(name, name + std::strlen(name)).c_str())) {
            CarriedTableOut(*t, [](const std::set<std::wstring>&, uint64_t) {});
        } else {
            TableHead(name, name[0] == 'V' ? m_hView : m_hUcs, 0);
            w.Str(0, "ENDTAB");
        }
    }

    // Application names always come from the model's own table, each with flags 0.
    auto apps = Records<AcDbRegAppTableRecord>(m_db->regAppTableId());
    TableHead("APPID", H(m_db->regAppTableId()), apps.size());
    for (auto* a : apps) {
        RecordHead("APPID", H(a->objectId()), H(m_db->regAppTableId()), "AcDbRegAppTableRecord");
        w.Str(2, a->name());
        w.Int(70, 0);
    }
    w.Str(0, "ENDTAB");

    auto dimStandard = [this](uint64_t h, std::wstring_view name, uint64_t table) {
        w.Str(0, "DIMSTYLE");
        // A DIMSTYLE record gives its handle in group 105, not 5.
        w.Handle(105, h);
        w.Handle(330, table);
        w.Str(100, "AcDbSymbolTableRecord");
        w.Str(100, "AcDbDimStyleTableRecord");
        w.Str(2, name);
        w.Int(70, 0);
    };
    if (const CarriedTable* t = CarriedTableOf(L"DIMSTYLE")) {
        CarriedTableOut(*t, [&](const std::set<std::wstring>& have, uint64_t table) {
            // No names are used, so at most Standard is added, and only when the file's table
            // lacks it.
            Lacking({}, have, {L"Standard"}, table, dimStandard);
        });
    } else {
        // The default head carries its own subclass marker and 71 after the common ones.
        TableHead("DIMSTYLE", m_hDim, 1);
        w.Str(100, "AcDbDimStyleTable");
        w.Int(71, 0);
        dimStandard(m_hDimStandard, L"Standard", m_hDim);
        w.Str(0, "ENDTAB");
    }

    TableHead("BLOCK_RECORD", H(m_db->blockTableId()), m_blocks.size());
    for (auto* b : m_blocks) {
        RecordHead("BLOCK_RECORD", H(b->objectId()), H(m_db->blockTableId()), "AcDbBlockTableRecord");
        w.Str(2, b->name());
        auto* layout = Peek<AcDbLayout>(b->getLayoutId());
        // 340 names the block's layout only when that layout is among those written, so the record
        // never points at an object the file does not hold; otherwise it is "0".
        if (layout && std::find(m_layouts.begin(), m_layouts.end(), layout) != m_layouts.end())
            w.Handle(340, H(layout->objectId()));
        else w.Str(340, "0");
        w.Int(70, 0);
        // Every block record is written as explodable (280 is 1) and without uniform scaling (281
        // is 0).
        w.Int(280, 1);
        w.Int(281, 0);
    }
    w.Str(0, "ENDTAB");
    w.Str(0, "ENDSEC");
}

// Joins the extents of the model space entities that are not erased and report extents; the rest
// are passed over. Without model space, or with nothing to join, the result is empty.
AcDbExtents Writer::ModelExtents() {
    AcDbExtents ext;
    auto* bt = Peek<AcDbBlockTable>(m_db->blockTableId());
    auto* model = bt ? Peek<AcDbBlockTableRecord>(bt->find(ACDB_MODEL_SPACE)) : nullptr;
    if (!model) return ext;
    for (AcDbObjectId id : model->entityIds()) {
        auto* e = Peek<AcDbEntity>(id);
        AcDbExtents x;
        if (e && !e->isErased() && e->getGeomExtents(x) == Acad::eOk) ext.addExt(x);
    }
    return ext;
}

}  // namespace vplat::dxfwrite
