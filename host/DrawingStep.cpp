#include "DrawingStep.h"

#include <arx.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "DrawingDump.h"
#include "DrawingRender.h"
#include "DxfFile.h"
#include "HostText.h"
#include "HostTranscript.h"

namespace {

// Whether a file name ends in `tail` (lower case), its case aside.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && std::equal(tail.rbegin(), tail.rend(), s.rbegin(), [](char t, char c) {
               return t == std::tolower(static_cast<unsigned char>(c));
           });
}

// The part of a page picture's file name that a layout's name gives: each
// character a file name may not hold here or on Windows (a folder separator
// above all) becomes "_", and a name longer than 200 bytes is cut at a
// character. Two layouts whose parts meet (the case aside) take "-2", "-3" ...
// after the second and later, in tab order.
std::string PageName(const std::wstring& layout, std::vector<std::string>& taken) {
    std::wstring safe;
    for (wchar_t c : layout) {
        bool bad = c < 0x20 || c == 0x7F || std::wstring_view(L"/\\:*?\"<>|").find(c) != std::wstring_view::npos;
        safe += bad ? L'_' : c;
    }
    std::string name = vplat::WideToUtf8(safe);
    if (name.size() > 200) {
        size_t cut = 200;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);
    }
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    std::string unique = name;
    for (int n = 2; std::find(taken.begin(), taken.end(), lower(unique)) != taken.end(); ++n)
        unique = name + "-" + std::to_string(n);
    taken.push_back(lower(unique));
    return unique;
}

// One --render with its layout.
bool Render(const AcDbDatabase* db, const std::string& path, const std::string& layout, const vplat::RenderView& view,
            const vplat::RenderWindow& window, std::wstring* error) {
    std::vector<std::wstring> layouts;
    if (layout == "*") {
        layouts = vplat::PaperLayoutNames(db);
        if (layouts.empty()) {
            *error = L"the drawing has no paper-space layout to draw into " + vplat::BytesToWide(path);
            return false;
        }
    } else {
        layouts.push_back(vplat::Utf8ToWide(layout));
    }
    std::vector<vplat::RenderOptions> pages;
    // What the picture leaves out is named, so that it never hides what the file holds.
    std::map<std::wstring, std::set<const void*>> leftOut;
    struct Named {
        std::map<std::wstring, std::set<const void*>>& kinds;
        ~Named() {
            if (!kinds.empty()) vplat::Transcript::Get().Event("render", L"not drawn: " + vplat::LeftOutText(kinds));
        }
    } named{leftOut};
    for (const std::wstring& l : layouts) {
        vplat::RenderOptions ro;
        ro.leftOut = &leftOut;
        ro.layout = l;
        ro.view = view;
        ro.window = window;
        pages.push_back(ro);
    }
    if (EndsWith(path, ".pdf")) return vplat::RenderDrawingPdf(path, db, pages, error);
    if (layout != "*") return vplat::RenderDrawingPng(path, db, pages[0], error);
    std::string stem = EndsWith(path, ".png") ? path.substr(0, path.size() - 4) : path;
    std::vector<std::string> taken;
    for (const vplat::RenderOptions& ro : pages)
        if (!vplat::RenderDrawingPng(stem + "-" + PageName(ro.layout, taken) + ".png", db, ro, error)) return false;
    return true;
}

}  // namespace

namespace DrawingStep {

bool CheckView(const DrawingOptions& o, std::string* reason) {
    vplat::RenderView view;
    std::wstring error;
    if (!view.Parse(o.view, &error)) {
        *reason = "--view: " + vplat::WideToUtf8(error);
        return false;
    }
    // A picture is a PNG or a PDF, named so (the case aside); a layout names
    // the page of the --render of its rank, so there is none without one.
    for (const std::string& picture : o.render) {
        if (!EndsWith(picture, ".png") && !EndsWith(picture, ".pdf")) {
            *reason = "--render: " + picture + " is neither a .png nor a .pdf";
            return false;
        }
    }
    if (o.layout.size() > o.render.size()) {
        *reason = "--layout " + o.layout[o.render.size()] + " has no --render to draw into";
        return false;
    }
    if (!(std::isfinite(o.zscale) && o.zscale > 0)) {
        *reason = "--zscale: " + std::to_string(o.zscale) + " is not a positive number";
        return false;
    }
    vplat::RenderWindow window;
    if (!o.window.empty()) {
        if (!window.Parse(o.window, &error)) {
            *reason = "--window: " + vplat::WideToUtf8(error);
            return false;
        }
        if (!view.plan) {
            *reason = "--window: a window of model space is drawn in plan only, not with --view " + o.view;
            return false;
        }
    }
    // The view, its vertical scale and the window say how model space is
    // drawn: given with no picture of model space, or a vertical scale with
    // the plan, they would change nothing, and the run would end as if they
    // had been drawn.
    bool model = false;
    for (size_t i = 0; i < o.render.size(); ++i)
        model = model || i >= o.layout.size() || o.layout[i].empty() || (o.layout[i].size() == 5 && EndsWith(o.layout[i], "model"));
    const char* given = !o.window.empty() ? "--window" : !o.view.empty() ? "--view" : o.zscaleGiven ? "--zscale" : nullptr;
    if (given && !model) {
        *reason = std::string(given) + " has no --render of model space to draw into";
        return false;
    }
    if (o.zscaleGiven && view.plan) {
        *reason = "--zscale: the vertical scale is for a --view other than plan";
        return false;
    }
    return true;
}

bool RendersToItsName(const DrawingOptions& o, size_t i) {
    return EndsWith(o.render[i], ".pdf") || i >= o.layout.size() || o.layout[i] != "*";
}

bool Open(const DrawingOptions& o, std::string* reason) {
    if (o.drawing.empty()) return true;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    std::wstring path = vplat::ToWindowsPath(o.drawing);
    if (db->dxfIn(path.c_str()) != Acad::eOk) {
        *reason = vplat::WideToBytes(vplat::LastDxfError());
        return false;
    }
    for (const std::wstring& s : vplat::LastDxfSkipped())
        vplat::Transcript::Get().Event("drawing", L"skipped " + s + L" (kind not kept)");
    for (const std::wstring& r : vplat::LastDxfRepairs())
        vplat::Transcript::Get().Event("drawing", L"repaired " + r);
    return true;
}

bool Finish(const DrawingOptions& o, std::string* reason) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    std::wstring error;
    if (!o.save.empty()) {
        std::wstring path = vplat::ToWindowsPath(o.save);
        if (db->dxfOut(path.c_str()) != Acad::eOk) {
            *reason = vplat::WideToBytes(vplat::LastDxfError());
            return false;
        }
    }
    if (!o.dump.empty() && !vplat::DumpDrawingFile(o.dump, db, &error)) {
        *reason = vplat::WideToBytes(error);
        return false;
    }
    bool drawn = true;
    vplat::RenderView view;
    view.Parse(o.view, nullptr);
    view.zscale = o.zscale;
    vplat::RenderWindow window;
    if (!o.window.empty()) window.Parse(o.window, nullptr);
    for (size_t i = 0; drawn && i < o.render.size(); ++i)
        drawn = Render(db, o.render[i], i < o.layout.size() ? o.layout[i] : std::string(), view, window, &error);
    // The host draws at its end only.
    if (!o.render.empty()) vplat::ShutdownRenderer();
    if (!drawn) {
        *reason = vplat::WideToBytes(error);
        return false;
    }
    return true;
}

}  // namespace DrawingStep
