// The texts of a drawing file turned into the program's wide texts: UTF-8
// from release 2007 on, before that the code page the header declares
// ($DWGCODEPAGE), with \U+XXXX escapes for what the code page lacks.
#pragma once

#include <iconv.h>

#include <string>
#include <string_view>

#include "HostText.h"

namespace vplat::dxfread {

class TextDecoder {
public:
    TextDecoder() = default;
    TextDecoder(const TextDecoder&) = delete;
    TextDecoder& operator=(const TextDecoder&) = delete;
    ~TextDecoder();

    // UTF-8 texts, or texts in the code page named as the header names it
    // ("ANSI_1250", "DOS850", "" for the Windows code page 1252). False for
    // a code page that cannot be decoded here.
    bool Use(bool utf8, std::string_view codePage);

    // Appends the text; true when some of its bytes (or an escape) were no
    // character and became U+FFFD.
    bool Append(std::wstring& out, std::string_view bytes) {
        // Most texts of a drawing are plain ASCII without escapes: layer names, numbers as text.
        if (m_utf8) {
            bool plain = true;
            for (char c : bytes) plain &= static_cast<unsigned char>(c) < 0x80 && c != '\\';
            if (plain) {
                AppendWide(out, bytes);
                return false;
            }
        }
        return AppendOther(out, bytes);
    }

private:
    bool AppendOther(std::wstring& out, std::string_view bytes);
    bool AppendBytes(std::wstring& out, std::string_view bytes);
    bool m_utf8 = false;
    iconv_t m_iconv = reinterpret_cast<iconv_t>(-1);  // null for code page 1252, read by the table
};

// The name iconv knows a code page by ("ANSI_1250" is "CP1250"), empty for
// code page 1252.
std::string IconvName(std::string_view codePage);

}  // namespace vplat::dxfread
