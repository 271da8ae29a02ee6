// Text conversions between the platform's wide strings and the UTF-8 and
// POSIX paths of the machine underneath.
#pragma once

#include <string>
#include <string_view>

namespace vplat {

std::wstring Utf8ToWide(const std::string& s);
std::string WideToUtf8(const std::wstring& s);
// The same conversions appended to a string that is being built.
void AppendWide(std::wstring& out, std::string_view utf8);
void AppendUtf8(std::string& out, std::wstring_view wide);

// A file name as the machine gives it is bytes, most often UTF-8 but not
// always (Latin-1 names from old archives). These two keep every byte: a byte
// that is no part of a UTF-8 character travels in the wide text as the code
// unit U+DC00 + byte (never a character of its own), and comes back as that
// byte. So two names that differ in such a byte stay two files, and a message
// converted back with WideToBytes names the file as it was given.
std::wstring BytesToWide(std::string_view bytes);
std::string WideToBytes(std::wstring_view wide);

// Paths handed to the modules use backslashes; files are opened with slashes.
// Both keep the bytes of a name that is not UTF-8, as above.
std::wstring ToWindowsPath(const std::string& posixPath);
std::string ToPosixPath(const std::wstring& windowsPath);

// Case-insensitive comparison of names (modules, symbol tables, keywords).
bool EqualNoCase(const std::wstring& a, const std::wstring& b);

}  // namespace vplat
