#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cwctype>
#include <map>
#include <set>
#include <cmath>
#include <cstdio>
#include <deque>
#include <cwctype>
#include <string_view>

#include "AcDbDatabase.h"
#include "DxfBlocksKept.h"
#include "DxfClasses.h"
#include "DxfCopies.h"
#include "DxfFile.h"
#include "CarriedObjects.h"
#include "DxfCarriedWriter.h"
#include "DxfSchema.h"
#include "DxfTextLimit.h"
#include "DxfViewportGroups.h"
#include "HostFiles.h"
#include "HostText.h"

namespace vplat {

namespace {

std::wstring g_lastError;
std::vector<std::wstring> g_lastSkipped;
std::vector<std::wstring> g_lastRepairs;
std::vector<std::wstring> g_lastWriteNotes;

std::wstring HandleText(uint64_t h) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, h, 16);
    std::wstring out(buf, r.ptr);
    for (wchar_t& c : out) c = static_cast<wchar_t>(std::towupper(c));
    return out;
}

class TagWriter {
public:
    // Into `out`; with a file, the text goes to it whenever a large piece is
    // ready, so that a drawing is never held whole as text.
    explicit TagWriter(std::string& out, std::FILE* file = nullptr) : m_out(out), m_file(file) {}

    // Codes are right-aligned in three columns, as the format's writers do.
    void Code(int code) {
        char buf[8] = {' ', ' ', ' ', ' ', ' '};
        char* end = buf + (code >= 1000 ? 4 : 3);
        char* p = end;
        *end = '\n';
        do {
            *--p = static_cast<char>('0' + code % 10);
            code /= 10;
        } while (code > 0 && p > buf);
        m_out.append(buf, static_cast<size_t>(end - buf) + 1);
    }
    void Str(int code, std::string_view s) {
        Code(code);
        size_t at = m_out.size();
        m_out.append(s);
        EndValue(at);
    }
    void Str(int code, std::wstring_view s) {
        Code(code);
        size_t at = m_out.size();
        AppendUtf8(m_out, s);
        EndValue(at);
    }
    void Str(int code, const char* s) { Str(code, std::string_view(s)); }
    void Str(int code, const wchar_t* s) { Str(code, std::wstring_view(s)); }
    void Int(int code, int64_t v) {
        Code(code);
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        m_out.append(buf, r.ptr);
        m_out += '\n';
        Spill();
    }
    void Real(int code, double v) {
        Code(code);
        if (!std::isfinite(v)) {
            // No file holds it: the value that takes its place is said.
            Note(L"group " + std::to_wstring(code) + L": " + (std::isnan(v) ? L"a value that is not a number"
                                                                              : L"an infinite value") +
                 L" written as 0.0");
            v = 0;
        }
        char buf[32];
        // Shortest text that reads back to the same double, C locale.
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        std::string_view t(buf, static_cast<size_t>(r.ptr - buf));
        m_out.append(t);
        if (t.find_first_of(".e") == std::string_view::npos) m_out += ".0";
        m_out += '\n';
        Spill();
    }
    void Point(int code, const double* p, bool withZ = true) {
        Real(code, p[0]);
        Real(code + 10, p[1]);
        if (withZ) Real(code + 20, p[2]);
    }
    // Hexadecimal, upper case.
    void Handle(int code, uint64_t h) {
        Code(code);
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, h, 16);
        for (char* c = buf; c != r.ptr; ++c)
            if (*c >= 'a') *c = static_cast<char>(*c - 'a' + 'A');
        m_out.append(buf, r.ptr);
        m_out += '\n';
        Spill();
    }
    void Tag(const DxfTag& t) {
        switch (t.kind) {
        case DxfTag::Kind::Text: Str(t.code, t.s()); break;
        case DxfTag::Kind::Int: Int(t.code, t.i()); break;
        case DxfTag::Kind::Real: Real(t.code, t.v()[0]); break;
        case DxfTag::Kind::Point: Point(t.code, t.v()); break;
        }
    }
    // The object whose groups are being written, named in the notes.
    void SetObject(uint64_t handle) { m_object = handle; }
    void Note(const std::wstring& what) { m_notes.push_back(L"object " + HandleText(m_object) + L", " + what); }
    std::vector<std::wstring>& Notes() { return m_notes; }

    // What is still held goes to the file; false when the file took less.
    bool Flush() {
        if (m_file && !m_out.empty()) {
            if (std::fwrite(m_out.data(), 1, m_out.size(), m_file) != m_out.size()) m_failed = true;
            m_out.clear();
        }
        return !m_failed;
    }

private:
    // A value is one line: line breaks inside a text would split the pair.
    void EndValue(size_t at) {
        for (size_t i = at; i < m_out.size(); ++i)
            if (m_out[i] == '\n' || m_out[i] == '\r') m_out[i] = ' ';
        m_out += '\n';
        Spill();
    }
    void Spill() {
        if (m_file && m_out.size() >= kPiece) Flush();
    }

    static constexpr size_t kPiece = 1 << 20;
    std::string& m_out;
    std::FILE* m_file;
    bool m_failed = false;
    uint64_t m_object = 0;
    std::vector<std::wstring> m_notes;
};

class Writer {
public:
    Writer(const AcDbDatabase* db, std::string& out, std::FILE* file = nullptr)
        : m_db(db), w(out, file), cw(db, w), m_carried(CarriedOf(db)) {
        m_next = db->store().NextHandle();
    }

    void Run() {
        Prepare();
        Header();
        Classes();
        Tables();
        Blocks();
        Entities();
        Objects();
        w.Str(0, "EOF");
    }
    bool Flush() { return w.Flush(); }
    // What the file holds in place of what the drawing held.
    std::vector<std::wstring>& Notes() { return w.Notes(); }

private:
    // A handle for an object the model does not keep, free in the drawing.
    uint64_t New() {
        for (;;) {
            uint64_t h = m_next++;
            if (h == 0 || h > kMaxHandle) {
                m_next = 1;
                continue;
            }
            if (!m_db->store().ByHandle(h)) return h;
        }
    }
    static uint64_t H(AcDbObjectId id) { return id.stub() ? id.stub()->handle : 0; }

    template <typename T>
    std::vector<T*> Records(AcDbObjectId table) {
        std::vector<T*> out;
        if (auto* t = Peek<AcDbSymbolTable>(table))
            for (AcDbObjectId id : t->recordIds())
                if (auto* r = Peek<T>(id); r && !r->isErased()) out.push_back(r);
        return out;
    }

    // A layout is written with its block only: a layout whose block is gone
    // would name an object the file lacks.
    bool Written(AcDbObjectId block) const {
        for (const AcDbBlockTableRecord* b : m_blocks)
            if (b->objectId() == block) return true;
        return false;
    }

    void Prepare() {
        m_blocks = BlocksKept(Records<AcDbBlockTableRecord>(m_db->blockTableId()));
        for (AcDbObjectId id : m_db->store().layouts)
            if (auto* l = Peek<AcDbLayout>(id); l && !l->isErased() && Written(l->getBlockTableRecordId()))
                m_layouts.push_back(l);
        m_hVport = New(), m_hLtype = New(), m_hStyle = New(), m_hView = New(), m_hUcs = New(), m_hDim = New();
        m_hVportRec = New(), m_hByBlock = New(), m_hByLayer = New(), m_hContinuous = New(), m_hStandard = New();
        m_hDimStandard = New();
        m_hRoot = New(), m_hGroups = New(), m_hLayoutDict = New();
        for (size_t i = 0; i < m_blocks.size(); ++i) m_blockBegin.push_back({New(), New()});
        FindCarriedRoot();
        // The records the tables lack are made while they are written, after
        // the header: their handles are taken now, below the seed.
        NamesUsed();
        const size_t lacking = m_linetypesUsed.size() + 3 + m_stylesUsed.size() + 1 + 1;
        for (size_t i = 0; i < lacking; ++i) m_spare.push_back(New());
        m_seed = New();
    }

    void Header() {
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

    // An entry for each kind the file holds that the format does not know
    // by itself, with how many the file holds.
    // The file's own class entries come as they came, but for the layouts',
    // whose count is the drawing's.
    void Classes() {
        w.Str(0, "SECTION");
        w.Str(2, "CLASSES");
        if (m_carried)
            for (const DxfTags& c : m_carried->classes) {
                const DxfTag* name = FindTag(c, 1);
                if (name && name->kind == DxfTag::Kind::Text && name->s() == L"LAYOUT") continue;
                w.Str(0, "CLASS");
                for (const DxfTag& t : c) w.Tag(t);
            }
        Class("LAYOUT", m_layouts.size());
        w.Str(0, "ENDSEC");
    }

    void Class(std::string_view kind, size_t count) {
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

    void TableHead(const char* name, uint64_t h, size_t count) {
        w.Str(0, "TABLE");
        w.Str(2, name);
        w.Handle(5, h);
        w.Str(330, "0");
        w.Str(100, "AcDbSymbolTable");
        w.Int(70, static_cast<int64_t>(count));
    }

    void RecordHead(const char* kind, uint64_t h, uint64_t table, const char* sub) {
        w.Str(0, kind);
        w.Handle(5, h);
        w.Handle(330, table);
        w.Str(100, "AcDbSymbolTableRecord");
        w.Str(100, sub);
    }

    void Ltype(uint64_t h, std::wstring_view name, const char* description, uint64_t table) {
        RecordHead("LTYPE", h, table, "AcDbLinetypeTableRecord");
        w.Str(2, name);
        w.Int(70, 0);
        w.Str(3, description);
        w.Int(72, 65);
        w.Int(73, 0);
        w.Real(40, 0.0);
    }

    void Style(uint64_t h, std::wstring_view name, uint64_t table) {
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

    bool CarriedVariable(std::wstring_view name) const {
        if (m_carried)
            for (const auto& v : m_carried->header)
                if (v.first == name) return true;
        return false;
    }

    // A table the model does not keep, as the file held it; `more` writes
    // the records the drawing needs that the file lacked (given the names
    // the file's records have, in lower case, and the table's handle).
    const CarriedTable* CarriedTableOf(const wchar_t* name) const {
        const CarriedTable* t = m_carried ? m_carried->Table(name) : nullptr;
        return t && Peek<AcDbCarriedObject>(t->head) ? t : nullptr;
    }
    template <typename More>
    void CarriedTableOut(const CarriedTable& t, More more) {
        const DxfTags& head = Peek<AcDbCarriedObject>(t.head)->data();
        const uint64_t hh = H(t.head);
        w.Str(0, "TABLE");
        w.Str(2, t.name);
        w.Handle(5, hh);
        w.Str(330, "0");
        if (std::none_of(head.begin(), head.end(), [](const DxfTag& g) { return g.code == 100; }))
            w.Str(100, "AcDbSymbolTable");
        bool name = false, owner = false;
        for (const DxfTag& g : head) {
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
            names.insert(Lower(TagTextView(r->data(), 2)));
            cw.Record(r->dxfName(), r->data(), H(id), hh, false);
        }
        more(names, hh);
        w.Str(0, "ENDTAB");
    }
    static std::wstring Lower(std::wstring_view s) {
        std::wstring l(s);
        for (wchar_t& c : l) c = static_cast<wchar_t>(std::towlower(c));
        return l;
    }

    // The line types and text styles the drawing's objects name, for the
    // tables to hold each.
    void NamesUsed() {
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
                if (e->isA() == AcDbCarriedEntity::desc()) note(m_linetypesUsed, FindTag(e->data(), 6));
                else if (AcDbText::cast(e)) note(m_stylesUsed, FindTag(e->data(), 7));
                if (auto* ref = AcDbBlockReference::cast(e)) {
                    std::vector<AcDbObject*> attrs;
                    ref->subObjects(attrs);
                    for (AcDbObject* a : attrs)
                        if (AcDbText::cast(a)) note(m_stylesUsed, FindTag(a->data(), 7));
                }
            }
    }
    // The records of `used` the table lacks, made by `make` (handle, name, table).
    template <typename Make>
    void Lacking(const std::map<std::wstring, std::wstring>& used, const std::set<std::wstring>& have,
                 std::initializer_list<const wchar_t*> always, uint64_t table, Make make) {
        for (const wchar_t* n : always)
            if (!have.count(Lower(n))) make(Spare(), std::wstring_view(n), table);
        for (const auto& [lower, name] : used) {
            bool standard = false;
            for (const wchar_t* n : always) standard = standard || Lower(n) == lower;
            if (!standard && !have.count(lower)) make(Spare(), std::wstring_view(name), table);
        }
    }
    // A handle taken before the seed was written.
    uint64_t Spare() {
        if (m_spare.empty()) return New();
        uint64_t h = m_spare.front();
        m_spare.pop_front();
        return h;
    }

    void Tables() {
        w.Str(0, "SECTION");
        w.Str(2, "TABLES");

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
            w.Int(70, TagInt(l->data(), 70) & 7);
            w.Int(62, TagInt(l->data(), 62, 7));
            if (!x.Has(6)) w.Str(6, "Continuous");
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
            Lacking(m_stylesUsed, {L"standard"}, {}, m_hStyle, style);
            w.Str(0, "ENDTAB");
        }

        for (const char* name : {"VIEW", "UCS"}) {
            if (const CarriedTable* t = CarriedTableOf(std::wstring(name, name + std::strlen(name)).c_str())) {
                CarriedTableOut(*t, [](const std::set<std::wstring>&, uint64_t) {});
            } else {
                TableHead(name, name[0] == 'V' ? m_hView : m_hUcs, 0);
                w.Str(0, "ENDTAB");
            }
        }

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
            w.Handle(105, h);
            w.Handle(330, table);
            w.Str(100, "AcDbSymbolTableRecord");
            w.Str(100, "AcDbDimStyleTableRecord");
            w.Str(2, name);
            w.Int(70, 0);
        };
        if (const CarriedTable* t = CarriedTableOf(L"DIMSTYLE")) {
            CarriedTableOut(*t, [&](const std::set<std::wstring>& have, uint64_t table) {
                Lacking({}, have, {L"Standard"}, table, dimStandard);
            });
        } else {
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
            if (layout && std::find(m_layouts.begin(), m_layouts.end(), layout) != m_layouts.end())
                w.Handle(340, H(layout->objectId()));
            else w.Str(340, "0");
            w.Int(70, 0);
            w.Int(280, 1);
            w.Int(281, 0);
        }
        w.Str(0, "ENDTAB");
        w.Str(0, "ENDSEC");
    }

    AcDbExtents ModelExtents() {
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

    bool IsPaper(const AcDbBlockTableRecord* b) const { return b->isLayout() && !EqualNoCase(b->name(), ACDB_MODEL_SPACE); }
    bool InEntitiesSection(const AcDbBlockTableRecord* b) const {
        return EqualNoCase(b->name(), ACDB_MODEL_SPACE) || EqualNoCase(b->name(), ACDB_PAPER_SPACE);
    }

    void Blocks() {
        w.Str(0, "SECTION");
        w.Str(2, "BLOCKS");
        for (size_t i = 0; i < m_blocks.size(); ++i) {
            const AcDbBlockTableRecord* b = m_blocks[i];
            uint64_t bh = H(b->objectId());
            bool paper = IsPaper(b);
            w.Str(0, "BLOCK");
            w.Handle(5, m_blockBegin[i].first);
            w.Handle(330, bh);
            w.Str(100, "AcDbEntity");
            if (paper) w.Int(67, 1);
            w.Str(8, "0");
            w.Str(100, "AcDbBlockBegin");
            w.Str(2, b->name());
            int64_t flags = b->isAnonymous() ? 1 : 0;
            if (b->hasAttributeDefinitions()) flags |= 2;
            // An external reference's own flags, and its drawing's path.
            flags |= TagInt(b->data(), 70);
            w.Int(70, flags);
            AcGePoint3d o = b->origin();
            w.Point(10, asDblArray(o));
            w.Str(3, b->name());
            w.Str(1, b->pathName());
            if (!InEntitiesSection(b)) EntitiesOf(b, paper);
            w.Str(0, "ENDBLK");
            w.Handle(5, m_blockBegin[i].second);
            w.Handle(330, bh);
            w.Str(100, "AcDbEntity");
            if (paper) w.Int(67, 1);
            w.Str(8, "0");
            w.Str(100, "AcDbBlockEnd");
        }
        w.Str(0, "ENDSEC");
    }

    void Entities() {
        w.Str(0, "SECTION");
        w.Str(2, "ENTITIES");
        for (auto* b : m_blocks)
            if (InEntitiesSection(b)) EntitiesOf(b, IsPaper(b));
        w.Str(0, "ENDSEC");
    }

    void EntitiesOf(const AcDbBlockTableRecord* b, bool paper) {
        std::vector<AcDbObject*> subs;
        for (AcDbObjectId id : b->entityIds()) {
            auto* e = Peek<AcDbEntity>(id);
            if (!e || e->isErased()) continue;
            if (auto* carried = AcDbCarriedEntity::cast(e)) {
                CarriedEntity(carried, H(b->objectId()));
                continue;
            }
            const auto* schema = EntitySchema(e);
            if (!schema) continue;
            Entity(e, *schema, H(b->objectId()), paper);
            subs.clear();
            e->subObjects(subs);
            for (AcDbObject* s : subs) {
                auto* se = AcDbEntity::cast(s);
                if (!se || (se->isErased() && !AcDbSequenceEnd::cast(se))) continue;
                if (const auto* subSchema = EntitySchema(se)) Entity(se, *subSchema, H(e->objectId()), paper);
            }
        }
    }

    // An entity of a kind the model does not keep, with what it owns.
    void CarriedEntity(const AcDbCarriedEntity* e, uint64_t owner) {
        const uint64_t h = H(e->objectId());
        cw.Record(e->dxfName(), e->data(), h, owner, true);
        XData(e);
        std::vector<AcDbObject*> subs;
        e->subObjects(subs);
        for (AcDbObject* s : subs) {
            auto* c = AcDbCarriedEntity::cast(s);
            if (!c) continue;
            cw.Record(c->dxfName(), c->data(), H(c->objectId()), h, true);
            XData(c);
        }
    }

    void XData(const AcDbObject* e) {
        for (const XDataGroup& g : e->xdataGroups()) {
            w.Str(1001, g.app);
            for (const DxfTag& t : g.items) XDataItem(t);
        }
    }

    void Entity(const AcDbEntity* e, const std::vector<DxfSubclass>& schema, uint64_t owner, bool paper) {
        const DxfTags& d = e->data();
        CarriedWriter<TagWriter>::Extras x(cw, ExtraGroups(e));
        w.Str(0, e->dxfName());
        uint64_t h = H(e->objectId());
        if (!h) h = New();
        w.SetObject(h);
        w.Handle(5, h);
        x.Bucket(L"");
        w.Handle(330, owner);
        w.Str(100, "AcDbEntity");
        if (paper) w.Int(67, 1);
        const DxfTag* layer = FindTag(d, 8);
        w.Str(8, layer && layer->kind == DxfTag::Kind::Text ? layer->s() : std::wstring_view(L"0"));
        for (int code : {62, 370, 420})
            if (const DxfTag* t = FindTag(d, code)) w.Tag(*t);
        x.Bucket(L"AcDbEntity");
        auto* ref = AcDbBlockReference::cast(e);
        bool withVertices = AcDb2dPolyline::cast(e) || AcDb3dPolyline::cast(e);
        auto* lw = AcDbPolyline::cast(e);
        bool viewport = AcDbViewport::cast(e);
        for (const DxfSubclass& sub : schema) {
            w.Str(100, sub.marker);
            if (viewport) {
                ViewportGroupsOf(d);
                continue;
            }
            if (ref) {
                std::vector<AcDbObject*> attrs;
                ref->subObjects(attrs);
                if (!attrs.empty()) w.Int(66, 1);
                auto* block = Peek<AcDbBlockTableRecord>(ref->blockTableRecord());
                w.Str(2, block ? block->name() : std::wstring(L"*Unknown"));
            }
            if (withVertices) w.Int(66, 1);
            if (lw) {
                // Vertices keep their order: each point with its widths and bulge.
                w.Int(90, static_cast<int64_t>(lw->numVerts()));
                w.Int(70, TagInt(d, 70));
                for (int code : {43, 38, 39})
                    if (const DxfTag* t = FindTag(d, code)) w.Tag(*t);
                for (const DxfTag& t : d)
                    if (t.code == 10) w.Point(10, t.v(), false);
                    else if (t.code == 40 || t.code == 41 || t.code == 42) w.Tag(t);
                if (const DxfTag* t = FindTag(d, 210)) w.Tag(*t);
                x.Bucket(std::wstring(sub.marker, sub.marker + std::strlen(sub.marker)));
                continue;
            }
            for (int code : sub.codes) {
                for (const DxfTag& t : d)
                    if (t.code == code) w.Tag(t);
            }
            if (x.Any()) x.Bucket(std::wstring(sub.marker, sub.marker + std::strlen(sub.marker)));
        }
        x.Rest();
        XData(e);
    }

    // A text of extended data longer than the format allows is cut on a
    // whole character, and the cut is said (binary data are no text).
    void XDataItem(const DxfTag& t) {
        if (t.kind != DxfTag::Kind::Text || t.code == 1004 || Utf8Size(t.s()) <= kXDataTextBytes) {
            w.Tag(t);
            return;
        }
        std::wstring_view cut = CutToUtf8Bytes(t.s(), kXDataTextBytes);
        w.Note(L"group " + std::to_wstring(t.code) + L": a text of " + std::to_wstring(Utf8Size(t.s())) +
               L" bytes cut to " + std::to_wstring(Utf8Size(cut)) + L" (at most " + std::to_wstring(kXDataTextBytes) +
               L")");
        w.Str(t.code, cut);
    }

    // Every group a viewport carries, in its order: the drawing's value, or
    // the one of a viewport that never set it.
    void ViewportGroupsOf(const DxfTags& d) {
        for (const ViewportGroup& g : ViewportGroups()) {
            if (g.since > kWrittenRelease) continue;
            const DxfTag* t = FindTag(d, g.value.code);
            const DxfTag& v = t ? *t : g.value;
            if (g.plane) w.Point(v.code, v.v(), false);
            else w.Tag(v);
        }
    }

    // The file's root dictionary and layout dictionary, when it had them:
    // the layouts go into the file's own.
    void FindCarriedRoot() {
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
    static bool IsDictionary(const AcDbObject* o) {
        std::wstring_view k = o->dxfName();
        return k == L"DICTIONARY" || k == L"ACDBDICTIONARYWDFLT";
    }
    // The handle of the file's owner of an object's groups (0: none).
    static uint64_t OwnerOf(const DxfTags& d) {
        bool in102 = false;
        for (const DxfTag& t : d) {
            if (t.code == 102) in102 = t.s().substr(0, 1) == L"{";
            else if (t.code == 100) return 0;
            else if (t.code == 330 && !in102) return CarriedHandle(t);
        }
        return 0;
    }

    // A dictionary carried: entries whose object is gone are left out; the
    // layout dictionary lists the drawing's layouts; the root names the
    // layout dictionary when the file's did not.
    void Dictionary(const AcDbCarriedObject* o, uint64_t owner) {
        const bool layouts = o->m_stub == m_layoutDict, root = o == m_root;
        w.Str(0, o->dxfName());
        w.Handle(5, H(o->objectId()));
        bool ownerDone = false, marker = false, in102 = false, namesLayouts = false;
        const DxfTag* name = nullptr;
        for (const DxfTag& t : o->data()) {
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
    }

    // The OBJECTS section of a file that had one: its objects as they came
    // (those whose owner is gone left out, with what they own), the
    // drawing's layouts in its layout dictionary.
    bool CarriedObjects() {
        if (!m_root) return false;
        // Which are left out is known before any is written: a dictionary
        // names none of them.
        std::set<const DbStub*>& left = m_leftOut;
        for (AcDbObjectId id : m_carried->objects) {
            auto* o = Peek<AcDbCarriedObject>(id);
            if (!o || o->isErased()) continue;
            if (uint64_t fileOwner = OwnerOf(o->data())) {
                DbStub* s = ResolveFileHandle(m_db, fileOwner);
                if (!s || left.count(s)) left.insert(id.stub());
            }
        }
        for (AcDbObjectId id : m_carried->objects) {
            auto* o = Peek<AcDbCarriedObject>(id);
            if (!o || o->isErased() || left.count(id.stub())) continue;
            uint64_t owner = 0;
            if (uint64_t fileOwner = OwnerOf(o->data())) owner = ResolveFileHandle(m_db, fileOwner)->handle;
            if (IsDictionary(o)) Dictionary(o, owner);
            else cw.Record(o->dxfName(), o->data(), H(id), owner, false);
        }
        if (!m_layoutDict) LayoutDictionary(H(m_root->objectId()));
        for (auto* l : m_layouts) Layout(l);
        return true;
    }

    // The dictionary of the drawing's layouts, owned by the root.
    void LayoutDictionary(uint64_t root) {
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

    void Objects() {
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

    void Layout(const AcDbLayout* l) {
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

    const AcDbDatabase* m_db;
    TagWriter w;
    CarriedWriter<TagWriter> cw;
    const CarriedStore* m_carried;
    std::map<std::wstring, std::wstring> m_linetypesUsed, m_stylesUsed;  // by name in lower case
    const AcDbCarriedObject* m_root = nullptr;  // the file's root dictionary
    const DbStub* m_layoutDict = nullptr;       // and its layout dictionary
    uint64_t m_next;
    std::vector<AcDbBlockTableRecord*> m_blocks;
    std::vector<AcDbLayout*> m_layouts;
    std::vector<std::pair<uint64_t, uint64_t>> m_blockBegin;
    uint64_t m_hVport = 0, m_hLtype = 0, m_hStyle = 0, m_hView = 0, m_hUcs = 0, m_hDim = 0, m_hVportRec = 0;
    uint64_t m_hByBlock = 0, m_hByLayer = 0, m_hContinuous = 0, m_hStandard = 0, m_hDimStandard = 0;
    uint64_t m_hRoot = 0, m_hGroups = 0, m_hLayoutDict = 0, m_seed = 0;
    std::deque<uint64_t> m_spare;
    std::set<const DbStub*> m_leftOut;  // carried objects whose owner is gone
};

}  // namespace

std::string WriteDxfText(const AcDbDatabase* db) {
    std::string out;
    out.reserve(1 << 20);
    Writer writer(db, out);
    writer.Run();
    g_lastWriteNotes = std::move(writer.Notes());
    KeepCopyOfText(out);
    return out;
}

bool WriteDxfFile(const std::string& path, const AcDbDatabase* db, std::wstring* error) {
    // Written beside the file and moved over it whole: a failure never
    // leaves half a drawing under the file's name. Each save has a temporary
    // of its own, so two processes saving the same drawing never write into
    // one file.
    std::string part;
    bool ok = false;
    int fd = CreateUniqueFile(path, ".part", &part);
    std::FILE* f = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (fd >= 0 && !f) ::close(fd);
    if (f) {
        std::string piece;
        piece.reserve(2 << 20);
        Writer writer(db, piece, f);
        writer.Run();
        ok = writer.Flush();
        g_lastWriteNotes = std::move(writer.Notes());
        ok = std::fclose(f) == 0 && ok;
    }
    if (!ok || std::rename(part.c_str(), path.c_str()) != 0) {
        if (!part.empty()) std::remove(part.c_str());
        if (error) *error = L"cannot write " + BytesToWide(path);
        return false;
    }
    KeepCopyOfFile(path);
    return true;
}

void SetLastDxfError(const std::wstring& error) { g_lastError = error; }
const std::wstring& LastDxfError() { return g_lastError; }
const std::vector<std::wstring>& LastDxfSkipped() { return g_lastSkipped; }
void SetLastDxfSkipped(std::vector<std::wstring> s) { g_lastSkipped = std::move(s); }
const std::vector<std::wstring>& LastDxfRepairs() { return g_lastRepairs; }
const std::vector<std::wstring>& LastDxfWriteNotes() { return g_lastWriteNotes; }
void SetLastDxfRepairs(std::vector<std::wstring> r) { g_lastRepairs = std::move(r); }

}  // namespace vplat
