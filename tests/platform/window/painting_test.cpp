// Update regions, WM_PAINT and WM_ERASEBKGND, device contexts of windows and their clipping, and
// repainting what windows uncover when they move, change size, stacking or visibility.
#include "window_fixture.h"

#include <platform/gdi.h>
#include <platform/test/input.h>
#include <platform/test/screen.h>

#include <functional>

namespace platform::window::testing {

namespace {

// Pixels read back are compared with these exact values.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Screen rectangles: panelA is (20,46)-(140,146) and panelB is (110,86)-(230,186). The control is
// (30,56)-(60,86) inside panelA. panelB was created later and covers panelA where they overlap,
// for example at (100,100).
class Painting : public WindowTest {
protected:
    // A background over the work area with two element panels, a child control in one of
    // them, and a pop-up above everything.
    void SetUp() override {
        WindowTest::SetUp();
        background = Create(WS_VISIBLE, At(0, 26, 240, 294));
        panelA = Create(WS_VISIBLE, At(20, 20, 120, 100), background);
        panelB = Create(WS_VISIBLE, At(90, 60, 120, 100), background);
        control = Create(WS_CHILD | WS_VISIBLE, At(10, 10, 30, 30), panelA);
        popup = Create(WS_POPUP | WS_VISIBLE, At(150, 200, 60, 60), background);
        PaintWith(background, kGrey);
        PaintWith(panelA, kRed);
        PaintWith(panelB, kBlue);
        PaintWith(control, kGreen);
        PaintWith(popup, kYellow);
        test::PumpUntilIdle();
        ClearLog();
    }

    // What the screen shows when every window paints anew.
    static test::Screenshot FreshPaint() {
        InvalidateRect(nullptr, nullptr, TRUE);
        test::PumpUntilIdle();
        return test::Screenshot::Capture();
    }

public:
    HWND background, panelA, panelB, control, popup;
};

TEST_F(Painting, TheSceneShowsEachWindowWhereItStands) {
    struct Case {
        int x, y;
        COLORREF colour;
    };
    // The point (100,10) lies above the work area, which starts at y = 26 and is not covered by
    // any window made here.
    for (Case c : {Case{5, 40, kGrey}, Case{25, 50, kRed}, Case{35, 60, kGreen}, Case{100, 100, kBlue},
                   Case{150, 100, kBlue}, Case{160, 230, kYellow}, Case{100, 10, RGB(24, 40, 96)}}) {
        EXPECT_EQ(test::PixelAt(c.x, c.y), c.colour) << c.x << "," << c.y;
    }
}

TEST_F(Painting, AWindowDCOutsidePaintingDoesNotCoverChildrenOrWindowsInFront) {
    // Outside painting, a window DC is clipped to the window minus its children and the windows in
    // front of it. That is why the fill leaves the panel and the pop-up alone.
    HDC dc = GetWindowDC(background);  // the background window paints its picture this way
    Fill(dc, RECT{0, 0, 240, 294}, kWhite);
    ReleaseDC(background, dc);
    EXPECT_EQ(test::PixelAt(5, 40), kWhite);
    EXPECT_EQ(test::PixelAt(25, 50), kRed) << "the panel in it";
    EXPECT_EQ(test::PixelAt(160, 230), kYellow) << "the pop-up in front";

    dc = GetDC(panelA);
    // The fill reaches far past the panel, but only the panel's own visible pixels change. Its
    // child, the sibling above it, and the background at x 15, left of the panel, are untouched.
    Fill(dc, RECT{-50, -50, 500, 500}, kWhite);
    EXPECT_EQ(ReleaseDC(panelA, dc), 1);
    EXPECT_EQ(test::PixelAt(25, 50), kWhite);
    EXPECT_EQ(test::PixelAt(35, 60), kGreen) << "its child";
    EXPECT_EQ(test::PixelAt(130, 100), kBlue) << "the sibling stacked above it";
    EXPECT_EQ(test::PixelAt(15, 50), kWhite) << "the background, painted white before";
    // A second release of the same DC returns 0.
    EXPECT_EQ(ReleaseDC(panelA, dc), 0) << "given back already";

    dc = GetDC(nullptr);  // the whole screen
    // The screen DC has no such clipping, so it paints over the pop-up too.
    Fill(dc, RECT{0, 0, 240, 320}, kWhite);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(test::PixelAt(160, 230), kWhite);
}

TEST_F(Painting, ADeviceContextFollowsItsWindowWhileItIsOut) {
    HDC dc = GetDC(panelA);
    // The panel moves to (0,150) in the background, which is screen (0,176). Its child the control
    // now lies at (10,186)-(40,216).
    SetWindowPos(panelA, nullptr, 0, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    test::PumpUntilIdle();
    Fill(dc, RECT{0, 0, 120, 100}, kWhite);
    EXPECT_EQ(test::PixelAt(5, 180), kWhite) << "drawn where the panel is now";
    EXPECT_EQ(test::PixelAt(25, 50), kGrey) << "not where it was";
    EXPECT_EQ(test::PixelAt(15, 190), kGreen) << "still not over its child";
    DestroyWindow(panelA);
    // Once the panel is destroyed, the DC still taken out draws nothing. The pump then lets the
    // background repaint the uncovered area.
    Fill(dc, RECT{0, 0, 120, 100}, kBlack);
    EXPECT_EQ(test::PixelAt(5, 180), kWhite) << "a context of a destroyed window draws nothing";
    test::PumpUntilIdle();
    EXPECT_EQ(test::PixelAt(5, 180), kGrey) << "what the panel covered is painted by the background";
    // Releasing the DC of the destroyed window with a null window handle still returns 1.
    EXPECT_EQ(ReleaseDC(nullptr, dc), 1);
}

TEST_F(Painting, BeginPaintIsClippedToTheUpdateRegionAndErasesFirstWhenAsked) {
    struct Case {
        BOOL erase;
        LRESULT eraseAnswer;
        bool erased;
        BOOL fErase;
    };
    // In every case the erase happens or not as InvalidateRect's flag asks. When WM_ERASEBKGND
    // answers 0, BeginPaint reports fErase TRUE, meaning the background is still to be erased.
    // Without the erase flag no WM_ERASEBKGND is sent.
    for (Case c : {Case{TRUE, 1, true, FALSE}, Case{TRUE, 0, true, TRUE}, Case{FALSE, 1, false, FALSE}}) {
        HWND hwnd = Create(WS_VISIBLE, At(10, 10, 100, 50), background);  // erases white itself
        test::PumpUntilIdle();
        ClearLog();
        PAINTSTRUCT seen{};
        OnMessage([&](const Received& r) -> std::optional<LRESULT> {
            if (r.hwnd == hwnd && r.message == WM_ERASEBKGND) return c.eraseAnswer;
            if (r.hwnd == hwnd && r.message == WM_PAINT) {
                HDC dc = BeginPaint(hwnd, &seen);
                Fill(dc, RECT{0, 0, 100, 50}, kBlack);
                EndPaint(hwnd, &seen);
                return 0;
            }
            return std::nullopt;
        });
        // The window's screen origin is (10,36), so this client rectangle covers screen
        // (20,56)-(40,61), with the right and bottom edges excluded.
        RECT part{10, 20, 30, 25};
        InvalidateRect(hwnd, &part, c.erase);
        test::PumpUntilIdle();
        // WM_PAINT comes from the queue. WM_ERASEBKGND is sent from within BeginPaint.
        if (c.erased) {
            EXPECT_TRUE(Sequence(hwnd, {{WM_PAINT, posted}, {WM_ERASEBKGND, sent}}));
        } else {
            EXPECT_TRUE(Sequence(hwnd, {{WM_PAINT, posted}}));
        }
        EXPECT_EQ(seen.fErase, c.fErase);
        EXPECT_EQ(seen.rcPaint.left, 10);
        EXPECT_EQ(seen.rcPaint.top, 20);
        EXPECT_EQ(seen.rcPaint.right, 30);
        EXPECT_EQ(seen.rcPaint.bottom, 25);
        EXPECT_EQ(test::PixelAt(10 + 10, 36 + 20), kBlack) << "inside the update region";
        EXPECT_EQ(test::PixelAt(10 + 29, 36 + 24), kBlack);
        EXPECT_EQ(test::PixelAt(10 + 30, 36 + 24), kWhite) << "outside it";
        EXPECT_EQ(test::PixelAt(10 + 10, 36 + 25), kWhite);
        // The hook is removed before destroying, so the destroy messages do not run this case's
        // painting code.
        OnMessage(nullptr);
        DestroyWindow(hwnd);
    }
}

TEST_F(Painting, UpdateWindowPaintsAtOnceWhatNeedsIt) {
    RECT part{0, 0, 5, 5};
    InvalidateRect(panelA, &part, TRUE);
    InvalidateRect(control, nullptr, FALSE);
    UpdateWindow(panelA);
    // UpdateWindow sends panelA's WM_PAINT at once, with the erase it was invalidated with. It
    // then sends the control's WM_PAINT without any erase.
    EXPECT_TRUE(Sequence(nullptr, {{WM_PAINT, sent}, {WM_ERASEBKGND, sent}, {WM_PAINT, sent}}));
    EXPECT_EQ(Log()[0].hwnd, panelA);
    EXPECT_EQ(Log()[2].hwnd, control);
    ClearLog();
    UpdateWindow(panelA);
    // A second UpdateWindow finds nothing invalid. panelB is then hidden, so invalidating it and
    // calling UpdateWindow paints nothing.
    ShowWindow(panelB, SW_HIDE);
    ClearLog();
    InvalidateRect(panelB, nullptr, TRUE);
    UpdateWindow(panelB);
    EXPECT_TRUE(Sequence(nullptr, {})) << "nothing to paint, or hidden";
}

TEST_F(Painting, ValidatingRemovesFromTheUpdateRegion) {
    RECT rect{10, 10, 50, 30};
    InvalidateRect(panelA, &rect, TRUE);
    RECT bounds;
    EXPECT_TRUE(GetUpdateRect(panelA, &bounds, FALSE));
    EXPECT_EQ(bounds.left, 10);
    EXPECT_EQ(bounds.bottom, 30);
    RECT upper{0, 0, 120, 20};
    // Validating the top 20 rows of the rectangle moves its top edge from 10 to 20.
    ValidateRect(panelA, &upper);
    EXPECT_TRUE(GetUpdateRect(panelA, &bounds, FALSE));
    EXPECT_EQ(bounds.top, 20);
    RECT outside{200, 200, 300, 300};
    // A rectangle outside the client area is clipped away, so the bounds keep their right edge at
    // 50.
    InvalidateRect(panelA, &outside, TRUE);
    EXPECT_TRUE(GetUpdateRect(panelA, &bounds, FALSE));
    EXPECT_EQ(bounds.right, 50) << "only the client area is ever invalid";

    // Passing TRUE erases at once, which sends WM_ERASEBKGND.
    EXPECT_TRUE(GetUpdateRect(panelA, &bounds, TRUE));
    EXPECT_TRUE(Sequence(panelA, {{WM_ERASEBKGND, sent}})) << "erasing on request";
    ValidateRect(panelA, nullptr);
    EXPECT_FALSE(GetUpdateRect(panelA, &bounds, FALSE));
    // With nothing invalid, GetUpdateRect returns FALSE and an empty rectangle.
    EXPECT_EQ(bounds.right, 0);
    ClearLog();
    test::PumpUntilIdle();
    EXPECT_TRUE(Sequence(panelA, {}));
}

// Every change leaves the screen as a fresh paint of the new arrangement would.
TEST_F(Painting, EveryChangeRepaintsWhatItUncoversAndNothingStaleRemains) {
    struct Case {
        const char* what;
        std::function<void(Painting&)> change;
        int x, y;  // a pixel the change must have altered...
        COLORREF colour;  // ... to this
    };
    // Each case names a pixel the change must alter. For example, after panelA moves away, (25,50)
    // shows the grey background. Hiding panelB shows the red panelA under it at (130,100).
    const Case cases[] = {
        {"move a panel", [](Painting& t) { SetWindowPos(t.panelA, nullptr, 60, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }, 25, 50, kGrey},
        {"shrink a panel", [](Painting& t) { MoveWindow(t.panelB, 90, 60, 40, 30, TRUE); }, 150, 100, kGrey},
        {"hide a panel", [](Painting& t) { ShowWindow(t.panelB, SW_HIDE); }, 130, 100, kRed},
        {"raise a panel", [](Painting& t) { ShowWindow(t.panelA, SW_SHOW); }, 130, 100, kRed},
        {"lower a panel", [](Painting& t) { SetWindowPos(t.panelB, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }, 130, 100, kRed},
        {"reparent a control", [](Painting& t) { SetParent(t.control, t.panelB); }, 105, 100, kGreen},
        {"destroy a panel", [](Painting& t) { DestroyWindow(t.panelA); }, 35, 60, kGrey},
        {"move the pop-up", [](Painting& t) { MoveWindow(t.popup, 0, 40, 60, 60, TRUE); }, 160, 230, kGrey},
        {"hide the background", [](Painting& t) { ShowWindow(t.background, SW_HIDE); }, 160, 230, kYellow},
    };
    for (const Case& c : cases) {
        // Each case starts from a freshly built scene.
        SetUp();
        c.change(*this);
        test::PumpUntilIdle();
        test::Screenshot after = test::Screenshot::Capture();
        EXPECT_EQ(after.At(c.x, c.y), c.colour) << c.what;
        // Any pixel differing from a full repaint of the new arrangement is one the change failed
        // to repaint.
        std::optional<POINT> stale = after.FirstDifference(FreshPaint());
        EXPECT_FALSE(stale) << c.what << ": stale pixel at " << stale->x << "," << stale->y;
        // Clears this case's top-level windows before the next SetUp.
        for (HWND w : {popup, background}) DestroyWindow(w);
    }
}

}  // namespace

}  // namespace platform::window::testing
