// The second pass of a drawing's reading: its objects, one at a time, into
// the database.
#include <cctype>
#include <charconv>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string_view>

#include "AcDbDatabase.h"
#include "BlockNesting.h"
#include "DxfCursor.h"
#include "DxfFile.h"
#include "DxfReading.h"
#include "DxfSchema.h"
#include "CarriedObjects.h"
#include "DxfText.h"
#include "DxfTextLimit.h"
#include "HostText.h"

namespace vplat {

void SetLastDxfSkipped(std::vector<std::wstring> s);
void SetLastDxfRepairs(std::vector<std::wstring> r);

namespace {

using dxfread::CheckShape;
using dxfread::DxfSource;
using dxfread::Fail;
using dxfread::FailChanged;
using dxfread::FileShape;
using dxfread::Quote;
using dxfread::ReadError;
using dxfread::TagCursor;
using dxfread::Tok;
using dxfread::Trim;

// The flags of a BLOCK that make it an external reference: attached (4),
// overlaid (8), dependent on its drawing (16), resolved (32).
constexpr int64_t kXrefFlags = 4 | 8 | 16 | 32;

// The code a group is given once it has been read as part of a point.
constexpr int kTaken = -1;

// One object of the file: its kind and its groups up to the next 0.
struct Record {
    std::string_view kind;
    size_t begin, end;  // token range after the 0
    int line;
};

class Reader {
public:
    explicit Reader(AcDbDatabase* db) : m_db(db) {}
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    // An entity still being read when a bad group stops the reading.
    ~Reader() { delete m_pending; }

    // `betweenPasses`, when set, is called once the first pass is over.
    void Run(const DxfSource& source, const std::function<void()>& betweenPasses) {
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
    void SameHeader(const FileShape& shape, size_t& at) const {
        if (shape.header.size() - at < m_t.size()) FailChanged();
        for (const Tok& t : m_t) {
            const Tok& kept = shape.header[at++];
            if (t.code != kept.code || t.line != kept.line || t.value != kept.value) FailChanged();
        }
    }

    [[noreturn]] static void NoEndsec(std::string_view section, int line) {
        Fail(line, L"the section " + Utf8ToWide(std::string(section)) + L" has no ENDSEC");
    }

    const std::vector<std::wstring>& Repairs() const { return m_repairs; }

    std::vector<std::wstring> Skipped() const {
        std::vector<std::wstring> out;
        for (const auto& [k, n] : m_skipped) out.push_back(Utf8ToWide(k) + L" x" + std::to_wstring(n));
        return out;
    }

private:
    // A text of the file, in the encoding the file declares. Bytes that
    // are no character become U+FFFD, reported once for their line.
    std::wstring Text(const Tok& t) {
        std::wstring w;
        if (m_decoder.Append(w, t.value) && t.line + 1 != m_badTextLine) {
            m_badTextLine = t.line + 1;
            Repaired(m_badTextLine, m_utf8 ? L"bytes that are no UTF-8 character replaced by U+FFFD"
                                           : L"bytes or escapes that are no character in the code page " +
                                                 Utf8ToWide(m_codePage.empty() ? "ANSI_1252" : m_codePage) +
                                                 L" replaced by U+FFFD");
        }
        return w;
    }

    // A group as the file gave it, for what is carried through: each
    // coordinate a group of its own, handles and binary data as their
    // hexadecimal text; numbers checked as kept ones are.
    DxfTag RawTag(const Tok& t) {
        const int c = t.code;
        if (c == 5 || c == 105 || IsPointerCode(c) || c == 1005 || (c >= 310 && c <= 319) || c == 1004) {
            if (c == 1004) CheckBinary(t);
            std::string_view v = Trim(t.value);
            return DxfTag::Text(c, std::wstring(v.begin(), v.end()));
        }
        switch (KindOfCode(c)) {
        case DxfTag::Kind::Real:
        case DxfTag::Kind::Point: return DxfTag::Real(c, Real(t));
        case DxfTag::Kind::Int: {
            // An integer nothing here reads goes on as it stands, whatever its range.
            std::string_view v = Trim(t.value);
            if (!v.empty() && v[0] == '+') v.remove_prefix(1);
            int64_t n = 0;
            auto res = std::from_chars(v.data(), v.data() + v.size(), n);
            if (!v.empty() && res.ec == std::errc() && res.ptr == v.data() + v.size()) return DxfTag::Int(c, n);
            // A whole real reads as its integer; anything else is no number.
            return DxfTag::Int(c, Int(t));
        }
        default: return DxfTag::Text(c, Text(t));
        }
    }
    // The same for the group at i, with a point's y and z right after its x
    // wherever the file had them; gives the groups right after it taken too.
    size_t RawInto(const Record& r, size_t i, DxfTags& out) {
        const int c = m_t[i].code;
        if (!((c >= 10 && c <= 18) || (c >= 110 && c <= 112) || c == 210 || (c >= 1010 && c <= 1013))) {
            out.push_back(RawTag(m_t[i]));
            return 0;
        }
        double p[3];
        bool z = false;
        for (size_t k = i + 1; k < r.end && m_t[k].code != c && m_t[k].code != 1001 && !z; ++k) z = m_t[k].code == c + 20;
        const size_t span = ReadPoint(r, i, p);
        out.push_back(DxfTag::Real(c, p[0]));
        out.push_back(DxfTag::Real(c + 10, p[1]));
        if (z) out.push_back(DxfTag::Real(c + 20, p[2]));
        return span;
    }
    DxfTags RawGroups(const Record& r) {
        DxfTags out;
        out.reserve(r.end - r.begin);
        for (size_t i = r.begin; i < r.end; ++i)
            if (m_t[i].code != kTaken) i += RawInto(r, i, out);
        return LastXData(std::move(out));
    }
    // Extended data stands last, each application's items after its name:
    // items of no application, or of one whose name a table cannot hold,
    // are left out.
    static DxfTags LastXData(DxfTags in) {
        DxfTags out, xdata;
        bool app = false, keep = false;
        for (DxfTag& t : in) {
            if (t.code == 1001) {
                app = true;
                keep = !t.s().empty() && SymbolNameProblem(t.s(), SymbolTable::RegApp).empty();
            }
            if (t.code < 1000) out.push_back(std::move(t));
            else if (app && keep) xdata.push_back(std::move(t));
        }
        std::move(xdata.begin(), xdata.end(), std::back_inserter(out));
        return out;
    }
    // Extended data of a record carried as its groups names applications
    // the table must hold.
    void NoteApplications(const Record& r) {
        for (size_t i = r.begin; i < r.end; ++i)
            if (m_t[i].code == 1001) {
                std::wstring app = Text(m_t[i]);
                if (!app.empty() && SymbolNameProblem(app, SymbolTable::RegApp).empty())
                    m_xdataApps.try_emplace(app, m_t[i].line + 1);
            }
    }

    // Kinds carried through: a name as the format writes kinds, and none of
    // the section's structure, tables or records (an entity where an object
    // belongs, or the reverse, is no such thing).
    // Upper-case letters, digits and "_", a letter among them (3DFACE is a
    // kind, 256 is not).
    static bool IsKindName(std::string_view k) {
        bool letter = false;
        for (char c : k) {
            const bool upper = std::isupper(static_cast<unsigned char>(c));
            if (!upper && !std::isdigit(static_cast<unsigned char>(c)) && c != '_') return false;
            letter = letter || upper;
        }
        return letter;
    }
    static bool PlainKind(std::string_view k) {
        if (!IsKindName(k)) return false;
        static const char* const kStructure[] = {"SECTION", "ENDSEC", "TABLE", "ENDTAB", "BLOCK", "ENDBLK", "EOF",
                                                  "CLASS",   "LAYER",  "LTYPE", "STYLE",  "VIEW",  "UCS",    "VPORT",
                                                  "APPID",   "DIMSTYLE", "BLOCK_RECORD", "LAYOUT"};
        for (const char* s : kStructure)
            if (k == s) return false;
        return true;
    }
    static bool CarriedEntityKind(std::string_view k) {
        static const char* const kObjects[] = {
            "DICTIONARY", "DICTIONARYVAR", "XRECORD", "ACDBDICTIONARYWDFLT", "ACDBPLACEHOLDER", "PLOTSETTINGS",
            "MLINESTYLE", "GROUP", "MATERIAL", "VISUALSTYLE", "SCALE", "TABLESTYLE", "MLEADERSTYLE", "CELLSTYLEMAP",
            "SUN", "RASTERVARIABLES", "IMAGEDEF", "IMAGEDEF_REACTOR", "WIPEOUTVARIABLES", "SPATIAL_FILTER",
            "SPATIAL_INDEX", "LAYER_FILTER", "LAYER_INDEX", "FIELD", "FIELDLIST", "GEODATA", "DIMASSOC",
            "SORTENTSTABLE", "IDBUFFER", "DATATABLE", "DBCOLOR", "PDFDEFINITION", "DWFDEFINITION", "DGNDEFINITION",
            "ACAD_PROXY_OBJECT", "TABLEGEOMETRY", "TABLECONTENT", "SECTIONMANAGER", "DETAILVIEWSTYLE",
            "SECTIONVIEWSTYLE", "RENDERENVIRONMENT", "RENDERGLOBAL", "MENTALRAYRENDERSETTINGS", "LIGHTLIST"};
        for (const char* o : kObjects)
            if (k == o) return false;
        return PlainKind(k) && k.substr(0, 7) != "ACDBASS" && k.substr(0, 8) != "ACAD_EVA";
    }
    static bool CarriedObjectKind(std::string_view k) {
        static const char* const kEntities[] = {"LINE", "CIRCLE", "ARC", "TEXT", "MTEXT", "INSERT", "ATTRIB", "ATTDEF",
                                                "POLYLINE", "VERTEX", "SEQEND", "LWPOLYLINE", "3DFACE", "VIEWPORT",
                                                "POINT", "SOLID", "HATCH", "DIMENSION", "ELLIPSE", "SPLINE"};
        for (const char* s : kEntities)
            if (k == s) return false;
        return PlainKind(k);
    }

    // A record of a table or the OBJECTS section kept as it came.
    AcDbObjectId CarryObject(const Record& r) {
        // Every group read before the object is made: a bad one leaks nothing.
        DxfTags groups = RawGroups(r);
        NoteApplications(r);
        auto* o = new AcDbCarriedObject(Utf8ToWide(std::string(r.kind)));
        o->data() = std::move(groups);
        const uint64_t h = HandleOf(r);
        o->m_fileHandle = h;
        m_lastCarried = o;
        return m_db->store().Add(o, h, true);
    }

    // The groups of a kept record that the model does not read, after the
    // subclass marker they stood under; `kept` tells the groups it reads.
    // Those before the owner (application groups) come first, the others
    // under `marker`, the record's own subclass, extended data last.
    template <typename Kept>
    void RecordExtras(const Record& r, AcDbObject* o, const wchar_t* marker, Kept kept) {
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

    // A header variable's name: "$" and letters, digits or "_" (anything
    // else is no variable a reader would take).
    static bool IsVariableName(std::string_view v) {
        if (v.size() < 2 || v[0] != '$') return false;
        for (char c : v.substr(1))
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
        return true;
    }

    void Header(const Record& r) {
        CheckReals(r);
        // The version and code page first: they tell how the texts of the
        // variables carried through are read.
        for (size_t i = r.begin; i + 1 < r.end; ++i) {
            if (m_t[i].code != 9) continue;
            std::string_view var = Trim(m_t[i].value);
            const Tok& v = m_t[i + 1];
            if (var == "$ACADVER") m_version = std::string(Trim(v.value));
            else if (var == "$DWGCODEPAGE") m_codePage = std::string(Trim(v.value)), m_codePageLine = v.line + 1;
        }
        m_utf8 = m_version >= "AC1021";
        if (!m_decoder.Use(m_utf8, m_codePage))
            Fail(m_codePageLine, L"the code page " + Quote(m_codePage) + L" of the drawing cannot be decoded here");
        for (size_t i = r.begin; i + 1 < r.end; ++i) {
            if (m_t[i].code != 9) continue;
            std::string_view var = Trim(m_t[i].value);
            const Tok& v = m_t[i + 1];
            if (var != "$ACADVER" && var != "$DWGCODEPAGE" && var != "$HANDSEED" && var != "$CLAYER" &&
                var != "$TILEMODE" && var != "$INSUNITS" && IsVariableName(var)) {
                // Kept as it came, for the next save.
                size_t j = i + 1;
                while (j < r.end && m_t[j].code != 9) ++j;
                DxfTags groups;
                for (size_t k = i + 1; k < j; ++k) groups.push_back(RawTag(m_t[k]));
                // A variable holds one group, or a point (x, y and maybe z).
                const int c = groups.empty() ? 0 : groups[0].code;
                const bool isPoint = c >= 10 && c <= 18;
                const bool point = isPoint && groups.size() >= 2 && groups.size() <= 3 &&
                                   groups[1].code == c + 10 && (groups.size() == 2 || groups[2].code == c + 20);
                if ((groups.size() == 1 && !isPoint && c < 1000) || point)
                    Carried(m_db).header.emplace_back(Utf8ToWide(std::string(var)), std::move(groups));
                else
                    Repaired(m_t[i].line + 1, L"the header variable " + Quote(var) + L" without its one value dropped");
            }
            if (var == "$HANDSEED") m_seed = Hex(v);
            else if (var == "$CLAYER") m_clayer = std::string(v.value), m_clayerLine = v.line + 1;
            else if (var == "$TILEMODE") m_tilemode = Int(v) != 0;
            else if (var == "$INSUNITS") m_insunits = Int(v);
        }
    }

    // The tables take the handles their heads have in the file: no object of
    // the file then loses its handle to them.
    void Setup(const FileShape& shape) {
        DrawingStore& s = m_db->store();
        // What the reading makes (a layer an entity names and the table
        // lacks) takes a handle above the file's seed, never one an object
        // further on has.
        s.SetNextHandle(m_seed);
        s.blockTable = s.Add(new AcDbBlockTable, shape.blockTable, true);
        s.layerTable = s.Add(new AcDbLayerTable, shape.layerTable, true);
        s.regAppTable = s.Add(new AcDbRegAppTable, shape.appTable, true);
    }

    // The subclass marker of the record that only a kind the model keeps
    // has, or nothing.
    std::string_view MarkerOfAKeptKind(const Record& r) const {
        static constexpr std::string_view kOwn[] = {"AcDbLine", "AcDbPolyline", "AcDb2dPolyline", "AcDb3dPolyline",
                                                    "AcDbViewport"};
        for (size_t i = r.begin; i < r.end; ++i)
            if (m_t[i].code == 100)
                for (std::string_view m : kOwn)
                    if (Trim(m_t[i].value) == m) return m;
        return {};
    }

    // Kinds every reader knows; any other must be declared in the file's
    // CLASSES section, or a reader cannot tell what it is.
    bool Declared(std::string_view kind) const {
        static constexpr std::string_view kBuiltIn[] = {
            "LINE", "POINT", "CIRCLE", "ARC", "TEXT", "ATTRIB", "ATTDEF", "SHAPE", "SOLID", "TRACE", "3DFACE",
            "INSERT", "POLYLINE", "VERTEX", "SEQEND", "VIEWPORT", "ELLIPSE", "SPLINE", "REGION", "3DSOLID", "BODY",
            "RAY", "XLINE", "DIMENSION", "LEADER", "TOLERANCE", "MLINE", "MTEXT", "LWPOLYLINE", "HATCH",
            "DICTIONARY", "GROUP", "MLINESTYLE", "XRECORD", "ACAD_PROXY_OBJECT", "ACAD_PROXY_ENTITY", "LAYOUT"};
        for (std::string_view k : kBuiltIn)
            if (k == kind) return true;
        if (const CarriedStore* c = CarriedOf(m_db))
            for (const DxfTags& cls : c->classes)
                if (const DxfTag* name = FindTag(cls, 1); name && name->kind == DxfTag::Kind::Text &&
                                                          WideToUtf8(std::wstring(name->s())) == kind)
                    return true;
        return false;
    }

    uint64_t HandleOf(const Record& r) {
        for (size_t i = r.begin; i < r.end; ++i)
            if (m_t[i].code == 5 || m_t[i].code == 105) return Hex(m_t[i]);
        return 0;
    }

    bool FindGroup(const Record& r, int code) const {
        for (size_t i = r.begin; i < r.end; ++i)
            if (m_t[i].code == code) return true;
        return false;
    }

    std::wstring Group(const Record& r, int code) {
        for (size_t i = r.begin; i < r.end; ++i)
            if (m_t[i].code == code) return Text(m_t[i]);
        return L"";
    }

    // A name of a symbol table record (2), checked as the table keeps it.
    std::wstring Name(const Record& r, SymbolTable table) {
        for (size_t i = r.begin; i < r.end; ++i)
            if (m_t[i].code == 2) {
                std::wstring name = Text(m_t[i]);
                CheckName(name, m_t[i].line + 1, table);
                return name;
            }
        return L"";
    }

    // Binary data of extended data (1004) are hexadecimal digits in pairs,
    // one pair a byte: anything else fails the file where it stands.
    static void CheckBinary(const Tok& t) {
        std::string_view v = Trim(t.value);
        bool hex = v.size() % 2 == 0;
        for (char c : v) hex = hex && std::isxdigit(static_cast<unsigned char>(c));
        if (!hex)
            Fail(t.line + 1, L"malformed binary data " + Quote(t.value) +
                                 L" for group code 1004: it must be hexadecimal digits in pairs");
    }

    // A group the reading does not keep is still checked as a kept one
    // would be when its code holds a number: a real that is no finite
    // number fails the file where it stands.
    static bool HoldsReal(int code) {
        DxfTag::Kind k = KindOfCode(code);
        return k == DxfTag::Kind::Real || k == DxfTag::Kind::Point;
    }
    void CheckReals(const Record& r) const {
        for (size_t i = r.begin; i < r.end; ++i)
            if (HoldsReal(m_t[i].code)) Real(m_t[i]);
    }

    // A name the table would refuse fails the file where it stands (an empty
    // one is dealt with where it is used).
    static void CheckName(const std::wstring& name, int line, SymbolTable table) {
        if (name.empty()) return;
        std::wstring problem = SymbolNameProblem(name, table);
        if (!problem.empty()) Fail(line, problem);
    }

    void Repaired(int line, const std::wstring& what) {
        m_repairs.push_back(L"line " + std::to_wstring(line) + L": " + what);
    }

    int64_t GroupInt(const Record& r, int code, int64_t fallback) {
        for (size_t i = r.begin; i < r.end; ++i)
            if (m_t[i].code == code) return Int(m_t[i]);
        return fallback;
    }

    template <typename R>
    AcDbObjectId AddRecord(AcDbObjectId table, R* rec, const std::wstring& name, uint64_t handle) {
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

    void TableRecord(const Record& r) {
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
            // Each with a name of its own, as a table finds its records.
            std::wstring name = Group(r, 2);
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

    AcDbObjectId BlockNamed(const std::wstring& name) {
        auto* bt = Peek<AcDbBlockTable>(m_db->blockTableId());
        AcDbObjectId id = bt->find(name);
        if (id.isNull()) id = AddRecord(m_db->blockTableId(), new AcDbBlockTableRecord, name, 0);
        return id;
    }

    void BlockRecord(const Record& r) {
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

    // Reads an entity's groups: structure (handle, owner, paper space) apart,
    // points joined, extended data into its groups, unknown codes dropped.
    void Groups(const Record& r, AcDbObject* o, uint64_t* owner, bool* paper, std::wstring* blockName) {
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
    void CarriedGroups(const Record& r, AcDbCarriedEntity* o, uint64_t* owner, bool* paper) {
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

    // The subclass of an entity's groups being read: the codes the model
    // reads under its marker (under none, in older files: every code the kind
    // keeps).
    // A kind's codes by subclass marker (the codes of every subclass of that
    // marker together), made once per kind.
    struct MarkerCodes {
        std::string_view marker;
        std::vector<int> codes;
    };
    using MarkerCache = std::vector<std::pair<const std::vector<DxfSubclass>*, std::vector<MarkerCodes>>>;
    static const std::vector<MarkerCodes>& CodesByMarker(MarkerCache& made, const std::vector<DxfSubclass>* schema) {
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

    struct Subclass {
        const std::vector<DxfSubclass>* schema = nullptr;
        bool known = false;  // a marker was read
        std::string_view marker;
        const std::vector<int>* codes = nullptr;  // kept under the marker
        MarkerCache cache;                        // of this reading

        bool embedded = false;  // after 101: an object embedded in this one (the text of an attribute of several lines)

        void Reset(const std::vector<DxfSubclass>* s) {
            schema = s;
            known = false;
            embedded = false;
            marker = {};
            codes = nullptr;
        }

        void Enter(std::string_view m) {
            known = true;
            embedded = false;
            marker = m;
            codes = nullptr;
            if (!schema || m == "AcDbEntity") return;
            for (const MarkerCodes& c : CodesByMarker(cache, schema))
                if (c.marker == m) codes = &c.codes;
        }
        bool Keeps(int code) const {
            if (embedded || code == 101) return false;
            if (!known) return SchemaKeeps(schema, code);
            const auto& common = CommonEntityCodes();
            return std::find(common.begin(), common.end(), code) != common.end() ||
                   (codes && std::find(codes->begin(), codes->end(), code) != codes->end());
        }
        // The marker a group of an older file, read before any, belongs under.
        std::string_view Implied(int code) const {
            static const int kEntity[] = {6, 48, 60, 62, 67, 92, 160, 284, 310, 347, 348, 370, 380, 390, 420, 430, 440};
            if (std::find(std::begin(kEntity), std::end(kEntity), code) != std::end(kEntity)) return "AcDbEntity";
            return schema && !schema->empty() ? std::string_view(schema->front().marker) : std::string_view("AcDbEntity");
        }
    };

    // Extended data of one entity as it is read: the application whose items
    // come, and the braces its items have opened.
    struct XDataReading {
        AcDbObject* o;
        bool dropping = false;  // items of an application without a name
        int depth = 0;
        int line = 0;           // the line of the application's name
    };

    void XDataApplication(XDataReading& x, const Record& r, size_t i) {
        const Tok& t = m_t[i];
        CloseXData(x, t.line);
        std::wstring app = Text(t);
        x.line = t.line;
        x.dropping = app.empty();
        if (x.dropping) {
            Repaired(t.line + 1, L"extended data without an application name dropped");
            return;
        }
        CheckName(app, t.line + 1, SymbolTable::RegApp);
        m_xdataApps.try_emplace(app, t.line + 1);
        x.o->xdataGroups().push_back({std::move(app), {}});
        // Room for the application's items (a point's y and z join its x).
        size_t items = 0;
        for (size_t j = i + 1; j < r.end && m_t[j].code != 1001 && m_t[j].code >= 1000; ++j)
            if (!(m_t[j].code >= 1020 && m_t[j].code <= 1033 && m_t[j].code % 10 <= 3)) ++items;
        x.o->xdataGroups().back().items.reserve(items);
    }

    // A text of extended data holds at most 255 bytes: a longer one is cut
    // on a whole character, and the cut reported.
    void CutXDataText(const Tok& t, DxfTag& tag) {
        const size_t size = Utf8Size(tag.s());
        if (size <= kXDataTextBytes) return;
        std::wstring_view cut = CutToUtf8Bytes(tag.s(), kXDataTextBytes);
        Repaired(t.line + 1, L"a text of extended data of " + std::to_wstring(size) + L" bytes cut to " +
                                 std::to_wstring(Utf8Size(cut)) + L" (group code " + std::to_wstring(t.code) +
                                 L", at most " + std::to_wstring(kXDataTextBytes) + L")");
        tag = DxfTag::Text(t.code, cut);
    }

    void XDataItem(XDataReading& x, const Tok& t, DxfTag tag) {
        // Items before any application have no owner to go to.
        if (x.dropping || x.o->xdataGroups().empty()) return;
        if (t.code == 1002) {
            if (tag.s() == L"{") {
                ++x.depth;
            } else if (tag.s() == L"}") {
                if (x.depth == 0) {
                    Repaired(t.line + 1, L"a closing brace of extended data without its opening one dropped");
                    return;
                }
                --x.depth;
            } else {
                Fail(t.line + 1, L"a brace of extended data must be \"{\" or \"}\", found " + Quote(t.value));
            }
        }
        x.o->xdataGroups().back().items.push_back(std::move(tag));
    }

    // The braces an application's data left open are closed at its end.
    void CloseXData(XDataReading& x, int line) {
        if (x.depth > 0) {
            Repaired(line, std::to_wstring(x.depth) + L" brace(s) of extended data closed");
            for (; x.depth > 0; --x.depth) x.o->xdataGroups().back().items.push_back(DxfTag::Text(1002, L"}"));
        }
        x.dropping = false;
    }

    // Reads the point whose x stands at i; gives how many groups right after
    // it were its y and z. They are the groups of codes x + 10 and x + 20:
    // right after it in most files, but anywhere before the next x of that
    // code in others (older writers put 10 11 20 21 30 31). A group taken
    // from further on is marked, and passed over when its turn comes. A
    // point without its y is read at y = 0 and reported; z may be missing
    // (a point in the plane).
    size_t ReadPoint(const Record& r, size_t i, double p[3]) {
        const int code = m_t[i].code;
        p[0] = Real(m_t[i]), p[1] = 0, p[2] = 0;
        bool found[2] = {false, false};
        size_t j = i + 1;
        for (int k = 0; k < 2 && j < r.end && m_t[j].code == code + 10 * (k + 1); ++k, ++j) {
            p[k + 1] = Real(m_t[j]);
            found[k] = true;
        }
        const size_t span = j - i - 1;
        if (!found[1]) {
            for (size_t k = j; k < r.end && m_t[k].code != code && m_t[k].code != 1001; ++k)
                for (int c = 0; c < 2; ++c)
                    if (!found[c] && m_t[k].code == code + 10 * (c + 1)) {
                        p[c + 1] = Real(m_t[k]);
                        found[c] = true;
                        m_t[k].code = kTaken;
                        break;
                    }
        }
        if (!found[0])
            Repaired(m_t[i].line + 1, L"the point of group " + std::to_wstring(code) + L" has no y (group " +
                                      std::to_wstring(code + 10) + L"): 0 taken");
        return span;
    }

    size_t ReadTag(const Record& r, size_t i, DxfTag& tag) {
        const Tok& t = m_t[i];
        if (IsPointCode(t.code)) {
            // Mostly x, y and z one after the other.
            if (i + 2 < r.end && m_t[i + 1].code == t.code + 10 && m_t[i + 2].code == t.code + 20) {
                tag = DxfTag::Point(t.code, Real(t), Real(m_t[i + 1]), Real(m_t[i + 2]));
                return 2;
            }
            double p[3];
            size_t n = ReadPoint(r, i, p);
            tag = DxfTag::Point(t.code, p[0], p[1], p[2]);
            return n;
        }
        switch (KindOfCode(t.code)) {
        case DxfTag::Kind::Real: tag = DxfTag::Real(t.code, Real(t)); break;
        case DxfTag::Kind::Int: tag = DxfTag::Int(t.code, Int(t)); break;
        default: tag = DxfTag::Text(t.code, Text(t)); break;
        }
        return 0;
    }

    // Every vertex of a lightweight polyline gets its own bulge.
    static void NormaliseLw(DxfTags& d) {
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

    // A kind not kept is skipped whole, its numbers checked all the same.
    void Skip(const Record& r) {
        CheckReals(r);
        ++m_skipped[std::string(r.kind)];
    }

    void EntityRecord(const Record& r, int inBlock) {
        std::wstring& kind = m_kind;
        kind.clear();
        AppendWide(kind, r.kind);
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
            DbStub* s = m_db->store().ByHandle(owner);
            if (s && AcDbBlockTableRecord::cast(s->object)) block = AcDbObjectId(s);
            else block = BlockNamed(paper ? ACDB_PAPER_SPACE : ACDB_MODEL_SPACE);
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
    void FinishPending() {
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

    void ObjectRecord(const Record& r) {
        CheckReals(r);
        if (r.kind != "LAYOUT") {
            if (!CarriedObjectKind(r.kind)) {
                Skip(r);
            } else if (!Declared(r.kind)) {
                Repaired(r.line, L"a " + Utf8ToWide(std::string(r.kind)) +
                                     L", a kind the file's classes do not declare, dropped");
            } else if (m_version >= "AC1012" && r.kind != "ACDBPLACEHOLDER" && !FindGroup(r, 100)) {
                // Every object of such a file but a placeholder names its
                // parts; one without any was cut short, and a reader that
                // knows its kind would refuse it.
                Repaired(r.line, L"a " + Utf8ToWide(std::string(r.kind)) + L" without its groups dropped");
            } else {
                Carried(m_db).objects.push_back(CarryObject(r));
            }
            return;
        }
        std::wstring name;
        int tab = 0;
        uint64_t block = 0;
        bool inLayout = false;
        for (size_t i = r.begin; i < r.end; ++i) {
            const Tok& t = m_t[i];
            if (t.code == 100) inLayout = Trim(t.value) == "AcDbLayout";
            else if (inLayout && t.code == 1) name = Text(t);
            else if (inLayout && t.code == 71) tab = static_cast<int>(Int(t));
            else if (inLayout && t.code == 330) block = Hex(t);
        }
        if (name.empty()) return;
        m_layouts.push_back({name, tab, block, HandleOf(r)});
    }

    void Finish() {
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
            DbStub* bs = s.ByHandle(l.block);
            auto* b = bs ? AcDbBlockTableRecord::cast(bs->object) : nullptr;
            if (!b || b->isLayout() || !FindLayout(m_db, l.name).isNull()) continue;
            MakeLayout(l.name, b->objectId(), l.tab, l.handle);
        }
        auto* bt = Peek<AcDbBlockTable>(m_db->blockTableId());
        if (!Peek<AcDbBlockTableRecord>(model)->isLayout()) MakeLayout(L"Model", model, 0, 0);
        int n = 1;
        for (AcDbObjectId id : bt->recordIds()) {
            auto* b = Peek<AcDbBlockTableRecord>(id);
            if (b->isLayout() || b->name().rfind(L"*Paper_Space", 0) != 0) continue;
            while (!FindLayout(m_db, L"Layout" + std::to_wstring(n)).isNull()) ++n;
            MakeLayout(L"Layout" + std::to_wstring(n), id, n, 0);
        }
        std::stable_sort(s.layouts.begin(), s.layouts.end(), [](AcDbObjectId a, AcDbObjectId b) {
            return Peek<AcDbLayout>(a)->getTabOrder() < Peek<AcDbLayout>(b)->getTabOrder();
        });
        // A layout's block is drawn on its own sheet, never inserted: the
        // database refuses such a reference, and so does the reading.
        for (auto& [ref, name] : m_refNames) {
            const bool paper = name.size() >= 12 && EqualNoCase(name.substr(0, 12), ACDB_PAPER_SPACE);
            if (paper || EqualNoCase(name, ACDB_MODEL_SPACE))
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
        // Units beyond the known ones read as none, as a drawing without them.
        if (m_insunits > AcDb::kUnitsUndefined && m_insunits <= AcDb::kUnitsMax)
            s.insunits = static_cast<AcDb::UnitsValue>(m_insunits);
    }

    void MakeLayout(const std::wstring& name, AcDbObjectId block, int tab, uint64_t handle) {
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

    struct LayoutRec {
        std::wstring name;
        int tab;
        uint64_t block, handle;
    };

    std::vector<Tok> m_t;  // the groups of the object being read, its 0 first
    AcDbDatabase* m_db;
    std::string m_version = "AC1015";
    std::string m_clayer;
    int m_clayerLine = 0;
    bool m_utf8 = false;
    std::string m_codePage;
    int m_codePageLine = 0;
    dxfread::TextDecoder m_decoder;
    int m_badTextLine = 0;  // the last line whose text was reported
    bool m_tilemode = true;
    int64_t m_insunits = 0;
    uint64_t m_seed = 0;
    AcDbObjectId m_block;
    AcDbEntity* m_pending = nullptr;
    AcDbObjectId m_pendingBlock;
    VertexOwner* m_pendingList = nullptr;
    AcDbCarriedEntity* m_pendingCarried = nullptr;
    AcDbObject* m_lastCarried = nullptr;  // what the record before was carried as
    Subclass m_sub;
    std::vector<std::pair<AcDbBlockReference*, std::wstring>> m_refNames;
    std::map<const AcDbBlockReference*, int> m_refLines;
    std::map<std::wstring, int> m_xdataApps;  // with the line that first names each
    std::vector<std::wstring> m_repairs;
    int m_pendingLine = 0;
    std::wstring m_pendingKind;
    std::map<DbStub*, uint64_t> m_blockLayoutHandle;
    std::vector<LayoutRec> m_layouts;
    std::map<std::string, int> m_skipped;
    DxfTags m_groups;
    std::wstring m_kind;
    std::wstring m_table;  // the table being read
    std::string_view m_extraMarker;  // the subclass of the last group carried
    // The last layer name found good (never a real value at first), a copy:
    // the text it was read from moves on.
    std::string m_checkedLayer{"\n"};
};

}  // namespace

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
