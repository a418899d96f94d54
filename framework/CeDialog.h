// CeDialog: a dialog run from a dialog template of the program's resources and bound to this
// object, so its messages reach the same virtual handlers as any framework window. The base
// follows the handheld shell's dialog conventions: full-screen initialisation with the OK button
// in the title bar, the activation and setting-change handlers, OK and Cancel, and the tap on
// an unnamed static label that moves the focus to the control after it.
//
// The dialog procedure (DialogProc) binds the object at WM_INITDIALOG (DWL_USER holds it) and
// unbinds it after WM_DESTROY. An unhandled message answers false, and the system's dialog
// manager does its own work with it. An exception in a handler shows the crash box and quits.
#pragma once

#include "framework/CeLayoutManager.h"
#include "framework/CeWnd.h"

#include <platform/dialog.h>
#include <platform/shell.h>

class CeDialog : public CeWnd {
public:
    // The template id is kept as a 16-bit resource id. Modeless, no shell flags.
    explicit CeDialog(UINT templateId);
    explicit CeDialog(LPCWSTR templateName);
    // Removes a modeless dialog's handle from the set of modeless dialogs; destroys the window.
    ~CeDialog() override;

    // Runs the dialog modally from `dialogTemplate` (or the stored one) of `instance` (or the
    // program's) and returns the value given to EndDialog; the platform's failure value when the
    // template cannot be found. The owner is `owner` (a child window other than a "Dialog" is
    // replaced by its top-level window) or the top-level window of the active window.
    INT_PTR DoModal(LPCWSTR dialogTemplate = nullptr, HWND owner = nullptr, HINSTANCE instance = nullptr);
    // Creates the dialog modelessly and enters it in the set of modeless dialogs; true when the
    // window made is the one bound.
    bool CreateModeless(LPCWSTR dialogTemplate, HWND parent, HINSTANCE instance = nullptr);
    // True when one of the modeless dialogs (in the set's order) took the message.
    static bool IsModelessDialogMessage(MSG* message);
    void SetShellFlags(DWORD flags) { shellFlags_ = flags; }

    // The procedure of every CeDialog.
    static INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

    // Modal: EndDialog with IDCANCEL / IDOK; modeless: nothing.
    virtual void OnCancel();
    virtual void OnOK();
    // Full-screen initialisation with the shell flags when there are any, else (modal) centring.
    // Returns 1: the system sets the default focus.
    virtual int OnInitDialog();
    // The brush for a static control; none, `handled` left false.
    virtual HBRUSH OnCtlColorStatic(HDC dc, HWND control, bool& handled);

    // The saved procedure when there is one, else 0: dialogs have no DefWindowProcW.
    LRESULT DefaultProc() override;
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    // The base, then the layout manager.
    void OnSize(WPARAM sizeType, UINT width, UINT height, bool& handled) override;
    // The shell's setting-change handler for full-screen dialogs (shell flag 4).
    void OnSettingChange(UINT flag, LPARAM lParam, bool& handled) override;

    CeLayoutManager& GetLayoutManager() { return layout_; }

protected:
    DWORD shellFlags_ = 0;
    BYTE initializing_ = 0;
    CeLayoutManager layout_;
    SHACTIVATEINFO activateInfo_{};
    BYTE modal_ = 0;
    LPCWSTR template_ = nullptr;
};
