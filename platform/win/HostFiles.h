// Files the host reads and writes whole: text files of lines read safely
// whatever they are, and saves that go to a temporary of their own beside the
// target, moved over it at the end.
#pragma once

#include <string>

namespace vplat {

// Creates a new file named `base` + "." + a number + `tail` (as O_EXCL does:
// never one that exists, so a temporary left by a killed run, or one another
// process is writing, is never taken). The open descriptor, or -1; `created`
// receives its name.
int CreateUniqueFile(const std::string& base, const std::string& tail, std::string* created);

// Reads a text file of lines (an input script, a file of calls) into `bytes`.
// Refuses, with a one-line reason naming the file as given: what is not there,
// what is not a regular file (a folder, a device, a pipe or a socket: opened
// without waiting, never read), a file larger than kMaxTextFile bytes and a
// line longer than kMaxTextLine bytes (found as it is read, so a file of one
// endless line is refused at once). `what` names the file's kind ("the script").
constexpr size_t kMaxTextLine = 64 * 1024;
constexpr size_t kMaxTextFile = 16 * 1024 * 1024;
bool ReadTextFile(const std::string& path, const std::string& what, std::string* bytes, std::string* reason);

}  // namespace vplat
