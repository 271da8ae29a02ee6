// The reading of a drawing, its TABLES section: the layers, applications
// and block records the model keeps, the other tables carried as they
// came.
#include <iterator>
#include <memory>

#include "DxfReaderImpl.h"
#include "HostText.h"

namespace vplat::dxfread {

template <typename R>
AcDbObjectId Reader::AddRecord(AcDbObjectId table, R* rec, const std::wstring& name, uint64_t handle) {
    auto* t = Peek<AcDbSymbolTable>(table);
    AcDbObjectId existing = t->find(name);
    if (!existing.isNull()) {
        delete rec;
        return existing;
    }
    rec->setNameRaw(name);
    rec->m_fileHandle = handle;
    t->m_writer = true;
    AcDbObjectId id;
    Acad::ErrorStatus es = t->add(id, rec);
    t->m_writer = false;
    if (es != Acad::eOk) {
        delete rec;
        return AcDbObjectId();
    }
    rec->m_writer = false;
    return id;
}

AcDbObjectId Reader::BlockNamed(const std::wstring& name) {
    auto* bt = Peek<AcDbBlockTable>(m_db->blockTableId());
    AcDbObjectId id = bt->find(name);
    if (id.isNull()) id = AddRecord(m_db->blockTableId(), new AcDbBlockTableRecord, name, 0);
    return id;
}

// The groups of a kept record that the model does not read, after the
// subclass marker they stood under; `kept` tells the groups it reads.
// Those before the owner (application groups) come first, the others
// under `marker`, the record's own subclass, extended data last.
template <typename Kept>
void Reader::RecordExtras(const Record& r, AcDbObject* o, const wchar_t* marker, Kept kept) {
    bool owner = false;
    DxfTags front, body;
    for (size_t i = r.begin; i < r.end; ++i) {
        const Tok& t = m_t[i];
        if (t.code == kTaken || t.code == 5 || t.code == 105 || t.code == 100 || kept(t.code)) continue;
        if (t.code == 330 && !owner) {
            owner = true;
            continue;
        }
        if (t.code == 102 && !owner && Trim(t.value).substr(0, 1) == "{") {
            // An application group before the owner, up to its end.
            for (; i < r.end; ++i) {
                front.push_back(RawTag(m_t[i]));
                if (m_t[i].code == 102 && Trim(m_t[i].value) == "}") break;
            }
            continue;
        }
        i += RawInto(r, i, body);
    }
    body = LastXData(std::move(body));
    if (front.empty() && body.empty()) return;
    NoteApplications(r);
    DxfTags& extra = ExtraGroupsFor(o);
    extra = std::move(front);
    extra.push_back(DxfTag::Text(100, marker));
    std::move(body.begin(), body.end(), std::back_inserter(extra));
}

void Reader::TableRecord(const Record& r) {
    CheckReals(r);
    if (r.kind == "TABLE") {
        m_table = Group(r, 2);
        const uint64_t h = HandleOf(r);
        AcDbObjectId kept = m_table == L"LAYER"          ? m_db->layerTableId()
                            : m_table == L"APPID"        ? m_db->regAppTableId()
                            : m_table == L"BLOCK_RECORD" ? m_db->blockTableId()
                                                         : AcDbObjectId();
        if (!kept.isNull()) {
            // The head of a table the model keeps has a handle of its own:
            // what points at the file's finds it.
            if (h) Carried(m_db).renumbered.try_emplace(h, kept.stub());
            return;
        }
        if (m_table.empty()) return;
        CarriedStore& c = Carried(m_db);
        if (!c.Table(m_table)) c.tables.push_back({m_table, CarryObject(r), {}});
        return;
    }
    if (r.kind == "ENDTAB") {
        m_table.clear();
        return;
    }
    if (r.kind != "LAYER" && r.kind != "APPID" && r.kind != "BLOCK_RECORD") {
        // A table holds records of its own kind only.
        CarriedTable* t = m_table.empty() ? nullptr : Carried(m_db).Table(m_table);
        if (!t || Utf8ToWide(std::string(r.kind)) != m_table) return;
        // Each with a name of its own, as a table finds its records; but
        // the viewports of one configuration of tiles share its name (the
        // model space's "*ACTIVE" split in several).
        std::wstring name = Group(r, 2);
        if (m_table != L"VPORT")
            for (AcDbObjectId id : t->records)
                if (!name.empty() && EqualNoCase(TagText(Peek<AcDbCarriedObject>(id)->data(), 2), name)) {
                    name.clear();
                    break;
                }
        // A text style of a shape file may have no name.
        if (name.empty() && !(m_table == L"STYLE" && FindGroup(r, 2))) {
            Repaired(r.line, L"a " + m_table + L" record without a name of its own dropped");
            return;
        }
        AcDbObjectId id = CarryObject(r);
        // A record's groups stand under the two markers every record of its
        // table has: the writer puts them back, whatever the file had.
        RemoveTags(Peek<AcDbCarriedObject>(id)->data(), 100);
        t->records.push_back(id);
        return;
    }
    if (r.kind == "LAYER") {
        std::wstring name = Name(r, SymbolTable::Layer);
        if (name.empty()) {
            // No layer may have an empty name; entities naming none go to "0".
            Repaired(r.line, L"a LAYER without a name dropped (entities without a layer go to layer \"0\")");
            return;
        }
        // Every group read before the record is made: a bad one leaks nothing.
        int64_t color = GroupInt(r, 62, 7), flags = GroupInt(r, 70, 0), plotted = GroupInt(r, 290, 1);
        int64_t weight = GroupInt(r, 370, AcDb::kLnWtByLwDefault);
        if (color == 0 || color > 255 || color < -255) color = 7;
        // Held here until the table has it: a bad group among the carried ones leaks nothing.
        std::unique_ptr<AcDbLayerTableRecord> l(new AcDbLayerTableRecord);
        SetTag(l->data(), DxfTag::Int(70, flags & 7));
        SetTag(l->data(), DxfTag::Int(62, color));
        if (plotted == 0) SetTag(l->data(), DxfTag::Int(290, 0));
        // A weight of its own; the default one, and what no layer can
        // have (by layer, by block, no weight at all), is not kept.
        if (weight >= 0 && IsLineWeight(weight)) SetTag(l->data(), DxfTag::Int(370, weight));
        // Its line type, line weight, plot style ... go on as they came.
        RecordExtras(r, l.get(), L"AcDbLayerTableRecord",
                     [](int code) { return code == 2 || code == 70 || code == 62 || code == 290 || code == 370; });
        AddRecord(m_db->layerTableId(), l.release(), name, HandleOf(r));
    } else if (r.kind == "APPID") {
        std::wstring name = Name(r, SymbolTable::RegApp);
        if (!name.empty()) AddRecord(m_db->regAppTableId(), new AcDbRegAppTableRecord, name, HandleOf(r));
    } else if (r.kind == "BLOCK_RECORD") {
        std::wstring name = Name(r, SymbolTable::Block);
        if (name.empty()) return;
        AcDbObjectId id = AddRecord(m_db->blockTableId(), new AcDbBlockTableRecord, name, HandleOf(r));
        for (size_t i = r.begin; i < r.end; ++i)
            if (m_t[i].code == 340) m_blockLayoutHandle[id.stub()] = Hex(m_t[i]);
    }
}

}  // namespace vplat::dxfread
