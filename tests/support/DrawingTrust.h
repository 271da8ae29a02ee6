// What a program that trusts a DXF file relies on, read group by group from
// the file's text, as such a program reads it:
// - every object has a handle, no two share one, and $HANDSEED is above all;
// - every owner (330) and pointer (340, 350, 360) names an object of the
//   file; an entity's owner is a block record, a vertex's, an attribute's
//   or an end marker's the entity it belongs to;
// - the CLASSES section has an entry for every kind of object the format
//   does not know by itself;
// - a paper-space viewport carries every group of the release $ACADVER names;
// - texts of extended data take at most 255 bytes, and reals are numbers;
// - extended data stands last in its object.
#pragma once

#include <string>
#include <vector>

namespace drawing_trust {

// The breaches found, one a line ("line N: ..."); empty for a file that keeps
// every promise above.
std::vector<std::string> Breaches(const std::string& text);

}  // namespace drawing_trust
