/*
 * Drives one host run in a fixed order. Setup applies the --set system variables and --lisp
 * symbols, installs the dialog snapshot hook, checks the drawing's view, registers the project
 * file and loads the script. Then the drawing is opened, modules are loaded, commands run and
 * files of calls run. Each step reports failure through the shared reason string, and the && chain
 * in Run stops at the first one. Modules are unloaded and the hook removed whatever happened,
 * while the script check and the drawing's finish run only after success.
 */
#include "HostSession.h"

#include <arx.h>
#include <windows.h>

#include <filesystem>

#include "HostScript.h"
#include "HostText.h"
#include "HostTranscript.h"
#include "ICQvLorvent.h"
#include "ManagedCalls.h"
#include "WinInput.h"

namespace {

bool SplitAssignment(const std::string& text, std::wstring* name, std::wstring* value) {
    // Splits at the first '=', so "A=1=2" gives name "A" and value "1=2"; text with no '=' or with
    // an empty name such as "=1" is refused.
    size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    *name = vplat::BytesToWide(text.substr(0, eq));
    *value = vplat::BytesToWide(text.substr(eq + 1));  // a folder (qv-cpath) keeps its bytes
    return true;
}

// A script stopped at a line that matched nothing ends the run after the step
// that met it: no later command or file of calls runs, and nothing is saved.
bool ScriptGoesOn(std::string* reason) {
    const vplat::Script& script = vplat::Script::Get();
    if (!script.Stopped()) return true;
    *reason = "script: " + vplat::WideToBytes(script.Mismatches().front());
    return false;
}

}  // namespace

bool HostSession::Setup(std::string* reason) {
    // Applied in the order given, stopping at the first bad assignment or refused value.
    for (const std::string& s : m_options.sysvars) {
        std::wstring name, value, error;
        if (!SplitAssignment(s, &name, &value)) {
            *reason = "--set takes NAME=VALUE, not \"" + s + "\"";
            return false;
        }
        if (!vplat::SysVars::SetFromText(name, value, &error)) {
            *reason = vplat::WideToBytes(error);
            return false;
        }
    }
    for (const std::string& s : m_options.lisp) {
        std::wstring name, value;
        if (!SplitAssignment(s, &name, &value)) {
            *reason = "--lisp takes NAME=VALUE, not \"" + s + "\"";
            return false;
        }
        vplat::LispSymbols::SetText(name, value);
    }
    if (!m_options.snapshots.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(m_options.snapshots, ec);
        if (ec) {
            *reason = "cannot make the snapshot folder " + m_options.snapshots;
            return false;
        }
        // Every dialog, as it first shows itself to the user: dialog-<template>-<n>.png.
        vplat::ModalLoop::SetShownHook([this](HWND dialog, int templateId) {
            std::string file = m_options.snapshots + "/dialog-" + std::to_string(templateId) + "-" +
                               std::to_string(++m_snapshotCount) + ".png";
            bool ok = vplat::SnapshotWindow(dialog, file);
            vplat::Transcript::Get().Event("snapshot", (ok ? L"" : L"could not write ") + vplat::BytesToWide(file));
        });
    }
    if (!DrawingStep::CheckView(m_options.drawing, reason)) return false;
    if (!m_options.project.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(m_options.project, ec)) {
            *reason = "--project: no settings file " + m_options.project;
            return false;
        }
        // Made absolute against the current folder as it is at this point of Setup.
        vplat::SetProjectFile(std::filesystem::absolute(m_options.project, ec).string());
    }
    if (!m_options.script.empty()) {
        std::wstring error;
        if (!vplat::Script::Get().LoadFile(m_options.script, &error)) {
            *reason = vplat::WideToBytes(error);
            return false;
        }
    }
    return true;
}

bool HostSession::LoadModules(std::string* reason) {
    for (const std::string& m : m_options.modules) {
        std::wstring error;
        if (!vplat::ArxApps::Load(vplat::BytesToWide(m), &error)) {
            *reason = vplat::WideToBytes(error);
            return false;
        }
    }
    return true;
}

bool HostSession::RunCommands(std::string* reason) {
    for (const std::string& c : m_options.commands) {
        std::wstring error;
        if (!vplat::ArxApps::Run(vplat::Utf8ToWide(c), &error)) {
            *reason = vplat::WideToBytes(error);
            return false;
        }
        // Checked after each command, so a stopped script keeps every later command and file of
        // calls from running.
        if (!ScriptGoesOn(reason)) return false;
    }
    return true;
}

bool HostSession::RunManagedCalls(std::string* reason) {
    for (const std::string& file : m_options.managed) {
        // ManagedCalls::Run makes a fresh executor per file, so names bound in one file are not
        // seen by the next.
        if (!ManagedCalls::Run(file, reason)) return false;
        if (!ScriptGoesOn(reason)) return false;
    }
    return true;
}

bool HostSession::CheckScript(std::string* reason) {
    vplat::Script& script = vplat::Script::Get();
    // Any script line that no prompt consumed counts as a mismatch, so a script that expects more
    // than the run asked for also fails.
    for (const vplat::ScriptLine& line : script.Remaining())
        script.Mismatch(L"line " + std::to_wstring(line.number) + L" (" + line.kind + L") was never asked for");
    if (!script.Mismatches().empty()) {
        *reason = "script: " + vplat::WideToBytes(script.Mismatches().front());
        return false;
    }
    return true;
}

bool HostSession::Run(std::string* reason) {
    bool ok = Setup(reason) && DrawingStep::Open(m_options.drawing, reason) && LoadModules(reason) &&
              RunCommands(reason) && RunManagedCalls(reason);
    // Runs even when a step failed, so loaded modules and the hook, which captures this session,
    // never outlive Run.
    vplat::ArxApps::UnloadAll();
    vplat::ModalLoop::SetShownHook(nullptr);
    // The script check and Finish follow only success, so a failed step leaves the drawing
    // unfinished.
    if (ok) ok = CheckScript(reason);
    if (ok) ok = DrawingStep::Finish(m_options.drawing, reason);
    return ok;
}
