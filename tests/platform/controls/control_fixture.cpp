/*
 * Gives each controls test a main window as the parent, creates visible child controls inside it,
 * and pumps messages until idle so each control is ready before the test goes on. It also filters
 * the shared message log down to what the parent received, converts client points to screen
 * points, and reads window text.
 */
#include "control_fixture.h"

#include <platform/test/input.h>
#include <platform/window.h>

namespace platform::controls::testing {

void ControlTest::SetUp() {
    WindowTest::SetUp();
    parent_ = CreateMain();
}

HWND ControlTest::Control(const wchar_t* className, DWORD style, RECT rect, int id, const wchar_t* text) {
    // The control id travels in the menu-handle argument, widened through INT_PTR. It comes back
    // in the low word of the WM_COMMAND wParam that the parent receives.
    HWND hwnd = CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top, parent_,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    test::PumpUntilIdle();
    return hwnd;
}

std::vector<WPARAM> ControlTest::ParentGot(UINT message) const {
    std::vector<WPARAM> got;
    for (const auto& received : Log())
        if (received.hwnd == parent_ && received.message == message) got.push_back(received.wParam);
    return got;
}

POINT ControlTest::OnScreen(HWND hwnd, int x, int y) {
    POINT point{x, y};
    ClientToScreen(hwnd, &point);
    return point;
}

std::wstring ControlTest::TextOf(HWND hwnd) {
    // The zeroed buffer turns a failed read into an empty string. Texts longer than 511 characters
    // come back cut.
    wchar_t buffer[512] = {0};
    GetWindowTextW(hwnd, buffer, 512);
    return buffer;
}

}  // namespace platform::controls::testing
