// The CLASSES section: the entry each kind of object a file holds needs when
// the format does not know that kind by itself.
#pragma once

#include <string_view>

namespace vplat {

struct DxfClass {
    std::string_view name;         // the kind's name in the file (group 1)
    std::string_view className;    // its class (2)
    std::string_view application;  // the application that brings it (3)
    int proxyFlags;                // what a program without the class may do with it (90)
    bool entity;                   // an entity (281 = 1) or an object
};

// The entry for a kind of the CAD host's own that needs one (the layouts,
// the placeholder, the mesh ...), or null for a kind the format knows by
// itself (every entity kind kept, DICTIONARY) or one it does not know.
const DxfClass* ClassOfKind(std::string_view kind);

}  // namespace vplat
