#include "DxfTextLimit.h"

namespace vplat {

namespace {

// As the writer encodes it: a character beyond U+10FFFF or a lone half of a
// UTF-16 pair is written as U+FFFD, three bytes.
size_t Utf8Bytes(wchar_t c) {
    const auto u = static_cast<unsigned long>(c);
    if (u < 0x80) return 1;
    if (u < 0x800) return 2;
    if (u < 0x10000 || u > 0x10FFFF) return 3;
    return 4;
}

}  // namespace

size_t Utf8Size(std::wstring_view text) {
    size_t n = 0;
    for (wchar_t c : text) n += Utf8Bytes(c);
    return n;
}

std::wstring_view CutToUtf8Bytes(std::wstring_view text, size_t bytes) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        n += Utf8Bytes(text[i]);
        if (n > bytes) return text.substr(0, i);
    }
    return text;
}

}  // namespace vplat
