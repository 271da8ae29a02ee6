/*
 * Converts between UTF-8 and wide text, replacing whatever is not a character with U+FFFD. It also
 * converts between raw file-name bytes and wide text in a form that gives every byte back.
 * BytesToWide relies on the UTF-8 decoder, through CharacterAt, to decide which bytes form a
 * character. WideToBytes turns escape units back into bytes and sends everything else through the
 * UTF-8 encoder. The path functions swap separators around these two, and EqualNoCase compares by
 * lowering each code unit.
 */
#include "HostText.h"

#include <cwctype>

namespace vplat {

std::wstring Utf8ToWide(const std::string& s) {
    std::wstring out;
    AppendWide(out, s);
    return out;
}

void AppendWide(std::wstring& out, std::string_view s) {
    out.reserve(out.size() + s.size());
    for (size_t i = 0; i < s.size();) {
        // Runs of ASCII, most of a drawing's text, go over in one step.
        size_t run = i;
        while (run < s.size() && static_cast<unsigned char>(s[run]) < 0x80) ++run;
        if (run > i) {
            size_t at = out.size();
            out.resize(at + (run - i));
            for (size_t k = i; k < run; ++k) out[at + k - i] = static_cast<unsigned char>(s[k]);
            i = run;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(s[i]);
        unsigned cp = 0;
        int extra = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            // A continuation byte, or a lead of 0xF8 or above, cannot start a character: it
            // becomes one U+FFFD for that byte alone.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            // A short or broken sequence gives one U+FFFD and advances by one byte only, below, so
            // the bytes after the lead are read again on their own.
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        // Overlong forms (C0 AF for "/"), UTF-16 surrogates and code points
        // beyond U+10FFFF are not characters: each becomes U+FFFD.
        static const unsigned kLeast[4] = {0, 0x80, 0x800, 0x10000};
        // F4 90 80 80 has the shape of a four-byte character but builds 0x110000, which is above
        // the range, so all four bytes become one U+FFFD.
        if (ok && (cp < kLeast[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)) {
            out.push_back(0xFFFD);
            i += extra + 1;
            continue;
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(static_cast<wchar_t>(cp));
        i += extra + 1;
    }
}

std::string WideToUtf8(const std::wstring& s) {
    std::string out;
    AppendUtf8(out, s);
    return out;
}

void AppendUtf8(std::string& out, std::wstring_view s) {
    out.reserve(out.size() + s.size());
    for (wchar_t wc : s) {
        unsigned cp = static_cast<unsigned>(wc);
        // Each wide unit is taken as one code point. Escape units from BytesToWide fall in the
        // surrogate range and come out as U+FFFD here, which is why WideToBytes is needed to get
        // their byte back.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            // For example, 0xE9 gives 0xC3 0xA9, that is 0xC0 | 3 and 0x80 | 0x29.
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
}

namespace {

// The length of the well-formed UTF-8 character at s[i], or 0.
size_t CharacterAt(std::string_view s, size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return 1;
    size_t length = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    // A sequence cut off by the end of the string is not a character.
    if (length == 0 || i + length > s.size()) return 0;
    // The decoder checks the rest: continuation bytes, overlong forms,
    // surrogates and the range.
    std::wstring w;
    AppendWide(w, s.substr(i, length));
    bool replacement = s.substr(i, length) == "\xEF\xBF\xBD";
    // A decoded U+FFFD means the decoder refused the bytes, unless they are the one sequence
    // compared above.
    return w.size() == 1 && (w[0] != 0xFFFD || replacement) ? length : 0;
}

}  // namespace

std::wstring BytesToWide(std::string_view s) {
    std::wstring out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        size_t n = CharacterAt(s, i);
        if (n == 0) {
            // CharacterAt gives 1 for every byte below 0x80, so escapes lie in U+DC80 to U+DCFF,
            // the range WideToBytes turns back. A lone 0xE9 at the end becomes U+DCE9.
            out.push_back(static_cast<wchar_t>(0xDC00 + static_cast<unsigned char>(s[i])));
            ++i;
            continue;
        }
        AppendWide(out, s.substr(i, n));
        i += n;
    }
    return out;
}

std::string WideToBytes(std::wstring_view w) {
    std::string out;
    out.reserve(w.size());
    for (size_t i = 0; i < w.size();) {
        size_t run = i;
        while (run < w.size() && !(w[run] >= 0xDC80 && w[run] <= 0xDCFF)) ++run;
        AppendUtf8(out, w.substr(i, run - i));
        if (run < w.size()) out.push_back(static_cast<char>(w[run] - 0xDC00));
        // i steps past run even when no escape ended the run, which ends the loop at the end of
        // the text.
        i = run + 1;
    }
    return out;
}

std::wstring ToWindowsPath(const std::string& posixPath) {
    std::wstring w = BytesToWide(posixPath);
    // An escape unit is never '/', so the swap keeps the bytes of a name that is not UTF-8.
    for (auto& c : w)
        if (c == L'/') c = L'\\';
    return w;
}

std::string ToPosixPath(const std::wstring& windowsPath) {
    std::wstring w = windowsPath;
    for (auto& c : w)
        if (c == L'\\') c = L'/';
    return WideToBytes(w);
}

bool EqualNoCase(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    return true;
}

}  // namespace vplat
