/*
 * Holds one script of answers as numbered lines and hands them out in order to requests of the
 * matching kind. Before each take, RunDirectives runs any directive lines waiting at the front
 * through their registered handlers. The first mismatch stops everything, whether it comes from a
 * wrong kind, a missing line or a failed directive. After that no later line is taken or run, and
 * Remaining reports what was left.
 */
#include "HostScript.h"

#include "HostFiles.h"
#include "HostText.h"
#include "HostTranscript.h"

namespace vplat {

Script& Script::Get() {
    static Script instance;
    return instance;
}

void Script::Clear() {
    m_lines.clear();
    m_next = 0;
    m_mismatches.clear();
}

bool Script::Load(const std::wstring& text, std::wstring* error) {
    Clear();
    int number = 0;
    // Lines end at LF, CR LF or a lone CR (old Mac text), as in a file of managed calls.
    for (size_t from = 0; from < text.size();) {
        size_t to = text.find_first_of(L"\r\n", from);
        if (to == std::wstring::npos) to = text.size();
        std::wstring line = text.substr(from, to - from);
        from = to + (text.compare(to, 2, L"\r\n") == 0 ? 2 : 1);
        ++number;
        size_t start = line.find_first_not_of(L" \t");
        // Blank lines and # lines are skipped but still counted, so line numbers match the file.
        if (start == std::wstring::npos || line[start] == L'#') continue;
        size_t end = line.find_first_of(L" \t", start);
        ScriptLine sl;
        sl.number = number;
        sl.kind = line.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        // Exactly one blank or tab after the kind is dropped; "  point  3,4" gives kind "point"
        // and answer " 3,4".
        if (end != std::wstring::npos) sl.answer = line.substr(end + 1);
        m_lines.push_back(sl);
    }
    (void)error;
    return true;
}

bool Script::LoadFile(const std::string& path, std::wstring* error) {
    std::string bytes, reason;
    if (!ReadTextFile(path, "the script", &bytes, &reason)) {
        if (error) *error = BytesToWide(reason);
        return false;
    }
    // A three-byte mark matched at the start is dropped before decoding, so it does not become
    // part of the first word.
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    return Load(Utf8ToWide(bytes), error);
}

void Script::RegisterDirective(const std::wstring& kind, Directive run) {
    m_directives[kind] = std::move(run);
}

void Script::RunDirectives() {
    while (!Stopped() && m_next < m_lines.size()) {
        auto it = m_directives.find(m_lines[m_next].kind);
        // The run ends at the first line with no registered directive; that line waits for a
        // request.
        if (it == m_directives.end()) return;
        // m_next moves past the line before its handler runs, so a failing directive is not run a
        // second time.
        const ScriptLine& line = m_lines[m_next++];
        std::wstring error;
        if (!it->second(line.answer, &error))
            Mismatch(L"line " + std::to_wstring(line.number) + L": " + error);
    }
}

namespace {

// A prompt quoted in a one-line message: the line ends that open or close it
// are left out, and one inside it becomes a blank.
std::wstring OnOneLine(const std::wstring& prompt) {
    size_t from = prompt.find_first_not_of(L"\r\n"), to = prompt.find_last_not_of(L"\r\n");
    if (from == std::wstring::npos) return L"";
    std::wstring out;
    // For example, "\nPick a point\r\nor Enter\n" gives "Pick a point or Enter": the outer breaks
    // are cut and the CR LF inside becomes one blank.
    for (size_t i = from; i <= to; ++i) {
        const bool end = prompt[i] == L'\r' || prompt[i] == L'\n';
        if (!end)
            out += prompt[i];
        else if (out.empty() || out.back() != L' ')
            out += L' ';
    }
    return out;
}

}  // namespace

std::optional<std::wstring> Script::Take(const std::wstring& kind, const std::wstring& request) {
    RunDirectives();
    if (Stopped()) return std::nullopt;
    if (m_next >= m_lines.size()) {
        Mismatch(L"no script line answers the " + kind + L" request \"" + OnOneLine(request) + L"\"");
        return std::nullopt;
    }
    const ScriptLine& line = m_lines[m_next];
    // A wrong kind leaves m_next where it is; the mismatch stops the script all the same.
    if (line.kind != kind) {
        Mismatch(L"line " + std::to_wstring(line.number) + L" (" + line.kind +
                 L") does not answer the " + kind + L" request \"" + OnOneLine(request) + L"\"");
        return std::nullopt;
    }
    ++m_next;
    return line.answer;
}

std::optional<std::wstring> Script::TakeIf(const std::wstring& kind) {
    RunDirectives();
    if (Stopped() || m_next >= m_lines.size() || m_lines[m_next].kind != kind) return std::nullopt;
    return m_lines[m_next++].answer;
}

void Script::Mismatch(const std::wstring& what) {
    m_mismatches.push_back(what);
    Transcript::Get().Event("script", L"mismatch: " + what);
    // Only the first mismatch logs where the script stopped, naming the line still waiting at
    // m_next.
    if (m_mismatches.size() == 1 && m_next < m_lines.size())
        Transcript::Get().Event("script", L"stopped: line " + std::to_wstring(m_lines[m_next].number) +
                                              L" and those after it are not carried out");
}

std::vector<ScriptLine> Script::Remaining() {
    RunDirectives();
    // Copies from m_next onward; after a stop, this includes the line that did not match.
    return std::vector<ScriptLine>(m_lines.begin() + static_cast<long>(m_next), m_lines.end());
}

}  // namespace vplat
