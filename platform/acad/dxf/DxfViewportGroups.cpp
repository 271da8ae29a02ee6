#include "DxfViewportGroups.h"

namespace vplat {

const std::vector<ViewportGroup>& ViewportGroups() {
    // Snap and grid every 10 units, a 50 mm lens, no clipping, circles at
    // 100 %, the world's UCS, 2D rendering, default lighting: what a viewport
    // that never changed them holds.
    static const std::vector<ViewportGroup> groups = {
        {DxfTag::Point(10, 0, 0, 0), "AC1009"},   // centre on the sheet
        {DxfTag::Real(40, 1), "AC1009"},          // width
        {DxfTag::Real(41, 1), "AC1009"},          // height
        {DxfTag::Int(68, 0), "AC1009"},           // status: off
        {DxfTag::Int(69, 2), "AC1009"},           // number
        {DxfTag::Point(12, 0, 0, 0), "AC1009", true},    // view centre
        {DxfTag::Point(13, 0, 0, 0), "AC1009", true},    // snap base point
        {DxfTag::Point(14, 10, 10, 0), "AC1009", true},  // snap spacing
        {DxfTag::Point(15, 10, 10, 0), "AC1009", true},  // grid spacing
        {DxfTag::Point(16, 0, 0, 1), "AC1009"},   // view direction
        {DxfTag::Point(17, 0, 0, 0), "AC1009"},   // view target
        {DxfTag::Real(42, 50), "AC1009"},         // lens length
        {DxfTag::Real(43, 0), "AC1009"},          // front clip plane
        {DxfTag::Real(44, 0), "AC1009"},          // back clip plane
        {DxfTag::Real(45, 1), "AC1009"},          // view height
        {DxfTag::Real(50, 0), "AC1009"},          // snap angle
        {DxfTag::Real(51, 0), "AC1009"},          // twist
        {DxfTag::Int(72, 100), "AC1009"},         // circle zoom percent
        {DxfTag::Int(90, 32864), "AC1015"},       // status flags: UCS icon shown, at the origin
        {DxfTag::Text(1, L""), "AC1015"},         // plot style sheet
        {DxfTag::Int(281, 0), "AC1015"},          // render mode: 2D
        {DxfTag::Int(71, 0), "AC1015"},           // no UCS of its own
        {DxfTag::Int(74, 0), "AC1015"},           // UCS icon not at the origin
        {DxfTag::Point(110, 0, 0, 0), "AC1015"},  // UCS origin
        {DxfTag::Point(111, 1, 0, 0), "AC1015"},  // UCS x axis
        {DxfTag::Point(112, 0, 1, 0), "AC1015"},  // UCS y axis
        {DxfTag::Int(79, 0), "AC1015"},           // not orthographic
        {DxfTag::Real(146, 0), "AC1015"},         // elevation
        {DxfTag::Int(170, 0), "AC1018"},          // shade plot: as displayed
        {DxfTag::Int(61, 5), "AC1021"},           // major grid lines every 5
        {DxfTag::Int(292, 1), "AC1021"},          // default lighting on
        {DxfTag::Int(282, 1), "AC1021"},          // two distant lights
        {DxfTag::Real(141, 0), "AC1021"},         // brightness
        {DxfTag::Real(142, 0), "AC1021"},         // contrast
    };
    return groups;
}

}  // namespace vplat
