/*
 * Opens files for the host. One function creates a fresh file under a name no other file has,
 * retrying with new numbers until the create succeeds. The other reads a text file whole, within
 * fixed limits on file size and line length. Both work on POSIX descriptors.
 */
#include "HostFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace vplat {

int CreateUniqueFile(const std::string& base, const std::string& tail, std::string* created) {
    // The process number keeps two processes apart; the counter, the saves
    // of one process.
    static std::atomic<unsigned> counter{0};
    const unsigned pid = static_cast<unsigned>(::getpid());
    // Tries up to 1000 names. With base "out.dwg", tail ".tmp", process 4242 and counter 0, the
    // first is "out.dwg.4242-0.tmp". Only a name that already exists moves on to the next number;
    // any other error returns -1 at once.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::string name = base + "." + std::to_string(pid) + "-" + std::to_string(counter++) + tail;
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            *created = name;
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

bool ReadTextFile(const std::string& path, const std::string& what, std::string* bytes, std::string* reason) {
    bytes->clear();
    struct File {
        int fd;
        ~File() {
            if (fd >= 0) ::close(fd);
        }
    } file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    struct stat st {};
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0) {
        *reason = "cannot open " + what + " " + path;
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        *reason = what + " " + path + " is not a regular file (a folder, a device, a pipe or a socket): not read";
        return false;
    }
    // The size at open is checked first; the file may grow while it is read, so the total is
    // checked again after each chunk.
    if (static_cast<unsigned long long>(st.st_size) > kMaxTextFile) {
        *reason = what + " " + path + " is larger than " + std::to_string(kMaxTextFile) + " bytes: not read";
        return false;
    }
    char chunk[64 * 1024];
    size_t lineStart = 0;  // where the line being read began
    int line = 1;
    for (;;) {
        ssize_t n = ::read(file.fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *reason = "cannot read " + what + " " + path;
            return false;
        }
        if (n == 0) break;
        for (ssize_t i = 0; i < n; ++i) {
            bytes->push_back(chunk[i]);
            if (chunk[i] == '\n' || chunk[i] == '\r') {
                // A CR LF pair ends one line.
                if (!(chunk[i] == '\n' && bytes->size() >= 2 && (*bytes)[bytes->size() - 2] == '\r')) ++line;
                lineStart = bytes->size();
            } else if (bytes->size() - lineStart > kMaxTextLine) {
                *reason = what + " " + path + ": line " + std::to_string(line) + " is longer than " +
                          std::to_string(kMaxTextLine) + " bytes: not read";
                bytes->clear();
                return false;
            }
        }
        if (bytes->size() > kMaxTextFile) {
            *reason = what + " " + path + " is larger than " + std::to_string(kMaxTextFile) + " bytes: not read";
            bytes->clear();
            return false;
        }
    }
    return true;
}

}  // namespace vplat
