// The push button and the static control, tapped and painted.
#include "control_fixture.h"

#include <platform/errors.h>
#include <platform/gdi.h>
#include <platform/input.h>
#include <platform/icon.h>
#include <platform/queue.h>
#include <platform/resource.h>
#include <platform/test/input.h>
#include <platform/test/screen.h>

namespace platform::controls::testing {

namespace {

class ButtonStaticTest : public ControlTest {
protected:
    static constexpr int kId = 42;
};

TEST_F(ButtonStaticTest, AButtonLooksPressedWhileHeldAndClicksWhenLiftedOverIt) {
    // The button is white at rest and black while pressed, which the pixel at its middle shows.
    HWND button = Control(L"BUTTON", BS_PUSHBUTTON, At(20, 20, 80, 24), kId, L"Go");
    POINT middle = OnScreen(button, 40, 3);
    EXPECT_EQ(test::PixelAt(middle.x, middle.y), RGB(255, 255, 255));
    test::PenDown(middle.x, middle.y);
    test::PumpUntilIdle();
    EXPECT_EQ(test::PixelAt(middle.x, middle.y), RGB(0, 0, 0)) << "pressed";
    // The button holds the capture while the stylus is down, so a move off it still reaches it.
    // The capture is released on lift.
    EXPECT_EQ(GetCapture(), button);
    test::PenUp(middle.x, middle.y);
    test::PumpUntilIdle();
    EXPECT_EQ(test::PixelAt(middle.x, middle.y), RGB(255, 255, 255));
    // BN_CLICKED is sent once, and only on the lift over the button, not on the press.
    EXPECT_EQ(ParentGot(WM_COMMAND), (std::vector<WPARAM>{MAKEWPARAM(kId, BN_CLICKED)}));
    EXPECT_EQ(GetCapture(), nullptr);

    // Slid off before lifting: no click, and the pressed look goes when the stylus leaves.
    ClearLog();
    // The log was cleared just above, so the first click does not count against this part.
    test::PenDown(middle.x, middle.y);
    // Moving 60 pixels down leaves the 24-pixel-high button while the stylus is still down.
    test::PenMove(middle.x, middle.y + 60);
    test::PumpUntilIdle();
    EXPECT_EQ(test::PixelAt(middle.x, middle.y), RGB(255, 255, 255));
    test::PenUp(middle.x, middle.y + 60);
    test::PumpUntilIdle();
    EXPECT_TRUE(ParentGot(WM_COMMAND).empty());
}

TEST_F(ButtonStaticTest, AStaticAsksItsParentForColoursAndReportsTapsOnlyWithNotify) {
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    std::vector<HWND> asked;
    // The parent answers WM_CTLCOLORSTATIC with a yellow brush and blue text. lParam names the
    // asking static, which is how `asked` records the order.
    OnMessage([&](const window::testing::Received& r) -> std::optional<LRESULT> {
        if (r.hwnd != parent_ || r.message != WM_CTLCOLORSTATIC) return std::nullopt;
        asked.push_back(reinterpret_cast<HWND>(r.lParam));
        SetTextColor(reinterpret_cast<HDC>(r.wParam), RGB(0, 0, 255));
        return reinterpret_cast<LRESULT>(yellow);
    });
    test::ClearDrawnTexts();
    HWND quiet = Control(L"STATIC", SS_LEFT, At(10, 10, 100, 20), kId, L"Quiet");
    HWND notify = Control(L"STATIC", SS_NOTIFY, At(10, 40, 100, 20), kId + 1, L"Tap me");
    // By the time both statics are created, each has asked exactly once, in creation order.
    EXPECT_EQ(asked, (std::vector<HWND>{quiet, notify}));
    POINT corner = OnScreen(quiet, 99, 19);
    // (99, 19) is the last pixel of the 100×20 static, so the whole client area is filled with the
    // parent's brush.
    EXPECT_EQ(test::PixelAt(corner.x, corner.y), RGB(255, 255, 0));
    const auto text = test::FindDrawnText(L"Quiet");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->color, RGB(0, 0, 255));

    ClearLog();
    POINT onQuiet = OnScreen(quiet, 5, 5), onNotify = OnScreen(notify, 5, 5);
    test::Tap(onQuiet.x, onQuiet.y);
    // Both statics are tapped, but only the SS_NOTIFY one reports STN_CLICKED.
    test::Tap(onNotify.x, onNotify.y);
    test::PumpUntilIdle();
    EXPECT_EQ(ParentGot(WM_COMMAND), (std::vector<WPARAM>{MAKEWPARAM(kId + 1, STN_CLICKED)}));
    // The handler is removed first, and the brush is deleted only after both statics that used it
    // are destroyed.
    OnMessage(nullptr);
    DestroyWindow(quiet);
    DestroyWindow(notify);
    DeleteObject(yellow);
}

TEST_F(ButtonStaticTest, AStaticBreaksItsTextAtWordsAndTakesANewText) {
    test::ClearDrawnTexts();
    // At 60 pixels wide the whole phrase does not fit, so it is broken at words and "several" is
    // drawn on its own.
    HWND label = Control(L"STATIC", SS_CENTER, At(10, 10, 60, 60), kId, L"several words here");
    EXPECT_TRUE(test::FindDrawnText(L"several"));
    EXPECT_FALSE(test::FindDrawnText(L"several words here"));
    SetWindowTextW(label, L"Other");
    test::PumpUntilIdle();
    const auto other = test::FindDrawnText(L"Other");
    ASSERT_TRUE(other);
    RECT onScreen;
    GetWindowRect(label, &onScreen);
    // A tolerance of 1 allows for halving odd widths in integer arithmetic.
    EXPECT_NEAR((other->rect.left + other->rect.right) / 2, (onScreen.left + onScreen.right) / 2, 1);
}

TEST_F(ButtonStaticTest, AStaticDrawsItselfAnewWhenItsStyleChanges) {
    HWND label = Control(L"STATIC", SS_LEFT, At(10, 10, 200, 20), kId, L"Aligned");
    test::ClearDrawnTexts();
    // Clears the low five style bits and sets SS_RIGHT. No InvalidateRect follows, so the redraw
    // checked below has to come from the style change itself.
    SetWindowLongW(label, GWL_STYLE, (GetWindowLongW(label, GWL_STYLE) & ~0x1F) | SS_RIGHT);
    test::PumpUntilIdle();
    const auto drawn = test::FindDrawnText(L"Aligned");
    ASSERT_TRUE(drawn);
    RECT onScreen;
    GetWindowRect(label, &onScreen);
    EXPECT_NEAR(drawn->rect.right, onScreen.right, 1);
}

TEST_F(ButtonStaticTest, AnIconStaticShowsTheIconItsTitleNames) {
    // The title a dialog template gives an SS_ICON control: 0xFFFF and the resource id.
    const wchar_t title[] = {0xFFFF, 128, 0};
    HWND icon = Control(L"STATIC", SS_ICON, At(10, 10, 40, 40), kId, title);
    EXPECT_EQ(TextOf(icon), L"") << "the title named the icon; it is no text";
    POINT inside = OnScreen(icon, 8, 8), outside = OnScreen(icon, 38, 38);
    // (8, 8) lies inside the icon and (38, 38) outside it, which shows the icon is not stretched
    // to the 40×40 control.
    EXPECT_NE(test::PixelAt(inside.x, inside.y), RGB(255, 255, 255));
    EXPECT_EQ(test::PixelAt(outside.x, outside.y), RGB(255, 255, 255)) << "the icon keeps its own size";
}

TEST_F(ButtonStaticTest, AStaticShowsTheImageItIsGivenAndOwnsIt) {
    // An SS_BITMAP static shows the bitmap its title names: the fixture's 4×2 strip starts red,
    // green, blue.
    const wchar_t title[] = {0xFFFF, 160, 0};
    HWND picture = Control(L"STATIC", SS_BITMAP, At(10, 10, 40, 40), kId, title);
    test::PumpUntilIdle();
    POINT corner = OnScreen(picture, 0, 0);
    // x + 1 is the strip's second, green pixel, and x + 4 lies past its four-pixel width.
    EXPECT_EQ(test::PixelAt(corner.x + 1, corner.y), RGB(0, 255, 0));
    EXPECT_EQ(test::PixelAt(corner.x + 4, corner.y), RGB(255, 255, 255)) << "at its own size";
    ASSERT_NE(SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    // STM_GETIMAGE answers only for the type of the image held.
    EXPECT_EQ(SendMessageW(picture, STM_GETIMAGE, IMAGE_ICON, 0), 0);

    // A text static given a bitmap shows it instead of its text.
    HWND label = Control(L"STATIC", SS_LEFT, At(60, 10, 40, 40), kId + 1, L"WWWW");
    HBITMAP strip = LoadBitmapW(nullptr, MAKEINTRESOURCEW(160));
    // STM_SETIMAGE returns the previous image of that type, and there is none here. The blue at x
    // + 2 is the strip's third pixel drawn in place of "WWWW".
    EXPECT_EQ(SendMessageW(label, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(strip)), 0) << "none before";
    test::PumpUntilIdle();
    POINT labelCorner = OnScreen(label, 0, 0);
    EXPECT_EQ(test::PixelAt(labelCorner.x + 2, labelCorner.y), RGB(0, 0, 255));

    // The image it replaces goes back to the caller; an image of another type it frees itself.
    HBITMAP second = LoadBitmapW(nullptr, MAKEINTRESOURCEW(160));
    // The replaced bitmap returns to the caller, who must free it, and DeleteObject succeeds.
    EXPECT_EQ(SendMessageW(label, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(second)),
              reinterpret_cast<LRESULT>(strip));
    EXPECT_TRUE(DeleteObject(strip)) << "the caller's again";
    HICON icon = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(128), IMAGE_ICON, 16, 16, 0));
    // An icon replaces the held bitmap and returns 0, as no icon was held before. The static
    // itself frees the bitmap it drops.
    EXPECT_EQ(SendMessageW(label, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)), 0);
    EXPECT_EQ(GetObjectW(second, 0, nullptr), 0) << "the bitmap of the other type is gone";
    // An unknown type returns 0 and leaves the icon in place, as the next check shows.
    EXPECT_EQ(SendMessageW(label, STM_SETIMAGE, 7, reinterpret_cast<LPARAM>(strip)), 0) << "no such type";
    EXPECT_EQ(SendMessageW(label, STM_GETIMAGE, IMAGE_ICON, 0), reinterpret_cast<LRESULT>(icon));

    DestroyWindow(label);
    SetLastError(0);
    // DestroyIcon fails because the icon was freed when the static was destroyed.
    EXPECT_FALSE(DestroyIcon(icon)) << "the icon went with the static";
}

}  // namespace

}  // namespace platform::controls::testing
