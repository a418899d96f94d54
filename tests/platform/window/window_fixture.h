// The fixture of the window manager's tests: a headless screen, a recording window class, and
// message-sequence tables to compare what a window received with what it must receive.
#pragma once

#include <platform/paint.h>
#include <platform/queue.h>
#include <platform/window.h>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <vector>

namespace platform::window::testing {

// Flags of an expected message.
enum : int {
    sent = 0x1,      // reached the procedure through SendMessageW (or a call of the layer)
    posted = 0x2,    // taken from the queue by DispatchMessageW
    wparam = 0x4,    // wParam must match
    lparam = 0x8,    // lParam must match
    optional = 0x10  // may be missing
};

struct Message {
    UINT message;
    int flags;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

struct Received {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool queued;
};

class WindowTest : public ::testing::Test {
protected:
    static constexpr const wchar_t* kRecorder = L"Recorder";
    static constexpr const wchar_t* kDoubleTapRecorder = L"DoubleTapRecorder";

    void SetUp() override;
    void TearDown() override;

    // A window of the recording class (destroyed when the test ends).
    HWND Create(DWORD style, RECT rect, HWND parent = nullptr, const wchar_t* cls = kRecorder, DWORD exStyle = 0);
    // A visible top-level window where a program's main window stands (below the task bar, above
    // the menu bar), shown and painted, with the log cleared of what that took.
    HWND CreateMain();
    // The window paints its whole client area in `colour` on WM_PAINT.
    static void PaintWith(HWND hwnd, COLORREF colour);
    // What the procedure answers to `message` for every recording window from now on, instead of
    // passing it to DefWindowProcW.
    static void Answer(UINT message, LRESULT result) { answers_[message] = result; }
    // Called for every message a recording window receives; an answer it gives ends the
    // message there, none lets the procedure go on.
    using Hook = std::function<std::optional<LRESULT>(const Received&)>;
    static void OnMessage(Hook hook) { hook_ = std::move(hook); }

    // The messages of `hwnd` (every recording window for NULL) since the last ClearLog, compared
    // in order with `expected`. WM_GETTEXT and WM_GETTEXTLENGTH (the task bar reading titles)
    // are left out.
    ::testing::AssertionResult Sequence(HWND hwnd, std::initializer_list<Message> expected) const;
    static void ClearLog() { log_.clear(); }
    static const std::vector<Received>& Log() { return log_; }

    static LRESULT RecorderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    std::vector<HWND> created_;
    static std::vector<Received> log_;
    static std::map<UINT, LRESULT> answers_;
    static Hook hook_;
};

// A rectangle from x, y, width and height.
inline RECT At(int x, int y, int width, int height) { return RECT{x, y, x + width, y + height}; }
// Fills `rect` of `dc` with `colour`.
void Fill(HDC dc, RECT rect, COLORREF colour);

}  // namespace platform::window::testing
