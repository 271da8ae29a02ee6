/*
 * Draws the option tree's rows in a window of its own and turns scroll bar, wheel, mouse and key
 * input into scrolling, selection, expansion, divider drags and editor starts. Nearly all state
 * lives in the owning COptionTree reached through m_otOption: the scroll position, the divider
 * column, the focused row, the selection and the visible list. OnPaint empties that list before it
 * paints the rows. SetOptionsOwner must come before Create, because Create already asks the tree
 * for its divider cursor. Geometry changes go through UpdateResize for the scroll range and
 * through OnLayoutChanged on every item.
 */
#include "COptionTreeList.h"

#include <algorithm>

#include "COptionTree.h"
#include "COptionTreeBufferDC.h"

BEGIN_MESSAGE_MAP(COptionTreeList, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_MESSAGE(WM_GETDLGCODE, &COptionTreeList::OnGetDlgCode)
    ON_WM_KEYDOWN()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

COptionTreeList::~COptionTreeList() = default;

// The class asks for double clicks, so WM_LBUTTONDBLCLK reaches OnLButtonDblClk, and it redraws on
// width and height changes. The arrow is the class cursor, and OnSetCursor overrides it over the
// divider and over the expand buttons.
BOOL COptionTreeList::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    m_hArrowCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    LPCWSTR cls = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, m_hArrowCursor);
    // Without a divider cursor of the caller, the system's horizontal-resize cursor.
    m_hDividerCursor = m_otOption->GetDividerCursor();
    if (!m_hDividerCursor) m_hDividerCursor = ::LoadCursorW(nullptr, IDC_SIZEWE);
    m_hHandCursor = ::LoadCursorW(nullptr, IDC_HAND);
    return CWnd::CreateEx(0, cls, L"", style, rect, parent, id);
}

void COptionTreeList::OnDestroy() {
    ::DestroyCursor(m_hDividerCursor);
    ::DestroyCursor(m_hHandCursor);
    m_hDividerCursor = m_hHandCursor = nullptr;
    CWnd::OnDestroy();
}

int COptionTreeList::GetContentHeight() const {
    int total = 0;
    // A row counts with its children while it is expanded, recursively.
    auto height = [](auto& self, const COptionTreeItem* r) -> int {
        // The lambda takes itself as its first argument so that it can recurse without a name.
        int h = r->GetHeight();
        if (r->IsExpanded())
            for (COptionTreeItem* c = r->GetFirstChild(); c; c = c->GetNextSibling()) h += self(self, c);
        return h;
    };
    // The root adds no height of its own. Example: two top rows of 20, the first expanded with
    // three children of 20, give 20 + 60 + 20 = 100. Rows under a collapsed row count nothing,
    // however deep they are.
    for (COptionTreeItem* c = m_otOption->GetRootItem()->GetFirstChild(); c; c = c->GetNextSibling())
        total += height(height, c);
    return total;
}

void COptionTreeList::UpdateResize() {
    CRect rc;
    GetClientRect(&rc);
    int content = GetContentHeight();
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE;
    si.nMin = 0;
    si.nMax = content;
    // The page is the client height plus one, the same page that ScrollTo and OnVScroll use.
    // Example: content 500 and a client height of 199 give a page of 200 over a range of 0 to 500.
    si.nPage = static_cast<UINT>(rc.Height() + 1);
    SetScrollInfo(SB_VERT, &si, TRUE);
    // When everything fits, the position goes back to 0. Otherwise ScrollTo re-clamps the old
    // position to the new range: content 500 with a page of 200 caps it at 300.
    if (content < static_cast<int>(si.nPage)) {
        m_otOption->SetScrollPosition(0);
        SetScrollPos(SB_VERT, 0, TRUE);
    } else {
        ScrollTo(m_otOption->GetScrollPosition());
    }
    m_otOption->SetColumn(m_otOption->GetColumn());
}

void COptionTreeList::ScrollTo(int pos) {
    CRect rc;
    GetClientRect(&rc);
    // The lowest position shows the last page. Example: content 500 and a client height of 199
    // give a limit of 300, so 350 becomes 300 and -20 becomes 0.
    int limit = std::max(0, GetContentHeight() - (rc.Height() + 1));
    pos = std::clamp(pos, 0, limit);
    if (pos != m_otOption->GetScrollPosition()) {
        // An open editor would stay where it is, over another row, and take
        // what is typed for that row: the edit ends (commits) first.
        HWND focus = ::GetFocus();
        // Focus comes to the list only when it sits inside one of the list's descendants. Focus
        // held by another control of the dialog is left alone.
        if (focus && focus != m_hWnd && ::IsChild(m_hWnd, focus)) SetFocus();
    }
    m_otOption->SetScrollPosition(pos);
    SetScrollPos(SB_VERT, pos, TRUE);
    Invalidate();
}

void COptionTreeList::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // The range is updated before the items hear OnLayoutChanged, so they see the clamped scroll
    // position.
    UpdateResize();
    m_otOption->ForEachItem([](COptionTreeItem* r) { r->OnLayoutChanged(); });
    Invalidate();
}

// OnPaint fills the whole client area itself, so erasing first would only be painted over.
BOOL COptionTreeList::OnEraseBkgnd(CDC*) { return TRUE; }

void COptionTreeList::OnPaint() {
    CPaintDC paint(this);
    CRect rc;
    GetClientRect(&rc);
    COptionTreeBufferDC dc(&paint, rc);

    // The visible list starts empty on every paint, and the keyboard walks in OnKeyDown use what
    // the paint leaves in it.
    m_otOption->ClearVisibleList();
    const bool enabled = m_otOption->IsWindowEnabled() != FALSE;
    const DWORD options = m_otOption->GetTreeOptions();
    dc.FillSolidRect(rc, GetSysColor(COLOR_BTNFACE));
    CRect inner = rc;
    inner.DeflateRect(2, 2);
    dc.FillSolidRect(inner, GetSysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    // The expand column is shaded by the tree option, or whenever the tree is disabled.
    bool shadeColumn = (options & OTS_SHADEEXPANDCOLUMN) || !enabled;
    dc.FillSolidRect(CRect(0, 0, OT_EXPANDCOLUMN, rc.Height()), GetSysColor(shadeColumn ? COLOR_BTNFACE : COLOR_WINDOW));

    int saved = dc.SaveDC();
    dc.IntersectClipRect(rc);
    int y = 0;
    for (COptionTreeItem* c = m_otOption->GetRootItem()->GetFirstChild(); c; c = c->GetNextSibling())
        y += c->Paint(&dc, rc, 0, y);
    dc.RestoreDC(saved);

    CPen shadow(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    CPen* oldPen = dc.SelectObject(&shadow);
    dc.MoveTo(OT_EXPANDCOLUMN, 0);
    dc.LineTo(OT_EXPANDCOLUMN, rc.Height());
    dc.SelectObject(oldPen);
    CRect edge = rc;
    dc.DrawEdge(&edge, EDGE_SUNKEN, BF_RECT);
    if (m_bDragging) {
        // The divider being dragged: a 4-pixel bar inverted through a checkerboard.
        static const WORD checker[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
        CBitmap pattern;
        pattern.CreateBitmap(8, 8, 1, 1, checker);
        CBrush brush;
        brush.CreatePatternBrush(&pattern);
        CBrush* oldBrush = dc.SelectObject(&brush);
        // m_lDragX is the centre of the bar: the 4-pixel bar starts 2 pixels to its left, so x 120
        // covers 118 to 121.
        dc.PatBlt(m_lDragX - 2, 0, 4, rc.Height(), PATINVERT);
        dc.SelectObject(oldBrush);
    }

}

void COptionTreeList::OnVScroll(UINT code, UINT, CScrollBar*) {
    CRect rc;
    GetClientRect(&rc);
    int pos = m_otOption->GetScrollPosition();
    int page = rc.Height() + 1;
    // Line steps are OT_DEFHEIGHT and page steps are the client height plus one. Thumb codes take
    // the tracking position. Any other code, such as the end of a scroll, returns without moving,
    // and ScrollTo clamps every result.
    switch (code) {
    case SB_LINEUP: pos -= OT_DEFHEIGHT; break;
    case SB_LINEDOWN: pos += OT_DEFHEIGHT; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_TRACKPOS;
        GetScrollInfo(SB_VERT, &si);
        pos = si.nTrackPos;
        break;
    }
    default: return;
    }
    ScrollTo(pos);
}

BOOL COptionTreeList::OnMouseWheel(UINT, short delta, CPoint) {
    CRect rc;
    GetClientRect(&rc);
    // When the content is shorter than the client, the wheel is taken without scrolling. Otherwise
    // focus comes to the list first, which ends any edit. Each wheel message moves one line,
    // whatever the size of its delta: only its sign is read.
    if (GetContentHeight() < rc.Height()) return TRUE;
    SetFocus();
    OnVScroll(delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0, nullptr);
    return TRUE;
}

void COptionTreeList::LayoutChanged() {
    m_otOption->ForEachItem([](COptionTreeItem* r) { r->OnLayoutChanged(); });
    Invalidate();
}

bool COptionTreeList::ToggleExpanded(COptionTreeItem* item) {
    // A nonzero result of OTN_ITEMEXPANDING vetoes the toggle. The function returns true only when
    // the toggle happened, which lets the arrow keys fall back to moving. The range is recomputed
    // because the content height has changed.
    if (m_otOption->SendNotify(OTN_ITEMEXPANDING, item)) return false;
    item->SetExpanded(!item->IsExpanded());
    UpdateResize();
    Invalidate();
    m_otOption->DropHiddenFocus();
    return true;
}

void COptionTreeList::OnLButtonDown(UINT, CPoint point) {
    if (!m_otOption->IsWindowEnabled()) return;
    // Focus comes to the list first, so an open editor ends before the selection changes.
    SetFocus();
    COptionTree* tree = m_otOption;
    int hit = tree->HitTest(point);
    COptionTreeItem* item = tree->FindItemAtPoint(point);
    // The drag keeps the mouse captured until the button comes up. m_lDragX starts at the current
    // column so the bar first shows in place.
    if (hit == OTHT_COLUMN) {
        if (tree->SendNotify(OTN_COLUMNDRAG, item)) return;
        SetCapture();
        m_bDragging = true;
        m_lDragX = tree->GetColumn();
        Invalidate();
        return;
    }
    if (hit == OTHT_EXPAND) {
        // A click on the expand button toggles only a row with children and leaves the selection
        // as it is.
        if (item->GetFirstChild()) ToggleExpanded(item);
        return;
    }
    // A click on empty space clears the selection and the focus and notifies with a null item.
    if (!item) {
        tree->DeselectAll();
        tree->SetFocusedItem(nullptr);
        tree->SendNotify(OTN_SELCHANGED, nullptr);
        return;
    }
    tree->DeselectAll();
    item->SetSelected(true);
    // The clicked row becomes the only selected one, and OTN_SELCHANGED fires only when the
    // focused row actually changes.
    if (tree->GetFocusedItem() != item) {
        tree->SetFocusedItem(item);
        tree->SendNotify(OTN_SELCHANGED, item);
    }
    // Only a click on the value of a writable row that is not root-level starts an edit, and
    // OTN_ITEMACTIVATING can veto it.
    if (hit == OTHT_VALUE && !item->IsRootLevel() && !item->IsReadOnly()) {
        if (!tree->SendNotify(OTN_ITEMACTIVATING, item)) item->StartEdit();
    }
}

void COptionTreeList::OnMouseMove(UINT, CPoint point) {
    if (!m_bDragging) return;
    // The bar follows the pointer without limits while dragging; the limits apply on release.
    m_lDragX = point.x;
    Invalidate();
}

void COptionTreeList::OnLButtonUp(UINT, CPoint point) {
    if (!m_bDragging) return;
    m_bDragging = false;
    ReleaseCapture();
    CRect rc;
    GetClientRect(&rc);
    // A release at or left of OT_DRAGMIN gives OT_DRAGMIN + 1. Otherwise the column stays at least
    // OT_DRAGMARGIN from the right edge: with right at 300, a release at 400 gives 300 -
    // OT_DRAGMARGIN.
    int x = point.x <= OT_DRAGMIN ? OT_DRAGMIN + 1 : std::min<int>(point.x, rc.right - OT_DRAGMARGIN);
    m_otOption->SetColumn(x);
    LayoutChanged();
}

void COptionTreeList::OnLButtonDblClk(UINT, CPoint point) {
    if (!m_otOption->IsWindowEnabled()) return;
    COptionTree* tree = m_otOption;
    int hit = tree->HitTest(point);
    COptionTreeItem* item = tree->FindItemAtPoint(point);
    if (hit == OTHT_COLUMN) {
        // The divider fits the labels shown under expanded groups.
        CRect rc;
        GetClientRect(&rc);
        int widest = 0;
        // Root-level rows are skipped. When nothing is expanded, widest stays 0 and the column
        // becomes OT_SPACE. Example: a widest label ending at 140 gives 140 + OT_SPACE, capped at
        // right - OT_DRAGMARGIN.
        tree->ForEachItem([&](COptionTreeItem* r) {
            if (!r->IsRootLevel() && r->GetParent()->IsExpanded()) widest = std::max<int>(widest, r->GetLabelRect().right);
        });
        tree->SetColumn(std::min<int>(rc.right - OT_DRAGMARGIN, widest + OT_SPACE));
        LayoutChanged();
        return;
    }
    // Away from the divider, only rows with children react. A double click on a leaf does nothing,
    // and one on the value of a row that is not root-level is left to that value.
    if (!item || !item->GetFirstChild()) return;
    if (hit == OTHT_VALUE && !item->IsRootLevel()) return;
    // A double click elsewhere on the row also focuses and selects it before the toggle; on the
    // expand button only the toggle runs.
    if (hit != OTHT_EXPAND) {
        tree->DeselectAll();
        bool changed = tree->GetFocusedItem() != item;
        tree->SetFocusedItem(item);
        item->SetSelected(true);
        if (changed) tree->SendNotify(OTN_SELCHANGED, item);
    }
    ToggleExpanded(item);
}

BOOL COptionTreeList::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    // Only the client area gets the custom cursors. Everything else falls to the default handling,
    // which shows the class's arrow.
    if (hitTest == HTCLIENT) {
        CPoint p;
        ::GetCursorPos(&p);
        ScreenToClient(&p);
        int hit = m_otOption->HitTest(p);
        if (hit == OTHT_COLUMN) {
            ::SetCursor(m_hDividerCursor);
            return TRUE;
        }
        if (hit == OTHT_EXPAND) {
            ::SetCursor(m_hHandCursor);
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(wnd, hitTest, message);
}

// Every key but Esc, which closes the dialog as from any other control (the
// rows have nothing to give up; Esc in a row's editor gives up the value).
LRESULT COptionTreeList::OnGetDlgCode(WPARAM key, LPARAM message) {
    const MSG* m = reinterpret_cast<const MSG*>(message);
    // With a null MSG, Esc included, every key is claimed.
    if (key == VK_ESCAPE && m && m->message == WM_KEYDOWN) return DLGC_WANTARROWS | DLGC_WANTTAB;
    return DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS;
}

COptionTreeItem* COptionTreeList::LastVisible() const {
    COptionTreeItem* last = nullptr;
    // Walks the visible list to its end, so it takes time in proportion to the visible rows. It
    // returns null when the list is empty.
    for (COptionTreeItem* v = m_otOption->GetVisibleList(); v; v = v->GetNextVisible()) last = v;
    return last;
}

COptionTreeItem* COptionTreeList::PreviousVisible(COptionTreeItem* item) const {
    COptionTreeItem* prev = nullptr;
    // Returns the row just before item. It returns null when item is first, and the last row when
    // item is not in the list at all.
    for (COptionTreeItem* v = m_otOption->GetVisibleList(); v && v != item; v = v->GetNextVisible()) prev = v;
    return prev;
}

void COptionTreeList::MoveTo(COptionTreeItem* item) {
    // A null row changes nothing, so Up on the first row or Down on the last stops there.
    if (!item) return;
    COptionTree* tree = m_otOption;
    bool changed = tree->GetFocusedItem() != item;
    tree->SetFocusedItem(item);
    tree->DeselectAll();
    item->SetSelected(true);
    if (changed) tree->SendNotify(OTN_SELCHANGED, item);
}

void COptionTreeList::StartEditingFocused() {
    COptionTreeItem* f = m_otOption->GetFocusedItem();
    // This is the same guard as a click on a value, but here no OTN_ITEMACTIVATING is sent before
    // the editor opens.
    if (f && !f->IsRootLevel() && !f->IsReadOnly()) f->StartEdit();
}

void COptionTreeList::OnKeyDown(UINT key, UINT, UINT) {
    if (!m_otOption->IsWindowEnabled()) return;
    COptionTree* tree = m_otOption;
    COptionTreeItem* focused = tree->GetFocusedItem();
    // Rows not yet painted are unknown to the walks below: none when empty.
    COptionTreeItem* first = tree->GetVisibleList();
    switch (key) {
    case VK_TAB:
        // Tab moves forward, or backward with Shift held, only from a row that is not root-level.
        // It then opens the editor on whatever row is focused, so repeated Tabs edit row after
        // row.
        if (focused && !focused->IsRootLevel()) {
            MoveTo(::GetKeyState(VK_SHIFT) < 0 ? PreviousVisible(focused) : focused->GetNextVisible());
        }
        StartEditingFocused();
        break;
    case VK_RETURN: StartEditingFocused(); break;
    case VK_HOME: MoveTo(first); break;
    case VK_END: MoveTo(LastVisible()); break;
    // With nothing focused, Up starts from the last visible row and Down from the first.
    case VK_UP: MoveTo(focused ? PreviousVisible(focused) : LastVisible()); break;
    case VK_DOWN: MoveTo(focused ? focused->GetNextVisible() : first); break;
    case VK_LEFT:
        // Left collapses an expanded group. On a leaf, on a collapsed row or when the collapse is
        // vetoed, it moves up instead. Right mirrors this with expanding and moving down.
        if (focused && focused->GetFirstChild() && focused->IsExpanded()) {
            if (ToggleExpanded(focused)) break;
        }
        MoveTo(focused ? PreviousVisible(focused) : LastVisible());
        break;
    case VK_RIGHT:
        if (focused && focused->GetFirstChild() && !focused->IsExpanded()) {
            if (ToggleExpanded(focused)) break;
        }
        MoveTo(focused ? focused->GetNextVisible() : first);
        break;
    default: break;
    }
}
