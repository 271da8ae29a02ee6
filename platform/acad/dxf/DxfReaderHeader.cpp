// The reading of a drawing, its header: the variables the drawing keeps,
// those carried through as they came, and the heads of the tables.
#include <cctype>

#include "DxfReaderImpl.h"
#include "HostText.h"

namespace vplat::dxfread {

// A header variable's name: "$" and letters, digits or "_" (anything
// else is no variable a reader would take).
bool Reader::IsVariableName(std::string_view v) {
    if (v.size() < 2 || v[0] != '$') return false;
    for (char c : v.substr(1))
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

void Reader::Header(const Record& r) {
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
    if (!m_utf8 && EqualNoCase(Utf8ToWide(m_codePage), L"UNDEFINED"))
        Repaired(m_codePageLine, L"the code page " + Quote(m_codePage) + L" names none: texts read as ANSI_1252");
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
void Reader::Setup(const FileShape& shape) {
    DrawingStore& s = m_db->store();
    // What the reading makes (a layer an entity names and the table
    // lacks) takes a handle above the file's seed, never one an object
    // further on has.
    s.SetNextHandle(m_seed);
    s.blockTable = s.Add(new AcDbBlockTable, shape.blockTable, true);
    s.layerTable = s.Add(new AcDbLayerTable, shape.layerTable, true);
    s.regAppTable = s.Add(new AcDbRegAppTable, shape.appTable, true);
}

}  // namespace vplat::dxfread
