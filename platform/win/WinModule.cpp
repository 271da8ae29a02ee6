/*
 * Emulates the platform's module loading over dlopen. Each loaded library is a record in one
 * process-wide table, and the address of the record's embedded HINSTANCE__ is its module handle.
 * LoadLibraryW resolves a name to an absolute POSIX path and counts one more reference when that
 * path is already loaded; otherwise it opens the file and calls its DllMain with process attach.
 * FreeLibrary undoes one reference, and the last one runs the detach, drops the record and closes
 * the library. The host program has its own handle that is kept outside the loaded list, so handle
 * lookups never find it. The last error is per thread, and the reason for a failed load is kept as
 * text.
 */
#include "WinModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cwctype>
#include <filesystem>
#include <memory>

#include "HostText.h"
#include "HostTranscript.h"

namespace {

// thread_local gives each thread its own last error, so one thread's failure does not overwrite
// another's.
thread_local DWORD g_lastError = 0;

struct ModuleRecord {
    // Records are held by unique_ptr, so this address, the handle, stays put when the vector grows
    // or other records are erased.
    HINSTANCE__ self{};  // its address is the module handle
    void* dl = nullptr;
    std::string posixPath;
    std::wstring path;
    int references = 0;
};

struct ModuleTable {
    std::vector<std::unique_ptr<ModuleRecord>> modules;
    // Not part of modules: FindByHandle never finds it, so GetProcAddress and FreeLibrary fail on
    // the host handle.
    HINSTANCE__ host{};
    std::string hostPath;
    // Empty means the folder of the host program.
    std::string searchFolder;
    std::wstring lastError;
};

ModuleTable& Table() {
    static ModuleTable t;
    return t;
}

std::string ExecutablePath() {
    char buf[PATH_MAX];
    // readlink does not terminate its result; one byte is kept back for the 0 written after it,
    // and a failure gives an empty path.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    buf[n] = 0;
    return buf;
}

const std::string& HostPosixPath() {
    ModuleTable& t = Table();
    // Read lazily and cached; an empty result from a failed readlink is tried again on the next
    // call.
    if (t.hostPath.empty()) t.hostPath = ExecutablePath();
    return t.hostPath;
}

// Either separator ends a folder, so "C:\\app\\x.dll" and "a/x.dll" both give "x.dll".
std::wstring FileNameOf(const std::wstring& path) {
    size_t p = path.find_last_of(L"\\/");
    return p == std::wstring::npos ? path : path.substr(p + 1);
}

ModuleRecord* FindByHandle(HMODULE h) {
    for (auto& m : Table().modules)
        if (&m->self == h) return m.get();
    return nullptr;
}

// A bare name is searched in the host's folder, then in the current folder.
std::string Resolve(const std::wstring& name) {
    // A name that holds a '/' after conversion is taken relative to the current folder and
    // normalised.
    std::string p = vplat::ToPosixPath(name);
    if (p.find('/') != std::string::npos) return std::filesystem::absolute(p).lexically_normal().string();
    ModuleTable& t = Table();
    std::string folder = t.searchFolder;
    if (folder.empty()) folder = std::filesystem::path(HostPosixPath()).parent_path().string();
    std::filesystem::path candidate = std::filesystem::path(folder) / p;
    // A bare name found in the search folder wins; otherwise it resolves against the current
    // folder, whether or not that file exists.
    if (std::filesystem::exists(candidate)) return candidate.lexically_normal().string();
    return std::filesystem::absolute(p).lexically_normal().string();
}

}  // namespace

extern "C" DWORD GetLastError() { return g_lastError; }
extern "C" void SetLastError(DWORD code) { g_lastError = code; }

extern "C" HMODULE LoadLibraryW(LPCWSTR fileName) {
    ModuleTable& t = Table();
    // A null or empty name fails without changing the kept load-error text.
    if (!fileName || !*fileName) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    std::string posix = Resolve(fileName);
    // Comparing resolved paths means "x.dll" and its full path share one record; a repeat load
    // only counts a reference and calls no DllMain.
    for (auto& m : t.modules) {
        if (m->posixPath == posix) {
            ++m->references;
            return &m->self;
        }
    }
    // Checked before dlopen so that a missing file gets its own reason text.
    if (!std::filesystem::exists(posix)) {
        t.lastError = L"file not found: " + vplat::BytesToWide(posix);
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // RTLD_NOW makes unresolved symbols fail the load here rather than at a later call, and
    // RTLD_LOCAL keeps the library's symbols out of other libraries' lookups.
    void* dl = dlopen(posix.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!dl) {
        const char* why = dlerror();
        t.lastError = vplat::Utf8ToWide(why ? why : "dlopen failed");
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    auto rec = std::make_unique<ModuleRecord>();
    rec->dl = dl;
    rec->posixPath = posix;
    rec->path = vplat::ToWindowsPath(posix);
    rec->references = 1;
    ModuleRecord* m = rec.get();
    // The record is in the table before DllMain runs, so handle lookups such as GetModuleFileNameW
    // on the instance succeed inside the entry.
    t.modules.push_back(std::move(rec));
    vplat::Transcript::Get().Event("module", L"loaded " + m->path);
    // A library exporting no DllMain is kept without an entry call.
    auto entry = reinterpret_cast<DllMainProc>(dlsym(dl, "DllMain"));
    if (entry && !entry(&m->self, DLL_PROCESS_ATTACH, nullptr)) {
        // A library whose entry refuses the attach is not kept.
        entry(&m->self, DLL_PROCESS_DETACH, nullptr);
        t.lastError = L"the library entry of " + m->path + L" failed";
        vplat::Transcript::Get().Event("module", L"released " + m->path);
        dlclose(dl);
        // The erase destroys the record, so m must not be used after it; dl was closed from a
        // local copy beforehand.
        t.modules.erase(std::find_if(t.modules.begin(), t.modules.end(),
                                     [m](const auto& p) { return p.get() == m; }));
        SetLastError(ERROR_DLL_INIT_FAILED);
        return nullptr;
    }
    return &m->self;
}

extern "C" BOOL FreeLibrary(HMODULE module) {
    ModuleTable& t = Table();
    ModuleRecord* m = FindByHandle(module);
    // Unknown handles, the host's included, fail.
    if (!m) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    // Only the last reference runs the detach and closes the library.
    if (--m->references > 0) return TRUE;
    auto entry = reinterpret_cast<DllMainProc>(dlsym(m->dl, "DllMain"));
    if (entry) entry(&m->self, DLL_PROCESS_DETACH, nullptr);
    vplat::Transcript::Get().Event("module", L"released " + m->path);
    // Copied out because erasing the record frees m.
    void* dl = m->dl;
    t.modules.erase(std::find_if(t.modules.begin(), t.modules.end(),
                                 [m](const auto& p) { return p.get() == m; }));
    dlclose(dl);
    return TRUE;
}

extern "C" HMODULE GetModuleHandleW(LPCWSTR moduleName) {
    ModuleTable& t = Table();
    // A null name gives the host program's handle.
    if (!moduleName) return &t.host;
    std::wstring want = moduleName;
    bool full = want.find_first_of(L"\\/") != std::wstring::npos;
    // A name without extension means ".dll", as on the platform.
    if (FileNameOf(want).find(L'.') == std::wstring::npos) want += L".dll";
    for (auto& m : t.modules) {
        // A name with a folder is compared with the full path, after the same conversion round
        // trip the stored path had. A bare name is compared with the file name alone, ignoring
        // case, so "KERNEL" finds "kernel.dll". No reference is added.
        const std::wstring& have = full ? m->path : FileNameOf(m->path);
        std::wstring w = full ? vplat::ToWindowsPath(vplat::ToPosixPath(want)) : want;
        if (vplat::EqualNoCase(have, w)) return &m->self;
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

extern "C" DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
    std::wstring path;
    // Any handle that is not a loaded module, nullptr included, gives the host program's path.
    if (ModuleRecord* m = FindByHandle(module)) {
        path = m->path;
    } else {
        path = vplat::ToWindowsPath(HostPosixPath());
    }
    if (!fileName || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // As on the platform: a path that does not fit is cut, terminated, and the
    // full buffer size is returned with ERROR_INSUFFICIENT_BUFFER.
    if (path.size() >= size) {
        std::wmemcpy(fileName, path.c_str(), size - 1);
        fileName[size - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    // The copy includes the terminator, while the count returned leaves it out.
    std::wmemcpy(fileName, path.c_str(), path.size() + 1);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(path.size());
}

extern "C" FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
    ModuleRecord* m = FindByHandle(module);
    if (!m || !procName) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    // dlerror is read once to clear any pending error before the lookup.
    dlerror();
    void* sym = dlsym(m->dl, procName);
    // A symbol that resolves to a null address is also reported as missing.
    if (!sym) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(sym);
}

namespace vplat {

// Replaces the cached executable path, which is otherwise read from /proc/self/exe.
void Modules::SetHostPath(const std::string& posixPath) { Table().hostPath = posixPath; }
std::wstring Modules::HostPath() { return ToWindowsPath(HostPosixPath()); }
void Modules::SetSearchFolder(const std::string& posixFolder) { Table().searchFolder = posixFolder; }
std::wstring Modules::LastLoadError() { return Table().lastError; }

std::string Modules::ModulePosixPath(HMODULE module) {
    ModuleRecord* m = FindByHandle(module);
    return m ? m->posixPath : std::string();
}

// A snapshot: later loads and frees do not change the returned vector.
std::vector<LoadedModule> Modules::Loaded() {
    std::vector<LoadedModule> out;
    for (auto& m : Table().modules) out.push_back({&m->self, m->path, m->references});
    return out;
}

}  // namespace vplat
