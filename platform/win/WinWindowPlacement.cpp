// Where windows stand and how they are shown: frames and client areas,
// rectangles in screen and top-level coordinates, moving and sizing, show
// and enable, and hit testing.
#include <algorithm>
#include <vector>

#include "WinWindowImpl.h"

namespace vplat::win {

namespace {

// Returns the width of one side of the frame, and the same width is used for all four sides. A
// dialog frame, or a full caption (both bits), takes SM_CXFRAME when WS_THICKFRAME is also set and
// SM_CXDLGFRAME otherwise. Failing that, a thick frame and then a thin border are tried in turn.
// Client and static edges add to whichever width was chosen. For example, WS_CAPTION |
// WS_THICKFRAME with WS_EX_CLIENTEDGE gives SM_CXFRAME + SM_CXEDGE.
int FrameThickness(const Window* w) {
    int t = 0;
    if ((w->style & WS_CAPTION) == WS_DLGFRAME || (w->style & WS_CAPTION) == WS_CAPTION ||
        (w->exStyle & WS_EX_DLGMODALFRAME)) {
        t = (w->style & WS_THICKFRAME) ? GetSystemMetrics(SM_CXFRAME) : GetSystemMetrics(SM_CXDLGFRAME);
    } else if (w->style & WS_THICKFRAME) {
        t = GetSystemMetrics(SM_CXFRAME);
    } else if (w->style & WS_BORDER) {
        t = GetSystemMetrics(SM_CXBORDER);
    }
    if (w->exStyle & WS_EX_CLIENTEDGE) t += GetSystemMetrics(SM_CXEDGE);
    if (w->exStyle & WS_EX_STATICEDGE) t += GetSystemMetrics(SM_CXBORDER);
    return t;
}

}  // namespace

// A caption exists only when both WS_CAPTION bits are set, so WS_BORDER or WS_DLGFRAME alone gives
// 0. Tool windows take a fixed height of 17 instead of the system metric.
int CaptionHeight(const Window* w) {
    if ((w->style & WS_CAPTION) != WS_CAPTION) return 0;
    return (w->exStyle & WS_EX_TOOLWINDOW) ? 17 : GetSystemMetrics(SM_CYCAPTION);
}

namespace {

// A top-level window's rect is returned as stored, so top-level rects are screen coordinates. A
// child's rect is relative to its parent's client area, so it is shifted by that client origin,
// taken first in top-level coordinates and then moved by the top-level window's screen position.
// An unknown handle gives an empty rect.
RECT ScreenRectOf(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return RECT{};
    RECT r = w->rect;
    if (w->parent) {
        RECT pc = ClientRectInTop(w->parent);
        HWND top = TopLevelOf(w->parent);
        Window* t = Find(top);
        // If the top-level window is not found, the client origin stays relative to the top-level
        // window.
        if (t) OffsetRect(&pc, t->rect.left, t->rect.top);
        OffsetRect(&r, pc.left, pc.top);
    }
    return r;
}

}  // namespace

// wParam is always 0, and lParam packs the client width in the low word and the height in the high
// word.
void SendSizeMessages(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return;
    RECT c = ClientInWindow(w);
    SendMessageW(hwnd, WM_SIZE, 0, MAKELPARAM(c.right - c.left, c.bottom - c.top));
}

// Gives the client area in the window's own coordinates, with the origin at the window's top-left
// corner. For example, a 200x100 window with a frame of 4 and a caption of 20 gives {4, 24, 196,
// 96}. A menu bar is counted only for windows without a parent, and the scroll bars are cut from
// the right and bottom.
RECT ClientInWindow(const Window* w) {
    int t = FrameThickness(w);
    RECT c{t, t + CaptionHeight(w), w->rect.right - w->rect.left - t, w->rect.bottom - w->rect.top - t};
    if (!w->parent && w->menu) c.top += GetSystemMetrics(SM_CYMENU);
    if (w->style & WS_VSCROLL) c.right -= GetSystemMetrics(SM_CXVSCROLL);
    if (w->style & WS_HSCROLL) c.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    // The clamps keep the width and height at zero or above when the frame, caption and bars
    // together exceed the window's size.
    if (c.right < c.left) c.right = c.left;
    if (c.bottom < c.top) c.bottom = c.top;
    return c;
}

// The bar sits just right of the client area and has the same height as it.
RECT VScrollRect(const Window* w) {
    RECT c = ClientInWindow(w);
    return RECT{c.right, c.top, c.right + GetSystemMetrics(SM_CXVSCROLL), c.bottom};
}

// The bar sits just below the client area and has the same width as it, so the corner under a
// vertical bar is not included.
RECT HScrollRect(const Window* w) {
    RECT c = ClientInWindow(w);
    return RECT{c.left, c.bottom, c.right, c.bottom + GetSystemMetrics(SM_CYHSCROLL)};
}

// Coordinates are relative to the top-level window's top-left corner, so a top-level window sits
// at 0,0 with its own size. A child is offset by its parent's client origin, which recurses up the
// parent chain through ClientRectInTop.
RECT WindowRectInTop(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return RECT{};
    if (!w->parent) return RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    RECT pc = ClientRectInTop(w->parent);
    RECT r = w->rect;
    OffsetRect(&r, pc.left, pc.top);
    return r;
}

RECT ClientRectInTop(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return RECT{};
    RECT wr = WindowRectInTop(hwnd);
    RECT c = ClientInWindow(w);
    OffsetRect(&c, wr.left, wr.top);
    return c;
}

// Every window from this one up the parent chain must carry WS_VISIBLE. The walk ends at the first
// parent that is not found.
bool IsShown(HWND hwnd) {
    for (Window* w = Find(hwnd); w; w = Find(w->parent))
        if (!(w->style & WS_VISIBLE)) return false;
    // For an unknown handle the loop never runs, so this check makes the result false.
    return Find(hwnd) != nullptr;
}

// Only the ancestors' client areas clip the rect, all in top-level coordinates; sibling and
// overlapping windows are not considered. A window that is not shown gives an empty rect.
RECT VisibleInTop(HWND hwnd, bool wholeWindow) {
    if (!IsShown(hwnd)) return RECT{};
    RECT r = wholeWindow ? WindowRectInTop(hwnd) : ClientRectInTop(hwnd);
    for (Window* w = Find(Find(hwnd)->parent); w; w = Find(w->parent)) {
        RECT pc = ClientRectInTop(w->handle);
        IntersectRect(&r, &r, &pc);
    }
    return r;
}

}  // namespace vplat::win

using namespace vplat::win;

extern "C" {

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    if (!Find(hwnd) || !rect) return FALSE;
    *rect = ScreenRectOf(hwnd);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    Window* w = Find(hwnd);
    if (!w || !rect) return FALSE;
    RECT c = ClientInWindow(w);
    *rect = RECT{0, 0, c.right - c.left, c.bottom - c.top};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT pt) {
    Window* w = Find(hwnd);
    if (!w || !pt) return FALSE;
    RECT s = ScreenRectOf(hwnd);
    RECT c = ClientInWindow(w);
    // The point moves by the window's screen origin plus the client area's offset inside the
    // window. For example, a window at (100, 50) with its client area at (4, 24) maps (10, 10) to
    // (114, 84).
    pt->x += s.left + c.left;
    pt->y += s.top + c.top;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT pt) {
    Window* w = Find(hwnd);
    if (!w || !pt) return FALSE;
    RECT s = ScreenRectOf(hwnd);
    RECT c = ClientInWindow(w);
    pt->x -= s.left + c.left;
    pt->y -= s.top + c.top;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT o{0, 0};
    // A null or desktop handle stands for screen coordinates, so the origin stays at 0,0. If
    // ClientToScreen fails on an unknown handle, the origin also stays at 0,0.
    if (from && from != Desktop().handle) ClientToScreen(from, &o);
    POINT d{0, 0};
    if (to && to != Desktop().handle) ClientToScreen(to, &d);
    for (UINT i = 0; i < count; ++i) {
        points[i].x += o.x - d.x;
        points[i].y += o.y - d.y;
    }
    // The low word holds the x shift and the high word the y shift. For example, mapping from a
    // client origin of (114, 74) to one of (14, 24) adds (100, 50) to every point.
    return MAKELONG(o.x - d.x, o.y - d.y);
}

BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
    Window* w = Find(hwnd);
    // The desktop window cannot be moved.
    if (!w || w == &Desktop()) return FALSE;
    RECT old = w->rect;
    RECT r = w->rect;
    if (!(flags & SWP_NOMOVE)) {
        // A move keeps the size, and a size change keeps the left and top edges. Negative sizes
        // are clamped to 0.
        r.right = x + (r.right - r.left);
        r.bottom = y + (r.bottom - r.top);
        r.left = x;
        r.top = y;
    }
    if (!(flags & SWP_NOSIZE)) {
        r.right = r.left + std::max(cx, 0);
        r.bottom = r.top + std::max(cy, 0);
    }
    // The topmost flag changes even when SWP_NOZORDER is given.
    if (after == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
    if (after == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
    if (!(flags & SWP_NOZORDER)) Link(w, after);
    bool moved = r.left != old.left || r.top != old.top;
    bool sized = (r.right - r.left) != (old.right - old.left) || (r.bottom - r.top) != (old.bottom - old.top);
    w->rect = r;
    // Both the old and the new area are invalidated in the parent, because its client coordinates
    // are the same ones the rect uses.
    if ((moved || sized || (flags & SWP_FRAMECHANGED)) && !(flags & SWP_NOREDRAW)) {
        if (w->parent) {
            InvalidateRect(w->parent, &old, TRUE);
            InvalidateRect(w->parent, &r, TRUE);
        }
        InvalidateTree(hwnd, nullptr, true, true, false);
    }
    // This runs after the rect is stored, so a WM_SIZE handler sees the new size. WM_MOVE carries
    // the new left and top in the parent's client coordinates, or in screen coordinates for a
    // top-level window.
    if (sized || (flags & SWP_FRAMECHANGED)) SendSizeMessages(hwnd);
    if (moved) SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(r.left, r.top));
    if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, SW_SHOWNA);
    if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    // With repaint FALSE, SWP_NOREDRAW is added, so nothing is invalidated.
    return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL ShowWindow(HWND hwnd, int cmd) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    bool was = (w->style & WS_VISIBLE) != 0;
    // Any command other than SW_HIDE shows the window. The return value is the previous
    // visibility, and nothing is sent when the visibility is unchanged.
    bool show = cmd != SW_HIDE;
    if (was == show) return was;
    SendMessageW(hwnd, WM_SHOWWINDOW, show, 0);
    // The WM_SHOWWINDOW handler may destroy the window, so it is looked up again before use.
    if (!(w = Find(hwnd))) return was;
    if (show) {
        w->style |= WS_VISIBLE;
        InvalidateTree(hwnd, nullptr, true, true, true);
    } else {
        HWND focus = GetFocus();
        // Focus held by the window or one of its descendants moves to the parent. For a top-level
        // window the parent is null.
        if (focus && (focus == hwnd || IsChild(hwnd, focus))) SetFocus(w->parent);
        // SetFocus can run handlers, so the window is looked up again.
        w = Find(hwnd);
        if (!w) return was;
        w->style &= ~WS_VISIBLE;
        // The window's rect is in the parent's client coordinates, which is what InvalidateRect on
        // the parent expects.
        if (w->parent) InvalidateRect(w->parent, &w->rect, TRUE);
    }
    return was;
}

BOOL IsWindowVisible(HWND hwnd) { return IsShown(hwnd); }

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    bool wasDisabled = (w->style & WS_DISABLED) != 0;
    // The return value is TRUE when the window was disabled before the call. When nothing changes,
    // no message is sent.
    if (wasDisabled == !enable) return wasDisabled;
    if (!enable) {
        // Before the style changes, the window leaves any mode, loses the focus and gives up the
        // capture.
        SendMessageW(hwnd, WM_CANCELMODE, 0, 0);
        HWND focus = GetFocus();
        // A disabled window, or one whose descendant has the focus, loses it.
        if (focus && (focus == hwnd || IsChild(hwnd, focus))) SetFocus(nullptr);
        if (GetCapture() == hwnd) ReleaseCapture();
    }
    // The messages above may destroy the window, so it is looked up again.
    if (!(w = Find(hwnd))) return wasDisabled;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
    }
    // WM_ENABLE is sent after the style is set, so its handler already sees the new state.
    SendMessageW(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    InvalidateRect(hwnd, nullptr, TRUE);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = Find(hwnd);
    // An unknown handle counts as disabled.
    return w && !(w->style & WS_DISABLED);
}

// HWND_TOP is used while the position and size are kept.
BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

// pt is in the parent's client coordinates, which are the same ones child rects use. A point
// outside the client area gives null. Children are tried in list order, only visible ones count,
// and disabled ones are not skipped. If no child holds the point, the parent itself is returned.
HWND ChildWindowFromPoint(HWND parent, POINT pt) {
    Window* w = Find(parent);
    if (!w) return nullptr;
    RECT c;
    GetClientRect(parent, &c);
    if (!PtInRect(&c, pt)) return nullptr;
    for (HWND ch : w->children) {
        Window* cw = Find(ch);
        if ((cw->style & WS_VISIBLE) && PtInRect(&cw->rect, pt)) return ch;
    }
    return parent;
}

// pt is in screen coordinates, so it is compared with the top-level rects directly. The search
// then goes down one level at a time, each time into the first child that takes the point.
HWND WindowFromPoint(POINT pt) {
    const std::vector<HWND> topLevels = TopLevelWindows();
    // Topmost windows first, then the others, each in z-order.
    std::vector<HWND> order;
    for (HWND t : topLevels)
        if (Find(t)->exStyle & WS_EX_TOPMOST) order.push_back(t);
    for (HWND t : topLevels)
        if (!(Find(t)->exStyle & WS_EX_TOPMOST)) order.push_back(t);
    for (HWND t : order) {
        Window* w = Find(t);
        if (!(w->style & WS_VISIBLE) || !PtInRect(&w->rect, pt)) continue;
        HWND current = t;
        // Disabled or hidden children are passed over; a child that answers
        // HTTRANSPARENT lets the windows beneath it take the point.
        for (;;) {
            Window* cw = Find(current);
            POINT local = pt;
            // The point is turned into the current window's client coordinates, which its
            // children's rects use. WM_NCHITTEST still receives the screen point.
            ScreenToClient(current, &local);
            HWND next = nullptr;
            for (HWND ch : cw->children) {
                Window* k = Find(ch);
                if (!(k->style & WS_VISIBLE) || !PtInRect(&k->rect, local)) continue;
                // A visible disabled child under the point ends the search, returning its parent
                // rather than trying the siblings after it.
                if (k->style & WS_DISABLED) break;
                if (SendMessageW(ch, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)) == HTTRANSPARENT) continue;
                next = ch;
                break;
            }
            if (!next) return current;
            current = next;
        }
    }
    // When no top-level window holds the point, the desktop handle is returned.
    return Desktop().handle;
}

}  // extern "C"
