// Text fields typed into as the user does, with taps into the field and keys that move the
// caret between the characters: what the field shows and what is stored is what was typed. The
// editor opens an empty field with a blank; it never ends up inside the text. The payee of a
// new expense, its memo, and a new account's name; the payee tapped again after an amount was
// typed, which opens with its text kept, not selected as an amount's is.
#include "lists_fixture.h"
#include "../reports/picker_taps.h"

#include <screens/accounts/AccountEditScreen.h>
#include <screens/accounts/EntryState.h>
#include <screens/accounts/IncomeExpenseEditScreen.h>
#include <screens/accounts/TransactionMemoScreen.h>

#include <app/ScreenIds.h>

#include <framework/CeInPlaceEdit.h>

#include <platform/dialog.h>
#include <platform/input.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>
#include <platform/window.h>

#include <string>

namespace {

constexpr UINT kNewExpense = 32873;
constexpr UINT kNewAccount = 32810;
constexpr UINT kSave = 32837;
constexpr UINT kCancel = 32838;

// What the user does in the field being edited: '|' is a tap in the middle of the field (after
// the text), '<' the Home key, '#' the Delete key; every other character is typed.
struct Typing {
    const wchar_t* steps;
    const wchar_t* shown;   // the editor's text afterwards, as the user sees it
    const wchar_t* stored;  // what the field keeps
};
const Typing kTypings[] = {
    {L"Ab|Cd", L"AbCd", L"AbCd"},
    {L"|Ab", L"Ab", L"Ab"},
    {L"Ab |Cd", L"Ab Cd", L"Ab Cd"},  // a blank the user types stays
    {L"#Ab<x", L"xAb", L"xAb"},
    {L"|", L" ", L""},  // left with the blank it opened with
    {L"|\b", L"", L""},
};

class TypedTextTest : public lists_test::ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        ForgetEntryBeingEdited();
        checking = AddAccount(L"Checking");
        AddCategory(L"Food");
        g_DataManager.Reload(true, false);
        g_DisplayState.SetCurrentAccountId(checking.objectId);
    }
    static HWND Editor() { return CeInPlaceEdit::GetShared()->GetHandle(); }
    static std::wstring EditorHolds() {
        wchar_t text[600] = {};
        GetWindowTextW(Editor(), text, 600);
        return text;
    }
    // Plays the steps into the field being edited, which must be `field`.
    static void Play(const CeElement* field, const wchar_t* steps) {
        ASSERT_NE(field, nullptr);
        ASSERT_EQ(CeInPlaceEdit::GetShared()->GetEditedElement(), field);
        for (const wchar_t* step = steps; *step; ++step) {
            if (*step == L'|') {
                RECT shown{};
                GetWindowRect(Editor(), &shown);
                platform::test::Tap((shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2);
            } else if (*step == L'<') {
                platform::test::PressKey(VK_HOME);
            } else if (*step == L'#') {
                platform::test::PressKey(VK_DELETE);
            } else {
                platform::test::Type(std::wstring(1, *step));
            }
            platform::test::PumpUntilIdle();
        }
    }
    // The transaction stored last (the highest stored id).
    static TransactionRecord Newest() {
        TransactionRecord newest;
        for (const TransactionRecord& t : Stored())
            if (t.storedId > newest.storedId) newest = t;
        return newest;
    }
    static TransactionForm& Entry() { return ScreenOf<IncomeExpenseEditScreen>(kIncomeExpenseEditScreen)->GetForm(); }

    AccountRecord checking;
};

TEST_F(TypedTextTest, TheEntrysPayeeAndMemoKeepWhatWasTyped) {
    for (const Typing& t : kTypings) {
        SCOPED_TRACE(testing::Message() << "steps \"" << std::string(t.steps, t.steps + wcslen(t.steps)) << "\"");
        Command(kNewExpense);
        ASSERT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
        Play(Entry().GetChild(kFormPayee), t.steps);
        EXPECT_EQ(EditorHolds(), t.shown) << "the payee";

        TapText(L"Memo");
        ASSERT_EQ(CurrentScreen(), kMemoPageScreen);
        Play(ScreenOf<TransactionMemoScreen>(kMemoPageScreen)->GetForm().GetChild(TransactionMemoForm::kMemoBox),
             t.steps);
        EXPECT_EQ(EditorHolds(), t.shown) << "the memo";
        Command(kSave);  // the page's
        ASSERT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
        EXPECT_EQ(std::wstring(Entry().ChildText(kFormPayee).GetText()), t.stored);
        EXPECT_EQ(std::wstring(g_MemoText.GetText()), t.stored);

        CalculateOn(*Entry().GetChild(kFormAmount), L"5");
        TapMiddleOf(*Entry().GetChild(kFormCategoryButton));
        TapPickerRowWhenShown(kCategoryPickerScreen, L"Food");
        platform::test::PumpUntilIdle();
        const size_t before = Stored().size();
        Command(kSave);  // the entry's
        ASSERT_EQ(Stored().size(), before + 1);
        const TransactionRecord saved = Newest();
        EXPECT_EQ(std::wstring(saved.payee.GetText()), t.stored);
        EXPECT_EQ(std::wstring(saved.memo.GetText()), t.stored);
        if (*t.stored) {
            EXPECT_NE(g_DataManager.payees.FindByName(t.stored), nullptr);
        }
    }
}

TEST_F(TypedTextTest, ANewAccountsNameKeepsWhatWasTyped) {
    auto* editor = ScreenOf<AccountEditScreen>(kAccountEditScreen);
    for (const Typing& t : kTypings) {
        SCOPED_TRACE(testing::Message() << "steps \"" << std::string(t.steps, t.steps + wcslen(t.steps)) << "\"");
        Command(kNewAccount);
        ASSERT_EQ(CurrentScreen(), kAccountEditScreen);
        Play(editor->GetForm()->GetChild(AccountEditForm::kName), t.steps);
        EXPECT_EQ(EditorHolds(), t.shown);
        const int accounts = g_DataManager.accounts.GetCount(false);
        // The rest of what an account needs: a type, a currency and a wallet.
        platform::test::AnswerPopupMenu(2);  // "Bank"
        TapElement(*editor->GetForm()->GetChild(AccountEditForm::kType));
        TapMiddleOf(*editor->GetForm()->GetChild(AccountEditForm::kCurrency));
        TapTextWhenShown(L"USD", 2);
        platform::test::PumpUntilIdle();
        TapMiddleOf(*editor->GetForm()->GetChild(AccountEditForm::kWallet));
        TapTextWhenShown(g_DataManager.wallets.GetAt(0, false)->name.GetText(), 2);
        platform::test::PumpUntilIdle();
        if (!*t.stored) Answer(IDOK);  // a name is asked for
        Command(kSave);
        EXPECT_EQ(std::wstring(editor->GetForm()->GetChild(AccountEditForm::kName)->text.GetText()), t.stored);
        if (*t.stored) {
            EXPECT_NE(g_DataManager.accounts.FindByName(t.stored), nullptr);
            EXPECT_EQ(g_DataManager.accounts.GetCount(false), accounts + 1);
        } else {
            EXPECT_EQ(g_DataManager.accounts.GetCount(false), accounts);
            Command(kCancel);
        }
    }
}

// A text field tapped after an amount was typed over its number: the payee opens with nothing
// selected and the caret in front of its text, as ever, so what is typed there is added to the
// name rather than put in its place.
TEST_F(TypedTextTest, ATextFieldOpenedAfterAnAmountKeepsItsText) {
    Command(kNewExpense);
    Play(Entry().GetChild(kFormPayee), L"Grocer");
    CeElement* amount = Entry().GetChild(kFormAmount);
    TapMiddleOf(*amount);  // the calculator
    platform::test::Call([amount] { TapMiddleOf(*amount); });
    platform::test::PumpUntilIdle();
    Play(amount, L"25");
    EXPECT_EQ(EditorHolds(), L"25");
    TapElement(*Entry().GetChild(kFormPayee));
    Play(Entry().GetChild(kFormPayee), L"x");
    EXPECT_EQ(EditorHolds(), L"xGrocer");
    TapMiddleOf(*Entry().GetChild(kFormCategoryButton));
    TapPickerRowWhenShown(kCategoryPickerScreen, L"Food");
    platform::test::PumpUntilIdle();
    Command(kSave);
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(std::wstring(Newest().payee.GetText()), L"xGrocer");
    EXPECT_EQ(Newest().amount, -25.0);
}

}  // namespace
