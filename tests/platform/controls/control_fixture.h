// The fixture of the controls' tests: a recording parent window over the work area, controls
// created in it, and what the parent heard from them.
#pragma once

#include "../window/window_fixture.h"

#include <support/text_tap.h>

#include <platform/controls.h>

#include <string>
#include <vector>

namespace platform::controls::testing {

using window::testing::At;

class ControlTest : public window::testing::WindowTest {
protected:
    void SetUp() override;

    // A visible child control of the parent, at `rect` in the parent's client coordinates.
    HWND Control(const wchar_t* className, DWORD style, RECT rect, int id = 100, const wchar_t* text = L"");
    // The wParams of the `message`s the parent received, oldest first.
    std::vector<WPARAM> ParentGot(UINT message) const;
    // A point of the control's client area on the screen.
    static POINT OnScreen(HWND hwnd, int x, int y);
    static std::wstring TextOf(HWND hwnd);

    HWND parent_ = nullptr;
};

}  // namespace platform::controls::testing
