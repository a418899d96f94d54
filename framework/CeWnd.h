// CeWnd: a window bound to an object, with every message of the window routed to virtual
// handler operations of the object.
//
// The framework registers its window classes with CeWnd::ClassWndProc and creates each window
// with the object as its creation parameter; at the window's first WM_CREATE the object is bound
// (GWL_USERDATA holds it, GWL_WNDPROC becomes CeWnd::ObjectWndProc) and from then on every
// message goes to CeWnd::Dispatch, which calls the handler the message map names. A handler that
// deals with a message sets its `handled` flag (false on entry); an unhandled message goes to
// CeWnd::DefaultProc: the superclassed or subclassed window's own procedure, else
// DefWindowProcW. Right after WM_DESTROY the window's procedure is the saved one again, the
// object's handle is 0 and CeWnd::OnDetach runs; the object can then be deleted or bound anew.
// Deleting a bound object destroys its window first.
//
// A handler that throws ends the program in an orderly way (see CrashGuard.h): the debug log
// gets "Exception ", the crash box names the window and the time, and the quit message is
// posted.
//
// Pen positions (x, y) and the other lo/hi values reach the handlers as the unsigned 16-bit
// halves of lParam: a point left of or above the window (under capture) reads 32768 or more.
#pragma once

#include <platform/queue.h>
#include <platform/types.h>
#include <platform/window.h>

// The message-handler part of every framework window: the saved window procedure, the message
// being handled, and one virtual handler per message of the message map.
class CeMessageHandler {
public:
    CeMessageHandler() = default;
    CeMessageHandler(const CeMessageHandler&) = delete;
    CeMessageHandler& operator=(const CeMessageHandler&) = delete;
    virtual ~CeMessageHandler() = default;

    // Passes the message being handled on: to the saved procedure (CallWindowProcW), or to
    // DefWindowProcW when there is none; returns its result.
    virtual LRESULT DefaultProc();
    // The message map: calls the handler for the message. WM_COMMAND, WM_NOTIFY,
    // WM_ERASEBKGND, WM_CREATE and the messages of OnOtherMessage return the handler's result,
    // every other mapped message 0.
    virtual LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

    // One handler per message of the map, given the message's values (lo and hi: the unsigned
    // halves of lParam). A handler that deals with its message sets `handled`; the defaults
    // leave it false, do nothing, and return 1 (OnCreate, OnCommand) or 0.
    virtual void OnChar(WPARAM character, UINT lo, UINT hi, bool& handled);
    virtual void OnClose(bool& handled);
    // A result of -1 with `handled` set refuses the window: CreateWindowExW then fails.
    virtual LRESULT OnCreate(CREATESTRUCTW* create, bool& handled);
    virtual LRESULT OnCommand(WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnNotify(WPARAM wParam, LPARAM lParam, bool& handled);
    virtual void OnDestroy(bool& handled);
    virtual void OnEnable(WPARAM enabled, bool& handled);
    virtual LRESULT OnEraseBkgnd(HDC dc, bool& handled);
    virtual void OnKeyDown(WPARAM key, UINT lo, UINT hi, bool& handled);
    virtual void OnKeyUp(WPARAM key, UINT lo, UINT hi, bool& handled);
    virtual void OnLButtonDblClk(WPARAM keyFlags, UINT x, UINT y, bool& handled);
    virtual void OnLButtonDown(WPARAM keyFlags, UINT x, UINT y, bool& handled);
    virtual void OnLButtonUp(WPARAM keyFlags, UINT x, UINT y, bool& handled);
    virtual void OnMouseMove(WPARAM keyFlags, UINT x, UINT y, bool& handled);
    virtual void OnMove(UINT x, UINT y, bool& handled);
    virtual void OnPaint(bool& handled);
    virtual void OnShowWindow(WPARAM show, LPARAM status, bool& handled);
    virtual void OnSize(WPARAM sizeType, UINT width, UINT height, bool& handled);
    virtual void OnTimer(WPARAM timerId, bool& handled);
    virtual void OnSettingChange(UINT flag, LPARAM lParam, bool& handled);
    // Reached by no message; derived classes that re-lay themselves out override it.
    virtual void OnRelayout();
    // Every message the map does not name.
    virtual LRESULT OnOtherMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    // The object was bound to `window` at its WM_CREATE (not called by SubclassWindow).
    virtual void OnAttach(HWND window);
    // The object was unbound from `window` right after its WM_DESTROY.
    virtual void OnDetach(HWND window, int reserved);

    // The procedure unhandled messages go to (none: DefWindowProcW).
    WNDPROC GetSavedProc() const { return savedProc_; }

protected:
    WNDPROC savedProc_ = nullptr;
    MSG current_{};  // window, message, wParam, lParam of the message being handled
};

class CeWnd : public CeMessageHandler {
public:
    CeWnd() = default;
    // Destroys the window when the handle still names one.
    ~CeWnd() override;

    HWND GetHandle() const { return hwnd_; }

    // ---- Classes ----

    // Registers a class with the window procedure CeWnd::ClassWndProc after unregistering any
    // class of that name (whose failure is ignored). The instance defaults to the program's, the
    // background to the stock white brush; cursor and menu name are always none. False when
    // RegisterClassW fails.
    static bool RegisterWindowClass(LPCWSTR className, UINT style, int classExtra, int windowExtra, HICON icon,
                                    HCURSOR cursor, HBRUSH background, LPCWSTR menuName, HINSTANCE instance);
    // Registers "CeWnd:GENERIC" the first time in a run; returns that name.
    static LPCWSTR RegisterGenericClass(HINSTANCE instance);
    // Superclasses a system class as "CeWnd:" + its name, with CeWnd::ClassWndProc; the system
    // class's procedure goes to `savedProc`. When the system has no such class, `registered` is
    // false, nothing is registered and the result is true. When windows of the superclass still
    // exist the registration already in place is used (the result is then false).
    static bool SuperclassSystemClass(LPCWSTR systemClass, WNDPROC* savedProc, bool* registered, HINSTANCE instance);
    // True when the module has a class of that name whose procedure is CeWnd::ObjectWndProc.
    static bool IsFrameworkClass(LPCWSTR className, HINSTANCE instance);

    // The procedure of every class the framework registers: binds the object at WM_CREATE.
    static LRESULT ClassWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The procedure of every bound window: routes to the object, guarded by the crash box.
    static LRESULT ObjectWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // ---- Creation and binding ----

    // Creates the window for this object. A class the program registered is used as it is; a
    // system class ("EDIT", "SCROLLBAR", "Button" ...) is superclassed as "CeWnd:" + its name
    // with its procedure as this object's saved procedure; no name means "CeWnd:GENERIC".
    // `menuOrId` is the control id of a child. True when CreateWindowExW gave a window and it is
    // the one bound to this object.
    bool Create(LPCWSTR className, HWND parent, const RECT& rect, LPCWSTR title, DWORD style, DWORD exStyle,
                UINT_PTR menuOrId, HINSTANCE instance = nullptr);
    // Create with the position and size given apart.
    bool CreateAt(LPCWSTR className, HWND parent, int x, int y, int width, int height, LPCWSTR title, DWORD style,
                  DWORD exStyle, UINT_PTR menuOrId, HINSTANCE instance = nullptr);
    // CreateAt with the rectangle, or with CW_USEDEFAULT for position and size without one.
    bool CreateDefault(LPCWSTR className, HWND parent, const RECT* rect, LPCWSTR title, DWORD style, DWORD exStyle,
                       UINT_PTR menu, HINSTANCE instance = nullptr);
    // Create under the name the screen manager's button window is made with.
    bool CreateChild(LPCWSTR className, HWND parent, const RECT& rect, LPCWSTR title, DWORD style, DWORD exStyle,
                     UINT_PTR menuOrId, HINSTANCE instance = nullptr) {
        return Create(className, parent, rect, title, style, exStyle, menuOrId, instance);
    }

    // Binds this object to an existing window: the window's procedure becomes the saved one.
    // False when the object already has a window. OnAttach is not called.
    bool SubclassWindow(HWND window);
    // SubclassWindow of the dialog's control with that id.
    bool SubclassDlgItem(int controlId, HWND dialog);
    // Unbinds the window and gives it back its saved procedure (DefWindowProcW when none);
    // returns the former handle.
    HWND UnsubclassWindow();

    // ---- Operations on the window ----

    // New style = (old & ~remove) | add; false when that changes nothing. With position flags
    // SetWindowPos applies the change (no size, move, z-order or activation change).
    static bool ModifyStyle(HWND window, DWORD remove, DWORD add, UINT positionFlags);
    // The same on the extended style.
    static bool ModifyStyleEx(HWND window, DWORD remove, DWORD add, UINT positionFlags);
    // ModifyStyle on the own window.
    bool ModifyStyle(DWORD remove, DWORD add, UINT positionFlags) {
        return ModifyStyle(hwnd_, remove, add, positionFlags);
    }
    // The range of the window's own bar (SB_VERT, SB_HORZ) or of itself as a control (SB_CTL);
    // false when it cannot be read.
    bool GetScrollRange(int bar, int* minimum, int* maximum) const;
    // The position of the bar; 0 when it cannot be read.
    int GetScrollPos(int bar) const;
    // The maximum of the bar's range; 0 when it cannot be read.
    int GetScrollMax(int bar) const;
    // Sets or clears WS_VSCROLL (vertical) or WS_HSCROLL in the style; true when the style was
    // written.
    bool ShowScrollBar(bool vertical, bool show);
    // Centres the window on `alternate`, else on its parent (a child) or owner, else on the work
    // area, keeping it inside the parent's client area or the work area.
    void CenterWindow(HWND alternate = nullptr);
    // Puts the window's text on the clipboard as CF_UNICODETEXT; true when the clipboard took it.
    bool CopyTextToClipboard();

    // ---- Shell wrappers on the own window ----

    // The input-panel preference of the window: 0 raise, 1 lower, 2 force down.
    bool RequestInputPanel(int state);
    // The shell's full-screen state of the window (4 show, 8 hide the input-panel button).
    bool SetShellFullScreen(DWORD flags);
    // The title-bar OK button of the window: 1 show, 2 hide.
    bool ShowDoneButton(DWORD state);

protected:
    HWND hwnd_ = nullptr;

private:
    bool Bound(HWND created) const { return created != nullptr && created == hwnd_; }
};
