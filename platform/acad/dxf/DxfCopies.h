// Copies of the drawings written, for the check that reads every file the
// host and the tests write: with VORTANA_KEEP_DRAWINGS naming a folder, each
// file written (and each drawing written as text) leaves a copy there under
// a name of its own. Without it nothing is done.
#pragma once

#include <string>

namespace vplat {

void KeepCopyOfFile(const std::string& path);
void KeepCopyOfText(const std::string& text);

}  // namespace vplat
