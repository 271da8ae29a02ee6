// Cell texts through the clipboard: the selected block as tab-separated text
// in the ANSI code page, and such text pasted back into the cells.
#include "GridCtrl.h"

#include <new>
#include <string>

namespace {

// Blank means the six ASCII whitespace characters (space, tab, carriage return, line feed,
// vertical tab, form feed); no other character is stripped.
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f'; }

// Cuts blanks from both ends and keeps inner ones, so a text that is all blanks, or empty, gives
// an empty string. A pasted field such as " 12\r" becomes "12", which is how the carriage return
// of a CR LF line end is dropped.
std::wstring Trimmed(const std::wstring& text) {
    size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

}  // namespace

// Writes each visible row of the selected block as one line of tab-joined fields into a growing
// shared memory file, in the ANSI code page, and hands that block to a new data source as CF_TEXT.
// Hidden columns leave no field, and unselected cells inside the block leave an empty one. With
// the middle of three columns hidden, a two-row block gives "a\tc\r\nd\tf" followed by a zero
// byte. Returns nullptr when nothing is selected or when any write or allocation fails.
COleDataSource* CGridCtrl::BuildClipboardSource() {
    CCellSpan block = GetSelectedSpan();
    if (!block.IsValid()) return nullptr;
    // In virtual mode the owner is told which block is about to be read, so CellText can be
    // answered from its cache; after the loop the hint is withdrawn with an all-minus-one span.
    if (m_bVirtualMode) SendCacheHint(block);
    // No separator follows the last row that is written.
    int lastRow = block.maxRow;
    while (lastRow > block.minRow && GetRowHeight(lastRow) == 0) --lastRow;
    CSharedFile file(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, 4096);
    bool written = true;
    // The loop stops at the first failed write and leaves written false, so the block is freed
    // below instead of being handed on.
    for (int r = block.minRow; r <= lastRow && written; ++r) {
        if (GetRowHeight(r) == 0) continue;
        std::wstring line;
        bool first = true;
        for (int c = block.minCol; c <= block.maxCol; ++c) {
            if (GetColumnWidth(c) == 0) continue;
            // A separator goes before every visible field except the first, and an unselected cell
            // still takes its place as an empty field, so the columns stay aligned when the text
            // is pasted back.
            if (!first) line += L'\t';
            first = false;
            if (IsSelected(r, c)) line += static_cast<LPCWSTR>(CellText(r, c));
        }
        if (r != lastRow) line += L"\r\n";
        // A line can only be empty when no column is visible and the row is the last one; such a
        // line is not written.
        if (line.empty()) continue;
        // One byte is reserved per wide character, and that size is passed to the conversion as
        // its limit; only the n bytes it reports are written to the file.
        std::string bytes(line.size(), '\0');
        int n = WideCharToMultiByte(CP_ACP, 0, line.data(), static_cast<int>(line.size()), bytes.data(),
                                    static_cast<int>(bytes.size()), nullptr, nullptr);
        written = file.Write(bytes.data(), static_cast<UINT>(n));
    }
    // A closing zero byte ends the CF_TEXT data.
    written = written && file.Write("", 1);
    if (m_bVirtualMode) SendCacheHint(CCellSpan(-1, -1, -1, -1));
    SIZE_T length = file.GetLength();
    // Once detached, the block belongs to this function. It is shrunk to the bytes actually
    // written and then cached by the source, or it is freed here if a write failed.
    HGLOBAL memory = file.Detach();
    if (!written || !memory) {
        if (memory) GlobalFree(memory);
        return nullptr;
    }
    memory = GlobalReAlloc(memory, length, GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT);
    if (!memory) return nullptr;
    auto* source = new COleDataSource;
    source->CacheGlobalData(CF_TEXT, memory);
    return source;
}

// Reads CF_TEXT, splits it into lines at line feeds and each line into fields at tabs or commas,
// and writes the trimmed fields into visible cells to the right of and below `at`. Pasting
// "1,2\r\n3" at row 2, column 1 with nothing hidden sets (2,1) to 1, (2,2) to 2 and (3,1) to 3,
// and records the span (2,1)-(3,2). Returns FALSE with no cell changed when `at` is outside the
// grid or not editable, or when no text is offered; otherwise it returns TRUE, even for empty
// text.
BOOL CGridCtrl::PasteClipboardRows(const CCellID& at, COleDataObject* data, BOOL select) {
    if (!IsInside(at) || !CanEditCell(at) || !data || !data->IsDataAvailable(CF_TEXT)) return FALSE;
    HGLOBAL memory = data->GetGlobalData(CF_TEXT);
    if (!memory) return FALSE;
    // Text from another program need not end in a zero byte inside its block:
    // nothing past the block's size is read.
    std::wstring text;
    try {
        // The search for the zero byte is bounded by GlobalSize. Only the bytes before that zero
        // are converted, with one wide character reserved per byte.
        SIZE_T size = GlobalSize(memory);
        const char* bytes = static_cast<const char*>(GlobalLock(memory));
        SIZE_T length = 0;
        while (length < size && bytes[length]) ++length;
        text.assign(length, L'\0');
        if (length)
            MultiByteToWideChar(CP_ACP, 0, bytes, static_cast<int>(length), text.data(), static_cast<int>(length));
        GlobalUnlock(memory);
    } catch (const std::bad_alloc&) {
        GlobalUnlock(memory);
        GlobalFree(memory);
        return FALSE;
    }
    // The block from GetGlobalData is freed once its text has been copied out.
    GlobalFree(memory);

    int row = at.row, maxRow = at.row, maxCol = at.col;
    size_t start = 0;
    // start moves past each line feed. When no line feed remains, start is set one past the end,
    // so the last piece (even an empty one after a final line feed) is read once and the loop then
    // stops.
    while (start <= text.size() && row < m_nRows) {
        // A line goes into the next row that has a height, as a field goes
        // into the next column that has a width: hidden rows take nothing.
        while (row < m_nRows && GetRowHeight(row) == 0) ++row;
        if (row >= m_nRows) break;
        size_t end = text.find(L'\n', start);
        std::wstring line = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        start = end == std::wstring::npos ? text.size() + 1 : end + 1;
        // An empty line writes nothing, but it still uses up a row through the ++row below.
        if (!line.empty()) {
            int col = at.col;
            size_t from = 0;
            // from advances like start above, so a separator at the end of a line yields one more,
            // empty, field.
            while (from <= line.size()) {
                size_t cut = line.find_first_of(L"\t,", from);
                std::wstring field = line.substr(from, cut == std::wstring::npos ? std::wstring::npos : cut - from);
                from = cut == std::wstring::npos ? line.size() + 1 : cut + 1;
                while (col < m_nCols && GetColumnWidth(col) == 0) ++col;
                // Fields past the last column are dropped, together with the rest of the line.
                if (!IsInside(row, col)) break;
                ApplyCellEdit(row, col, Trimmed(field).c_str());
                // Each written cell loses its selected flag; when select is set, the whole pasted
                // span is selected afresh below.
                SetCellState(row, col, CellState(row, col) & ~CELL_SELECTED);
                maxRow = std::max(maxRow, row);
                maxCol = std::max(maxCol, col);
                ++col;
            }
        }
        ++row;
    }
    // The span reaches the farthest row and column written; when nothing is written it is just the
    // cell at `at`.
    m_lastPasted = CCellSpan(at.row, at.col, maxRow, maxCol);
    if (select) {
        SelectSpan(at.row, at.col, maxRow, maxCol, TRUE, TRUE);
    } else {
        ClearSelection();
        InvalidateAll();
    }
    return TRUE;
}

void CGridCtrl::OnEditCopy() {
    if (COleDataSource* source = BuildClipboardSource()) source->SetClipboard();
}

void CGridCtrl::OnEditCut() {
    if (!editable) return;
    COleDataSource* source = BuildClipboardSource();
    if (!source) return;
    source->SetClipboard();
    // Texts are cleared only after the source is on the clipboard, so a failed build leaves every
    // cell as it was.
    ClearSelectionText();
}

void CGridCtrl::OnEditPaste() {
    if (!editable) return;
    CCellSpan selected = GetSelectedSpan();
    // Paste goes to the top-left of the selection, else to the focus cell, else to the first cell
    // after the fixed rows and columns.
    CCellID target = selected.IsValid() ? selected.TopLeft()
                     : IsInside(m_idFocus) ? m_idFocus
                                           : CCellID(m_nFixedRows, m_nFixedCols);
    if (!IsInside(target)) return;
    // While that cell is being edited in a CEdit, the paste goes into the editor as ordinary text
    // instead of into the cells.
    if (CGridCellBase* cell = CellAt(target.row, target.col); cell && cell->IsEditing()) {
        CWnd* editor = cell->EditorWindow();
        if (editor && editor->IsKindOf(RUNTIME_CLASS(CEdit))) {
            editor->SendMessage(WM_PASTE);
            return;
        }
    }
    COleDataObject data;
    data.AttachClipboard();
    PasteClipboardRows(target, &data, TRUE);
}

void CGridCtrl::OnEditSelectAll() {
    // The changing notice names the cell of the last left-button press, and the changed notice
    // names the focus cell.
    NotifyOwner(m_LeftClickDownCell.row, m_LeftClickDownCell.col, LVN_ITEMCHANGING);
    SelectEverything();
    NotifyOwner(m_idFocus.row, m_idFocus.col, LVN_ITEMCHANGED);
}

void CGridCtrl::OnUpdateEditCopy(CCmdUI* ui) { ui->Enable(GetSelectedSpan().IsValid()); }

void CGridCtrl::OnUpdateEditCut(CCmdUI* ui) { ui->Enable(editable && GetSelectedSpan().IsValid()); }

void CGridCtrl::OnUpdateEditPaste(CCmdUI* ui) {
    ui->Enable(IsInside(m_idFocus) && CanEditCell(m_idFocus) && IsClipboardFormatAvailable(CF_TEXT));
}

void CGridCtrl::OnUpdateEditSelectAll(CCmdUI* ui) { ui->Enable(selectionEnabled); }
