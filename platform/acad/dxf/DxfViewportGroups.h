// The groups a viewport entity carries in a file, in the order the format
// gives them, each with the value written when the drawing keeps none.
#pragma once

#include <string_view>
#include <vector>

#include "DxfTag.h"

namespace vplat {

struct ViewportGroup {
    DxfTag value;        // the code, and the value of a viewport that never set it
    std::string_view since;  // the first release ($ACADVER) whose viewports carry it
    bool plane = false;  // a point written with x and y only
};

// Every group of a viewport but the optional handles (frozen layers, clip
// boundary, UCS, background, visual style, sun) and the ambient colour.
const std::vector<ViewportGroup>& ViewportGroups();

// The release the writer names in its header.
inline constexpr std::string_view kWrittenRelease = "AC1021";

}  // namespace vplat
