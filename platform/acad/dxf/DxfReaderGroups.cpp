// The reading of a drawing, the groups of one record: texts in the file's
// encoding, numbers and points, groups carried as the file gave them, and
// the checks every group is put to.
#include <charconv>
#include <cctype>
#include <iterator>

#include "DxfReaderImpl.h"
#include "HostText.h"

namespace vplat::dxfread {

// A text of the file, in the encoding the file declares. Bytes that
// are no character become U+FFFD, reported once for their line.
std::wstring Reader::Text(const Tok& t) {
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
DxfTag Reader::RawTag(const Tok& t) {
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
size_t Reader::RawInto(const Record& r, size_t i, DxfTags& out) {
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

DxfTags Reader::RawGroups(const Record& r) {
    DxfTags out;
    out.reserve(r.end - r.begin);
    for (size_t i = r.begin; i < r.end; ++i)
        if (m_t[i].code != kTaken) i += RawInto(r, i, out);
    return LastXData(std::move(out));
}

// Extended data stands last, each application's items after its name:
// items of no application, or of one whose name a table cannot hold,
// are left out.
DxfTags Reader::LastXData(DxfTags in) {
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

uint64_t Reader::HandleOf(const Record& r) {
    for (size_t i = r.begin; i < r.end; ++i)
        if (m_t[i].code == 5 || m_t[i].code == 105) return Hex(m_t[i]);
    return 0;
}

bool Reader::FindGroup(const Record& r, int code) const {
    for (size_t i = r.begin; i < r.end; ++i)
        if (m_t[i].code == code) return true;
    return false;
}

std::wstring Reader::Group(const Record& r, int code) {
    for (size_t i = r.begin; i < r.end; ++i)
        if (m_t[i].code == code) return Text(m_t[i]);
    return L"";
}

// A name of a symbol table record (2), checked as the table keeps it.
std::wstring Reader::Name(const Record& r, SymbolTable table) {
    for (size_t i = r.begin; i < r.end; ++i)
        if (m_t[i].code == 2) {
            std::wstring name = Text(m_t[i]);
            CheckName(name, m_t[i].line + 1, table);
            return name;
        }
    return L"";
}

int64_t Reader::GroupInt(const Record& r, int code, int64_t fallback) {
    for (size_t i = r.begin; i < r.end; ++i)
        if (m_t[i].code == code) return Int(m_t[i]);
    return fallback;
}

// Binary data of extended data (1004) are hexadecimal digits in pairs,
// one pair a byte: anything else fails the file where it stands.
void Reader::CheckBinary(const Tok& t) {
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
bool Reader::HoldsReal(int code) {
    DxfTag::Kind k = KindOfCode(code);
    return k == DxfTag::Kind::Real || k == DxfTag::Kind::Point;
}

void Reader::CheckReals(const Record& r) const {
    for (size_t i = r.begin; i < r.end; ++i)
        if (HoldsReal(m_t[i].code)) Real(m_t[i]);
}

// A name the table would refuse fails the file where it stands (an empty
// one is dealt with where it is used).
void Reader::CheckName(const std::wstring& name, int line, SymbolTable table) {
    if (name.empty()) return;
    std::wstring problem = SymbolNameProblem(name, table, true);
    if (!problem.empty()) Fail(line, problem);
}

void Reader::Repaired(int line, const std::wstring& what) {
    m_repairs.push_back(L"line " + std::to_wstring(line) + L": " + what);
}

// Reads the point whose x stands at i; gives how many groups right after
// it were its y and z. They are the groups of codes x + 10 and x + 20:
// right after it in most files, but anywhere before the next x of that
// code in others (older writers put 10 11 20 21 30 31). A group taken
// from further on is marked, and passed over when its turn comes. A
// point without its y is read at y = 0 and reported; z may be missing
// (a point in the plane).
size_t Reader::ReadPoint(const Record& r, size_t i, double p[3]) {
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

size_t Reader::ReadTag(const Record& r, size_t i, DxfTag& tag) {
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

}  // namespace vplat::dxfread
