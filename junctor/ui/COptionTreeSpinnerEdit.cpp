/*
 * Is the edit part of a spinner. It passes Esc, Up, Down, loss of focus and text changes to its
 * COptionTreeSpinnerButton as WM_OT_ messages, and it gates typing and its context menu on the
 * spinner's OTSB_EDITABLE option. SetOwnerSpinner must be called first: with no owner, typing is
 * refused and keys get only the default handling.
 */
#include "COptionTreeSpinnerEdit.h"

#include "COptionTreeSpinnerButton.h"

BEGIN_MESSAGE_MAP(COptionTreeSpinnerEdit, CEdit)
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
    ON_WM_KILLFOCUS()
    ON_WM_CONTEXTMENU()
    ON_MESSAGE(WM_GETDLGCODE, &COptionTreeSpinnerEdit::OnGetDlgCode)
END_MESSAGE_MAP()

namespace {
enum MenuCommand : UINT { kUndo = 1, kCut, kCopy, kPaste, kDelete, kSelectAll };
}

bool COptionTreeSpinnerEdit::Editable() const { return m_otSpinner && m_otSpinner->HasOption(OTSB_EDITABLE); }

void COptionTreeSpinnerEdit::OnChar(UINT, UINT, UINT) {
    // Characters are dropped when the spinner is not editable, yet Up and Down still send their
    // step messages.
    if (Editable()) Default();
}

// Esc while a value is typed gives up that value, not the whole dialog: the
// edit keeps the key from the dialog, and its row takes the text back.
LRESULT COptionTreeSpinnerEdit::OnGetDlgCode(WPARAM key, LPARAM message) {
    LRESULT code = Default();
    const MSG* m = reinterpret_cast<const MSG*>(message);
    if (m_otSpinner && key == VK_ESCAPE && m && m->message == WM_KEYDOWN) code |= DLGC_WANTALLKEYS;
    return code;
}

void COptionTreeSpinnerEdit::OnKeyDown(UINT key, UINT, UINT) {
    if (m_otSpinner && key == VK_ESCAPE) {
        // Esc is sent, not posted, and skips the default handling, so the spinner handles the
        // cancel before the key goes anywhere else.
        m_otSpinner->SendMessage(WM_OT_CANCELEDIT);
        return;
    }
    if (m_otSpinner && key == VK_UP) m_otSpinner->SendMessage(WM_OT_STEPUP);
    if (m_otSpinner && key == VK_DOWN) m_otSpinner->SendMessage(WM_OT_STEPDOWN);
    Default();
}

void COptionTreeSpinnerEdit::OnKillFocus(CWnd* newWnd) {
    Default();
    // The commit is posted, so it runs after the focus change is complete. A move of focus to the
    // spinner window itself does not commit.
    if (m_otSpinner && m_otSpinner->m_hWnd && (!newWnd || newWnd->m_hWnd != m_otSpinner->m_hWnd))
        m_otSpinner->PostMessage(WM_OT_COMMIT);
}

// The edit hears its own text changes and tells the spinner.
BOOL COptionTreeSpinnerEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE && m_otSpinner) {
        m_otSpinner->PostMessage(WM_OT_EDITCHANGED);
        return TRUE;
    }
    return CEdit::OnChildNotify(message, wParam, lParam, result);
}

void COptionTreeSpinnerEdit::OnContextMenu(CWnd*, CPoint point) {
    const bool editable = Editable();
    const bool readOnly = (GetStyle() & ES_READONLY) != 0;
    int start = 0, end = 0;
    GetSel(start, end);
    const bool selection = start != end;
    const bool clipboardText = IsClipboardFormatAvailable(CF_UNICODETEXT) || IsClipboardFormatAvailable(CF_TEXT);
    auto state = [](bool enabled) { return MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED); };

    CMenu menu;
    menu.CreatePopupMenu();
    // Undo also needs the edit not to be read-only. Paste and Select All need text on the
    // clipboard in either of the two formats.
    menu.AppendMenu(state(editable && CanUndo() && !readOnly), kUndo, L"&Undo");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(state(editable && selection), kCut, L"Cu&t");
    menu.AppendMenu(state(selection), kCopy, L"&Copy");
    menu.AppendMenu(state(editable && clipboardText), kPaste, L"&Paste");
    menu.AppendMenu(state(editable && selection), kDelete, L"&Delete");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(state(editable && clipboardText), kSelectAll, L"Select &All");
    UINT command = static_cast<UINT>(
        menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, this));
    // TPM_RETURNCMD returns the chosen id, or 0 when the menu is dismissed. The window may be gone
    // after the modal menu, so m_hWnd is checked before any command runs.
    if (!editable || !m_hWnd) return;
    switch (command) {
    case kUndo: Undo(); break;
    case kCut: Cut(); break;
    case kCopy: Copy(); break;
    case kPaste: Paste(); break;
    case kDelete: Clear(); break;
    case kSelectAll: SetSel(0, -1); break;
    default: break;
    }
}
