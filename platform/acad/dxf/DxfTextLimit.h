// How long a text of extended data may be in a file: 255 bytes of UTF-8.
#pragma once

#include <cstddef>
#include <string_view>

namespace vplat {

inline constexpr size_t kXDataTextBytes = 255;

// The bytes a text takes in UTF-8.
size_t Utf8Size(std::wstring_view text);
// The longest start of the text that takes at most `bytes` in UTF-8: it
// ends on a whole character.
std::wstring_view CutToUtf8Bytes(std::wstring_view text, size_t bytes);

}  // namespace vplat
