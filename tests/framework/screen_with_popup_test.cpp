// A screen built the way the program builds its screens: a field and a list in an element
// panel, and a picker that opens as a modal pop-up next to the field. Everything is driven by
// scripted taps on the headless display and checked on what was stored and what was drawn.
#include "grid_fixture.h"

#include "framework/CeScreen.h"

#include <context/DisplayState.h>

#include <platform/paint.h>
#include <platform/test/input.h>
#include <platform/test/screen.h>

using namespace framework_test;

namespace {

// The picker: panel 0 holds its list, which is also element 0 and so gives the pop-up's size.
// The first tap on a row chooses it.
class PickerPopup : public CeScreen {
public:
    class PickerGrid : public NumberGrid {
    public:
        PickerGrid() : NumberGrid(12, 6) { activateOnFirstTap = 1; }
        bool OnActivate(WPARAM keyFlags, int x, int y, CeElement* element) override {
            NumberGrid::OnActivate(keyFlags, x, y, element);
            if (element->hitRecord >= 0) GetOwner()->EndPopup(topRecord + element->hitRecord);
            return true;
        }
    };

    explicit PickerPopup(CeElementPanel* panel) : panel_(panel) {}
    void CreateControls() override {
        panels = new CeElementPanel*[1]{panel_};
        panelCount = 1;
        elements = new CeElement*[1]{&list};
        elementCount = 1;
    }
    void Layout() override {}
    void Activate(bool active, int) override {
        if (!active) return;
        panel_->RemoveAllElements();
        panel_->AddElement(&list);
        list.selectedRecord = -1;
        list.FillRows();
    }

    PickerGrid list;

private:
    CeElementPanel* panel_;
};

// The screen: a field that opens the picker, and a list of its own below it.
class AccountsScreen : public CeScreen, public CeInputTarget {
public:
    AccountsScreen(CeElementPanel* panel, PickerPopup* picker) : list(20, 8), panel_(panel), picker_(picker) {}

    void CreateControls() override {
        panels = new CeElementPanel*[1]{panel_};
        panelCount = 1;
        elements = new CeElement*[2]{&field, &list};
        elementCount = 2;
        fieldStyle.fillColor = RGB(255, 255, 224);
        fieldStyle.shape = kShapeOutline;
        field.style = &fieldStyle;
        field.text = L"Category: none";
        field.SetListener(this);
    }
    void Layout() override {
        field.bounds.Set(0, 0, 200, 20);
        field.frameRect = field.bounds;
        field.textRect.Set(4, 0, 196, 20);
        for (int i = 0; i < list.GetChildCount(); ++i) list.GetChild(i)->bounds.OffsetRect(0, 24);
        list.bounds.OffsetRect(0, 24);
        list.textRect.OffsetRect(0, 24);
        list.frameRect.OffsetRect(0, 24);
        list.dataRect.OffsetRect(0, 24);
        list.ResetCellRects();
        list.FillRows();
    }
    void Activate(bool active, int) override {
        if (!active) return;
        panel_->RemoveAllElements();
        panel_->AddElement(&field);
        panel_->AddElement(&list);
    }
    bool OnPenUp(WPARAM, int, int, CeElement* element, int) override {
        if (element != &field) return false;
        picker_->OnShow(true);
        picker_->PlacePopupNear(&field);
        picker_->Activate(true, 0);
        const int chosen = picker_->ShowPanels(true, picker_->popupX, picker_->popupY, 1);
        results.push_back(chosen);
        if (chosen >= 0) {
            field.text = (L"Category: R" + std::to_wstring(chosen)).c_str();
            field.Invalidate(true);
        }
        return true;
    }

    CeElement field;
    CeTextStyle fieldStyle;
    NumberGrid list;
    std::vector<int> results;

private:
    CeElementPanel* panel_;
    PickerPopup* picker_;
};

class ScreenWithPopupTest : public FrameworkTest {};

}  // namespace

TEST_F(ScreenWithPopupTest, ATapOnTheFieldOpensThePickerBelowItAndATapOnARowChoosesIt) {
    CeElementPanel* page = MakePanel(RECT{0, 30, 240, 210});
    CeElementPanel* popup = MakePanel(RECT{0, 0, 200, 112});  // the size of the picker's list
    ShowWindow(popup->GetHandle(), SW_HIDE);
    PickerPopup picker(popup);
    picker.CreateControls();
    AccountsScreen screen(page, &picker);
    screen.CreateControls();
    screen.Layout();
    screen.OnShow(true);
    screen.Activate(true, 0);
    screen.ShowPanels(true, 0, 0, 0);
    Pump();
    ASSERT_TRUE(platform::test::FindDrawnText(L"Category: none"));
    ASSERT_TRUE(platform::test::FindDrawnText(L"R7 c2")) << "the screen's own list shows its page";

    platform::test::ResetBeepCount();
    RECT shown{};
    std::vector<std::wstring> pickerTexts;
    platform::test::Tap(100, 40);  // the field
    platform::test::Call([&] {
        // The pop-up is up: below the field, right edges aligned, its list drawn.
        EXPECT_TRUE(popup->IsPopupActive());
        GetWindowRect(popup->GetHandle(), &shown);
        pickerTexts = platform::test::TextsIn(shown);
    });
    platform::test::Tap(30, 30 + 20 + 16 + 3 * 14 + 7);  // the picker's fourth row
    Pump();

    EXPECT_EQ(CeRect(shown), CeRect(0, 50, 200, 50 + 112)) << "below the field, right edges aligned";
    EXPECT_NE(std::find(pickerTexts.begin(), pickerTexts.end(), L"R3 c0"), pickerTexts.end());
    EXPECT_EQ(screen.results, std::vector<int>{3});
    EXPECT_EQ(platform::test::BeepCount(), 2);
    EXPECT_FALSE(IsWindowVisible(popup->GetHandle()));
    EXPECT_EQ(std::wstring(screen.field.text.GetText()), L"Category: R3");
    EXPECT_TRUE(platform::test::FindDrawnText(L"Category: R3")) << "the field was repainted";

    // The screen's list under the closed pop-up is whole again: its pixels equal a fresh paint.
    RECT listArea{0, 30 + 24, 200, 30 + 24 + 140};
    platform::test::Screenshot after = platform::test::Screenshot::Capture(listArea);
    InvalidateRect(page->GetHandle(), nullptr, TRUE);
    UpdateWindow(page->GetHandle());
    EXPECT_TRUE(after == platform::test::Screenshot::Capture(listArea));

    // A second time, a tap outside the pop-up cancels it and the field keeps its choice.
    platform::test::Tap(100, 40);
    platform::test::Tap(230, 300);
    Pump();
    EXPECT_EQ(screen.results, (std::vector<int>{3, -1}));
    EXPECT_EQ(std::wstring(screen.field.text.GetText()), L"Category: R3");

    // The screen's list takes its own taps and scrolls by its rows.
    platform::test::Tap(50, 30 + 24 + 16 + 2 * 14 + 7);
    Pump();
    EXPECT_EQ(screen.list.selectedRecord, 2);
}
