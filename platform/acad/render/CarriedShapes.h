// What the render draws of an entity the model does not keep, read from its
// groups: arcs, points, solids and traces, ellipses, splines, notes, hatches,
// leaders and multilines, in the entity's own coordinates (z dropped).
#pragma once

#include <string>
#include <vector>

#include "DxfTag.h"

namespace vplat {

struct CarriedShape {
    enum Kind { Line, Dot, Fill, Text } kind = Line;
    struct P {
        double x, y;
    };
    std::vector<P> pts;  // a line string, a dot, a filled outline; a text's anchor
    bool closed = false;
    // Texts: one line of a note, placed as TEXT's justification (72, 73) does.
    std::wstring text;
    double height = 0, angle = 0;
    int hmode = 0, vmode = 0;
};

// The shapes of an entity of kind `kind` with groups `tags`; false when the
// render does not draw the kind.
bool CarriedShapes(std::wstring_view kind, const DxfTags& tags, std::vector<CarriedShape>& out);

// A note's text as it reads: formatting codes dropped, one item a line.
std::vector<std::wstring> PlainNoteLines(std::wstring_view text);

}  // namespace vplat
