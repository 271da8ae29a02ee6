// The reading of a drawing, extended data: the applications it names and
// its items, braces and texts checked as they are read.
#include "DxfReaderImpl.h"
#include "DxfTextLimit.h"
#include "HostText.h"

namespace vplat::dxfread {

// Extended data of a record carried as its groups names applications
// the table must hold.
void Reader::NoteApplications(const Record& r) {
    for (size_t i = r.begin; i < r.end; ++i)
        if (m_t[i].code == 1001) {
            std::wstring app = Text(m_t[i]);
            if (!app.empty() && SymbolNameProblem(app, SymbolTable::RegApp).empty())
                m_xdataApps.try_emplace(app, m_t[i].line + 1);
        }
}

void Reader::XDataApplication(XDataReading& x, const Record& r, size_t i) {
    const Tok& t = m_t[i];
    CloseXData(x, t.line);
    std::wstring app = Text(t);
    x.line = t.line;
    x.dropping = app.empty();
    if (x.dropping) {
        Repaired(t.line + 1, L"extended data without an application name dropped");
        return;
    }
    CheckName(app, t.line + 1, SymbolTable::RegApp);
    m_xdataApps.try_emplace(app, t.line + 1);
    x.o->xdataGroups().push_back({std::move(app), {}});
    // Room for the application's items (a point's y and z join its x).
    size_t items = 0;
    for (size_t j = i + 1; j < r.end && m_t[j].code != 1001 && m_t[j].code >= 1000; ++j)
        if (!(m_t[j].code >= 1020 && m_t[j].code <= 1033 && m_t[j].code % 10 <= 3)) ++items;
    x.o->xdataGroups().back().items.reserve(items);
}

// A text of extended data holds at most 255 bytes: a longer one is cut
// on a whole character, and the cut reported.
void Reader::CutXDataText(const Tok& t, DxfTag& tag) {
    const size_t size = Utf8Size(tag.s());
    if (size <= kXDataTextBytes) return;
    std::wstring_view cut = CutToUtf8Bytes(tag.s(), kXDataTextBytes);
    Repaired(t.line + 1, L"a text of extended data of " + std::to_wstring(size) + L" bytes cut to " +
                             std::to_wstring(Utf8Size(cut)) + L" (group code " + std::to_wstring(t.code) +
                             L", at most " + std::to_wstring(kXDataTextBytes) + L")");
    tag = DxfTag::Text(t.code, cut);
}

void Reader::XDataItem(XDataReading& x, const Tok& t, DxfTag tag) {
    // Items before any application have no owner to go to.
    if (x.dropping || x.o->xdataGroups().empty()) return;
    if (t.code == 1002) {
        if (tag.s() == L"{") {
            ++x.depth;
        } else if (tag.s() == L"}") {
            if (x.depth == 0) {
                Repaired(t.line + 1, L"a closing brace of extended data without its opening one dropped");
                return;
            }
            --x.depth;
        } else {
            Fail(t.line + 1, L"a brace of extended data must be \"{\" or \"}\", found " + Quote(t.value));
        }
    }
    x.o->xdataGroups().back().items.push_back(std::move(tag));
}

// The braces an application's data left open are closed at its end.
void Reader::CloseXData(XDataReading& x, int line) {
    if (x.depth > 0) {
        Repaired(line, std::to_wstring(x.depth) + L" brace(s) of extended data closed");
        for (; x.depth > 0; --x.depth) x.o->xdataGroups().back().items.push_back(DxfTag::Text(1002, L"}"));
    }
    x.dropping = false;
}

}  // namespace vplat::dxfread
