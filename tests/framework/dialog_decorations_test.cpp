// The line and the bar a dialog paints above a control.
#include "canvas.h"
#include "framework_fixture.h"

#include "framework/DialogDecorations.h"

#include <platform/display.h>

using namespace framework_test;

TEST(DialogDecorationsTest, TheLineAndTheBarStandJustAboveTheControl) {
    ASSERT_TRUE(platform::StartDisplay({1, true, 0}));
    // The control sits at (20, 30) in the dialog's client area. The dialog's own screen offset of
    // 26 plays no part, because the rows the test expects are counted from the dialog's top.
    HWND dialog = CreateWindowExW(0, L"Static", L"", WS_POPUP | WS_VISIBLE, 0, 26, 230, 200, nullptr, nullptr, nullptr,
                                  nullptr);
    HWND control = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE, 20, 30, 100, 20, dialog, nullptr, nullptr,
                                   nullptr);
    const COLORREF grey = RGB(128, 128, 128);
    {
        Canvas canvas(250, 40);
        DrawLineAboveControl(canvas.dc(), control, grey);
        // The one-column picture spans rows 23 to 25. Only row 24 is grey, which is 30 minus 6.
        EXPECT_EQ(canvas.Picture({0, 23, 1, 26}, grey), ".\n#\n.\n") << "row 24, six above the top at 30";
        EXPECT_EQ(canvas.Picture({228, 24, 232, 25}, grey), "##..\n") << "across the dialog's 230 pixels";
    }
    Canvas canvas(250, 40);
    DrawBarAboveControl(canvas.dc(), control, grey);
    // The bar is two rows thick, at 5 and 4 above the control's top, and it reaches further right
    // than the line does.
    EXPECT_EQ(canvas.Picture({0, 24, 1, 28}, grey), ".\n#\n#\n.\n") << "rows 25 and 26";
    EXPECT_EQ(canvas.Picture({239, 25, 243, 26}, grey), "##..\n") << "241 pixels wide";
    DestroyWindow(dialog);
}
