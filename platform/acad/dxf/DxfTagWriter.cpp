// The writing of a drawing, group by group: the notes of what a file holds
// in place of a drawing's value, and the text handed to the file.
#include <charconv>
#include <cstdio>
#include <cwctype>

#include "DxfTagWriter.h"

namespace vplat::dxfwrite {

namespace {

std::wstring HandleText(uint64_t h) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, h, 16);
    std::wstring out(buf, r.ptr);
    for (wchar_t& c : out) c = static_cast<wchar_t>(std::towupper(c));
    return out;
}

}  // namespace

void TagWriter::Note(const std::wstring& what) { m_notes.push_back(L"object " + HandleText(m_object) + L", " + what); }

bool TagWriter::Flush() {
    if (m_file && !m_out.empty()) {
        if (std::fwrite(m_out.data(), 1, m_out.size(), m_file) != m_out.size()) m_failed = true;
        m_out.clear();
    }
    return !m_failed;
}

}  // namespace vplat::dxfwrite
