/*
 * Keeps the host's list of loaded application modules and routes messages and commands into them.
 * Load keeps a module that exports acrxEntryPoint only if its kInitAppMsg answers kRetOK. A module
 * exporting only the managed factory is kept without any message. Unload and UnloadAll reverse
 * this, sending kUnloadAppMsg to non-managed modules before freeing them. Send and Run wrap each
 * call into a module in a Scope, which sets the shared current module that acedGetAppName reports
 * and restores the previous one afterwards, so nested calls report the innermost module. Run tries
 * registered commands first, then exports of the loaded modules in load order.
 */
#include "AcApps.h"

#include <algorithm>

#include "AcEdCommandStack.h"
#include "HostText.h"
#include "HostTranscript.h"
#include "WinModule.h"

namespace {

// The factory entry that the suite's managed host binds in the modules it
// loads itself (a C++ name): such a module has no acrxEntryPoint and gets no
// application messages.
constexpr const char* kManagedEntry = "_ZN12GyroformMain14getConstructorEv";

// Process-wide bookkeeping reached only through State(): loaded holds every kept module in load
// order, managed is a subset of loaded, and current is the module whose code runs inside a Scope,
// or null outside any.
struct AppState {
    std::vector<HMODULE> loaded;
    std::vector<HMODULE> managed;  // loaded as the managed host loads them
    HMODULE current = nullptr;
    std::wstring currentPath;
};

// A function-local static, so the state exists on first use whatever order other statics are built
// in.
AppState& State() {
    static AppState s;
    return s;
}

std::wstring PathOf(HMODULE m) {
    wchar_t buf[1024];
    GetModuleFileNameW(m, buf, 1024);
    return buf;
}

// The part after the last backslash, or the whole path when there is none, e.g. dir\tool.arx gives
// tool.arx.
std::wstring NameOf(HMODULE m) {
    std::wstring p = PathOf(m);
    size_t s = p.find_last_of(L'\\');
    return s == std::wstring::npos ? p : p.substr(s + 1);
}

// Every code other than kRetOK is written to the transcript as kRetError.
const wchar_t* RetName(AcRx::AppRetCode r) { return r == AcRx::kRetOK ? L"kRetOK" : L"kRetError"; }

}  // namespace

// The returned pointer points into shared state and is overwritten by the next call. Outside any
// Scope current is null, and GetModuleFileNameW answers a null handle with the host executable's
// path.
const ACHAR* acedGetAppName() {
    AppState& s = State();
    s.currentPath = PathOf(s.current);
    return s.currentPath.c_str();
}

namespace vplat {

// Names for transcript lines; a code not listed gets the generic word.
const wchar_t* AppMsgName(AcRx::AppMsgCode msg) {
    switch (msg) {
    case AcRx::kInitAppMsg: return L"kInitAppMsg";
    case AcRx::kUnloadAppMsg: return L"kUnloadAppMsg";
    case AcRx::kLoadDwgMsg: return L"kLoadDwgMsg";
    case AcRx::kUnloadDwgMsg: return L"kUnloadDwgMsg";
    case AcRx::kInvkSubrMsg: return L"kInvkSubrMsg";
    case AcRx::kCfgMsg: return L"kCfgMsg";
    case AcRx::kEndMsg: return L"kEndMsg";
    case AcRx::kQuitMsg: return L"kQuitMsg";
    case AcRx::kSaveMsg: return L"kSaveMsg";
    default: return L"message";
    }
}

// Saves the current module and installs the given one; the destructor puts the saved one back, so
// Scopes nest like a stack and must end in reverse order of creation, as locals do.
ArxApps::Scope::Scope(HMODULE module) : m_previous(State().current) { State().current = module; }
ArxApps::Scope::~Scope() { State().current = m_previous; }

HMODULE ArxApps::Current() { return State().current; }

// Returns a copy, so a caller may walk it while Unload changes the list.
std::vector<HMODULE> ArxApps::Loaded() { return State().loaded; }

// A module without acrxEntryPoint, as a managed one, gets kRetError and no transcript line.
AcRx::AppRetCode ArxApps::Send(HMODULE module, AcRx::AppMsgCode msg) {
    auto entry = reinterpret_cast<AcRxEntryPointProc>(GetProcAddress(module, "acrxEntryPoint"));
    if (!entry) return AcRx::kRetError;
    AcRx::AppRetCode r;
    {
        // The inner block ends the Scope before the transcript line, so the event is logged with
        // the caller's current module already restored.
        Scope scope(module);
        // The application pointer handed to the module is its own handle.
        r = entry(msg, module);
    }
    Transcript::Get().Event("module", NameOf(module) + L": " + AppMsgName(msg) + L" -> " + RetName(r));
    return r;
}

// On failure returns null and writes *error, so error must not be null whenever the load can fail.
HMODULE ArxApps::Load(const std::wstring& path, std::wstring* error) {
    HMODULE m = LoadLibraryW(path.c_str());
    if (!m) {
        *error = L"cannot load " + path + L": " + Modules::LastLoadError();
        return nullptr;
    }
    AppState& s = State();
    // Loading a path already loaded yields the same handle; checking the list keeps a module from
    // being initialised twice.
    if (std::find(s.loaded.begin(), s.loaded.end(), m) != s.loaded.end()) {
        FreeLibrary(m);  // already loaded: the host keeps one reference
        return m;
    }
    // No acrxEntryPoint but the managed factory: kept and recorded as managed, without any
    // kInitAppMsg.
    if (!GetProcAddress(m, "acrxEntryPoint") && GetProcAddress(m, kManagedEntry)) {
        s.loaded.push_back(m);
        s.managed.push_back(m);
        Transcript::Get().Event("module", NameOf(m) + L": loaded by the managed host");
        return m;
    }
    if (!GetProcAddress(m, "acrxEntryPoint")) {
        FreeLibrary(m);
        *error = path + L" has no acrxEntryPoint";
        return nullptr;
    }
    // The module initialises under its own Scope; a refusal frees the library again, so nothing of
    // it stays kept.
    if (Send(m, AcRx::kInitAppMsg) != AcRx::kRetOK) {
        // The name is read before FreeLibrary, while the handle still names the module.
        std::wstring name = NameOf(m);
        FreeLibrary(m);
        *error = name + L" was not kept: its initialisation answered kRetError";
        Transcript::Get().Event("module", *error);
        return nullptr;
    }
    s.loaded.push_back(m);
    return m;
}

}  // namespace vplat

// Loads through ArxApps::Load; the print and command flags are ignored. A null or empty name fails
// before the loader is called.
bool acrxLoadModule(const ACHAR* moduleName, bool /*printit*/, bool /*asCmd*/) {
    if (!moduleName || !*moduleName) return false;
    std::wstring error;
    HMODULE m = vplat::ArxApps::Load(moduleName, &error);
    vplat::Transcript::Get().Event("module", m ? L"acrxLoadModule " + NameOf(m) : error);
    return m != nullptr;
}

namespace vplat {

// A handle not in the list is ignored, so a second Unload of the same module does nothing. It
// leaves the list before its kUnloadAppMsg, so code it runs then no longer finds it in Loaded().
void ArxApps::Unload(HMODULE module) {
    AppState& s = State();
    auto it = std::find(s.loaded.begin(), s.loaded.end(), module);
    if (it == s.loaded.end()) return;
    s.loaded.erase(it);
    auto gestito = std::find(s.managed.begin(), s.managed.end(), module);
    if (gestito != s.managed.end()) {
        s.managed.erase(gestito);
        Transcript::Get().Event("module", NameOf(module) + L": released by the managed host");
    } else {
        Send(module, AcRx::kUnloadAppMsg);
    }
    FreeLibrary(module);
}

// Unloads from the back, newest first, so modules go in the reverse of their load order; the list
// is re-read on each turn because Unload erases from it.
void ArxApps::UnloadAll() {
    while (!State().loaded.empty()) Unload(State().loaded.back());
}

bool ArxApps::Run(const std::wstring& name, std::wstring* error) {
    if (const RegisteredCommand* c = Commands::Find(name)) {
        // The entry is copied before the call, so the call does not depend on the registry entry
        // staying in place while the command runs.
        RegisteredCommand cmd = *c;
        Transcript::Get().Event("command", cmd.globalName);
        Scope scope(cmd.app);
        cmd.function();
        return true;
    }
    // As at the CAD command line, a command is found whatever its case: the
    // name as typed first, else the one export of that name without regard to
    // case.
    std::string narrow = WideToUtf8(name);
    // The library's entries are no commands: called without their arguments
    // they would run on whatever the registers hold.
    if (EqualNoCase(name, L"DllMain") || EqualNoCase(name, L"acrxEntryPoint")) {
        *error = L"unknown command " + name;
        return false;
    }
    // Modules are tried in load order; the first one that has a matching export runs it.
    for (HMODULE m : State().loaded) {
        std::string exported = narrow;
        // The exact name is tried first; only when it is missing are the export names scanned,
        // e.g. hello finds an export HELLO, but exports Hello and HELLO in one module both match,
        // and the command fails as ambiguous without trying later modules.
        if (!GetProcAddress(m, narrow.c_str())) {
            std::vector<std::string> alike;
            for (const std::string& e : Modules::ExportedNames(m))
                if (EqualNoCase(Utf8ToWide(e), name)) alike.push_back(e);
            if (alike.size() > 1) {
                *error = L"ambiguous command " + name;
                return false;
            }
            // One match replaces the typed name; none leaves it, so the lookup below fails and the
            // next module is tried.
            if (alike.size() == 1) exported = alike.front();
        }
        if (FARPROC f = GetProcAddress(m, exported.c_str())) {
            Transcript::Get().Event("command", Utf8ToWide(exported) + L" (" + NameOf(m) + L")");
            Scope scope(m);
            // The export is called with no arguments and no result.
            reinterpret_cast<void (*)()>(f)();
            return true;
        }
    }
    *error = L"unknown command " + name;
    return false;
}

}  // namespace vplat
