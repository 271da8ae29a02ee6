#include "FileRoles.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The same file: one name once made absolute and free of "." and ".." and
// of links in the folders that exist, or two names of one existing file (a
// hard link).
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    fs::path pa = fs::weakly_canonical(fs::absolute(fs::path(a), ec), ec);
    if (ec) pa = fs::absolute(fs::path(a), ec).lexically_normal();
    fs::path pb = fs::weakly_canonical(fs::absolute(fs::path(b), ec), ec);
    if (ec) pb = fs::absolute(fs::path(b), ec).lexically_normal();
    if (pa == pb) return true;
    return fs::exists(pa, ec) && fs::exists(pb, ec) && fs::equivalent(pa, pb, ec) && !ec;
}

}  // namespace

namespace FileRoles {

bool Distinct(const std::vector<FileRole>& files, std::string* reason) {
    for (size_t i = 0; i < files.size(); ++i) {
        for (size_t j = 0; j < files.size(); ++j) {
            const FileRole &w = files[i], &o = files[j];
            if (i == j || !w.written || (o.written && j < i)) continue;
            if (w.path.empty() || o.path.empty()) continue;
            if (w.option == "--save" && o.option == "--drawing") continue;
            if (!SameFile(w.path, o.path)) continue;
            *reason = w.option + " " + w.path + " is the same file as " + o.option + " " + o.path +
                      (o.written ? ": one would replace the other" : ": it would be written over");
            return false;
        }
    }
    return true;
}

}  // namespace FileRoles
