// Invalidation and painting: the areas of a window and its children that
// want painting again, and the paint messages that answer them.
#include <vector>

#include "WinWindowImpl.h"

namespace vplat::win {

void InvalidateTree(HWND hwnd, const RECT* r, bool erase, bool frame, bool allChildren) {
    Window* w = Find(hwnd);
    if (!w || w == &Desktop()) return;
    RECT c = ClientInWindow(w);
    RECT client{0, 0, c.right - c.left, c.bottom - c.top};
    RECT add = client;
    if (r) IntersectRect(&add, r, &client);
    if (!IsRectEmpty(&add)) {
        if (w->hasUpdate) {
            UnionRect(&w->update, &w->update, &add);
        } else {
            w->update = add;
        }
        w->hasUpdate = true;
        w->erase = w->erase || erase;
    }
    if (frame) w->frameDirty = true;
    // Without WS_CLIPCHILDREN the parent paints over its children, so the
    // children under the invalid area are painted again after it.
    bool propagate = allChildren || !(w->style & WS_CLIPCHILDREN);
    if (!propagate) return;
    for (HWND ch : std::vector<HWND>(w->children)) {
        Window* cw = Find(ch);
        if (!cw || !(cw->style & WS_VISIBLE)) continue;
        RECT cr = cw->rect;
        RECT hit;
        if (!r) {
            InvalidateTree(ch, nullptr, erase, true, allChildren);
        } else if (IntersectRect(&hit, &cr, &add)) {
            RECT cc = ClientInWindow(cw);
            OffsetRect(&hit, -cr.left - cc.left, -cr.top - cc.top);
            InvalidateTree(ch, &hit, erase, true, allChildren);
        }
    }
}

void PaintNow(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || w->painting || !IsShown(hwnd)) return;
    if (w->frameDirty) {
        w->frameDirty = false;
        SendMessageW(hwnd, WM_NCPAINT, 1, 0);
    }
    w = Find(hwnd);
    if (w && w->hasUpdate) {
        SendMessageW(hwnd, WM_PAINT, 0, 0);
        // A window procedure that paints nothing still has its area validated,
        // so the queue never hands out the same paint again.
        if ((w = Find(hwnd)) && w->hasUpdate) ValidateRect(hwnd, nullptr);
    }
}

void PaintTree(HWND hwnd) {
    PaintNow(hwnd);
    Window* w = Find(hwnd);
    if (!w) return;
    std::vector<HWND> kids = w->children;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) PaintTree(*it);
}

}  // namespace vplat::win

using namespace vplat::win;

extern "C" {

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (!Find(hwnd)) return FALSE;
    InvalidateTree(hwnd, rect, erase != 0, false, false);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    if (!rect) {
        w->hasUpdate = false;
        w->erase = false;
        w->update = RECT{};
        return TRUE;
    }
    RECT r = *rect;
    // A rectangle covering the update area validates it all; anything less
    // leaves the bounding area as it was.
    if (r.left <= w->update.left && r.top <= w->update.top && r.right >= w->update.right &&
        r.bottom >= w->update.bottom) {
        w->hasUpdate = false;
        w->erase = false;
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    if (rect) *rect = w->hasUpdate ? w->update : RECT{};
    return w->hasUpdate;
}

BOOL UpdateWindow(HWND hwnd) {
    if (!Find(hwnd)) return FALSE;
    PaintNow(hwnd);
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN, UINT flags) {
    if (!hwnd) hwnd = Desktop().handle;
    if (!Find(hwnd)) return FALSE;
    if (flags & RDW_INVALIDATE)
        InvalidateTree(hwnd, rect, (flags & RDW_ERASE) != 0, (flags & RDW_FRAME) != 0, (flags & RDW_ALLCHILDREN) != 0);
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        if (flags & RDW_ALLCHILDREN) {
            PaintTree(hwnd);
        } else {
            PaintNow(hwnd);
        }
    }
    return TRUE;
}

}  // extern "C"
