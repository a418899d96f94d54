// The field a screen starts editing as it opens is drawn at once, with the editor over it and
// its caret, at both scales: New Expense, New Income and New Transfer from the New menu, the
// expense a start with "cr_expense" opens, and New Account.
#include "lists_fixture.h"

#include <screens/accounts/AccountEditScreen.h>
#include <screens/accounts/EntryState.h>
#include <screens/accounts/IncomeExpenseEditScreen.h>
#include <screens/accounts/TransferEditScreen.h>

#include <app/ProgramMain.h>
#include <app/ScreenIds.h>

#include <framework/CeInPlaceEdit.h>

#include <platform/controls.h>
#include <platform/display.h>
#include <platform/input.h>
#include <platform/test/input.h>
#include <platform/test/screen.h>
#include <platform/window.h>

#include <functional>
#include <string>

namespace {

class EditingCaretTest : public lists_test::ListsTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        ResetEntryState();
        AddAccount(L"Checking");
        g_DataManager.Reload(true, false);
    }
    // Whether the editor stands over `field` with the focus, and its caret is drawn there: the
    // pixels of the caret's column are black, in front of whatever the field's panel paints
    // (an empty field is white there).
    static ::testing::AssertionResult EditedWithCaret(const CeElement* field) {
        CeInPlaceEdit* editor = CeInPlaceEdit::GetShared();
        if (!field || !editor || editor->GetEditedElement() != field) return ::testing::AssertionFailure() << "not edited";
        const HWND hwnd = editor->GetHandle();
        if (GetFocus() != hwnd) return ::testing::AssertionFailure() << "no focus";
        RECT place = field->textRect;
        field->MapFromPanel(place, true);
        RECT shown{};
        GetWindowRect(hwnd, &shown);
        if (shown.left != place.left || shown.right != place.right)
            return ::testing::AssertionFailure() << "the editor is not over the field";
        POINT caret{};
        GetCaretPos(&caret);
        ClientToScreen(hwnd, &caret);
        // The caret is as high as the field's font, the upper half of the editor at least.
        for (int y = caret.y; y < caret.y + (shown.bottom - shown.top) / 2; ++y)
            if (platform::test::PixelAt(caret.x, y) != 0x000000)
                return ::testing::AssertionFailure() << "no caret drawn at " << caret.x << "," << y;
        return ::testing::AssertionSuccess();
    }
};

TEST_P(EditingCaretTest, TheFirstFieldIsDrawnEditedAsTheScreenOpens) {
    const struct {
        const char* name;
        std::function<void()> open;
        std::function<const CeElement*()> field;
    } cases[] = {
        {"New Expense", [] { Command(32873); },
         [] { return ScreenOf<IncomeExpenseEditScreen>(kIncomeExpenseEditScreen)->GetForm().GetChild(kFormPayee); }},
        {"New Income", [] { Command(32875); },
         [] { return ScreenOf<IncomeExpenseEditScreen>(kIncomeExpenseEditScreen)->GetForm().GetChild(kFormPayee); }},
        {"New Transfer", [] { Command(32878); },
         [] { return ScreenOf<TransferEditScreen>(kTransferEditScreen)->GetForm().GetChild(kTransferPayee); }},
        {"cr_expense",
         [] {
             EndProgram();
             platform::test::PumpUntilIdle();
             ASSERT_TRUE(platform::StartDisplay({GetParam(), true, 0}));
             ASSERT_TRUE(Start(L"cr_expense"));
         },
         [] { return ScreenOf<IncomeExpenseEditScreen>(kIncomeExpenseEditScreen)->GetForm().GetChild(kFormPayee); }},
        {"New Account", [] { Command(32810); },
         [] { return ScreenOf<AccountEditScreen>(2)->GetForm()->GetChild(AccountEditForm::kName); }},
    };
    StartAtScale(GetParam());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        EXPECT_TRUE(EditedWithCaret(c.field()));
        Command(32838);  // Cancel
    }
}

INSTANTIATE_TEST_SUITE_P(BothScales, EditingCaretTest, ::testing::Values(1, 2));

}  // namespace
