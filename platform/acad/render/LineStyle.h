// How a line is drawn on the sheet: its weight and the dashes of its line
// type, both in millimetres of paper, and their size on a picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vplat {

// The weight of a line whose drawing names none (group 370 of -3).
constexpr double kDefaultLineWeightMm = 0.25;

// The weight in millimetres of a line whose own group 370 is `own` and whose
// layer's is `layer`: its own weight, else (by layer) the layer's, else (by
// block) `byBlock`, the weight of the reference it is drawn through; the
// default where none of them names one.
double LineWeightMm(int64_t own, int64_t layer, double byBlock);

// The line type a line is drawn in: its own name (group 6), else (by layer or
// none) its layer's, else (by block) `byBlock`. "" is a continuous line.
std::wstring LineTypeName(const std::wstring& own, const std::wstring& layer, const std::wstring& byBlock);

// The dashes of a line type, dash and gap alternating, in millimetres of
// paper; empty for a continuous line and for a name it does not know.
std::vector<double> LineTypeDashes(const std::wstring& name);

// The width in picture units of a line of `mm` millimetres on a picture of
// `unitsPerMm` units to the millimetre: never under one unit; a raster
// picture rounds it to whole pixels.
double LineWidthOnPicture(double mm, double unitsPerMm, bool raster);

}  // namespace vplat
