/*
 * Checks a DXF text against what a program reading it would rely on, and returns each breach as a
 * "line N: ..." string. Split turns the text into code/value groups, and Records cuts those groups
 * into records while reading $ACADVER and $HANDSEED from the header. The later passes read what
 * Records stored: Handles fills the handle map that Owners then resolves pointers through, and
 * Viewports uses the release found in the header. The checker keeps string_views into the caller's
 * text, so that text must outlive it; Breaches makes and uses a checker within one call.
 */
#include "DrawingTrust.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace drawing_trust {

namespace {

// One code/value pair. Its line is the value's line, so breaches about a value point at the value
// itself.
struct Group {
    int code;
    std::string_view value;
    int line;  // of the value
};

// One record: the kind from its 0 group, the section it lies in, the line of that kind, and every
// group up to the next 0 group.
struct Record {
    std::string_view kind;
    std::string_view section;
    int line;
    std::vector<Group> groups;
};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

// Reads a trimmed, whole hexadecimal handle. Trailing text or an empty string fails, so "1A" gives
// 26 but "1A " after trimming is accepted while "1G" and "" are not.
bool Hex(std::string_view s, uint64_t& h) {
    s = Trim(s);
    auto r = std::from_chars(s.data(), s.data() + s.size(), h, 16);
    // The emptiness test matters because from_chars on an empty range does not move ptr, so ptr ==
    // end alone would accept "".
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

// Kinds every reader knows without a class entry.
const std::unordered_set<std::string_view> kBuiltIn = {
    "LINE", "POINT", "CIRCLE", "ARC", "TEXT", "ATTRIB", "ATTDEF", "SHAPE", "SOLID", "TRACE", "3DFACE", "INSERT",
    "POLYLINE", "VERTEX", "SEQEND", "VIEWPORT", "ELLIPSE", "SPLINE", "REGION", "3DSOLID", "BODY", "RAY", "XLINE",
    "DIMENSION", "LEADER", "TOLERANCE", "MLINE", "MTEXT", "LWPOLYLINE", "HATCH", "OLEFRAME", "OLE2FRAME", "BLOCK",
    "ENDBLK",
    // objects
    "DICTIONARY", "GROUP", "MLINESTYLE", "XRECORD", "ACAD_PROXY_OBJECT",
    // a proxy entity has a class number of its own (498), as a proxy object has (499)
    "ACAD_PROXY_ENTITY",
    // table records and tables
    "TABLE", "VPORT", "LTYPE", "LAYER", "STYLE", "VIEW", "UCS", "APPID", "DIMSTYLE", "BLOCK_RECORD"};

// The groups of a paper-space viewport, by the release that added them.
const std::vector<std::pair<std::string_view, std::vector<int>>> kViewportGroups = {
    {"AC1015", {10, 20, 30, 40, 41, 68, 69, 12, 22, 13, 23, 14, 24, 15, 25, 16, 26, 36, 17, 27, 37, 42, 43, 44, 45,
                50, 51, 72, 90, 1, 281, 71, 74, 110, 120, 130, 111, 121, 131, 112, 122, 132, 79, 146}},
    {"AC1018", {170}},
    {"AC1021", {61, 292, 282, 141, 142}},
};

// The group-code ranges whose values are read as reals by the Values pass.
bool HoldsReal(int code) {
    return (code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
           (code >= 460 && code <= 469) || (code >= 1010 && code <= 1059);
}

bool IsPointer(int code) { return code == 330 || code == 340 || code == 350 || code == 360; }

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx); "é" is the bytes C3 A9 and
// counts as 1.
size_t Utf8Characters(std::string_view s) {
    size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

class Checker {
public:
    explicit Checker(const std::string& text) : m_text(text) {}

    // The order is fixed: Records fills m_records, m_release and m_seed, Handles fills m_byHandle,
    // and Owners looks handles up in that map. A malformed group structure stops everything after
    // Split's one breach.
    std::vector<std::string> Run() {
        if (!Split()) return m_out;
        Records();
        Handles();
        Owners();
        Classes();
        Viewports();
        Values();
        return m_out;
    }

private:
    void Breach(int line, const std::string& what) { m_out.push_back("line " + std::to_string(line) + ": " + what); }

    // Lines are split on '\n' with one trailing '\r' dropped. A final newline adds no empty line,
    // so "0\nEOF\n" is two lines, one group.
    bool Split() {
        std::vector<std::pair<std::string_view, int>> lines;
        size_t at = 0;
        int n = 0;
        while (at < m_text.size()) {
            size_t end = m_text.find('\n', at);
            if (end == std::string::npos) end = m_text.size();
            std::string_view l(m_text.data() + at, end - at);
            if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
            lines.push_back({l, ++n});
            at = end + 1;
        }
        // Groups are pairs of lines, so an odd count leaves a code without a value.
        if (lines.size() % 2) {
            Breach(n, "an odd number of lines: the last group has no value");
            return false;
        }
        for (size_t i = 0; i < lines.size(); i += 2) {
            int code = 0;
            std::string_view c = Trim(lines[i].first);
            auto r = std::from_chars(c.data(), c.data() + c.size(), code);
            // A code line must be a whole decimal integer after trimming. The first bad one ends
            // the split, since any later pairing would be off by one line.
            if (r.ec != std::errc() || r.ptr != c.data() + c.size()) {
                Breach(lines[i].second, "a group code was expected");
                return false;
            }
            m_groups.push_back({code, lines[i + 1].first, lines[i + 1].second});
        }
        return true;
    }

    // A record runs from a 0 group up to the next 0 group. Within the header no 0 group follows
    // SECTION until ENDSEC, so every $ variable lies in the body of the SECTION record itself.
    // That body is scanned for code 9 names and then dropped. SECTION, ENDSEC and EOF records are
    // never stored.
    void Records() {
        std::string_view section;
        for (size_t i = 0; i < m_groups.size(); ++i) {
            const Group& g = m_groups[i];
            if (g.code != 0) continue;
            std::string_view kind = Trim(g.value);
            size_t j = i + 1;
            while (j < m_groups.size() && m_groups[j].code != 0) ++j;
            std::vector<Group> body(m_groups.begin() + static_cast<std::ptrdiff_t>(i + 1),
                                    m_groups.begin() + static_cast<std::ptrdiff_t>(j));
            // The section name is the first group after SECTION. It stays current for every record
            // up to the next SECTION.
            if (kind == "SECTION") section = body.empty() ? std::string_view() : Trim(body[0].value);
            if (kind == "ENDSEC" || kind == "EOF" || (kind == "SECTION" && section != "HEADER")) continue;
            if (section == "HEADER") {
                // Stops one short of the end, because each variable's value is read from the group
                // after its 9 group.
                for (size_t k = 0; k + 1 < body.size(); ++k) {
                    if (body[k].code != 9) continue;
                    if (Trim(body[k].value) == "$ACADVER") m_release = Trim(body[k + 1].value);
                    if (Trim(body[k].value) == "$HANDSEED") {
                        m_seedLine = body[k + 1].line;
                        if (!Hex(body[k + 1].value, m_seed)) Breach(body[k + 1].line, "$HANDSEED is no handle");
                    }
                }
                continue;
            }
            m_records.push_back({kind, section, g.line, std::move(body)});
        }
        // m_seedLine stays 0 unless $HANDSEED was seen, and 0 is never a real line number, so it
        // also serves as "no seed".
        if (m_seedLine == 0) Breach(1, "the header has no $HANDSEED");
    }

    // End-of-table markers and class entries carry no handle, so they are exempt from the handle
    // rules.
    static bool NeedsHandle(const Record& r) { return r.kind != "ENDTAB" && r.kind != "CLASS"; }

    // The handle group: 5, or 105 for a dimension style.
    static const Group* HandleGroup(const Record& r) {
        for (const Group& g : r.groups)
            if (g.code == 5 || (g.code == 105 && r.kind == "DIMSTYLE")) return &g;
        return nullptr;
    }

    // Every stored record except those exempt needs a nonzero hexadecimal handle. The first record
    // with a given value keeps it in m_byHandle, and later duplicates are reported. Each handle is
    // also compared with the seed whenever $HANDSEED was seen.
    void Handles() {
        for (size_t i = 0; i < m_records.size(); ++i) {
            const Record& r = m_records[i];
            if (!NeedsHandle(r)) continue;
            const Group* g = HandleGroup(r);
            uint64_t h = 0;
            if (!g) {
                Breach(r.line, std::string(r.kind) + " without a handle");
                continue;
            }
            if (!Hex(g->value, h) || h == 0) {
                Breach(g->line, std::string(r.kind) + ": \"" + std::string(g->value) + "\" is no handle");
                continue;
            }
            if (!m_byHandle.emplace(h, i).second)
                Breach(g->line, std::string(r.kind) + ": handle " + std::string(Trim(g->value)) + " taken already");
            if (m_seedLine && h >= m_seed)
                Breach(g->line, std::string(r.kind) + ": handle " + std::string(Trim(g->value)) +
                                    " not below $HANDSEED " + std::string(Trim(SeedText())));
        }
    }

    // Finds the seed's value again through the line recorded for it. Only the number was kept in
    // m_seed, and the message quotes the text.
    std::string_view SeedText() const {
        for (const Group& g : m_groups)
            if (g.line == m_seedLine) return g.value;
        return {};
    }

    // Resolves a pointer's text to its record, or null when it is no hex number or no record holds
    // that handle.
    const Record* ByHandle(std::string_view text) const {
        uint64_t h = 0;
        if (!Hex(text, h)) return nullptr;
        auto it = m_byHandle.find(h);
        return it == m_byHandle.end() ? nullptr : &m_records[it->second];
    }

    // First checks that every nonzero pointer resolves. 102 groups "{..." and "}" bracket
    // application groups, so a 330 inside one, such as a reactor list, is not the owner: only the
    // first 330 at depth 0 counts. Then, for entities in ENTITIES or BLOCKS, an entity's owner
    // must be a block record. A VERTEX, ATTRIB or SEQEND must instead be owned by the last entity
    // that passed that test.
    void Owners() {
        const Record* lastMain = nullptr;  // the entity that vertices, attributes and end markers belong to
        for (const Record& r : m_records) {
            int depth = 0;
            const Group* owner = nullptr;
            for (const Group& g : r.groups) {
                if (g.code == 102) {
                    std::string_view v = Trim(g.value);
                    depth += !v.empty() && v.front() == '{' ? 1 : v == "}" ? -1 : 0;
                    continue;
                }
                if (!IsPointer(g.code) || Trim(g.value) == "0") {
                    // A 330 of "0" is still taken as the owner here, so the check below reports it
                    // as missing rather than as a dangling pointer.
                    if (g.code == 330 && depth == 0 && !owner) owner = &g;
                    continue;
                }
                if (!ByHandle(g.value))
                    Breach(g.line, std::string(r.kind) + ": group " + std::to_string(g.code) + " names " +
                                       std::string(Trim(g.value)) + ", no object of the file");
                if (g.code == 330 && depth == 0 && !owner) owner = &g;
            }
            const bool entity = (r.section == "ENTITIES" || r.section == "BLOCKS");
            if (!entity) continue;
            const bool sub = r.kind == "VERTEX" || r.kind == "ATTRIB" || r.kind == "SEQEND";
            if (!owner || Trim(owner->value) == "0") {
                Breach(r.line, std::string(r.kind) + " without an owner");
                continue;
            }
            const Record* o = ByHandle(owner->value);
            // An owner that names no record was already reported by the pointer check above.
            if (!o) continue;
            if (sub) {
                if (o != lastMain)
                    Breach(owner->line, std::string(r.kind) + " owned by another object than its entity");
            } else {
                if (o->kind != "BLOCK_RECORD")
                    Breach(owner->line, std::string(r.kind) + " owned by a " + std::string(o->kind) +
                                            ", not a block record");
                // Only an entity whose owner resolved becomes the parent that following vertices,
                // attributes and end markers are checked against.
                lastMain = &r;
            }
        }
    }

    // Group 1 of each CLASS record gives a record name the file declares. Any other kind outside
    // kBuiltIn must be among them, and each missing kind is reported once, at its first record.
    void Classes() {
        std::set<std::string_view> classes;
        for (const Record& r : m_records)
            if (r.kind == "CLASS")
                for (const Group& g : r.groups)
                    if (g.code == 1) classes.insert(Trim(g.value));
        std::set<std::string_view> missing;
        for (const Record& r : m_records) {
            if (r.kind == "CLASS" || r.kind == "ENDTAB" || kBuiltIn.count(r.kind) || classes.count(r.kind)) continue;
            if (missing.insert(r.kind).second)
                Breach(r.line, std::string(r.kind) + " has no entry in the CLASSES section");
        }
    }

    // Release names share one length and form, so comparing them as strings orders them. For
    // "AC1018" the wanted codes are the AC1015 list plus 170. With no $ACADVER the default
    // "AC1009" precedes every entry, and nothing is wanted.
    void Viewports() {
        std::vector<int> wanted;
        for (const auto& [release, codes] : kViewportGroups)
            if (release <= m_release) wanted.insert(wanted.end(), codes.begin(), codes.end());
        for (const Record& r : m_records) {
            if (r.kind != "VIEWPORT") continue;
            bool paper = false;
            for (const Group& g : r.groups)
                if (g.code == 67 && Trim(g.value) == "1") paper = true;
            if (!paper) continue;
            std::set<int> has;
            bool inViewport = false;
            // Only groups after the AcDbViewport subclass marker and before the next 100 count,
            // and extended data (1000 and above) is left out.
            for (const Group& g : r.groups) {
                if (g.code == 100) inViewport = Trim(g.value) == "AcDbViewport";
                else if (inViewport && g.code < 1000) has.insert(g.code);
            }
            std::string lacking;
            for (int c : wanted)
                if (!has.count(c)) lacking += (lacking.empty() ? "" : " ") + std::to_string(c);
            if (!lacking.empty())
                Breach(r.line, "a paper-space VIEWPORT of " + std::string(m_release) + " lacks the groups " + lacking);
        }
    }

    // Per record: a group below 1000 after the first 1001 is reported once. Each text group 1000
    // to 1005, leaving out 1004, over 255 bytes is reported with its byte and character counts.
    // Every real-valued group must be a whole, finite number.
    void Values() {
        for (const Record& r : m_records) {
            // Extended data stands last: a reader takes what follows it as more of it.
            bool xdata = false, reported = false;
            for (const Group& g : r.groups) {
                xdata = xdata || g.code == 1001;
                if (xdata && g.code < 1000 && !reported) {
                    Breach(g.line,
                           std::string(r.kind) + ": group " + std::to_string(g.code) + " after the extended data");
                    reported = true;
                }
                if (g.code >= 1000 && g.code <= 1005 && g.code != 1004 && g.value.size() > 255)
                    Breach(g.line, "a text of extended data of " + std::to_string(g.value.size()) + " bytes (" +
                                       std::to_string(Utf8Characters(g.value)) + " characters; at most 255 bytes)");
                if (HoldsReal(g.code)) {
                    std::string v(Trim(g.value));
                    char* end = nullptr;
                    const double d = std::strtod(v.c_str(), &end);
                    // strtod must use the whole trimmed text. "nan" and "inf" parse but fail
                    // isfinite, and "1.5x" leaves *end nonzero.
                    if (v.empty() || *end || !std::isfinite(d))
                        Breach(g.line, "group " + std::to_string(g.code) + ": \"" + v + "\" is no finite number");
                }
            }
        }
    }

    // Borrowed, not owned: every string_view in the groups and records points into this text.
    const std::string& m_text;
    std::vector<Group> m_groups;
    std::vector<Record> m_records;
    std::unordered_map<uint64_t, size_t> m_byHandle;
    // The release assumed when the header names none; it selects no viewport groups.
    std::string_view m_release = "AC1009";
    uint64_t m_seed = 0;
    int m_seedLine = 0;
    std::vector<std::string> m_out;
};

}  // namespace

// A fresh checker per call, so no state passes between files.
std::vector<std::string> Breaches(const std::string& text) { return Checker(text).Run(); }

}  // namespace drawing_trust
