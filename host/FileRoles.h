// The files one run reads and writes, each named by the option that gives
// it: no file may be written twice, nor written over one the run reads.
#pragma once

#include <string>
#include <vector>

struct FileRole {
    std::string option;  // "--save", "--drawing" ...
    std::string path;    // as given (bytes)
    bool written = false;
};

namespace FileRoles {
// False with a one-line reason when a written file is the same file as
// another one of the run (the same name once made absolute, or one file
// under two names), except a drawing saved over the drawing opened, which is
// how a drawing is saved in place. Runs before anything is opened or written.
bool Distinct(const std::vector<FileRole>& files, std::string* reason);
}  // namespace FileRoles
