/*
 * Implements the window fixture. SetUp starts a headless display and registers two recording
 * classes. RecorderProc logs each message of their windows into a static log, then lets the test's
 * hook, then a canned answer per message, decide the result; otherwise it paints a colour set by
 * PaintWith or falls back to DefWindowProcW. The log, the answers and the hook are static, so
 * every recording window shares them, while `created_` belongs to one test. Sequence then compares
 * the log, filtered by window, against an expected table.
 */
#include "window_fixture.h"

#include <platform/display.h>
#include <platform/gdi.h>
#include <platform/input.h>
#include <platform/test/input.h>

#include <cstdio>
#include <sstream>

namespace platform::window::testing {

std::vector<Received> WindowTest::log_;
std::map<UINT, LRESULT> WindowTest::answers_;
WindowTest::Hook WindowTest::hook_;

namespace {

// A flag bit above the 24 bits of a COLORREF in GWL_USERDATA. It marks that the low bits hold a
// colour, so a slot left at 0 means the window has no colour.
constexpr LONG_PTR kHasColour = 0x1000000;

std::string Describe(UINT message, WPARAM wParam, LPARAM lParam, const char* how) {
    char line[96];
    // The line is cut to 95 characters if it would be longer.
    std::snprintf(line, sizeof line, "0x%04X %s wParam=0x%lX lParam=0x%lX", message, how,
                  static_cast<unsigned long>(wParam), static_cast<unsigned long>(lParam));
    return line;
}

bool Ignored(UINT message) { return message == WM_GETTEXT || message == WM_GETTEXTLENGTH; }

// Expected flags with neither `sent` nor `posted` accept either kind; wParam and lParam are
// compared only when their flags are set.
bool Fits(const Message& want, const Received& got) {
    if (want.message != got.message) return false;
    if ((want.flags & sent) && got.queued) return false;
    if ((want.flags & posted) && !got.queued) return false;
    if ((want.flags & wparam) && want.wParam != got.wParam) return false;
    if ((want.flags & lparam) && want.lParam != got.lParam) return false;
    return true;
}

}  // namespace

void WindowTest::SetUp() {
    ASSERT_TRUE(StartDisplay(DisplayOptions{1, true, 0}));
    for (const wchar_t* name : {kRecorder, kDoubleTapRecorder}) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = RecorderProc;
        // This compares pointers, which works because the loop iterates over these same constants.
        wc.style = name == kDoubleTapRecorder ? CS_DBLCLKS : 0;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = name;
        RegisterClassW(&wc);
    }
    // The log is cleared after the pump, so each test starts with only its own messages.
    test::PumpUntilIdle();
    ClearLog();
}

void WindowTest::TearDown() {
    // The hook and answers are dropped first, so destruction messages no longer reach a test's
    // lambda, whose captured locals have gone out of scope.
    answers_.clear();
    hook_ = nullptr;
    test::ClearInput();
    // Leave nothing behind for a test that runs next in the same process.
    ReleaseCapture();
    // Windows a test already destroyed just make DestroyWindow fail, and that result is ignored.
    for (HWND hwnd : created_) DestroyWindow(hwnd);
    test::PumpUntilIdle();
    ClearLog();
}

HWND WindowTest::CreateMain() {
    HWND main = Create(WS_VISIBLE, At(0, 26, 240, 294));
    test::PumpUntilIdle();
    ClearLog();
    return main;
}

HWND WindowTest::Create(DWORD style, RECT rect, HWND parent, const wchar_t* cls, DWORD exStyle) {
    HWND hwnd = CreateWindowExW(exStyle, cls, L"", style, rect.left, rect.top, rect.right - rect.left,
                                rect.bottom - rect.top, parent, nullptr, nullptr, nullptr);
    // The handle is recorded even when creation failed, so TearDown also tries to destroy a null
    // handle.
    created_.push_back(hwnd);
    return hwnd;
}

void WindowTest::PaintWith(HWND hwnd, COLORREF colour) {
    // The colour sits in the low 24 bits and the flag above them; erasing with the invalidation
    // repaints the whole window.
    SetWindowLongPtrW(hwnd, GWL_USERDATA, kHasColour | static_cast<LONG_PTR>(colour));
    InvalidateRect(hwnd, nullptr, TRUE);
}

LRESULT WindowTest::RecorderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Received received{hwnd, message, wParam, lParam, test::InQueuedMessage()};
    // The log keeps messages from every recording window; Sequence filters by window later.
    if (!Ignored(message)) log_.push_back(received);
    if (hook_) {
        // A hook answer overrides both the canned answers and the colour painting.
        if (std::optional<LRESULT> answer = hook_(received)) return *answer;
    }
    auto answer = answers_.find(message);
    if (answer != answers_.end()) return answer->second;
    LONG_PTR data = GetWindowLongPtrW(hwnd, GWL_USERDATA);
    if (message == WM_PAINT && (data & kHasColour)) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        // The whole client area is filled, not only rcPaint; EndPaint still validates only what
        // was invalid.
        Fill(dc, client, static_cast<COLORREF>(data & 0xFFFFFF));
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void Fill(HDC dc, RECT rect, COLORREF colour) {
    // A new brush for each fill, deleted right after.
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

::testing::AssertionResult WindowTest::Sequence(HWND hwnd, std::initializer_list<Message> expected) const {
    // Each expected entry must match the next received message, except that an optional entry that
    // does not match is skipped. Success also needs every received message consumed. Expecting {A,
    // B optional, C} against {A, C} succeeds with g = 2.
    std::vector<Received> got;
    for (const Received& r : log_)
        if ((!hwnd || r.hwnd == hwnd) && !Ignored(r.message)) got.push_back(r);
    std::size_t g = 0;
    std::string failure;
    for (const Message& want : expected) {
        if (g < got.size() && Fits(want, got[g])) {
            ++g;
        } else if (!(want.flags & optional)) {
            failure = "expected " + Describe(want.message, want.wParam, want.lParam,
                                             want.flags & posted ? "posted" : want.flags & sent ? "sent" : "");
            break;
        }
    }
    if (failure.empty() && g == got.size()) return ::testing::AssertionSuccess();
    if (failure.empty()) failure = "more messages than expected";
    std::ostringstream out;
    out << failure << "; received:";
    for (std::size_t i = 0; i < got.size(); ++i)
        out << "\n  " << (i == g ? "> " : "  ")
            << Describe(got[i].message, got[i].wParam, got[i].lParam, got[i].queued ? "posted" : "sent");
    return ::testing::AssertionFailure() << out.str();
}

}  // namespace platform::window::testing
