/*
 * Answers MessageBoxW without showing anything. The default button comes from the type's
 * default-button bits, and a stopped script changes it to Cancel where the box has one. A scripted
 * "msgbox" line naming one of the box's buttons chooses the answer, and a line naming any other
 * button is reported as a mismatch. Every box is kept as a MessageBoxRecord that All and Clear
 * reach, and it is written to the transcript with its button names and answer.
 */
#include "WinMessageBox.h"

#include <cwctype>

#include "HostScript.h"
#include "HostTranscript.h"

namespace {

std::vector<vplat::MessageBoxRecord>& Records() {
    static std::vector<vplat::MessageBoxRecord> r;
    return r;
}

// Any type outside the five listed button sets, MB_OK included, gives the single OK button.
std::vector<int> Buttons(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

// Strips every whitespace character wherever it stands and lowercases the rest, so " Yes " and "Y
// e s" both give IDYES; 0 for anything else, and 0 is never one of the box's buttons.
int ParseAnswer(const std::wstring& text) {
    std::wstring w;
    for (wchar_t c : text)
        if (!std::iswspace(c)) w.push_back(static_cast<wchar_t>(std::towlower(c)));
    if (w == L"ok") return IDOK;
    if (w == L"cancel") return IDCANCEL;
    if (w == L"abort") return IDABORT;
    if (w == L"retry") return IDRETRY;
    if (w == L"ignore") return IDIGNORE;
    if (w == L"yes") return IDYES;
    if (w == L"no") return IDNO;
    return 0;
}

}  // namespace

extern "C" int MessageBoxW(HWND, LPCWSTR text, LPCWSTR caption, UINT type) {
    std::vector<int> buttons = Buttons(type);
    // The default-button bits shifted down give an index, so MB_DEFBUTTON2 (0x100) gives 1; an
    // index past the buttons falls back to the first, as MB_YESNO with MB_DEFBUTTON3 answers
    // IDYES.
    size_t def = ((type & MB_DEFMASK) >> 8);
    int answer = buttons[def < buttons.size() ? def : 0];
    bool scripted = false;
    const bool stopped = vplat::Script::Get().Stopped();
    // A stopped script answers as a person closing the box would.
    if (stopped)
        for (int b : buttons)
            if (b == IDCANCEL) answer = IDCANCEL;
    if (auto line = vplat::Script::Get().TakeIf(L"msgbox")) {
        int wanted = ParseAnswer(*line);
        bool offered = false;
        // The answer counts only when the box offers that button: "msgbox retry" on a Yes/No box
        // is a mismatch.
        for (int b : buttons) offered = offered || b == wanted;
        if (offered) {
            answer = wanted;
            scripted = true;
        } else {
            vplat::Script::Get().Mismatch(L"\"msgbox " + *line + L"\" is not a button of the box \"" +
                                          std::wstring(text ? text : L"") + L"\"");
            // Closing the box answers Cancel where it has one, else its default.
            for (int b : buttons)
                if (b == IDCANCEL) answer = IDCANCEL;
        }
    }
    // A null text or caption is recorded as empty.
    vplat::MessageBoxRecord rec{text ? text : L"", caption ? caption : L"", type, answer};
    Records().push_back(rec);
    // A text that ends its last line keeps the answer on that line.
    std::wstring shown = rec.text;
    while (!shown.empty() && (shown.back() == L'\n' || shown.back() == L'\r')) shown.pop_back();
    // For example "\"Save\" Yes/No/Cancel: Quit? -> Cancel (default)"; no suffix when the script
    // chose the answer.
    vplat::Transcript::Get().Event(
        "messagebox", L"\"" + rec.caption + L"\" " + vplat::MessageBoxes::ButtonNames(type) + L": " + shown +
                          L" -> " + vplat::MessageBoxes::AnswerName(answer) + (scripted ? L"" : stopped ? L" (script stopped)" : L" (default)"));
    return answer;
}

namespace vplat {

const std::vector<MessageBoxRecord>& MessageBoxes::All() { return Records(); }
void MessageBoxes::Clear() { Records().clear(); }

std::wstring MessageBoxes::AnswerName(int answer) {
    switch (answer) {
    case IDOK: return L"OK";
    case IDCANCEL: return L"Cancel";
    case IDABORT: return L"Abort";
    case IDRETRY: return L"Retry";
    case IDIGNORE: return L"Ignore";
    case IDYES: return L"Yes";
    case IDNO: return L"No";
    default: return L"?";
    }
}

// Joins the box's button names in order with "/", so MB_YESNOCANCEL gives "Yes/No/Cancel".
std::wstring MessageBoxes::ButtonNames(UINT type) {
    std::wstring out;
    for (int b : Buttons(type)) {
        if (!out.empty()) out += L"/";
        out += AnswerName(b);
    }
    return out;
}

}  // namespace vplat
