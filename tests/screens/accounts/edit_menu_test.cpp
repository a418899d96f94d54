// The menu bar's Edit menu on the program's own editor, opened by a tap on a field of a form:
// what it lets the user choose in a text field and in an amount, with and without text on the
// clipboard, and its commands carried out on the field (Select All, Undo, Cut, Paste), as the
// saved record shows. Pasting into amounts, rates and balances is in the amount entry tests.
#include "lists_fixture.h"
#include "../reports/picker_taps.h"

#include <app/ScreenIds.h>
#include <screens/accounts/AccountEditScreen.h>
#include <screens/accounts/IncomeExpenseEditScreen.h>

#include <framework/CeInPlaceEdit.h>

#include <platform/test/input.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Choices = std::vector<std::wstring>;

constexpr UINT kNewExpense = 32873, kNewCategory = 32812;
constexpr UINT kSave = 32837, kCancel = 32838, kHome = 32777;
constexpr UINT kUndo = 32832, kCut = 32829, kPaste = 32831, kSelectAll = 32834;

std::wstring EditorText() {
    wchar_t text[64] = {};
    GetWindowTextW(CeInPlaceEdit::GetShared()->GetHandle(), text, 64);
    return text;
}

class EditMenuTest : public lists_test::ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        ForgetEntryBeingEdited();
        checking = AddAccount(L"Checking");
        AddCategory(L"Food");
        g_DataManager.Reload(true, false);
        g_DisplayState.SetCurrentAccountId(checking.objectId);
    }
    static IncomeExpenseEditScreen* Entry() { return ScreenOf<IncomeExpenseEditScreen>(kIncomeExpenseEditScreen); }
    static CeElement* Field(int child) { return Entry()->GetForm().GetChild(child); }

    // A new expense in Food, its payee field tapped.
    static void NewExpenseAtPayee() {
        Command(kNewExpense);
        TapMiddleOf(*Field(kFormCategoryButton));
        TapPickerRowWhenShown(kCategoryPickerScreen, L"Food");
        platform::test::PumpUntilIdle();
        TapElement(*Field(kFormPayee));
    }

    AccountRecord checking;
};

// The field's own editor holds the focus: Select All always, Paste with text on the clipboard,
// and Cut, Copy and Clear where the field opened with its text selected (an amount), not where
// it opened with the caret alone (a text).
TEST_F(EditMenuTest, TheMenuOffersWhatTheFieldBeingEditedAllows) {
    const struct {
        const char* name;
        bool amount;
        const wchar_t* clipboard;  // empty: nothing on it
        Choices offered;
    } cases[] = {
        {"a payee, the clipboard empty", false, L"", {L"Select All"}},
        {"a payee, a number copied", false, L"37.5", {L"Paste", L"Select All"}},
        {"an amount, the clipboard empty", true, L"", {L"Cut", L"Copy", L"Clear", L"Select All"}},
        {"an amount, a number copied", true, L"37.5", {L"Cut", L"Copy", L"Paste", L"Clear", L"Select All"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PutOnClipboard(c.clipboard);
        NewExpenseAtPayee();
        if (c.amount) CalculateOn(*Field(kFormAmount), L"");  // the calculator closed with no key
        ASSERT_EQ(CeInPlaceEdit::GetShared()->GetEditedElement(), Field(c.amount ? kFormAmount : kFormPayee));
        EXPECT_EQ(EditMenuChoices(), c.offered);
        Command(kCancel);
    }
}

// The menu is as the field and the clipboard are when it opens: what was typed can be undone, and
// a text another program copied meanwhile can be pasted. In a payee typed over, Select All takes
// the whole text, so that the next word replaces it, and Undo brings the first one back; Cut and
// Paste move it; the record saved keeps the result.
TEST_F(EditMenuTest, SelectAllUndoCutAndPasteActOnTheTextTyped) {
    PutOnClipboard(L"");
    NewExpenseAtPayee();
    TypeText(L"Corner shop");
    PutOnClipboard(L"37.5");
    EXPECT_EQ(EditMenuChoices(), (Choices{L"Undo", L"Paste", L"Select All"}));
    ChooseFromEditMenu(kSelectAll);
    EXPECT_EQ(EditMenuChoices(), (Choices{L"Undo", L"Cut", L"Copy", L"Paste", L"Clear", L"Select All"}));
    TypeText(L"Market");
    EXPECT_EQ(EditorText(), L"Market");
    ChooseFromEditMenu(kUndo);
    EXPECT_EQ(EditorText(), L"Corner shop");
    ChooseFromEditMenu(kSelectAll);
    ChooseFromEditMenu(kCut);
    EXPECT_EQ(EditorText(), L"");
    ChooseFromEditMenu(kPaste);
    ChooseFromEditMenu(kPaste);
    CalculateOn(*Field(kFormAmount), L"12");
    Command(kSave);
    const std::vector<TransactionRecord> stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(std::wstring(stored[0].payee.GetText()), L"Corner shopCorner shop");
}

// An account's name and a new category's name: Select All and Paste put the copied text in
// place of what the field held, and the saved record bears it.
TEST_F(EditMenuTest, SelectAllAndPasteRenameAnAccountAndNameANewCategory) {
    PutOnClipboard(L"Corner shop");
    const struct {
        const char* name;
        int screen;
        std::function<void()> open;  // the name field tapped or opened for typing
        std::function<bool()> stored;
    } cases[] = {
        {"Checking's name", kAccountEditScreen,
         [] {
             platform::test::AnswerPopupMenu(5);  // "Edit && Reconcile"
             TapText(L"Actions");
             TapElement(*ScreenOf<AccountEditScreen>(kAccountEditScreen)->GetForm()->GetChild(AccountEditForm::kName));
         },
         [this] { return std::wstring(g_DataManager.accounts.FindById(checking.objectId)->name) == L"Corner shop"; }},
        {"a new category's name", kCategoryEditScreen, [] { Command(kNewCategory); },
         [] { return g_DataManager.categories.FindByFullName(L"Corner shop") != nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Command(kHome);
        c.open();
        ASSERT_EQ(CurrentScreen(), c.screen);
        ASSERT_NE(CeInPlaceEdit::GetShared()->GetEditedElement(), nullptr) << "the name opens for typing";
        EXPECT_EQ(EditMenuChoices(), (Choices{L"Paste", L"Select All"}));
        ChooseFromEditMenu(kSelectAll);
        ChooseFromEditMenu(kPaste);
        Command(kSave);
        EXPECT_NE(CurrentScreen(), c.screen);
        EXPECT_TRUE(c.stored());
    }
}

}  // namespace
