// File names as the machine gives them: bytes, UTF-8 or not, kept through the
// wide paths the modules see.
#include <gtest/gtest.h>

#include <string>

#include "HostText.h"

TEST(PathBytes, EveryNameComesBackAsItsBytes) {
    const struct {
        std::string bytes;
        std::wstring wide;  // what a module sees
    } cases[] = {
        {"/tmp/Citt\xC3\xA0/x.dxf", L"\\tmp\\Citt\u00e0\\x.dxf"},          // UTF-8: the character
        {"/tmp/citt\xE0/x.dxf", L"\\tmp\\citt\xDCE0\\x.dxf"},              // Latin-1: the byte kept
        {"a\xC3", L"a\xDCC3"},                                            // a sequence cut short
        {"\xC0\xAF", L"\xDCC0\xDCAF"},                                     // an overlong "/" is no separator
        {"\xED\xA0\x80", L"\xDCED\xDCA0\xDC80"},                            // an encoded surrogate
        {"\xEF\xBF\xBD", L"\ufffd"},                                       // the replacement character itself
        {"\xF0\x9F\x98\x80", std::wstring(1, static_cast<wchar_t>(0x1F600))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::wstring w = vplat::ToWindowsPath(c.bytes);
        EXPECT_EQ(w, c.wide);
        EXPECT_EQ(vplat::ToPosixPath(w), c.bytes);
        EXPECT_EQ(vplat::WideToBytes(vplat::BytesToWide(c.bytes)), c.bytes);
    }
    // Two names that differ in such a byte stay two names.
    EXPECT_NE(vplat::ToWindowsPath("tav\xE0.dxf"), vplat::ToWindowsPath("tav\xE9.dxf"));
    // Text that is no path keeps the strict conversion.
    EXPECT_EQ(vplat::Utf8ToWide("citt\xE0"), L"citt\ufffd");
}
