#include "LineStyle.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

#include "AcDbEntity.h"
#include "HostText.h"

namespace vplat {

double LineWeightMm(int64_t own, int64_t layer, double byBlock) {
    if (own >= 0 && IsLineWeight(own)) return static_cast<double>(own) / 100.0;
    if (own == AcDb::kLnWtByBlock) return byBlock;
    if (own == AcDb::kLnWtByLwDefault) return kDefaultLineWeightMm;
    if (layer >= 0 && IsLineWeight(layer)) return static_cast<double>(layer) / 100.0;
    return kDefaultLineWeightMm;
}

namespace {
std::wstring Upper(const std::wstring& s) {
    std::wstring u(s);
    for (wchar_t& c : u) c = static_cast<wchar_t>(std::towupper(c));
    return u;
}
}  // namespace

std::wstring LineTypeName(const std::wstring& own, const std::wstring& layer, const std::wstring& byBlock) {
    if (EqualNoCase(own, L"BYBLOCK")) return byBlock;
    if (!own.empty() && !EqualNoCase(own, L"BYLAYER")) return own;
    return EqualNoCase(layer, L"BYBLOCK") || EqualNoCase(layer, L"BYLAYER") ? std::wstring() : layer;
}

// The drawing keeps no line type's own dashes: a line type is known by the
// family its name tells (the names of the usual line types, in English and
// in Italian), "...2" at half and "...X2" at twice the size.
std::vector<double> LineTypeDashes(const std::wstring& name) {
    std::wstring u = Upper(name);
    double size = 1.0;
    if (u.size() > 2 && u.compare(u.size() - 2, 2, L"X2") == 0) size = 2.0, u.resize(u.size() - 2);
    else if (u.size() > 1 && u.back() == L'2') size = 0.5, u.pop_back();
    auto has = [&](const wchar_t* part) { return u.find(part) != std::wstring::npos; };
    std::vector<double> d;
    if (has(L"PHANTOM") || has(L"DIVIDE") || has(L"DASHDOTDOT")) d = {12, 2.5, 0.5, 2.5, 0.5, 2.5};
    else if (has(L"CENTER") || has(L"CENTRE") || has(L"DASHDOT") || has(L"ASSE") || has(L"TRATTOPUNTO") ||
             has(L"CENTRO"))
        d = {12, 2.5, 0.5, 2.5};
    else if (has(L"BORDER")) d = {6, 2.5, 6, 2.5, 0.5, 2.5};
    else if (has(L"DASH") || has(L"HIDDEN") || has(L"TRATT")) d = {6, 3};
    else if (has(L"DOT") || has(L"PUNT")) d = {0.5, 2};
    for (double& v : d) v *= size;
    return d;
}

double LineWidthOnPicture(double mm, double unitsPerMm, bool raster) {
    double w = mm * unitsPerMm;
    if (raster) w = std::round(w);
    return std::max(1.0, w);
}

}  // namespace vplat
