// Class registration, creation, binding and message routing of framework windows.
#include "framework/CeWnd.h"

#include "framework/CrashGuard.h"

#include <foundation/SystemServices.h>

#include <platform/gdi.h>
#include <platform/paint.h>
#include <platform/wprintf.h>

namespace {

// Class used for windows created without a class name; RegisterGenericClass registers it at most
// once per run.
constexpr const wchar_t* kGenericClass = L"CeWnd:GENERIC";
bool g_genericClassRegistered = false;

HINSTANCE OrProgram(HINSTANCE instance) { return instance ? instance : GetAppInstance(); }

// The object a window is bound to, kept in GWL_USERDATA; it is null before binding or after
// UnsubclassWindow.
CeWnd* BoundObject(HWND window) { return reinterpret_cast<CeWnd*>(GetWindowLongPtrW(window, GWL_USERDATA)); }

}  // namespace

// ---- The message-handler part ----------------------------------------------------------------

LRESULT CeMessageHandler::DefaultProc() {
    // Reads current_, so it forwards only the message ObjectWndProc is routing now; nested
    // messages have already restored the outer values.
    if (savedProc_)
        return CallWindowProcW(savedProc_, current_.hwnd, current_.message, current_.wParam, current_.lParam);
    return DefWindowProcW(current_.hwnd, current_.message, current_.wParam, current_.lParam);
}

LRESULT CeMessageHandler::Dispatch(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    // Starts false so that a handler which ignores the message lets ObjectWndProc pass it on to
    // DefaultProc.
    handled = false;
    // Computed for every message: x and y for mouse messages, width and height for WM_SIZE, repeat
    // count and key flags for key messages.
    const UINT lo = LOWORD(lParam);
    const UINT hi = HIWORD(lParam);
    switch (message) {
    case WM_CHAR: OnChar(wParam, lo, hi, handled); return 0;
    case WM_CLOSE: OnClose(handled); return 0;
    // The create handler's result decides whether the window is made (-1 refuses it).
    case WM_CREATE: return OnCreate(reinterpret_cast<CREATESTRUCTW*>(lParam), handled);
    case WM_COMMAND: return OnCommand(wParam, lParam, handled);
    case WM_NOTIFY: return OnNotify(wParam, lParam, handled);
    case WM_DESTROY: OnDestroy(handled); return 0;
    case WM_ENABLE: OnEnable(wParam, handled); return 0;
    case WM_ERASEBKGND: return OnEraseBkgnd(reinterpret_cast<HDC>(wParam), handled);
    case WM_KEYDOWN: OnKeyDown(wParam, lo, hi, handled); return 0;
    case WM_KEYUP: OnKeyUp(wParam, lo, hi, handled); return 0;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(wParam, lo, hi, handled); return 0;
    case WM_LBUTTONDOWN: OnLButtonDown(wParam, lo, hi, handled); return 0;
    case WM_LBUTTONUP: OnLButtonUp(wParam, lo, hi, handled); return 0;
    case WM_MOUSEMOVE: OnMouseMove(wParam, lo, hi, handled); return 0;
    case WM_MOVE: OnMove(lo, hi, handled); return 0;
    case WM_PAINT: OnPaint(handled); return 0;
    case WM_SHOWWINDOW: OnShowWindow(wParam, lParam, handled); return 0;
    case WM_SIZE: OnSize(wParam, lo, hi, handled); return 0;
    case WM_TIMER: OnTimer(wParam, handled); return 0;
    case WM_SETTINGCHANGE: OnSettingChange(LOWORD(wParam), lParam, handled); return 0;
    default: return OnOtherMessage(message, wParam, lParam, handled);
    }
}

void CeMessageHandler::OnChar(WPARAM, UINT, UINT, bool&) {}
void CeMessageHandler::OnClose(bool&) {}
// When unhandled, ObjectWndProc replaces this result with DefaultProc's, so the 1 counts only when
// a derived handler sets handled.
LRESULT CeMessageHandler::OnCreate(CREATESTRUCTW*, bool&) { return 1; }
LRESULT CeMessageHandler::OnCommand(WPARAM, LPARAM, bool&) { return 1; }
LRESULT CeMessageHandler::OnNotify(WPARAM, LPARAM, bool&) { return 0; }
void CeMessageHandler::OnDestroy(bool&) {}
void CeMessageHandler::OnEnable(WPARAM, bool&) {}
LRESULT CeMessageHandler::OnEraseBkgnd(HDC, bool&) { return 0; }
void CeMessageHandler::OnKeyDown(WPARAM, UINT, UINT, bool&) {}
void CeMessageHandler::OnKeyUp(WPARAM, UINT, UINT, bool&) {}
void CeMessageHandler::OnLButtonDblClk(WPARAM, UINT, UINT, bool&) {}
void CeMessageHandler::OnLButtonDown(WPARAM, UINT, UINT, bool&) {}
void CeMessageHandler::OnLButtonUp(WPARAM, UINT, UINT, bool&) {}
void CeMessageHandler::OnMouseMove(WPARAM, UINT, UINT, bool&) {}
void CeMessageHandler::OnMove(UINT, UINT, bool&) {}
void CeMessageHandler::OnPaint(bool&) {}
void CeMessageHandler::OnShowWindow(WPARAM, LPARAM, bool&) {}
void CeMessageHandler::OnSize(WPARAM, UINT, UINT, bool&) {}
void CeMessageHandler::OnTimer(WPARAM, bool&) {}
void CeMessageHandler::OnSettingChange(UINT, LPARAM, bool&) {}
void CeMessageHandler::OnRelayout() {}
LRESULT CeMessageHandler::OnOtherMessage(UINT, WPARAM, LPARAM, bool&) { return 0; }
void CeMessageHandler::OnAttach(HWND) {}
void CeMessageHandler::OnDetach(HWND, int) {}

// ---- Classes ---------------------------------------------------------------------------------

bool CeWnd::RegisterWindowClass(LPCWSTR className, UINT style, int classExtra, int windowExtra, HICON icon,
                                HCURSOR, HBRUSH background, LPCWSTR, HINSTANCE instance) {
    instance = OrProgram(instance);
    WNDCLASSW wc{};
    wc.style = style;
    wc.lpfnWndProc = &CeWnd::ClassWndProc;
    wc.cbClsExtra = classExtra;
    wc.cbWndExtra = windowExtra;
    wc.hInstance = instance;
    wc.hIcon = icon;
    wc.hCursor = nullptr;
    wc.hbrBackground = background ? background : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = className;
    // Unregistering first lets a re-registration take new values; while windows of the class exist
    // it fails, and RegisterClassW then fails too because the name is taken.
    UnregisterClassW(className, instance);
    return RegisterClassW(&wc) != 0;
}

LPCWSTR CeWnd::RegisterGenericClass(HINSTANCE instance) {
    if (!g_genericClassRegistered) {
        // Set before registering, so a failed registration is not tried again in this run; the
        // name is returned either way.
        g_genericClassRegistered = true;
        RegisterWindowClass(kGenericClass, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, instance);
    }
    return kGenericClass;
}

bool CeWnd::SuperclassSystemClass(LPCWSTR systemClass, WNDPROC* savedProc, bool* registered, HINSTANCE instance) {
    instance = OrProgram(instance);
    WNDCLASSW wc{};
    // A null instance asks for a system class; a name that is not one is reported as not
    // registered, and the caller uses it unchanged.
    if (!GetClassInfoW(nullptr, systemClass, &wc)) {
        *registered = false;
        return true;
    }
    *savedProc = wc.lpfnWndProc;
    wchar_t name[64];
    _snwprintf(name, 64, L"CeWnd:%s", systemClass);
    // _snwprintf leaves the buffer unterminated when it truncates, so the last slot is forced to
    // 0; CreateAt builds the same name the same way.
    name[63] = 0;
    wc.lpfnWndProc = &CeWnd::ClassWndProc;
    wc.hInstance = instance;
    // Makes the superclass local to the program's module.
    wc.style &= ~static_cast<UINT>(CS_GLOBALCLASS);
    wc.lpszClassName = name;
    *registered = true;
    // While windows of the superclass exist both calls fail and the class in place serves.
    UnregisterClassW(name, instance);
    return RegisterClassW(&wc) != 0;
}

bool CeWnd::IsFrameworkClass(LPCWSTR className, HINSTANCE instance) {
    WNDCLASSW wc{};
    return GetClassInfoW(OrProgram(instance), className, &wc) && wc.lpfnWndProc == &CeWnd::ObjectWndProc;
}

// ---- Procedures ------------------------------------------------------------------------------

LRESULT CeWnd::ClassWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages before WM_CREATE, such as WM_NCCREATE, go to DefWindowProcW because no object is
    // known yet; the object comes from lpCreateParams, which CreateAt sets to this.
    if (message == WM_CREATE && !BoundObject(window)) {
        CeWnd* object = static_cast<CeWnd*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        // Procedure and user data are switched before OnAttach, so any message sent from OnAttach
        // already reaches the object.
        SetWindowLongPtrW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&CeWnd::ObjectWndProc));
        SetWindowLongPtrW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(object));
        object->OnAttach(window);
        object->hwnd_ = window;
        // WM_CREATE itself is passed on through the object's procedure, so OnCreate sees it.
        return CallWindowProcW(&CeWnd::ObjectWndProc, window, message, wParam, lParam);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CeWnd::ObjectWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CeWnd* object = BoundObject(window);
    if (!object) return DefWindowProcW(window, message, wParam, lParam);

    // A message sent while another is being handled must not leave its own values behind for
    // the outer handler's DefaultProc.
    const MSG outer = object->current_;
    // A SendMessage from inside OnPaint overwrites current_ with its own message; restoring outer
    // afterwards lets OnPaint's DefaultProc still forward WM_PAINT.
    object->current_ = MSG{window, message, wParam, lParam, 0, {0, 0}};
    LRESULT result = 0;
    try {
        FatalSignalGuard guard;
        bool handled = false;
        result = object->Dispatch(message, wParam, lParam, handled);
        // Only unhandled messages reach the saved procedure; a handled one returns the handler's
        // own result.
        if (!handled) result = object->DefaultProc();
        // After the WM_DESTROY handlers, the saved procedure takes over, so the object can be
        // deleted or rebound while the window finishes being destroyed.
        if (message == WM_DESTROY) {
            WNDPROC restored = object->savedProc_ ? object->savedProc_ : &DefWindowProcW;
            SetWindowLongPtrW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(restored));
            object->hwnd_ = nullptr;
            object->OnDetach(window, 0);
        }
    } catch (...) {
        // The result stays 0 when Dispatch threw, or keeps the handler's result when DefaultProc
        // threw; current_ is restored afterwards either way.
        ReportWindowProcFault(object->hwnd_);
    }
    object->current_ = outer;
    return result;
}

// ---- Creation and binding --------------------------------------------------------------------

CeWnd::~CeWnd() {
    // After WM_DESTROY hwnd_ is already 0, and IsWindow skips a handle that no longer names a
    // window. Handlers reached from this DestroyWindow are the CeMessageHandler ones, because the
    // derived parts are already gone.
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
    hwnd_ = nullptr;
}

bool CeWnd::Create(LPCWSTR className, HWND parent, const RECT& rect, LPCWSTR title, DWORD style, DWORD exStyle,
                   UINT_PTR menuOrId, HINSTANCE instance) {
    return CreateAt(className, parent, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, title,
                    style, exStyle, menuOrId, instance);
}

bool CeWnd::CreateAt(LPCWSTR className, HWND parent, int x, int y, int width, int height, LPCWSTR title,
                     DWORD style, DWORD exStyle, UINT_PTR menuOrId, HINSTANCE instance) {
    instance = OrProgram(instance);
    wchar_t superclass[64];
    LPCWSTR useClass = className;
    WNDCLASSW wc{};
    // A null or empty name selects the generic class, which binds through ClassWndProc like any
    // framework class.
    if (!className || !className[0]) {
        useClass = RegisterGenericClass(instance);
    } else if (!GetClassInfoW(instance, className, &wc) || wc.lpfnWndProc != &CeWnd::ClassWndProc) {
        // Not one of ours: a system class is superclassed, any other name passed on as it is.
        bool registered = false;
        WNDPROC systemProc = nullptr;
        // A class registered with ClassWndProc is used directly, and any other name is tried as a
        // system class; "SCROLLBAR" becomes "CeWnd:SCROLLBAR", with the system scroll bar's
        // procedure as savedProc_.
        SuperclassSystemClass(className, &systemProc, &registered, instance);
        // When the name is not a system class, it is passed on unchanged; its procedure never
        // binds this object, so the result is false.
        if (registered) {
            savedProc_ = systemProc;
            _snwprintf(superclass, 64, L"CeWnd:%s", className);
            superclass[63] = 0;
            useClass = superclass;
        }
    }
    HWND created = CreateWindowExW(exStyle, useClass, title, style, x, y, width, height, parent,
                                   reinterpret_cast<HMENU>(menuOrId), instance, this);
    // hwnd_ is set during WM_CREATE, so a refused creation (null handle) or an unbound window
    // gives false.
    return Bound(created);
}

bool CeWnd::CreateDefault(LPCWSTR className, HWND parent, const RECT* rect, LPCWSTR title, DWORD style,
                          DWORD exStyle, UINT_PTR menu, HINSTANCE instance) {
    if (rect) return Create(className, parent, *rect, title, style, exStyle, menu, instance);
    return CreateAt(className, parent, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, title, style, exStyle,
                    menu, instance);
}

bool CeWnd::SubclassWindow(HWND window) {
    if (hwnd_) return false;
    savedProc_ = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWL_WNDPROC));
    // User data is set before the procedure, so the first message ObjectWndProc sees already finds
    // the object; savedProc_ keeps the window's own procedure for DefaultProc.
    SetWindowLongPtrW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&CeWnd::ObjectWndProc));
    hwnd_ = window;
    return true;
}

HWND CeWnd::UnsubclassWindow() {
    HWND former = hwnd_;
    // User data is cleared first, so a message arriving before the procedure is restored goes to
    // DefWindowProcW rather than to this object.
    SetWindowLongPtrW(former, GWL_USERDATA, 0);
    WNDPROC restored = savedProc_ ? savedProc_ : &DefWindowProcW;
    SetWindowLongPtrW(former, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(restored));
    hwnd_ = nullptr;
    return former;
}
