// The header button bar driven by the stylus in a panel at the top of the work area: taps press
// a button and tell the host which one was lifted on, a hold shows the button's name, and the
// doubled layout doubles every rectangle.
#include <app/AppContext.h>
#include <app/HeaderButtonBar.h>

#include <framework/CeElementPanel.h>

#include <support/work_area_windows.h>

#include <platform/paint.h>
#include <platform/test/input.h>
#include <platform/test/screen.h>
#include <platform/window.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

// The host screen's part: it hands the stylus to the bar and notes the pressed button after
// every lift.
class Host : public CeInputTarget {
public:
    explicit Host(HeaderButtonBar& bar) : bar_(bar) {}
    std::vector<int> lifted;

    bool OnPenDown(WPARAM keyFlags, int x, int y, CeElement* element) override {
        return bar_.OnPenDown(keyFlags, x, y, element);
    }
    bool OnPenUp(WPARAM keyFlags, int x, int y, CeElement* element, int reserved) override {
        const bool taken = bar_.OnPenUp(keyFlags, x, y, element, reserved);
        lifted.push_back(bar_.GetPressedButton());
        return taken;
    }

private:
    HeaderButtonBar& bar_;
};

// The bar at the top of a panel over the work area, with the home screen's buttons: slot 0
// button 1 (New), slot 1 button 8 (Bar Graph), slot 2 button 9 (Pie Graph), slot 6 button 5
// (Info).
class HeaderButtonBarTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        s = GetParam();
        ASSERT_NO_FATAL_FAILURE(windows.UseScale(s));
        top = windows.WorkTop();
        g_AppResources.ForgetImages();  // pictures cached at another scale
        g_AppContext.GetFontSet().CreateFonts();
        bar = std::make_unique<HeaderButtonBar>();
        host = std::make_unique<Host>(*bar);
        bar->CreateButtons(12, true);
        bar->bounds.Set(0, 0, 240 * s, 30 * s);
        bar->SetListener(host.get());
        bar->PlaceButton(0, 1, true);
        bar->PlaceButton(1, 8, true);
        bar->PlaceButton(2, 9, true);
        bar->PlaceButton(6, 5, true);
        windows.MakePanel(RECT{0, top, 240 * s, top + 60 * s})->AddElement(bar.get());
        platform::test::PumpUntilIdle();
    }
    void TearDown() override { windows.Destroy(); }

    // The screen point of a point in layout units of the panel.
    int X(int units) const { return units * s; }
    int Y(int units) const { return top + units * s; }

    int s = 1;
    int top = 0;
    WorkAreaWindows windows;
    std::unique_ptr<HeaderButtonBar> bar;
    std::unique_ptr<Host> host;
};

}  // namespace

TEST_P(HeaderButtonBarTest, ATapPressesTheButtonUntilTheLiftOverIt) {
    const HBITMAP normal = bar->GetChild(8)->bitmap.GetHandle();
    ASSERT_NE(normal, nullptr);
    HBITMAP whileDown = nullptr;
    platform::test::PenDown(X(40), Y(15));
    platform::test::PenMove(X(55), Y(15));  // a stroke, not a hold
    platform::test::Call([&] { whileDown = bar->GetChild(8)->bitmap.GetHandle(); });
    platform::test::PenUp(X(55), Y(15));
    platform::test::PumpUntilIdle();
    EXPECT_NE(whileDown, normal) << "the pressed strip while the stylus is down";
    EXPECT_NE(whileDown, nullptr);
    EXPECT_EQ(bar->GetChild(8)->bitmap.GetHandle(), normal);
    EXPECT_EQ(host->lifted, std::vector<int>{8});

    platform::test::Tap(X(217), Y(5));  // slot 6: Info
    platform::test::PumpUntilIdle();
    EXPECT_EQ(host->lifted.back(), 5);
}

TEST_P(HeaderButtonBarTest, ALiftElsewhereLeavesNothingOrTheButtonOfTheStylusDown) {
    // From New onto Pie Graph: no button.
    platform::test::PenDown(X(10), Y(10));
    platform::test::PenMove(X(80), Y(10));
    platform::test::PenUp(X(80), Y(10));
    platform::test::PumpUntilIdle();
    EXPECT_EQ(host->lifted, std::vector<int>{-1});

    // From Bar Graph into the empty slot 4: the index of the stylus-down stays, for the host
    // to compare with the button it saw go down.
    platform::test::PenDown(X(40), Y(10));
    platform::test::PenMove(X(150), Y(10));
    platform::test::PenUp(X(150), Y(10));
    platform::test::PumpUntilIdle();
    EXPECT_EQ(host->lifted.back(), 8);
}

TEST_P(HeaderButtonBarTest, HoldingTheStylusShowsTheNameBesideTheButtonAndDoesNothingElse) {
    CeElement* label = bar->GetChild(HeaderButtonBar::kLabel);
    std::optional<platform::test::DrawnText> name;
    CeRect shownAt;
    platform::test::ClearDrawnTexts();
    platform::test::PenDown(X(50), Y(15));
    platform::test::Hold(1500);
    platform::test::Call([&] {
        name = platform::test::FindDrawnText(L"Bar Graph");
        shownAt = label->visible ? label->bounds : CeRect();
    });
    platform::test::PenUp(X(50), Y(15));
    platform::test::PumpUntilIdle();
    ASSERT_TRUE(name) << "the name is drawn while the stylus is held";
    EXPECT_EQ(shownAt.left, X(34 - 15)) << "right of 15 units: 15 units left of the button";
    EXPECT_EQ(shownAt.top, 2 * s);
    EXPECT_FALSE(label->visible) << "the lift takes the name away";
    EXPECT_EQ(host->lifted, std::vector<int>{-1}) << "no action follows a hold";

    bar->ShowButtonLabel(1);  // New, at the left edge: the label starts 5 units into the button
    EXPECT_EQ(label->bounds.left, X(5));
    EXPECT_TRUE(label->text.IsEqual(L"New"));
    EXPECT_GT(label->bounds.Width(), 10 * s);
}

TEST_P(HeaderButtonBarTest, EveryRectangleAndStripFollowsTheDisplayScale) {
    EXPECT_EQ(bar->GetChild(9)->bounds, CeRect(68 * s, 0, 98 * s, 30 * s));
    EXPECT_EQ(bar->GetChild(9)->sourceRect, CeRect(270 * s, 0, 300 * s, 30 * s));
    EXPECT_EQ(bar->GetChild(8)->bitmap.GetWidth(), 360 * s) << "the strip of the layout";
    EXPECT_EQ(bar->GetChild(3)->bounds, CeRect()) << "a button not placed is hidden and empty";
    EXPECT_FALSE(bar->GetChild(3)->visible);
    bar->PlaceButton(7, 3, true);
    EXPECT_FALSE(bar->GetChild(3)->visible) << "there is no slot 7";
    bar->HideAllButtons();
    for (int k = 0; k < HeaderButtonBar::kLabel; ++k) EXPECT_FALSE(bar->GetChild(k)->visible) << k;
}

INSTANTIATE_TEST_SUITE_P(Scales, HeaderButtonBarTest, ::testing::Values(1, 2));
