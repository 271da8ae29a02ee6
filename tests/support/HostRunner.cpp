/*
 * Helpers for tests that run the host program as a separate process. TempFolder gives each use a
 * folder of its own under the system temp directory and removes it when the object is destroyed.
 * RunHost builds a shell command and sends its output into such a folder, then reads that output
 * back before the folder is gone. CopyInstallation builds a private copy of the build's bin
 * folder, where a test may change the host and the entries it names.
 */
#include "HostRunner.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Single-quotes a word for the POSIX shell; each ' inside becomes '\'' (close, escaped quote,
// reopen), so it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Returns the file's bytes unchanged, or an empty string when it cannot be opened.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

TempFolder::TempFolder() {
    // Tests may run the host from several threads at once.
    static std::atomic<int> count = 0;
    // The process id and a counter shared by all threads keep names apart between test processes
    // and between folders of one process.
    m_path = (fs::temp_directory_path() /
              ("vortana-test-" + std::to_string(::getpid()) + "-" + std::to_string(++count)))
                 .string();
    fs::create_directories(m_path);
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error_code form cannot throw, which a destructor needs; a folder that cannot be removed
    // is left behind.
    fs::remove_all(m_path, ec);
}

void TempFolder::Write(const std::string& name, const std::string& text) const {
    std::ofstream out(File(name), std::ios::binary);
    out << text;
}

HostRun RunHost(const std::string& host, const std::vector<std::string>& args) {
    TempFolder out;
    std::string cmd = Quote(host);
    for (const auto& a : args) cmd += " " + Quote(a);
    // Output goes to files, not a pipe, so a host that writes a lot cannot block; stdin from
    // /dev/null keeps a prompting host from waiting for input.
    cmd += " >" + Quote(out.File("stdout")) + " 2>" + Quote(out.File("stderr")) + " </dev/null";
    HostRun run;
    int status = std::system(cmd.c_str());
    // A run ended by a signal, or one the shell could not start, gives -1 rather than an exit
    // status.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.transcript = ReadAll(out.File("stdout"));
    run.errors = ReadAll(out.File("stderr"));
    return run;
}

// Every entry of bin appears in the new folder: the host's file and the names in copied are
// copied, recursively for folders, and the rest are symbolic links to the originals. The returned
// path is the copied host's.
std::string CopyInstallation(const TempFolder& folder, const std::string& bin, const std::vector<std::string>& copied,
                             const std::string& under) {
    const fs::path dir = fs::path(folder.Path()) / under;
    fs::create_directories(dir);
    for (const auto& e : fs::directory_iterator(bin)) {
        const std::string name = e.path().filename().string();
        // The host finds its folder from its own file: always a copy.
        if (name == "vortana-cad" || std::find(copied.begin(), copied.end(), name) != copied.end())
            fs::copy(e.path(), dir / name, fs::copy_options::recursive);
        else
            fs::create_symlink(e.path(), dir / name);
    }
    return (dir / "vortana-cad").string();
}
