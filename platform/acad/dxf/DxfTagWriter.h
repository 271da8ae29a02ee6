// The writing of a drawing, group by group: each group's code and value as
// text lines, with the file taking the text whenever a large piece is ready.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "DxfTag.h"
#include "HostText.h"

namespace vplat::dxfwrite {

class TagWriter {
public:
    // Into `out`; with a file, the text goes to it whenever a large piece is
    // ready, so that a drawing is never held whole as text.
    explicit TagWriter(std::string& out, std::FILE* file = nullptr) : m_out(out), m_file(file) {}

    // Codes are right-aligned in three columns, as the format's writers do.
    void Code(int code) {
        char buf[8] = {' ', ' ', ' ', ' ', ' '};
        char* end = buf + (code >= 1000 ? 4 : 3);
        char* p = end;
        *end = '\n';
        do {
            *--p = static_cast<char>('0' + code % 10);
            code /= 10;
        } while (code > 0 && p > buf);
        m_out.append(buf, static_cast<size_t>(end - buf) + 1);
    }
    void Str(int code, std::string_view s) {
        Code(code);
        size_t at = m_out.size();
        m_out.append(s);
        EndValue(at);
    }
    void Str(int code, std::wstring_view s) {
        Code(code);
        size_t at = m_out.size();
        AppendUtf8(m_out, s);
        EndValue(at);
    }
    void Str(int code, const char* s) { Str(code, std::string_view(s)); }
    void Str(int code, const wchar_t* s) { Str(code, std::wstring_view(s)); }
    void Int(int code, int64_t v) {
        Code(code);
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        m_out.append(buf, r.ptr);
        m_out += '\n';
        Spill();
    }
    void Real(int code, double v) {
        Code(code);
        if (!std::isfinite(v)) {
            // No file holds it: the value that takes its place is said.
            Note(L"group " + std::to_wstring(code) + L": " + (std::isnan(v) ? L"a value that is not a number"
                                                                              : L"an infinite value") +
                 L" written as 0.0");
            v = 0;
        }
        char buf[32];
        // Shortest text that reads back to the same double, C locale.
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        std::string_view t(buf, static_cast<size_t>(r.ptr - buf));
        m_out.append(t);
        if (t.find_first_of(".e") == std::string_view::npos) m_out += ".0";
        m_out += '\n';
        Spill();
    }
    void Point(int code, const double* p, bool withZ = true) {
        Real(code, p[0]);
        Real(code + 10, p[1]);
        if (withZ) Real(code + 20, p[2]);
    }
    // Hexadecimal, upper case.
    void Handle(int code, uint64_t h) {
        Code(code);
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, h, 16);
        for (char* c = buf; c != r.ptr; ++c)
            if (*c >= 'a') *c = static_cast<char>(*c - 'a' + 'A');
        m_out.append(buf, r.ptr);
        m_out += '\n';
        Spill();
    }
    void Tag(const DxfTag& t) {
        switch (t.kind) {
        case DxfTag::Kind::Text: Str(t.code, t.s()); break;
        case DxfTag::Kind::Int: Int(t.code, t.i()); break;
        case DxfTag::Kind::Real: Real(t.code, t.v()[0]); break;
        case DxfTag::Kind::Point: Point(t.code, t.v()); break;
        }
    }
    // The object whose groups are being written, named in the notes.
    void SetObject(uint64_t handle) { m_object = handle; }
    void Note(const std::wstring& what);
    std::vector<std::wstring>& Notes() { return m_notes; }

    // What is still held goes to the file; false when the file took less.
    bool Flush();

private:
    // A value is one line: line breaks inside a text would split the pair.
    void EndValue(size_t at) {
        for (size_t i = at; i < m_out.size(); ++i)
            if (m_out[i] == '\n' || m_out[i] == '\r') m_out[i] = ' ';
        m_out += '\n';
        Spill();
    }
    void Spill() {
        if (m_file && m_out.size() >= kPiece) Flush();
    }

    static constexpr size_t kPiece = 1 << 20;
    std::string& m_out;
    std::FILE* m_file;
    bool m_failed = false;
    uint64_t m_object = 0;
    std::vector<std::wstring> m_notes;
};

}  // namespace vplat::dxfwrite
