// The combo box as a drop-down list: a field one row high showing the selection, the list a
// tap drops down, and what a tap in it or beside it does.
#include "control_fixture.h"

#include <platform/queue.h>
#include <platform/test/input.h>
#include <platform/test/screen.h>

namespace platform::controls::testing {

namespace {

class ComboBoxTest : public ControlTest {
protected:
    static constexpr int kId = 32;

    // A combo box given 100 pixels of height, with "One", "Two", "Three" and "One" selected.
    HWND Combo() {
        // The height of 100 is for the dropped list. The field itself stays one row high.
        HWND combo = Control(L"COMBOBOX", CBS_DROPDOWNLIST, At(20, 20, 120, 100), kId);
        for (const wchar_t* text : {L"One", L"Two", L"Three"})
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        SendMessageW(combo, CB_SETCURSEL, 0, 0);
        // Pumping lets the field paint the selection before any test reads the screen.
        test::PumpUntilIdle();
        return combo;
    }

    // Taps the middle of the field and, once the list is down, runs `then`.
    static void Drop(HWND combo, const std::function<void()>& then) {
        POINT field = OnScreen(combo, 30, 5);
        test::Tap(field.x, field.y);
        test::Call(then);
    }
};

TEST_F(ComboBoxTest, ATapDropsTheListBelowTheFieldAndATapOnARowPicksIt) {
    HWND combo = Combo();
    RECT field;
    GetWindowRect(combo, &field);
    EXPECT_LT(field.bottom - field.top, 40) << "the field is one row high; the height given is the list's";
    EXPECT_EQ(TextOf(combo), L"One");

    ClearLog();
    test::ClearDrawnTexts();
    bool dropped = false;
    std::optional<test::DrawnText> row;
    // Checks run inside the callback, because the list is down only then, and the tap on "Three"
    // closes it.
    Drop(combo, [&] {
        dropped = SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0;
        row = test::FindDrawnText(L"Three");
    });
    TapTextWhenShown(L"Three");
    test::PumpUntilIdle();
    EXPECT_TRUE(dropped);
    ASSERT_TRUE(row);
    // The row lies below the field and within the 100 pixels given at creation.
    EXPECT_GE(row->rect.top, field.bottom);
    EXPECT_LE(row->rect.bottom, field.top + 100);

    EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0)) << "closed by the pick";
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(TextOf(combo), L"Three");
    EXPECT_EQ(ParentGot(WM_COMMAND), (std::vector<WPARAM>{MAKEWPARAM(kId, CBN_SELCHANGE)}));
    test::ClearDrawnTexts();
    // Repaints the field so that TextsIn can read what it shows now.
    InvalidateRect(combo, nullptr, TRUE);
    test::PumpUntilIdle();
    EXPECT_EQ(test::TextsIn(field), (std::vector<std::wstring>{L"Three"})) << "the field shows the pick";
}

// ... and so does the end of the input with the list down, where no one can answer.
TEST_F(ComboBoxTest, ATapBesideTheListOrOnTheSelectedRowClosesItAndChangesNothing) {
    HWND combo = Combo();
    // In each case the tap closes the list and changes nothing. The last case taps nothing, so the
    // input runs out with the list down, and that is reported on standard error.
    struct Case {
        const char* what;
        std::function<void()> tap;
        const char* said = "";  // on the standard error
    };
    const Case cases[] = {
        {"beside the list", [] { test::Tap(200, 280); }},
        {"on the field again", [combo] {
             POINT field = OnScreen(combo, 30, 5);
             test::Tap(field.x, field.y);
         }},
        {"on the row selected already", [] {
             const auto row = test::FindDrawnText(L"One");
             test::Tap(row->rect.left + 2, (row->rect.top + row->rect.bottom) / 2);
         }},
        {"none: the input ends", [] {}, "List: One, Two, Three [Nothing chosen: no one can answer]\n"},
    };
    for (const Case& c : cases) {
        ClearLog();
        ::testing::internal::CaptureStderr();
        // Standard error is captured for each case, since only the case with no tap should print
        // anything.
        Drop(combo, c.tap);
        test::PumpUntilIdle();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said) << c.what;
        EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0)) << c.what;
        EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 0) << c.what;
        EXPECT_TRUE(ParentGot(WM_COMMAND).empty()) << c.what;
        // The closing tap is swallowed, so the parent never sees a WM_LBUTTONDOWN from it.
        EXPECT_TRUE(ParentGot(WM_LBUTTONDOWN).empty()) << c.what << ": the tap that closes goes no further";
    }
}

TEST_F(ComboBoxTest, TheWindowTextIsTheSelectedText) {
    HWND combo = Combo();
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 3);
    // Inserting at 0 returns index 0 and shifts "One" to 1, and the selection follows it to 1.
    EXPECT_EQ(SendMessageW(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(L"Zero")), 0);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
    wchar_t text[16] = {};
    // After the insert, index 3 is "Three". The result is its length, 5, without the NUL.
    EXPECT_EQ(SendMessageW(combo, CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(text)), 5);
    EXPECT_STREQ(text, L"Three");
    // With four rows, index 4 is out of range.
    EXPECT_EQ(SendMessageW(combo, CB_GETLBTEXTLEN, 4, 0), CB_ERR);

    // The text is matched to a row ignoring case, and the window text then takes the row's
    // spelling, "Two".
    EXPECT_TRUE(SetWindowTextW(combo, L"two"));
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2) << "a text selects its row";
    EXPECT_EQ(TextOf(combo), L"Two");
    EXPECT_EQ(SendMessageW(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Four")), CB_ERR);
    EXPECT_EQ(TextOf(combo), L"Two") << "a text of no row changes nothing";
    // Deleting the selected row 2 clears both the selection and the window text.
    SendMessageW(combo, CB_DELETESTRING, 2, 0);
    EXPECT_EQ(TextOf(combo), L"") << "the selected row removed";
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);
}

}  // namespace

}  // namespace platform::controls::testing
