#include "DxfText.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <vector>

#include "HostText.h"

namespace vplat::dxfread {

namespace {

constexpr wchar_t kReplacement = 0xFFFD;
const iconv_t kNoIconv = reinterpret_cast<iconv_t>(-1);

// Code page 1252 from 0x80 to 0x9F; the rest is Latin-1.
const wchar_t k1252[32] = {0x20AC, 0x81,   0x201A, 0x192,  0x201E, 0x2026, 0x2020, 0x2021, 0x2C6,  0x2030, 0x160,
                           0x2039, 0x152,  0x8D,   0x17D,  0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                           0x2013, 0x2014, 0x2DC,  0x2122, 0x161,  0x203A, 0x153,  0x9D,   0x17E,  0x178};

// The value of an escape \U+XXXX standing at `at`, or -1.
long Escape(std::string_view s, size_t at) {
    if (at + 7 > s.size() || s[at] != '\\' || s[at + 1] != 'U' || s[at + 2] != '+') return -1;
    unsigned v = 0;
    auto r = std::from_chars(s.data() + at + 3, s.data() + at + 7, v, 16);
    return r.ec == std::errc() && r.ptr == s.data() + at + 7 ? long(v) : -1;
}

}  // namespace

std::string IconvName(std::string_view codePage) {
    std::string up;
    for (char c : codePage) up += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // "UNDEFINED" (some writers' word for none) names none: 1252, as for a file without one.
    if (up.empty() || up == "ANSI_1252" || up == "UNDEFINED") return "";
    if (up.rfind("ANSI_", 0) == 0) return "CP" + up.substr(5);
    if (up.rfind("DOS", 0) == 0) return "CP" + up.substr(3);
    if (up.rfind("ISO8859-", 0) == 0) return "ISO-8859-" + up.substr(8);
    if (up == "MACINTOSH" || up == "BIG5" || up == "JOHAB") return up;
    if (up == "MAC-ROMAN" || up == "MACROMAN") return "MACINTOSH";
    if (up == "GB2312") return "GBK";
    if (up == "KSC5601") return "CP949";
    return up;
}

TextDecoder::~TextDecoder() {
    if (m_iconv != kNoIconv) iconv_close(m_iconv);
}

bool TextDecoder::Use(bool utf8, std::string_view codePage) {
    m_utf8 = utf8;
    if (m_iconv != kNoIconv) iconv_close(m_iconv), m_iconv = kNoIconv;
    if (utf8) return true;
    std::string name = IconvName(codePage);
    if (name.empty()) return true;
    m_iconv = iconv_open("WCHAR_T", name.c_str());
    return m_iconv != kNoIconv;
}

bool TextDecoder::AppendOther(std::wstring& out, std::string_view s) {
    // Escapes stand for characters in any release; UTF-8 files seldom hold one.
    if (m_utf8 && (s.find('\\') == std::string_view::npos || s.find("\\U+") == std::string_view::npos)) {
        const size_t at = out.size();
        AppendWide(out, s);
        // Bytes below 0x80 are characters: only a text with others can hold a fault.
        bool high = false;
        for (char c : s) high |= static_cast<unsigned char>(c) >= 0x80;
        // A U+FFFD that the text did not hold as such stands for bytes that were no character.
        if (!high || out.find(kReplacement, at) == std::wstring::npos) return false;
        size_t held = 0;
        for (size_t i = s.find("\xEF\xBF\xBD"); i != std::string_view::npos; i = s.find("\xEF\xBF\xBD", i + 3)) ++held;
        size_t made = 0;
        for (size_t i = at; i < out.size(); ++i) made += out[i] == kReplacement;
        return made != held;
    }
    // Bytes in the code page, and escapes for the characters it lacks.
    bool bad = false;
    size_t from = 0;
    for (size_t i = s.find("\\U+"); i != std::string_view::npos; i = s.find("\\U+", i + 1)) {
        long v = Escape(s, i);
        if (v < 0) continue;
        bad |= AppendBytes(out, s.substr(from, i - from));
        from = i + 7;
        if (v >= 0xD800 && v <= 0xDBFF) {
            // A character beyond the 16 bits is a pair of escapes.
            long low = Escape(s, i + 7);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                out += static_cast<wchar_t>(0x10000 + ((v - 0xD800) << 10) + (low - 0xDC00));
                from = i + 14;
                i += 7;
                continue;
            }
        }
        if (v >= 0xD800 && v <= 0xDFFF) {
            out += kReplacement;
            bad = true;
        } else {
            out += static_cast<wchar_t>(v);
        }
        i += 6;
    }
    bad |= AppendBytes(out, s.substr(from));
    return bad;
}

bool TextDecoder::AppendBytes(std::wstring& out, std::string_view s) {
    if (s.empty()) return false;
    if (m_utf8) {
        const size_t at = out.size();
        AppendWide(out, s);
        return out.find(kReplacement, at) != std::wstring::npos && s.find("\xEF\xBF\xBD") == std::string_view::npos;
    }
    if (m_iconv == kNoIconv) {
        for (char ch : s) {
            unsigned char c = static_cast<unsigned char>(ch);
            out += (c >= 0x80 && c < 0xA0) ? k1252[c - 0x80] : static_cast<wchar_t>(c);
        }
        return false;
    }
    bool bad = false;
    std::vector<wchar_t> buf(s.size() + 1);
    char* in = const_cast<char*>(s.data());
    size_t inLeft = s.size();
    iconv(m_iconv, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
        char* to = reinterpret_cast<char*>(buf.data());
        size_t toLeft = buf.size() * sizeof(wchar_t);
        size_t r = iconv(m_iconv, &in, &inLeft, &to, &toLeft);
        out.append(buf.data(), static_cast<size_t>(reinterpret_cast<wchar_t*>(to) - buf.data()));
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            // A byte that is no character (or the first of an unfinished one) is replaced, and the rest read on.
            out += kReplacement;
            bad = true;
            ++in;
            --inLeft;
            iconv(m_iconv, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return bad;
}

}  // namespace vplat::dxfread
