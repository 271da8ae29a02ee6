// The dialog manager: dialogs from templates in dialog units, the default
// dialog procedure, keyboard navigation (IsDialogMessage) and modal loops.
#include <algorithm>

#include "HostScript.h"
#include "HostText.h"
#include "HostTranscript.h"
#include "WinInput.h"
#include "WinMessageLog.h"
#include "WinWindowImpl.h"

namespace vplat {
// Called by Idle once a shown dialog has no due timers; a false result makes the modal loop cancel
// the dialog.
bool ScriptedUserAct(HWND dialog);
}

namespace vplat::win {

namespace {

// Null for handles no window owns and for windows without dialog state; the callers here check for
// that before use.
DialogState* DS(HWND hwnd) {
    Window* w = Find(hwnd);
    return w ? w->dialog.get() : nullptr;
}

// The direct child of the dialog that holds a window (a combo box for its edit).
HWND ChildOfDialog(HWND dialog, HWND hwnd) {
    // Walks up parent links until it reaches the window whose parent is the dialog; null when the
    // chain ends first, and also for a null start.
    while (hwnd && GetParent(hwnd) != dialog) {
        Window* w = Find(hwnd);
        if (!w || !w->parent) return nullptr;
        hwnd = w->parent;
    }
    return hwnd;
}

bool Usable(HWND hwnd) {
    Window* w = Find(hwnd);
    // Unknown handles count as unusable, like hidden or disabled ones.
    return w && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED);
}

void SetDlgFocus(HWND dialog, HWND ctl) {
    (void)dialog;
    SetFocus(ctl);
    HWND focus = GetFocus();
    // Controls that report DLGC_HASSETSEL, such as edits, get all their text selected when
    // navigation brings the focus, so typing replaces it.
    if (focus && (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)) SendMessageW(focus, EM_SETSEL, 0, -1);
}

// Walks back from the control to the nearest sibling with WS_GROUP (or the first child), then
// forward up to the next WS_GROUP sibling. Example: children A(group) B C D(group) E with ctl C
// give A, B, C. The result is empty when ctl is not a direct child.
std::vector<HWND> GroupOf(HWND dialog, HWND ctl) {
    Window* d = Find(dialog);
    std::vector<HWND> out;
    auto& kids = d->children;
    auto it = std::find(kids.begin(), kids.end(), ctl);
    if (it == kids.end()) return out;
    size_t start = static_cast<size_t>(it - kids.begin());
    while (start > 0 && !(Find(kids[start])->style & WS_GROUP)) --start;
    for (size_t i = start; i < kids.size(); ++i) {
        if (i > start && (Find(kids[i])->style & WS_GROUP)) break;
        out.push_back(kids[i]);
    }
    return out;
}

void Cancelled(HWND dialog) {
    DialogState* ds = DS(dialog);
    // The template id is logged as 0 when the window has no dialog state.
    Transcript::Get().Event("dialog", std::to_wstring(ds ? ds->templateId : 0) +
                                          L" cancelled: the script holds no action for it");
}

// Function-local statics hold one hook each, built on first use and shared by every modal loop.
ModalLoop::ShownHook& Hook() {
    static ModalLoop::ShownHook h;
    return h;
}

ModalLoop::ShownHook& IdleHook() {
    static ModalLoop::ShownHook h;
    return h;
}

}  // namespace

HWND DialogOf(HWND control) {
    // Climbs from the control itself through its parents and returns the first window that carries
    // dialog state, or null when none does.
    for (Window* w = Find(control); w; w = Find(w->parent))
        if (w->dialog) return w->handle;
    return nullptr;
}

void DialogFocusChanged(HWND dialog, HWND focus) {
    DialogState* ds = DS(dialog);
    if (!ds) return;
    // Only a direct child is remembered, so focus on a combo box's edit later goes back to the
    // combo box under WM_SETFOCUS.
    HWND child = ChildOfDialog(dialog, focus);
    if (child) ds->lastFocus = child;
    // A push button with the focus looks like the default button; otherwise
    // the dialog's default button does.
    HWND look = child && IsPushButton(child) ? child : GetDlgItem(dialog, ds->defId);
    for (HWND k : Find(dialog)->children) {
        if (!IsPushButton(k)) continue;
        bool want = k == look;
        bool has = (Find(k)->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
        // Buttons that already have the wanted style are left alone, so only the buttons whose
        // look changes get BM_SETSTYLE.
        if (want != has) SendMessageW(k, BM_SETSTYLE, want ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
}

LRESULT DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return DefDlgProcW(hwnd, msg, wParam, lParam); }

}  // namespace vplat::win

using namespace vplat;
using namespace vplat::win;

namespace vplat {

// True keeps the modal loop running. False means nothing more will act on the dialog, and the
// caller then cancels it. The first pass after showing only paints the dialog's top-level window
// and reports the dialog to the shown hook.
bool ModalLoop::Idle(HWND dialog) {
    DialogState* ds = DS(dialog);
    if (!ds) return false;
    if (!ds->shownToUser) {
        ds->shownToUser = true;
        PaintTree(TopLevelOf(dialog));
        if (Hook()) Hook()(dialog, ds->templateId);
        return true;
    }
    // Directives before the next line (the clock) run now, so timers that
    // became due fire before the user acts.
    Script::Get().Remaining();
    // When timers are due, the loop goes round again rather than acting for the user.
    if (TimersDue()) return true;
    if (IdleHook()) IdleHook()(dialog, ds->templateId);
    // The idle hook may end or destroy the dialog, and no scripted act follows then.
    if (!IsWindow(dialog) || ModalLoop::Ended(dialog)) return true;
    return ScriptedUserAct(dialog);
}

void ModalLoop::SetShownHook(ShownHook hook) { Hook() = std::move(hook); }
void ModalLoop::SetIdleHook(ShownHook hook) { IdleHook() = std::move(hook); }

bool ModalLoop::Ended(HWND dialog, INT_PTR* result) {
    DialogState* ds = DS(dialog);
    if (!ds) return true;
    if (result) *result = ds->result;
    return ds->ended;
}

void ModalLoop::GiveFocusBack(HWND before, HWND owner) {
    HWND focus = GetFocus();
    // Focus stays where it is when it already lies on the owner or inside it. Otherwise it goes to
    // the window focused before the dialog, if that still exists, is usable and belongs to the
    // owner (with no owner, any window qualifies). The owner itself is the last fallback.
    if (focus && IsWindow(focus) && owner && (focus == owner || IsChild(owner, focus))) return;
    if (before && IsWindow(before) && (!owner || before == owner || IsChild(owner, before)) && Usable(before)) {
        SetFocus(before);
        return;
    }
    if (owner && IsWindow(owner)) SetFocus(owner);
}

void ModalLoop::Cancel(HWND dialog) {
    Cancelled(dialog);
    // The dialog procedure first gets IDCANCEL, as it would for Esc. EndDialog forces the end only
    // when that handler neither destroyed nor ended the dialog, so Ended reports true afterwards.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
    if (IsWindow(dialog) && !Ended(dialog)) EndDialog(dialog, IDCANCEL);
}

}  // namespace vplat

extern "C" {

// Measures the frame on a 1000x1000 probe window: the gaps between the probe's client rectangle
// and its edges are the frame widths. Example: a probe client of (3,22,997,997) turns a client
// rect of (0,0,200,100) into (-3,-22,203,103). The menu flag is not used.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL, DWORD exStyle) {
    if (!rect) return FALSE;
    Window probe;
    probe.style = style;
    probe.exStyle = exStyle;
    probe.rect = RECT{0, 0, 1000, 1000};
    RECT c = ClientInWindow(&probe);
    rect->left -= c.left;
    rect->top -= c.top;
    rect->right += 1000 - c.right;
    rect->bottom += 1000 - c.bottom;
    return TRUE;
}

LONG GetDialogBaseUnits() {
    LOGFONTW lf{};
    GetObjectW(DefaultGuiFont(), sizeof lf, &lf);
    SIZE s = TextMetrics::Extent(L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", lf);
    // s.cx/26 is the average width of two letters, and (x+1)/2 halves it rounding up. Example: cx
    // 338 gives 13, then 7. The height goes in the high word.
    return MAKELONG((s.cx / 26 + 1) / 2, s.cy);
}

BOOL MapDialogRect(HWND dialog, LPRECT r) {
    DialogState* ds = DS(dialog);
    if (!ds || !r) return FALSE;
    // A horizontal dialog unit is a quarter of baseX and a vertical one an eighth of baseY,
    // rounded by MulDiv. Example: with baseX 6 and baseY 13, a left of 10 maps to 15 pixels and a
    // top of 8 to 13.
    r->left = MulDiv(r->left, ds->baseX, 4);
    r->right = MulDiv(r->right, ds->baseX, 4);
    r->top = MulDiv(r->top, ds->baseY, 8);
    r->bottom = MulDiv(r->bottom, ds->baseY, 8);
    return TRUE;
}

HWND CreateDialogIndirectParamW(HINSTANCE instance, const DLGTEMPLATE* t, HWND parent, DLGPROC proc, LPARAM param) {
    if (!t) return nullptr;
    auto ds = std::make_unique<DialogState>();
    ds->tmpl = t;
    ds->templateId = t->resourceId;
    LOGFONTW lf{};
    if ((t->style & DS_SETFONT) && t->fontName) {
        // Points become pixels at 96 per inch, negated to give the character height. Example: 8
        // points give MulDiv(8,96,72) = 11, so the height is -11.
        lf.lfHeight = -MulDiv(t->pointSize, 96, 72);
        lf.lfWeight = FW_NORMAL;
        std::wcsncpy(lf.lfFaceName, t->fontName, LF_FACESIZE - 1);
        ds->font = CreateFontIndirectW(&lf);
        // ownFont marks this font for deletion under WM_NCDESTROY.
        ds->ownFont = true;
    } else {
        ds->font = DefaultGuiFont();
        // The default font's LOGFONT is read back so that the base units below measure the font
        // actually used.
        GetObjectW(ds->font, sizeof lf, &lf);
    }
    // The dialog's base units: the average width of the letters and the height
    // of its font (docs/text-metrics.md).
    SIZE letters = TextMetrics::Extent(L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", lf);
    ds->baseX = (letters.cx / 26 + 1) / 2;
    ds->baseY = letters.cy;

    // WS_VISIBLE is removed so the dialog stays hidden while its controls are built and
    // WM_INITDIALOG runs; it is shown at the end only if the template asked for it.
    DWORD style = t->style & ~WS_VISIBLE;
    DWORD exStyle = t->dwExtendedStyle | WS_EX_CONTROLPARENT;
    if (t->style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
    // The template size is in dialog units; AdjustWindowRectEx grows this client size to the
    // window size.
    RECT r{0, 0, MulDiv(t->cx, ds->baseX, 4), MulDiv(t->cy, ds->baseY, 8)};
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
    int width = r.right - r.left, height = r.bottom - r.top;
    POINT pos{MulDiv(t->x, ds->baseX, 4), MulDiv(t->y, ds->baseY, 8)};
    if (style & WS_CHILD) {
        // In the parent's client coordinates.
    } else if (t->style & DS_CENTER) {
        // Centred on the parent's window rectangle when the parent is visible, else on the screen;
        // the position goes negative when the dialog is the larger of the two.
        RECT o{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        if (parent && IsWindowVisible(parent)) GetWindowRect(parent, &o);
        pos = POINT{o.left + (o.right - o.left - width) / 2, o.top + (o.bottom - o.top - height) / 2};
    } else if (parent && parent != GetDesktopWindow()) {
        // Template coordinates count from the parent's client origin and are moved into screen
        // coordinates here.
        POINT o{0, 0};
        ClientToScreen(parent, &o);
        pos.x += o.x;
        pos.y += o.y;
    }
    HWND hwnd = CreateWindowExW(exStyle, L"#32770", t->title ? t->title : L"", style, pos.x, pos.y, width, height,
                                parent, nullptr, instance, reinterpret_cast<LPVOID>(param));
    if (!hwnd) return nullptr;
    Window* w = Find(hwnd);
    w->dialog = std::move(ds);
    DialogState* d = w->dialog.get();
    // The user's procedure is stored only after CreateWindowExW returns, so it receives none of
    // the creation messages.
    SetWindowLongPtrW(hwnd, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(d->font), FALSE);
    for (int i = 0; i < t->itemCount; ++i) {
        const DLGITEMTEMPLATE& it = t->items[i];
        // Controls are placed through MapDialogRect, which needs the dialog state attached above.
        RECT cr{it.x, it.y, it.x + it.cx, it.y + it.cy};
        MapDialogRect(hwnd, &cr);
        HWND ctl = CreateWindowExW(it.dwExtendedStyle, it.windowClass, it.title ? it.title : L"", it.style | WS_CHILD,
                                   cr.left, cr.top, cr.right - cr.left, cr.bottom - cr.top, hwnd,
                                   reinterpret_cast<HMENU>(static_cast<intptr_t>(it.id)), instance, nullptr);
        if (!ctl) {
            Transcript::Get().Event("dialog", std::to_wstring(d->templateId) + L": control " + std::to_wstring(it.id) +
                                                  L" of class " + (it.windowClass ? it.windowClass : L"?") +
                                                  L" could not be created");
            // A single failed control destroys the whole dialog, and the caller gets null rather
            // than a half-built dialog.
            DestroyWindow(hwnd);
            return nullptr;
        }
        SendMessageW(ctl, WM_SETFONT, reinterpret_cast<WPARAM>(d->font), FALSE);
        // Only the first push button marked BS_DEFPUSHBUTTON sets the default id.
        if ((it.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && IsPushButton(ctl) && !d->defId) d->defId = it.id;
    }
    HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE);
    // WM_INITDIALOG gets the first tab stop. A nonzero answer asks for the focus to be set, and
    // the first tab stop is looked up again because the procedure may have changed the controls. A
    // procedure that destroys the dialog makes this call return null.
    LRESULT focus = SendMessageW(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    if (!IsWindow(hwnd)) return nullptr;
    if (focus) {
        first = GetNextDlgTabItem(hwnd, nullptr, FALSE);
        if (first) SetDlgFocus(hwnd, first);
    }
    if (t->style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}

HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR name, HWND parent, DLGPROC proc, LPARAM param) {
    HRSRC r = FindResourceW(instance, name, RT_DIALOG);
    if (!r) return nullptr;
    return CreateDialogIndirectParamW(instance, static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(instance, r))),
                                      parent, proc, param);
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, const DLGTEMPLATE* t, HWND parent, DLGPROC proc, LPARAM param) {
    // The owner is disabled for the loop and re-enabled afterwards only if it was enabled before,
    // so an owner that was already disabled stays disabled.
    bool ownerWasEnabled = parent && IsWindowEnabled(parent);
    HWND focusBefore = GetFocus();
    if (ownerWasEnabled) EnableWindow(parent, FALSE);
    HWND dlg = CreateDialogIndirectParamW(instance, t, parent, proc, param);
    if (!dlg) {
        if (ownerWasEnabled) EnableWindow(parent, TRUE);
        // Failure to create the dialog returns -1, after the owner's state has been restored.
        return -1;
    }
    ShowWindow(dlg, SW_SHOW);
    INT_PTR result = IDCANCEL;
    // Queued messages go first. Only an empty queue lets Idle drive the dialog, and an Idle that
    // returns false cancels it. IDCANCEL remains the result if the dialog state is gone before a
    // result was recorded.
    while (!ModalLoop::Ended(dlg, &result)) {
        MSG m;
        if (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (!IsDialogMessageW(dlg, &m)) {
                TranslateMessage(&m);
                DispatchMessageW(&m);
            }
            continue;
        }
        if (!ModalLoop::Idle(dlg)) ModalLoop::Cancel(dlg);
    }
    ModalLoop::Ended(dlg, &result);
    if (ownerWasEnabled) EnableWindow(parent, TRUE);
    DestroyWindow(dlg);
    ModalLoop::GiveFocusBack(focusBefore, parent);
    return result;
}

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR name, HWND parent, DLGPROC proc, LPARAM param) {
    HRSRC r = FindResourceW(instance, name, RT_DIALOG);
    if (!r) return -1;
    return DialogBoxIndirectParamW(instance, static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(instance, r))),
                                   parent, proc, param);
}

// Only marks the dialog as ended, records the result and hides the window; the modal loop notices
// the flag and destroys the window. A repeat call replaces the result but is logged once.
BOOL EndDialog(HWND dialog, INT_PTR result) {
    DialogState* ds = DS(dialog);
    if (!ds) return FALSE;
    if (!ds->ended) {
        Transcript::Get().Event("dialog", std::to_wstring(ds->templateId) + L" ended with " + std::to_wstring(result));
    }
    ds->ended = true;
    ds->result = result;
    ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

LRESULT DefDlgProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    // DWLP_MSGRESULT is cleared first, so a procedure that returns TRUE without setting it yields
    // 0. A nonzero return ends the handling: WM_INITDIALOG and the WM_CTLCOLOR messages return the
    // procedure's own value, and every other message returns the stored DWLP_MSGRESULT.
    if (auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(hwnd, DWLP_DLGPROC))) {
        SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, 0);
        INT_PTR r = proc(hwnd, msg, wParam, lParam);
        if (r) {
            switch (msg) {
            case WM_INITDIALOG:
            case WM_CTLCOLOREDIT:
            case WM_CTLCOLORSTATIC:
            case WM_CTLCOLORBTN:
            case WM_CTLCOLORDLG:
            case WM_CTLCOLORLISTBOX:
            case WM_CTLCOLORSCROLLBAR: return r;
            default: return GetWindowLongPtrW(hwnd, DWLP_MSGRESULT);
            }
        }
    }
    // The procedure may have destroyed the dialog, and no default handling follows then.
    if (!IsWindow(hwnd)) return 0;
    DialogState* ds = w->dialog.get();
    switch (msg) {
    case WM_ERASEBKGND: {
        HDC hdc = reinterpret_cast<HDC>(wParam);
        // The background brush is asked for through WM_CTLCOLORDLG, so the dialog procedure can
        // supply it; the button face colour is used when the answer is null.
        HBRUSH b = reinterpret_cast<HBRUSH>(SendMessageW(hwnd, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hwnd)));
        if (!b) b = GetSysColorBrush(COLOR_BTNFACE);
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(hdc, &r, b);
        return 1;
    }
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(hwnd, IDCANCEL);
        // Closing acts as pressing Cancel. A disabled Cancel button refuses with a beep, and with
        // no Cancel button at all the command is still sent, with a null control.
        if (cancel && !IsWindowEnabled(cancel)) {
            MessageBeep(0);
            return 0;
        }
        SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case DM_GETDEFID: return ds && ds->defId ? MAKELRESULT(ds->defId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
        if (ds) {
            ds->defId = static_cast<int>(wParam);
            // Re-checks which push button should look like the default under the new id.
            DialogFocusChanged(hwnd, GetFocus());
        }
        return TRUE;
    case WM_SETFOCUS:
        // The focus returns to the control that last held it while that control is still usable;
        // otherwise it goes to the first tab stop.
        if (ds && ds->lastFocus && IsWindow(ds->lastFocus) && Usable(ds->lastFocus)) {
            SetFocus(ds->lastFocus);
        } else if (HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE)) {
            SetDlgFocus(hwnd, first);
        }
        return 0;
    case WM_SETFONT:
        // WM_GETFONT reads the same property back.
        SetPropW(hwnd, L"vplat.font", reinterpret_cast<HANDLE>(wParam));
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(GetPropW(hwnd, L"vplat.font"));
    case WM_NCDESTROY:
        // Only a font this dialog created is deleted, and clearing the flag keeps a second
        // WM_NCDESTROY from deleting it again.
        if (ds && ds->ownFont) DeleteObject(ds->font);
        if (ds) ds->ownFont = false;
        return 0;
    default: return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

// Scans the direct children in a cycle, starting after the control's child (in reverse order for
// previous), and returns the first usable WS_TABSTOP child. With no control, or one outside the
// dialog, the scan starts at the first child (the last one for previous). When nothing qualifies,
// it returns the control's child, or null.
HWND GetNextDlgTabItem(HWND dialog, HWND ctl, BOOL previous) {
    Window* d = Find(dialog);
    if (!d) return nullptr;
    std::vector<HWND> kids = d->children;
    if (kids.empty()) return nullptr;
    if (previous) std::reverse(kids.begin(), kids.end());
    HWND child = ctl ? ChildOfDialog(dialog, ctl) : nullptr;
    auto it = child ? std::find(kids.begin(), kids.end(), child) : kids.end();
    // Starting one past the current child puts that child last in the scan, so it comes back when
    // it is the only tab stop. Example: children A B C with tab stops A and C, going forward from
    // C, wrap round to A.
    size_t start = it == kids.end() ? 0 : static_cast<size_t>(it - kids.begin()) + 1;
    for (size_t k = 0; k < kids.size(); ++k) {
        HWND c = kids[(start + k) % kids.size()];
        if (Usable(c) && (Find(c)->style & WS_TABSTOP)) return c;
    }
    return child;
}

// Works like the tab scan but stays within the control's WS_GROUP run and does not require
// WS_TABSTOP; a control outside any group comes back unchanged.
HWND GetNextDlgGroupItem(HWND dialog, HWND ctl, BOOL previous) {
    HWND child = ChildOfDialog(dialog, ctl);
    std::vector<HWND> group = GroupOf(dialog, child);
    if (group.empty()) return child;
    if (previous) std::reverse(group.begin(), group.end());
    auto it = std::find(group.begin(), group.end(), child);
    size_t start = static_cast<size_t>(it - group.begin()) + 1;
    for (size_t k = 0; k < group.size(); ++k) {
        HWND c = group[(start + k) % group.size()];
        if (Usable(c)) return c;
    }
    return child;
}

// Return presses the focused push button, else the default button (IDOK when
// none is set), unless the focused control wants the key; Esc is IDCANCEL;
// Tab and the arrows move the focus.
BOOL IsDialogMessageW(HWND dialog, LPMSG msg) {
    // Every message for the dialog or one of its descendants is consumed here: navigation keys are
    // acted on, and everything else is translated and dispatched. The caller must not dispatch it
    // a second time.
    if (!msg || !IsWindow(dialog)) return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    if (msg->message == WM_KEYDOWN) {
        // The focused control's WM_GETDLGCODE answer, given the key and the message, decides which
        // keys it keeps for itself.
        LRESULT code = SendMessageW(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
        bool wantsAll = (code & DLGC_WANTALLKEYS) != 0;
        // A negative GetKeyState value means Shift is down, which turns Tab backwards.
        bool shift = GetKeyState(VK_SHIFT) < 0;
        switch (msg->wParam) {
        case VK_TAB:
            if (wantsAll || (code & DLGC_WANTTAB)) break;
            if (HWND next = GetNextDlgTabItem(dialog, GetFocus(), shift)) SetDlgFocus(dialog, next);
            return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if (wantsAll || (code & DLGC_WANTARROWS)) break;
            // Left and Up move backwards through the group, Right and Down forwards.
            HWND next = GetNextDlgGroupItem(dialog, GetFocus(), msg->wParam == VK_LEFT || msg->wParam == VK_UP);
            if (next && next != ChildOfDialog(dialog, GetFocus())) {
                SetDlgFocus(dialog, next);
                // Landing on a radio button also clicks it, so the arrows change the choice as
                // well as the focus.
                if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) SendMessageW(next, BM_CLICK, 0, 0);
            }
            return TRUE;
        }
        case VK_RETURN: {
            if (wantsAll) break;
            HWND focus = GetFocus();
            int id;
            HWND button;
            if (focus && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) && IsWindowEnabled(focus)) {
                // The focused button itself, even when another child shares its id.
                id = GetDlgCtrlID(focus);
                button = focus;
            } else {
                // With no enabled push button in focus, Return uses DM_GETDEFID, and IDOK when the
                // high word is not DC_HASDEFID. Example: a default id of 2 comes back as
                // MAKELRESULT(2, DC_HASDEFID), and id 2 is pressed.
                LRESULT def = SendMessageW(dialog, DM_GETDEFID, 0, 0);
                id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
                button = GetDlgItem(dialog, id);
            }
            // A missing button still gets the command sent, with a null handle; only a disabled
            // button beeps and swallows the key.
            if (button && !IsWindowEnabled(button)) {
                MessageBeep(0);
                return TRUE;
            }
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
            return TRUE;
        }
        case VK_ESCAPE: {
            if (wantsAll) break;
            HWND button = GetDlgItem(dialog, IDCANCEL);
            if (button && !IsWindowEnabled(button)) {
                MessageBeep(0);
                return TRUE;
            }
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(button));
            return TRUE;
        }
        default: break;
        }
    }
    // Keys the focused control wants, and all other messages, reach it in the usual way.
    TranslateMessage(msg);
    DispatchMessageW(msg);
    return TRUE;
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND c = GetDlgItem(dialog, id);
    return c ? SendMessageW(c, msg, wParam, lParam) : 0;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
    HWND c = GetDlgItem(dialog, id);
    return c ? SetWindowTextW(c, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int size) {
    HWND c = GetDlgItem(dialog, id);
    if (!c) {
        // An unknown id still leaves an empty string in the caller's buffer.
        if (text && size > 0) text[0] = 0;
        return 0;
    }
    return static_cast<UINT>(GetWindowTextW(c, text, size));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // With isSigned the bits are read as an int, so 0xFFFFFFFF is shown as -1.
    std::wstring s = isSigned ? std::to_wstring(static_cast<int>(value)) : std::to_wstring(value);
    return SetDlgItemTextW(dialog, id, s.c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    wchar_t buf[64];
    // Reads at most 63 characters. Leading and trailing spaces are allowed; any other character,
    // no digits at all, or a negative number when unsigned sets translated to FALSE and returns 0.
    // Example: " 42 " gives 42, and "4x" gives 0.
    GetDlgItemTextW(dialog, id, buf, 64);
    wchar_t* end = nullptr;
    const wchar_t* p = buf;
    while (*p == L' ') ++p;
    long long v = std::wcstoll(p, &end, 10);
    bool ok = end != p && (isSigned || v >= 0);
    while (ok && *end == L' ') ++end;
    ok = ok && *end == 0;
    if (translated) *translated = ok;
    return ok ? static_cast<UINT>(v) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND c = GetDlgItem(dialog, id);
    if (!c) return FALSE;
    SendMessageW(c, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND c = GetDlgItem(dialog, id);
    return c ? static_cast<UINT>(SendMessageW(c, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
    // Each id in the inclusive range that names a control is set: the one equal to check is
    // checked and the rest are cleared. Missing ids are skipped, and the result is TRUE in every
    // case.
    for (int id = first; id <= last; ++id)
        if (HWND c = GetDlgItem(dialog, id)) SendMessageW(c, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

}  // extern "C"
