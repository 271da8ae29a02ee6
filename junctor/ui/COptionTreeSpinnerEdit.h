// The edit field inside a spinner.
#pragma once

#include "OptionTreeDef.h"

class COptionTreeSpinnerButton;

// Is an edit that reports to the spinner set on it. Until SetOwnerSpinner is called, its keys,
// focus loss and text changes reach no spinner.
class COptionTreeSpinnerEdit : public CEdit {
public:
    void SetOwnerSpinner(COptionTreeSpinnerButton* spinner) { m_otSpinner = spinner; }
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

protected:
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKillFocus(CWnd* newWnd);
    void OnContextMenu(CWnd* wnd, CPoint point);
    LRESULT OnGetDlgCode(WPARAM key, LPARAM message);
    DECLARE_MESSAGE_MAP()

private:
    bool Editable() const;

    // The edit does not free it.
    COptionTreeSpinnerButton* m_otSpinner = nullptr;
};
