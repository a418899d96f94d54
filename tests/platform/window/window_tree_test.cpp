// The window tree: children, windows placed in a parent without WS_CHILD, owned pop-ups,
// stacking, hit-testing.
#include "window_fixture.h"

#include <platform/errors.h>
#include <platform/input.h>
#include <platform/test/input.h>
#include <platform/test/screen.h>

namespace platform::window::testing {

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
// The background's fill, seen wherever no other window covers a point.
constexpr COLORREF kGrey = RGB(128, 128, 128);

// Each test starts with a visible top-level window, 120 × 100 at (0, 26), painted grey, which the
// tests use as the parent.
class WindowTree : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        background = Create(WS_VISIBLE, At(0, 26, 120, 100));
        PaintWith(background, kGrey);
    }
    HWND background = nullptr;
};

TEST_F(WindowTree, AParentedWindowIsPlacedClippedAndStackedAsAChild) {
    HWND panel = Create(WS_VISIBLE, At(100, 10, 50, 20), background);  // no WS_CHILD: the element panels
    ASSERT_TRUE(panel);
    PaintWith(panel, kRed);
    test::PumpUntilIdle();

    RECT rect;
    GetWindowRect(panel, &rect);
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.top, 36) << "placed in the parent's client coordinates";
    EXPECT_EQ(GetParent(panel), background);
    EXPECT_EQ(GetWindow(panel, GW_OWNER), background);
    EXPECT_EQ(GetWindow(background, GW_CHILD), panel);
    // Point (110, 15) in the background's client is screen point (110, 41), checked next.
    EXPECT_EQ(ChildWindowFromPoint(background, POINT{110, 15}), panel);
    EXPECT_EQ(test::WindowAtPoint(110, 41), panel);
    EXPECT_EQ(GetActiveWindow(), background) << "showing it does not take the activation";
    // Column 119 is the background's last; the panel spans 100..150 but is cut off at 120.
    EXPECT_EQ(test::PixelAt(119, 41), kRed);
    EXPECT_NE(test::PixelAt(120, 41), kRed) << "clipped to the parent";
    EXPECT_NE(test::WindowAtPoint(125, 41), panel);

    // Destroying the parent takes the panel with it.
    DestroyWindow(background);
    EXPECT_FALSE(IsWindow(panel));
}

TEST_F(WindowTree, ShowingOrFocusingRaisesAParentedWindowButNotAChild) {
    struct Case {
        DWORD style;
        bool raises;
    };
    // One pass is made without WS_CHILD and one with it. Each pair overlaps over background points
    // 30..50, so (40, 40), which is screen (40, 66), shows whichever window is in front.
    for (Case c : {Case{0, true}, Case{WS_CHILD, false}}) {
        HWND under = Create(c.style | WS_VISIBLE, At(10, 10, 40, 40), background);
        HWND over = Create(c.style | WS_VISIBLE, At(30, 30, 40, 40), background);
        if (c.style & WS_CHILD) std::swap(under, over);  // children stack in creation order
        PaintWith(under, kBlue);
        PaintWith(over, kRed);
        test::PumpUntilIdle();
        // Red here means `over` is in front before anything is shown or focused.
        ASSERT_EQ(test::PixelAt(40, 66), kRed);

        // Showing an already visible window brings a parented one to the front, while a child
        // keeps its place.
        ShowWindow(under, SW_SHOW);
        test::PumpUntilIdle();
        EXPECT_EQ(test::PixelAt(40, 66), c.raises ? kBlue : kRed) << "show, style " << c.style;
        EXPECT_EQ(test::WindowAtPoint(40, 66), c.raises ? under : over);

        SetFocus(over);
        SetFocus(under);
        test::PumpUntilIdle();
        EXPECT_EQ(test::PixelAt(40, 66), c.raises ? kBlue : kRed) << "focus, style " << c.style;
        DestroyWindow(under);
        DestroyWindow(over);
    }
}

TEST_F(WindowTree, InsertAfterAWindowThatIsNoSiblingMeansTheTop) {
    HWND a = Create(WS_VISIBLE, At(0, 0, 10, 10), background);
    HWND b = Create(WS_VISIBLE, At(0, 0, 10, 10), background);
    HWND c = Create(WS_VISIBLE, At(0, 0, 10, 10), background);
    // Lists the background's children from front to back.
    auto order = [&] {
        std::vector<HWND> out;
        for (HWND w = GetWindow(background, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) out.push_back(w);
        return out;
    };
    // Parented windows created later go in front, unlike children.
    ASSERT_EQ(order(), (std::vector<HWND>{c, b, a}));
    // The parent is not a sibling of a, so a goes to the top.
    SetWindowPos(a, background, 5, 5, 0, 0, SWP_NOSIZE);  // the parent: the pop-up placement
    EXPECT_EQ(order(), (std::vector<HWND>{a, c, b}));
    // Inserting after b puts a behind b, at the back.
    SetWindowPos(a, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND>{c, b, a}));
    SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND>{b, a, c}));
    // HWND_TOPMOST only brings c to the front here.
    SetWindowPos(c, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND>{c, b, a}));
    EXPECT_FALSE(GetWindowLongW(c, GWL_EXSTYLE) & WS_EX_TOPMOST) << "topmost means nothing inside a parent";
    // A handle that names no sibling also brings b to the front.
    SetWindowPos(b, reinterpret_cast<HWND>(0x1234), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND>{b, c, a}));
}

TEST_F(WindowTree, APopUpWithAParentIsTopLevelAndOwned) {
    HWND panel = Create(WS_VISIBLE, At(10, 10, 50, 50), background);
    // Although the panel is passed as parent, the pop-up is placed in screen coordinates and owned
    // by the panel's top-level ancestor.
    HWND popup = Create(WS_POPUP | WS_VISIBLE, At(100, 40, 50, 50), panel);
    RECT rect;
    GetWindowRect(popup, &rect);
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.top, 40) << "screen coordinates";
    EXPECT_EQ(GetParent(popup), background) << "owned by the top-level window";
    EXPECT_EQ(GetWindow(popup, GW_OWNER), background);
    EXPECT_EQ(GetActiveWindow(), popup);
    EXPECT_EQ(test::WindowAtPoint(140, 60), popup) << "not clipped by its owner";
    DestroyWindow(popup);
    EXPECT_EQ(GetActiveWindow(), background) << "the owner takes the activation back";
    // A pop-up owned by the background is destroyed along with it.
    popup = Create(WS_POPUP | WS_VISIBLE, At(20, 40, 50, 50), background);
    DestroyWindow(background);
    EXPECT_FALSE(IsWindow(popup));
}

TEST_F(WindowTree, ChildWindowFromPointSkipsHiddenChildrenOnly) {
    // Created first, the hidden child will stand in front of the disabled one once shown.
    HWND hidden = Create(WS_CHILD, At(0, 0, 20, 20), background);
    HWND disabled = Create(WS_CHILD | WS_VISIBLE | WS_DISABLED, At(0, 0, 10, 10), background);
    struct Case {
        POINT point;
        HWND expected;
    };
    // A disabled child is still hit. (15, 15) lies outside the disabled child's 0..10 and inside
    // only the hidden one, which is skipped, so the background is returned. (119, 99) is the last
    // client point, and x 120 or -1 falls outside, giving null.
    for (Case c : {Case{{5, 5}, disabled}, Case{{15, 15}, background}, Case{{119, 99}, background},
                   Case{{120, 5}, nullptr}, Case{{-1, 5}, nullptr}}) {
        EXPECT_EQ(ChildWindowFromPoint(background, c.point), c.expected) << c.point.x << "," << c.point.y;
    }
    ShowWindow(hidden, SW_SHOW);
    EXPECT_EQ(ChildWindowFromPoint(background, POINT{5, 5}), hidden) << "in front since it was created first";
    EXPECT_EQ(ChildWindowFromPoint(background, POINT{15, 15}), hidden);
}

TEST_F(WindowTree, SetParentMovesAWindowWithItsCoordinates) {
    HWND panel = Create(WS_VISIBLE, At(50, 50, 60, 40), background);
    HWND bar = Create(WS_CHILD | WS_VISIBLE, At(5, 5, 10, 10), background);
    // SetParent returns the parent the window had before.
    EXPECT_EQ(SetParent(bar, panel), background);
    EXPECT_EQ(GetParent(bar), panel);
    RECT rect;
    GetWindowRect(bar, &rect);
    // The bar keeps its client coordinates (5, 5), now relative to the panel at screen (50, 76),
    // which gives 55 and 81.
    EXPECT_EQ(rect.left, 55);
    EXPECT_EQ(rect.top, 81);
    EXPECT_EQ(ChildWindowFromPoint(panel, POINT{6, 6}), bar);
    EXPECT_EQ(ChildWindowFromPoint(background, POINT{6, 6}), background);

    // The last error is cleared so the check below sees only what SetParent sets.
    SetLastError(0);
    EXPECT_EQ(SetParent(panel, bar), nullptr) << "not under its own descendant";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(GetParent(panel), background);
}

TEST_F(WindowTree, AWindowIsVisibleOnlyWithAllItsAncestors) {
    HWND panel = Create(0, At(0, 0, 50, 50), background);
    HWND control = Create(WS_CHILD | WS_VISIBLE, At(0, 0, 10, 10), panel);
    EXPECT_TRUE(IsWindowVisible(background));
    EXPECT_FALSE(IsWindowVisible(control));
    ShowWindow(panel, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(control));
    // Hiding an ancestor makes IsWindowVisible false while the control's own WS_VISIBLE stays set.
    ShowWindow(background, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(control));
    EXPECT_TRUE(GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE);
    // A handle that names no window is reported as not visible.
    EXPECT_FALSE(IsWindowVisible(reinterpret_cast<HWND>(0x1234)));
}

TEST_F(WindowTree, ChildrenStackInCreationOrderFirstInFront) {
    // Children created hidden still take their place in the stacking order.
    HWND first = Create(WS_CHILD, At(0, 0, 1, 1), background);
    HWND second = Create(WS_CHILD, At(0, 0, 1, 1), background);
    HWND third = Create(WS_CHILD, At(0, 0, 1, 1), background);
    EXPECT_EQ(GetWindow(background, GW_CHILD), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), third);
    EXPECT_EQ(GetWindow(third, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetWindow(third, GW_CHILD), nullptr);
    // A WS_CHILD window has no owner.
    EXPECT_EQ(GetWindow(third, GW_OWNER), nullptr);
}

}  // namespace

}  // namespace platform::window::testing
