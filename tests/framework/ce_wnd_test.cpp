// Framework windows: binding at WM_CREATE, routing of every message to its handler or to the
// default procedure, unbinding after WM_DESTROY, subclassing, and the creation refusal.
#include "framework/CeRect.h"
#include "framework/CeWnd.h"

#include <platform/controls.h>
#include <platform/display.h>
#include <platform/input.h>
#include <platform/paint.h>
#include <platform/process.h>
#include <platform/test/input.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Appends each value that is not -1, so -1 marks a missing value: Format(L"OnSize", 0, 100, 50)
// gives "OnSize 0 100 50".
std::wstring Format(const wchar_t* name, long long a = -1, long long b = -1, long long c = -1) {
    std::wstring s = name;
    for (long long v : {a, b, c})
        if (v != -1) s += L" " + std::to_wstring(v);
    return s;
}

// Records every handler it reaches and every message that falls through to the default
// procedure. `handle` names the handlers that claim their message.
class RecordingWnd : public CeWnd {
public:
    // log holds one entry per handler reached and per message passed to DefaultProc, in order.
    // handle lists the handler names that claim their message. createResult is what OnCreate
    // answers.
    std::vector<std::wstring> log;
    std::vector<std::wstring> handle;
    LRESULT createResult = 1;

    bool Claims(const wchar_t* name) const {
        for (const std::wstring& h : handle)
            if (h == name) return true;
        return false;
    }
    // Logs the call, then claims the message only if the handler's name is listed in handle.
    void Hit(const std::wstring& entry, const wchar_t* name, bool& handled) {
        log.push_back(entry);
        handled = Claims(name);
    }

    LRESULT DefaultProc() override {
        // WM_GETTEXT and WM_GETTEXTLENGTH can arrive at any time, so they are kept out of the log
        // to keep it comparable.
        if (current_.message != WM_GETTEXT && current_.message != WM_GETTEXTLENGTH)
            log.push_back(Format(L"Default", current_.message));
        return CeWnd::DefaultProc();
    }
    // Each notification records whether hwnd_ was already bound when it arrived.
    void OnAttach(HWND window) override { log.push_back(window == hwnd_ ? L"OnAttach bound" : L"OnAttach"); }
    void OnDetach(HWND window, int) override { log.push_back(hwnd_ ? L"OnDetach bound" : L"OnDetach"); (void)window; }
    LRESULT OnCreate(CREATESTRUCTW* create, bool& handled) override {
        Hit(Format(L"OnCreate", create->cx, create->cy), L"OnCreate", handled);
        return createResult;
    }
    void OnSize(WPARAM type, UINT w, UINT h, bool& handled) override { Hit(Format(L"OnSize", type, w, h), L"OnSize", handled); }
    void OnMove(UINT x, UINT y, bool& handled) override { Hit(Format(L"OnMove", x, y), L"OnMove", handled); }
    void OnShowWindow(WPARAM show, LPARAM, bool& handled) override { Hit(Format(L"OnShowWindow", show), L"OnShowWindow", handled); }
    void OnPaint(bool& handled) override {
        Hit(L"OnPaint", L"OnPaint", handled);
        // A claimed WM_PAINT must validate the window through BeginPaint and EndPaint, or the
        // system keeps sending it.
        if (handled) {
            PAINTSTRUCT ps;
            BeginPaint(hwnd_, &ps);
            EndPaint(hwnd_, &ps);
        }
    }
    // Each handler that answers gives its own value (7, 42, 43, 44), so a test can tell whose
    // result SendMessageW returned.
    LRESULT OnEraseBkgnd(HDC, bool& handled) override {
        Hit(L"OnEraseBkgnd", L"OnEraseBkgnd", handled);
        return 7;
    }
    void OnDestroy(bool& handled) override { Hit(L"OnDestroy", L"OnDestroy", handled); }
    void OnClose(bool& handled) override { Hit(L"OnClose", L"OnClose", handled); }
    void OnChar(WPARAM ch, UINT lo, UINT, bool& handled) override { Hit(Format(L"OnChar", ch, lo), L"OnChar", handled); }
    void OnKeyDown(WPARAM key, UINT, UINT, bool& handled) override { Hit(Format(L"OnKeyDown", key), L"OnKeyDown", handled); }
    void OnKeyUp(WPARAM key, UINT, UINT, bool& handled) override { Hit(Format(L"OnKeyUp", key), L"OnKeyUp", handled); }
    void OnLButtonDown(WPARAM flags, UINT x, UINT y, bool& handled) override {
        Hit(Format(L"OnLButtonDown", flags, x, y), L"OnLButtonDown", handled);
    }
    void OnLButtonUp(WPARAM flags, UINT x, UINT y, bool& handled) override {
        Hit(Format(L"OnLButtonUp", flags, x, y), L"OnLButtonUp", handled);
    }
    void OnMouseMove(WPARAM flags, UINT x, UINT y, bool& handled) override {
        Hit(Format(L"OnMouseMove", flags, x, y), L"OnMouseMove", handled);
    }
    void OnTimer(WPARAM id, bool& handled) override { Hit(Format(L"OnTimer", id), L"OnTimer", handled); }
    void OnEnable(WPARAM enabled, bool& handled) override { Hit(Format(L"OnEnable", enabled), L"OnEnable", handled); }
    void OnSettingChange(UINT flag, LPARAM, bool& handled) override {
        Hit(Format(L"OnSettingChange", flag), L"OnSettingChange", handled);
    }
    LRESULT OnCommand(WPARAM wParam, LPARAM, bool& handled) override {
        Hit(Format(L"OnCommand", wParam), L"OnCommand", handled);
        return 42;
    }
    LRESULT OnNotify(WPARAM wParam, LPARAM, bool& handled) override {
        Hit(Format(L"OnNotify", wParam), L"OnNotify", handled);
        return 43;
    }
    LRESULT OnOtherMessage(UINT message, WPARAM, LPARAM, bool& handled) override {
        if (message == WM_GETTEXT || message == WM_GETTEXTLENGTH) return 0;  // the task bar reads titles
        Hit(Format(L"OnOtherMessage", message), L"OnOtherMessage", handled);
        return 44;
    }
};

using Log = std::vector<std::wstring>;

class CeWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test starts with no queued input and with the display at scale 1.
        platform::test::ClearInput();
        ASSERT_TRUE(platform::StartDisplay({1, true, 0}));
    }
};

}  // namespace

TEST_F(CeWndTest, ALifetimeReachesTheHandlersInOrderAndUnbindsAfterDestroy) {
    RecordingWnd wnd;
    wnd.handle = {L"OnPaint"};
    ASSERT_TRUE(wnd.CreateAt(nullptr, nullptr, 10, 40, 100, 50, L"Recorder", WS_POPUP, 0, 0));
    HWND hwnd = wnd.GetHandle();
    // The object procedure serves the window, and GWL_USERDATA points back at the C++ object it
    // dispatches to.
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&CeWnd::ObjectWndProc));
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWL_USERDATA), reinterpret_cast<LONG_PTR>(&wnd));

    ShowWindow(hwnd, SW_SHOW);
    // Runs the queued messages, painting among them, before the window is destroyed.
    platform::test::PumpUntilIdle();
    DestroyWindow(hwnd);

    // The handle is set after OnAttach; every unclaimed message falls through to the default.
    Log expected = {L"OnAttach",
                    L"OnCreate 100 50", Format(L"Default", WM_CREATE),
                    L"OnSize 0 100 50", Format(L"Default", WM_SIZE),
                    L"OnMove 10 40", Format(L"Default", WM_MOVE),
                    L"OnShowWindow 1", Format(L"Default", WM_SHOWWINDOW)};
    // Only the leading entries are compared, because the messages after showing are checked by how
    // the log ends.
    std::vector<std::wstring> shown(wnd.log.begin(), wnd.log.begin() + std::min(wnd.log.size(), expected.size()));
    EXPECT_EQ(shown, expected);
    // Painting was claimed: it never reached the default procedure.
    ASSERT_GE(wnd.log.size(), 4u);
    // The log ends with OnDestroy, its fall-through to the default, and then the unbinding.
    EXPECT_EQ(wnd.log[wnd.log.size() - 3], L"OnDestroy");
    EXPECT_EQ(wnd.log[wnd.log.size() - 2], Format(L"Default", WM_DESTROY));
    EXPECT_EQ(wnd.log.back(), L"OnDetach");
    for (const std::wstring& entry : wnd.log) EXPECT_NE(entry, Format(L"Default", WM_PAINT));

    // After WM_DESTROY: no handle, the object still in GWL_USERDATA of a window that is gone.
    EXPECT_EQ(wnd.GetHandle(), nullptr);
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(CeWndTest, EachMessageReachesItsHandlerWithTheUnsignedHalvesOfLParam) {
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateAt(nullptr, nullptr, 0, 30, 100, 100, L"", WS_POPUP, 0, 0));
    HWND hwnd = wnd.GetHandle();
    wnd.log.clear();
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        std::wstring entry;
        LRESULT claimedResult;  // what SendMessageW answers when the handler claims the message
    };
    // Mouse coordinates arrive as unsigned 16-bit halves, so MAKELPARAM(-3, 7) gives x = 65536 − 3
    // = 65533. WM_CHAR passes the low word of lParam, 3, and WM_SETTINGCHANGE passes only the low
    // word of wParam: 0x100E0 gives 0xE0, 224.
    const Case cases[] = {
        {WM_CHAR, 'a', MAKELPARAM(3, 9), L"OnChar 97 3", 0},
        {WM_KEYDOWN, VK_DOWN, 0, L"OnKeyDown 40", 0},
        {WM_KEYUP, VK_DOWN, 0, L"OnKeyUp 40", 0},
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-3, 7), L"OnLButtonDown 1 65533 7", 0},
        {WM_LBUTTONUP, 0, MAKELPARAM(5, -1), L"OnLButtonUp 0 5 65535", 0},
        {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(1, 2), L"OnMouseMove 1 1 2", 0},
        {WM_TIMER, 9, 0, L"OnTimer 9", 0},
        {WM_ENABLE, 1, 0, L"OnEnable 1", 0},
        {WM_SETTINGCHANGE, 0x100E0, 0, L"OnSettingChange 224", 0},
        {WM_COMMAND, 32821, 0, L"OnCommand 32821", 42},
        {WM_NOTIFY, 5, 0, L"OnNotify 5", 43},
        {WM_ERASEBKGND, 0, 0, L"OnEraseBkgnd", 7},
        {WM_USER + 7, 0, 0, Format(L"OnOtherMessage", WM_USER + 7), 44},
        {WM_CLOSE, 0, 0, L"OnClose", 0},  // last: unclaimed, it destroys the window
    };
    for (const Case& c : cases) {
        // Claimed: no default, and the result is the handler's for the messages that give one.
        wnd.handle = {c.entry.substr(0, c.entry.find(L' '))};
        wnd.log.clear();
        // A handler without a result answers 0 when it claims its message.
        EXPECT_EQ(SendMessageW(hwnd, c.message, c.wParam, c.lParam), c.claimedResult) << c.message;
        EXPECT_EQ(wnd.log, (Log{c.entry})) << c.message;

        // Unclaimed, the message still reaches its handler first and then goes to the default
        // procedure.
        wnd.handle = {};
        wnd.log.clear();
        SendMessageW(hwnd, c.message, c.wParam, c.lParam);
        // At least two entries are required, because the default may cause further messages;
        // WM_CLOSE, for one, goes on to destroy the window.
        ASSERT_GE(wnd.log.size(), 2u) << c.message;
        EXPECT_EQ(wnd.log[0], c.entry) << c.message;
        EXPECT_EQ(wnd.log[1], Format(L"Default", c.message)) << c.message;
    }
    EXPECT_FALSE(IsWindow(hwnd)) << "the unclaimed WM_CLOSE reached DefWindowProcW";
}

TEST_F(CeWndTest, AnUnhandledMessageGetsTheDefaultProceduresAnswer) {
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateAt(nullptr, nullptr, 0, 30, 50, 50, L"Old", WS_POPUP, 0, 0));
    SetWindowTextW(wnd.GetHandle(), L"New title");  // WM_SETTEXT falls through and is kept
    wchar_t text[32] = {};
    GetWindowTextW(wnd.GetHandle(), text, 32);
    EXPECT_STREQ(text, L"New title");
    SendMessageW(wnd.GetHandle(), WM_CLOSE, 0, 0);  // unclaimed: DefWindowProcW destroys
    // The default procedure destroyed the window, and the object unbound itself at WM_DESTROY.
    EXPECT_EQ(wnd.GetHandle(), nullptr);
}

TEST_F(CeWndTest, ACreateHandlerThatAnswersMinusOneRefusesTheWindow) {
    // Claimed with -1: the window is not made and the object stays unbound.
    RecordingWnd refused;
    refused.handle = {L"OnCreate"};
    refused.createResult = -1;
    // CreateAt fails, and the refused object's last log entry is OnDetach.
    EXPECT_FALSE(refused.CreateAt(nullptr, nullptr, 0, 30, 50, 50, L"", WS_POPUP, 0, 0));
    EXPECT_EQ(refused.GetHandle(), nullptr);
    EXPECT_EQ(refused.log.back(), L"OnDetach");

    // Not claimed: the default procedure's answer (0) stands and the window is made.
    RecordingWnd kept;
    kept.createResult = -1;
    EXPECT_TRUE(kept.CreateAt(nullptr, nullptr, 0, 30, 50, 50, L"", WS_POPUP, 0, 0));
    EXPECT_NE(kept.GetHandle(), nullptr);
}

TEST_F(CeWndTest, APenDownLeftOfTheWindowUnderCaptureArrivesAsALargeUnsignedX) {
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateAt(nullptr, nullptr, 100, 100, 80, 80, L"", WS_POPUP | WS_VISIBLE, 0, 0));
    // Capture sends pen input to the window even when the pen lands outside it.
    SetCapture(wnd.GetHandle());
    platform::test::PumpUntilIdle();
    wnd.log.clear();
    // The window starts at (100, 100), so a pen at (90, 110) is at client x −10, reported unsigned
    // as 65536 − 10 = 65526, with y 10 and flags 1 for the left button.
    platform::test::PenDown(90, 110);
    platform::test::PumpUntilIdle();
    ASSERT_FALSE(wnd.log.empty());
    EXPECT_EQ(wnd.log.front(), L"OnLButtonDown 1 65526 10");
    ReleaseCapture();
}

namespace {

// The messages that the old procedure answered itself, in order.
std::vector<std::wstring> g_oldProcLog;

LRESULT OldProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Only WM_USER + 1 and WM_KEYDOWN are answered here, with 5; every other message goes to
    // DefWindowProcW.
    if (message == WM_USER + 1 || message == WM_KEYDOWN) {
        g_oldProcLog.push_back(Format(L"old", message));
        return 5;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

TEST_F(CeWndTest, ASubclassedWindowSeesItsMessagesFirstAndPassesTheRestToItsOldProcedure) {
    g_oldProcLog.clear();
    WNDCLASSW wc{};
    wc.lpfnWndProc = &OldProc;
    wc.lpszClassName = L"Plain";
    ASSERT_NE(RegisterClassW(&wc), 0);
    HWND plain = CreateWindowExW(0, L"Plain", L"", WS_POPUP, 0, 30, 40, 40, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(plain, nullptr);

    RecordingWnd wnd;
    // Subclassing an existing window saves its procedure and binds the object to it.
    ASSERT_TRUE(wnd.SubclassWindow(plain));
    EXPECT_FALSE(wnd.SubclassWindow(plain)) << "an object binds one window";
    EXPECT_EQ(wnd.GetSavedProc(), &OldProc);
    EXPECT_TRUE(wnd.log.empty()) << "OnAttach is for created windows only";

    wnd.handle = {L"OnKeyDown"};
    EXPECT_EQ(SendMessageW(plain, WM_USER + 1, 0, 0), 5);  // unclaimed: the old procedure answers
    SendMessageW(plain, WM_KEYDOWN, VK_UP, 0);             // claimed: it never sees it
    EXPECT_EQ(g_oldProcLog, (Log{Format(L"old", WM_USER + 1)}));

    // Unsubclassing hands back the window, restores OldProc and clears GWL_USERDATA.
    EXPECT_EQ(wnd.UnsubclassWindow(), plain);
    EXPECT_EQ(wnd.GetHandle(), nullptr);
    EXPECT_EQ(GetWindowLongPtrW(plain, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&OldProc));
    EXPECT_EQ(GetWindowLongPtrW(plain, GWL_USERDATA), 0);
    DestroyWindow(plain);
    // Unregistered so that the name "Plain" can be registered again later in the same process.
    UnregisterClassW(L"Plain", nullptr);
}

namespace {

// Sends itself a second message from inside a handler, then passes the first one on.
class NestingWnd : public CeWnd {
public:
    std::vector<UINT> defaults;
    // Records the message named by current_ each time the default is reached.
    LRESULT DefaultProc() override {
        defaults.push_back(current_.message);
        return CeWnd::DefaultProc();
    }
    void OnKeyDown(WPARAM, UINT, UINT, bool& handled) override {
        SendMessageW(hwnd_, WM_USER + 2, 0, 0);
        handled = false;  // the default must get WM_KEYDOWN, not the nested message
    }
};

}  // namespace

TEST_F(CeWndTest, ANestedMessageLeavesTheOuterMessageForTheDefaultProcedure) {
    NestingWnd wnd;
    ASSERT_TRUE(wnd.CreateAt(nullptr, nullptr, 0, 30, 40, 40, L"", WS_POPUP, 0, 0));
    wnd.defaults.clear();
    SendMessageW(wnd.GetHandle(), WM_KEYDOWN, VK_UP, 0);
    // The defaults follow the nesting: the inner message reaches its default before the outer
    // message resumes.
    EXPECT_EQ(wnd.defaults, (std::vector<UINT>{WM_USER + 2, WM_KEYDOWN}));
}

TEST_F(CeWndTest, ClassRegistration) {
    // The generic class is registered under a fixed name, with ClassWndProc as its procedure and a
    // white background brush.
    EXPECT_STREQ(CeWnd::RegisterGenericClass(nullptr), L"CeWnd:GENERIC");
    WNDCLASSW wc{};
    ASSERT_TRUE(GetClassInfoW(GetModuleHandleW(nullptr), L"CeWnd:GENERIC", &wc));
    EXPECT_EQ(wc.lpfnWndProc, &CeWnd::ClassWndProc);
    EXPECT_EQ(wc.hbrBackground, GetStockObject(WHITE_BRUSH));

    // Registering a name again replaces the class (no window of it exists).
    EXPECT_TRUE(CeWnd::RegisterWindowClass(L"Frame", 3, 0, 0, nullptr, nullptr, nullptr, L"ignored", nullptr));
    // The second registration's style 1 and null menu name replace those of the first.
    EXPECT_TRUE(CeWnd::RegisterWindowClass(L"Frame", 1, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(GetClassInfoW(GetModuleHandleW(nullptr), L"Frame", &wc));
    EXPECT_EQ(wc.style, 1u);
    EXPECT_EQ(wc.lpszMenuName, nullptr);
    EXPECT_FALSE(CeWnd::IsFrameworkClass(L"Frame", nullptr)) << "the class procedure is ClassWndProc";

    // A class of ours is used as it is.
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateAt(L"Frame", nullptr, 0, 30, 40, 40, L"", WS_POPUP, 0, 0));
    wchar_t name[32];
    GetClassNameW(wnd.GetHandle(), name, 32);
    EXPECT_STREQ(name, L"Frame");
    // A class that is already the framework's needs no saved procedure.
    EXPECT_EQ(wnd.GetSavedProc(), nullptr);

    // A name no class bears is passed on, and creation fails.
    RecordingWnd nowhere;
    EXPECT_FALSE(nowhere.CreateAt(L"NoSuchClass", nullptr, 0, 30, 40, 40, L"", WS_POPUP, 0, 0));
}

TEST_F(CeWndTest, ASystemControlIsSuperclassedAndInitialisesItselfThroughTheDefault) {
    RecordingWnd first, second;
    // The system EDIT class is copied under the name "CeWnd:EDIT", and the edit's own procedure is
    // saved for the default.
    ASSERT_TRUE(first.CreateAt(L"EDIT", nullptr, 0, 30, 100, 20, L"Cash", WS_POPUP | WS_VISIBLE, 0, 0));
    wchar_t name[32];
    GetClassNameW(first.GetHandle(), name, 32);
    EXPECT_STREQ(name, L"CeWnd:EDIT");
    WNDCLASSW system{};
    ASSERT_TRUE(GetClassInfoW(nullptr, L"EDIT", &system));
    EXPECT_EQ(first.GetSavedProc(), system.lpfnWndProc);
    // WM_CREATE went unhandled to the control, which took its text and works as an edit.
    SetFocus(first.GetHandle());
    // The caret goes after "Cash", so typing " box" gives "Cash box".
    SendMessageW(first.GetHandle(), EM_SETSEL, 4, 4);
    platform::test::Type(L" box");
    platform::test::PumpUntilIdle();
    wchar_t text[32] = {};
    GetWindowTextW(first.GetHandle(), text, 32);
    EXPECT_STREQ(text, L"Cash box");

    // A second window of the same class: re-registering fails while the first exists, and the
    // superclass in place serves with the same saved procedure.
    ASSERT_TRUE(second.CreateAt(L"EDIT", nullptr, 0, 60, 100, 20, L"", WS_POPUP, 0, 0));
    EXPECT_EQ(second.GetSavedProc(), system.lpfnWndProc);
    WNDPROC saved = nullptr;
    bool registered = false;
    EXPECT_FALSE(CeWnd::SuperclassSystemClass(L"EDIT", &saved, &registered, nullptr));
    EXPECT_TRUE(registered);
    // For a name with no system class, the call answers true and reports that nothing was
    // registered.
    EXPECT_TRUE(CeWnd::SuperclassSystemClass(L"NoSuchControl", &saved, &registered, nullptr));
    EXPECT_FALSE(registered);
}

TEST_F(CeWndTest, WindowOperationsOnStylesPlacesAndCentring) {
    RecordingWnd parent, child, defaulted;
    ASSERT_TRUE(parent.CreateAt(nullptr, nullptr, 20, 60, 200, 100, L"", WS_POPUP | WS_VISIBLE, 0, 0));
    ASSERT_TRUE(child.CreateAt(nullptr, parent.GetHandle(), 0, 0, 60, 20, L"", WS_CHILD | WS_VISIBLE, 0, 5));

    // ModifyStyle answers false when the style would not change, since WS_CHILD is already set.
    EXPECT_FALSE(child.ModifyStyle(0, WS_CHILD, 0)) << "nothing changes";
    // One call removes WS_VISIBLE and adds WS_TABSTOP.
    EXPECT_TRUE(child.ModifyStyle(WS_VISIBLE, WS_TABSTOP, SWP_FRAMECHANGED));
    EXPECT_EQ(GetWindowLongW(child.GetHandle(), GWL_STYLE) & (WS_VISIBLE | WS_TABSTOP), WS_TABSTOP);
    EXPECT_TRUE(CeWnd::ModifyStyleEx(child.GetHandle(), 0, WS_EX_NOACTIVATE, 0));
    // ShowScrollBar(true, true) leaves WS_VSCROLL set in the style.
    EXPECT_TRUE(child.ShowScrollBar(true, true));
    EXPECT_TRUE(GetWindowLongW(child.GetHandle(), GWL_STYLE) & WS_VSCROLL);

    // A child is centred in its parent's client area.
    child.CenterWindow();
    RECT placed{};
    GetWindowRect(child.GetHandle(), &placed);
    EXPECT_EQ(CeRect(placed), CeRect(20 + 70, 60 + 40, 20 + 130, 60 + 60));

    // Without a rectangle the work area gives position and size.
    ASSERT_TRUE(defaulted.CreateDefault(nullptr, nullptr, nullptr, L"", WS_POPUP, 0, 0));
    GetWindowRect(defaulted.GetHandle(), &placed);
    EXPECT_EQ(CeRect(placed), CeRect(0, 26, 240, 320));
}
