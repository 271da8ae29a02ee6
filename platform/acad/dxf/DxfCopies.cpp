/*
 * Leaves copies of written drawings in the folder named by VORTANA_KEEP_DRAWINGS, under names
 * built from the process id and a counter. Failures are ignored, and an unset or empty variable
 * does nothing.
 */
#include "DxfCopies.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace vplat {

namespace {

const char* Folder() {
    const char* f = std::getenv("VORTANA_KEEP_DRAWINGS");
    return f && *f ? f : nullptr;
}

std::string NextName(const char* folder) {
    // Atomic so two threads never take one number; process 812's third copy is "812-2.dxf".
    static std::atomic<unsigned> n{0};
    return std::string(folder) + "/" + std::to_string(::getpid()) + "-" + std::to_string(n++) + ".dxf";
}

bool WriteWhole(const std::string& path, const char* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    // The close is checked too, as buffered bytes may fail only when flushed there.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

void KeepCopyOfFile(const std::string& path) {
    const char* folder = Folder();
    if (!folder) return;
    const std::string copy = NextName(folder);
    // A second name for the same bytes costs nothing; across file systems
    // the bytes are copied.
    if (::link(path.c_str(), copy.c_str()) == 0) return;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return;
    std::string bytes;
    char buf[1 << 16];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) bytes.append(buf, n);
    std::fclose(in);
    WriteWhole(copy, bytes.data(), bytes.size());
}

void KeepCopyOfText(const std::string& text) {
    if (const char* folder = Folder()) WriteWhole(NextName(folder), text.data(), text.size());
}

}  // namespace vplat
