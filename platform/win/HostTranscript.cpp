/*
 * Keeps one process-wide record of what the host shows. Each command-line piece and event is
 * stored as a kind/text entry, and Emit appends its UTF-8 form to the rendered text and passes it
 * to the sink, if one is set. Two flags steer the layout: whether the rendered text ends at a line
 * start, and whether the command line ends in a blank. Answer, EndLine and Event use them to
 * decide where spaces and line ends go.
 */
#include "HostTranscript.h"

#include "HostText.h"

namespace vplat {

Transcript& Transcript::Get() {
    static Transcript instance;
    return instance;
}

void Transcript::Emit(const std::string& utf8) {
    if (utf8.empty()) return;
    m_rendered += utf8;
    // Only the last byte counts, so text ending in "\n" lets the next event start without an extra
    // line break.
    m_atLineStart = utf8.back() == '\n';
    if (m_sink) m_sink(utf8);
}

void Transcript::CommandLine(const std::wstring& text) {
    if (text.empty()) return;
    m_entries.push_back({"cmd", text});
    m_afterBlank = text.back() == L' ' || text.back() == L'\n' || text.back() == L'\t' || text.back() == L'\r';
    Emit(WideToBytes(text));
}

void Transcript::EndLine() {
    if (m_atLineStart) return;
    m_afterBlank = true;
    Emit("\n");
}

void Transcript::Answer(const std::wstring& text) {
    // Example: after the prompt "Name:" (no blank at its end), the answer "Bob" is printed as "
    // Bob\n", and an empty answer prints just "\n".
    CommandLine((text.empty() || m_afterBlank ? L"" : L" ") + text + L"\n");
}

bool Transcript::IsTracing(const std::string& kind) {
    return kind == "module" || kind == "linker" || kind == "translator" || kind == "commands" || kind == "lorvent" ||
           kind == "debug";
}

void Transcript::Event(const std::string& kind, const std::wstring& text) {
    m_entries.push_back({kind, text});
    // Tracing kinds are recorded above even when hidden, so Entries and Events still return them.
    if (!m_tracing && IsTracing(kind)) return;
    std::string line = m_atLineStart ? "" : "\n";
    line += "[" + kind + "] " + WideToBytes(text) + "\n";
    Emit(line);
}

std::wstring Transcript::CommandLineText() const {
    std::wstring out;
    for (const auto& e : m_entries)
        if (e.kind == "cmd") out += e.text;
    return out;
}

std::vector<std::wstring> Transcript::Events(const std::string& kind) const {
    std::vector<std::wstring> out;
    for (const auto& e : m_entries)
        if (e.kind == kind) out.push_back(e.text);
    return out;
}

std::string Transcript::Render() const { return m_rendered; }

void Transcript::Clear() {
    m_entries.clear();
    m_rendered.clear();
    m_atLineStart = true;
    m_afterBlank = true;
}

}  // namespace vplat
