/*
 * Adds a check box in front of the text cell's text. Draw stores the cell's rectangle in m_Rect
 * and draws the box over it, and the box placement, clicks, SetCheck's repaint and the text and
 * editor areas all measure from that stored rectangle of the last draw. The box is square, with a
 * side equal to the system's SM_CXHSCROLL metric.
 */
#include "GridCellCheck.h"

#include "GridCtrl.h"

IMPLEMENT_DYNCREATE(CGridCellCheck, CGridCell)

int CGridCellCheck::BoxSize() const { return GetSystemMetrics(SM_CXHSCROLL); }

int CGridCellCheck::SetCheck(int checked) {
    int previous = m_bChecked;
    m_bChecked = checked;
    if (!m_Rect.IsRectEmpty() && m_pGrid && m_pGrid->GetSafeHwnd())
        m_pGrid->InvalidateRect(InclusiveToExclusive(m_Rect));
    return previous;
}

BOOL CGridCellCheck::Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd) {
    m_Rect = rect;
    BOOL result = CGridCell::Draw(dc, row, col, rect, eraseBkgnd);
    if (dc) {
        CRect box = GetCheckPlacement();
        dc->DrawFrameControl(box, DFC_BUTTON, DFCS_BUTTONCHECK | (m_bChecked ? DFCS_CHECKED : 0));
    }
    return result;
}

CRect CGridCellCheck::GetCheckPlacement() const {
    int size = BoxSize();
    int margin = GetMargin();
    CRect place(m_Rect.left + margin, m_Rect.top + margin, m_Rect.left + margin + size, m_Rect.top + margin + size);
    // When the cell is shorter than the box plus both margins, the box is centred vertically
    // instead. For example, a cell height of 16 and a box of 17 give an offset of (16 - 17) / 2 =
    // 0 under integer division.
    if (m_Rect.Height() < size + 2 * margin) {
        place.top = m_Rect.top + (m_Rect.Height() - size) / 2;
        place.bottom = place.top + size;
    }
    return place;
}

BOOL CGridCellCheck::TextArea(LPRECT rect) {
    BOOL result = CGridCell::TextArea(rect);
    // The text starts after the box and its two margins, clamped to the right edge so that a
    // narrow cell gets an empty text area rather than an inverted one.
    rect->left = std::min(rect->left + BoxSize() + 2 * GetMargin(), rect->right);
    return result;
}

CSize CGridCellCheck::NeededSize(CDC* dc) {
    CSize size = CGridCell::NeededSize(dc);
    int box = BoxSize() + 2 * GetMargin();
    size.cx += box;
    size.cy = std::max(static_cast<int>(size.cy), box);
    return size;
}

void CGridCellCheck::OnClick(CPoint pointInCell) {
    if (!m_pGrid) return;
    // The click arrives relative to the cell, so it is shifted by the stored rectangle's origin
    // before the grid's hit test and the box test.
    CPoint point(pointInCell.x + m_Rect.left, pointInCell.y + m_Rect.top);
    CCellID cell = m_pGrid->HitTestCell(point, TRUE);
    if (!m_pGrid->CanEditCell(cell) || !GetCheckPlacement().PtInRect(point)) return;
    m_bChecked = !m_bChecked;
    if (m_pGrid->GetSafeHwnd()) m_pGrid->InvalidateRect(InclusiveToExclusive(m_Rect));
}

CRect CGridCellCheck::EditorRect(const CRect& cell) const {
    // An editor over the whole cell would take the click meant for the box:
    // the start value typed, Return or Tab pressed (which opens the editor
    // here) and the box ticked is the order a person fills a row in.
    CRect rect = cell;
    rect.left = std::min(rect.left + BoxSize() + 2 * GetMargin(), rect.right);
    return rect;
}
