/*
 * Runs resource dialog templates through one static dialog procedure that binds each dialog window
 * to its CeDialog object and routes its messages to the object's Dispatch. DoModal and
 * CreateModeless load the template and pass the object as the creation parameter. DialogProc
 * stores the object at WM_INITDIALOG and clears it after WM_DESTROY. Modeless dialogs are kept in
 * g_ModelessDialogs, so the message loop can offer them messages through IsModelessDialogMessage.
 * Dispatch handles activation, initialisation, OK, Cancel and label taps before falling back to
 * the base window dispatch.
 */
#include "framework/CeDialog.h"

#include "framework/CrashGuard.h"
#include "framework/ModelessDialogTable.h"

#include <foundation/SystemServices.h>
#include <foundation/WindowHelpers.h>

#include <platform/resource.h>

#include <cwchar>

namespace {

// The messages whose result a dialog procedure returns itself instead of DWL_MSGRESULT.
bool ReturnsItsOwnResult(UINT message) {
    switch (message) {
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_COMPAREITEM:
    case WM_INITDIALOG: return true;
    // The WM_CTLCOLOR messages from the message box one to the static one are numbered
    // contiguously, so one range test covers them all.
    default: return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
    }
}

constexpr WORD kUnnamedStatic = 0xFFFF;

LPCDLGTEMPLATE LoadDialogTemplate(HINSTANCE instance, LPCWSTR name) {
    HRSRC found = FindResourceW(instance, name, RT_DIALOG);
    if (!found) return nullptr;
    // Locked resource data need no unlocking, and the pointer stays valid while the module is
    // loaded.
    return static_cast<LPCDLGTEMPLATE>(LockResource(LoadResource(instance, found)));
}

}  // namespace

CeDialog::CeDialog(UINT templateId) : template_(MAKEINTRESOURCEW(templateId)) { activateInfo_.cbSize = 12; }

CeDialog::CeDialog(LPCWSTR templateName) : template_(templateName) { activateInfo_.cbSize = 12; }

CeDialog::~CeDialog() {
    if (!modal_ && hwnd_) g_ModelessDialogs.Remove(hwnd_);
}

INT_PTR CeDialog::DoModal(LPCWSTR dialogTemplate, HWND owner, HINSTANCE instance) {
    modal_ = 1;
    LPCWSTR name = dialogTemplate ? dialogTemplate : template_;
    if (!instance) instance = GetAppInstance();
    if (!owner) {
        owner = GetTopLevelActiveWindow();
    } else if (GetWindowLongW(owner, GWL_STYLE) & WS_CHILD) {
        wchar_t className[50];
        // A child owner is kept only when its class name reads "Dialog"; any other child, or one
        // whose class name cannot be read, is replaced by its last ancestor that GetParent
        // returns.
        if (GetClassNameW(owner, className, 50) == 0 || std::wcscmp(className, L"Dialog") != 0) {
            while (HWND parent = GetParent(owner)) owner = parent;
        }
    }
    LPCDLGTEMPLATE found = LoadDialogTemplate(instance, name);
    // -1 is also the value DialogBoxIndirectParamW returns when it fails, so callers see one value
    // for both failures.
    if (!found) return -1;
    return DialogBoxIndirectParamW(instance, found, owner, &CeDialog::DialogProc, reinterpret_cast<LPARAM>(this));
}

bool CeDialog::CreateModeless(LPCWSTR dialogTemplate, HWND parent, HINSTANCE instance) {
    modal_ = 0;
    if (!instance) instance = GetAppInstance();
    LPCDLGTEMPLATE found = LoadDialogTemplate(instance, dialogTemplate ? dialogTemplate : template_);
    if (!found) return false;
    // The object reaches DialogProc as the WM_INITDIALOG parameter, which binds hwnd_ before this
    // call returns.
    HWND made = CreateDialogIndirectParamW(instance, found, parent, &CeDialog::DialogProc, reinterpret_cast<LPARAM>(this));
    // hwnd_ is non-null only when WM_INITDIALOG bound this object, so a window that never got that
    // message is not entered in the set.
    if (hwnd_) g_ModelessDialogs.Add(hwnd_);
    return made != nullptr && made == hwnd_;
}

bool CeDialog::IsModelessDialogMessage(MSG* message) {
    // The first dialog that takes the message ends the search, so no message is processed by two
    // dialogs.
    for (HWND dialog : g_ModelessDialogs.Handles())
        if (IsDialogMessageW(dialog, message)) return true;
    return false;
}

INT_PTR CeDialog::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* object = reinterpret_cast<CeDialog*>(GetWindowLongPtrW(dialog, DWL_USER));
    // Messages that arrive before WM_INITDIALOG find no object and are left to the dialog manager.
    if (!object) {
        if (message != WM_INITDIALOG) return FALSE;
        object = reinterpret_cast<CeDialog*>(lParam);
        SetWindowLongPtrW(dialog, DWL_USER, reinterpret_cast<LONG_PTR>(object));
        // OnAttach runs before hwnd_ is set, so it sees the handle only through its argument.
        object->OnAttach(dialog);
        object->hwnd_ = dialog;
    }
    // Handlers can send messages that re-enter this procedure, so the outer message is saved and
    // restored; DefaultProc relies on current_ describing the message handled at this level.
    const MSG outer = object->current_;
    object->current_ = MSG{dialog, message, wParam, lParam, 0, {0, 0}};
    INT_PTR answer = FALSE;
    bool handled = false;
    try {
        FatalSignalGuard guard;
        const LRESULT result = object->Dispatch(message, wParam, lParam, handled);
        if (handled) {
            if (ReturnsItsOwnResult(message)) {
                answer = result;
            } else {
                SetWindowLongPtrW(dialog, DWL_MSGRESULT, result);
                answer = TRUE;
            }
        }
        if (message == WM_DESTROY) {
            // Unbinding after the handlers have seen WM_DESTROY means any later message finds no
            // object and returns FALSE at the top.
            if (object->savedProc_)
                SetWindowLongPtrW(dialog, DWL_DLGPROC, reinterpret_cast<LONG_PTR>(object->savedProc_));
            SetWindowLongPtrW(dialog, DWL_USER, 0);
            // A modeless dialog that goes before its object leaves no handle behind.
            if (!object->modal_) g_ModelessDialogs.Remove(dialog);
            object->hwnd_ = nullptr;
            object->OnDetach(dialog, 0);
        }
    } catch (...) {
        ReportDialogProcFault(dialog);
        // After an exception, any result the handler computed is lost.
        answer = handled;  // as far as the handler had got
    }
    object->current_ = outer;
    return answer;
}

LRESULT CeDialog::DefaultProc() {
    if (!savedProc_) return 0;
    return CallWindowProcW(savedProc_, current_.hwnd, current_.message, current_.wParam, current_.lParam);
}

LRESULT CeDialog::Dispatch(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = false;
    switch (message) {
    case WM_ACTIVATE:
        if (hwnd_) {
            handled = true;
            // activateInfo_ carries the shell's state between activations; it starts zeroed, and
            // the constructors set only its size field.
            SHHandleWMActivate(hwnd_, wParam, lParam, &activateInfo_, 0);
        }
        return 0;
    case WM_NOTIFY:
        // Notifications and commands are dropped while OnInitDialog runs, so handlers do not react
        // to changes made while the dialog sets up its controls.
        if (initializing_) return 0;
        return CeWnd::Dispatch(message, wParam, lParam, handled);
    case WM_INITDIALOG: {
        handled = true;
        initializing_ = 1;
        const int result = OnInitDialog();
        initializing_ = 0;
        // WM_INITDIALOG returns its own result, so this value goes straight back to the system.
        return result;
    }
    case WM_COMMAND: {
        const WORD id = LOWORD(wParam);
        if (id == IDOK) {
            OnOK();
            handled = true;
            return 0;
        }
        if (id == IDCANCEL) {
            OnCancel();
            handled = true;
            return 0;
        }
        if (id == kUnnamedStatic) {
            // A tap on a label moves the focus to the control after it.
            if (HIWORD(wParam) == 0) {
                if (HWND next = GetWindow(reinterpret_cast<HWND>(lParam), GW_HWNDNEXT))
                    SendMessageW(hwnd_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
            }
            // The tap counts as handled even when no window follows the label.
            handled = true;
            return 0;
        }
        if (initializing_) return 0;
        return OnCommand(wParam, lParam, handled);
    }
    case WM_CTLCOLORSTATIC:
        // The base returns no brush and leaves handled false, so the dialog manager colours static
        // controls itself.
        return reinterpret_cast<LRESULT>(OnCtlColorStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), handled));
    default: return CeWnd::Dispatch(message, wParam, lParam, handled);
    }
}

void CeDialog::OnCancel() {
    // EndDialog applies only to modal dialogs; a modeless one is not closed here.
    if (modal_) EndDialog(hwnd_, IDCANCEL);
}

void CeDialog::OnOK() {
    if (modal_) EndDialog(hwnd_, IDOK);
}

int CeDialog::OnInitDialog() {
    // Centring is used only for modal dialogs without shell flags, so a modeless dialog without
    // flags stays where its template puts it.
    if (shellFlags_) {
        SHINITDLGINFO info{SHIDIM_FLAGS, hwnd_, shellFlags_};
        SHInitDialog(&info);
    } else if (modal_) {
        CenterWindow();
    }
    return 1;
}

HBRUSH CeDialog::OnCtlColorStatic(HDC, HWND, bool&) { return nullptr; }

void CeDialog::OnSize(WPARAM sizeType, UINT width, UINT height, bool& handled) {
    CeWnd::OnSize(sizeType, width, height, handled);
    // The layout manager gets the new client size only after the base has handled the message.
    layout_.Apply(sizeType, static_cast<int>(width), static_cast<int>(height));
}

void CeDialog::OnSettingChange(UINT flag, LPARAM lParam, bool& handled) {
    // Only dialogs initialised with the full-screen size flag pass the change to the shell
    // handler, which uses activateInfo_.
    if (hwnd_ && (shellFlags_ & SHIDIF_SIZEDLGFULLSCREEN)) {
        handled = true;
        SHHandleWMSettingChange(hwnd_, flag, lParam, &activateInfo_);
    }
}
