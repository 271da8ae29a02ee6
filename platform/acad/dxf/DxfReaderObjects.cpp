// The reading of a drawing, its OBJECTS section (the layouts kept, the
// other objects carried as they came), and which kinds are carried through
// and known to the file.
#include <cctype>

#include "DxfClasses.h"
#include "DxfReaderImpl.h"
#include "HostText.h"

namespace vplat::dxfread {

// Kinds carried through: a name as the format writes kinds, and none of
// the section's structure, tables or records (an entity where an object
// belongs, or the reverse, is no such thing).
// Upper-case letters, digits and "_", a letter among them (3DFACE is a
// kind, 256 is not).
bool Reader::IsKindName(std::string_view k) {
    bool letter = false;
    for (char c : k) {
        const bool upper = std::isupper(static_cast<unsigned char>(c));
        if (!upper && !std::isdigit(static_cast<unsigned char>(c)) && c != '_') return false;
        letter = letter || upper;
    }
    return letter;
}
bool Reader::PlainKind(std::string_view k) {
    if (!IsKindName(k)) return false;
    static const char* const kStructure[] = {"SECTION", "ENDSEC", "TABLE", "ENDTAB", "BLOCK", "ENDBLK", "EOF",
                                              "CLASS",   "LAYER",  "LTYPE", "STYLE",  "VIEW",  "UCS",    "VPORT",
                                              "APPID",   "DIMSTYLE", "BLOCK_RECORD", "LAYOUT"};
    for (const char* s : kStructure)
        if (k == s) return false;
    return true;
}
bool Reader::CarriedEntityKind(std::string_view k) {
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
bool Reader::CarriedObjectKind(std::string_view k) {
    static const char* const kEntities[] = {"LINE", "CIRCLE", "ARC", "TEXT", "MTEXT", "INSERT", "ATTRIB", "ATTDEF",
                                            "POLYLINE", "VERTEX", "SEQEND", "LWPOLYLINE", "3DFACE", "VIEWPORT",
                                            "POINT", "SOLID", "HATCH", "DIMENSION", "ELLIPSE", "SPLINE"};
    for (const char* s : kEntities)
        if (k == s) return false;
    return PlainKind(k);
}

// Kinds every reader knows; any other must be declared in the file's
// CLASSES section, or a reader cannot tell what it is.
bool Reader::Declared(std::string_view kind) const {
    static constexpr std::string_view kBuiltIn[] = {
        "LINE", "POINT", "CIRCLE", "ARC", "TEXT", "ATTRIB", "ATTDEF", "SHAPE", "SOLID", "TRACE", "3DFACE",
        "INSERT", "POLYLINE", "VERTEX", "SEQEND", "VIEWPORT", "ELLIPSE", "SPLINE", "REGION", "3DSOLID", "BODY",
        "RAY", "XLINE", "DIMENSION", "LEADER", "TOLERANCE", "MLINE", "MTEXT", "LWPOLYLINE", "HATCH",
        "OLEFRAME", "OLE2FRAME",
        "DICTIONARY", "GROUP", "MLINESTYLE", "XRECORD", "ACAD_PROXY_OBJECT", "ACAD_PROXY_ENTITY", "LAYOUT"};
    for (std::string_view k : kBuiltIn)
        if (k == kind) return true;
    if (ClassOfKind(kind)) return true;
    if (const CarriedStore* c = CarriedOf(m_db))
        for (const DxfTags& cls : c->classes)
            if (const DxfTag* name = FindTag(cls, 1); name && name->kind == DxfTag::Kind::Text &&
                                                      WideToUtf8(std::wstring(name->s())) == kind)
                return true;
    return false;
}

// The subclass marker of the record that only a kind the model keeps
// has, or nothing.
std::string_view Reader::MarkerOfAKeptKind(const Record& r) const {
    static constexpr std::string_view kOwn[] = {"AcDbLine", "AcDbPolyline", "AcDb2dPolyline", "AcDb3dPolyline",
                                                "AcDbViewport"};
    for (size_t i = r.begin; i < r.end; ++i)
        if (m_t[i].code == 100)
            for (std::string_view m : kOwn)
                if (Trim(m_t[i].value) == m) return m;
    return {};
}

// A record of a table or the OBJECTS section kept as it came.
AcDbObjectId Reader::CarryObject(const Record& r) {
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

void Reader::ObjectRecord(const Record& r) {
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
            AcDbObjectId id = CarryObject(r);
            Carried(m_db).objects.push_back(id);
            m_objectLines.emplace(id.stub(), r.line);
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

}  // namespace vplat::dxfread
