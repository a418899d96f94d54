/*
 * Fixture helpers drive the program as a user would and give the screen tests shared tools. Points
 * are found from drawn text, and taps, holds and calculator keys go through the test input layer,
 * pumping until idle after each action. Helpers named WhenShown queue their input with
 * platform::test::Call, so it runs once a modal popup is up. Pickers run modally next to a
 * throwaway field whose panel and element the fixture owns in fieldPanel_ and field_. Save helpers
 * arm the message box answer and limit store writes around each save.
 */
#include "lists_fixture.h"
#include "../reports/picker_taps.h"

#include <screens/ScreenTable.h>
#include <screens/accounts/CalculatorPopup.h>
#include <screens/accounts/EntryState.h>
#include <screens/accounts/IncomeExpenseEditScreen.h>
#include <screens/accounts/SplitScreen.h>
#include <screens/accounts/TransactionListScreen.h>

#include <app/HeaderButtonBar.h>
#include <app/MainFrame.h>
#include <app/ProgramMain.h>
#include <app/ScreenIds.h>

#include <framework/CeBackgroundWnd.h>

#include <platform/clipboard.h>
#include <platform/dialog.h>
#include <platform/display.h>
#include <platform/runtime.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>
#include <platform/test/store_faults.h>
#include <platform/window.h>

#include <cstring>

namespace lists_test {

namespace {

constexpr UINT kHome = 32777;
constexpr UINT kSave = 32837;

}  // namespace

// Screens are registered before Start so the program can show them. Drawn texts are cleared so
// later lookups find only what this run draws.
void ListsTest::SetUp() {
    ShellTest::SetUp();
    RegisterScreens(g_AppContext.GetScreenManager());
    platform::test::ClearDrawnTexts();
    ASSERT_TRUE(Start());
}

// The test-owned field and its panel are released before the shell ends.
void ListsTest::TearDown() {
    field_.reset();
    fieldPanel_.reset();
    ShellTest::TearDown();
}

// Ends the running program, restarts the display at the given scale and starts again. The old
// field goes first, because its panel belongs to the ended run.
void ListsTest::StartAtScale(int scale) {
    field_.reset();
    fieldPanel_.reset();
    EndProgram();
    platform::test::PumpUntilIdle();
    ASSERT_TRUE(platform::StartDisplay({scale, true, 0}));
    ASSERT_TRUE(Start());
}

void ListsTest::ForgetEntryBeingEdited() {
    ResetEntryState();
    g_DataManager.editSplits.Clear();
    g_DisplayState.resumeEntry = 0;
}

// On a miss it records a failure and returns (-100, -100), a point with negative coordinates, so a
// tap there selects nothing.
POINT ListsTest::CentreOf(const std::wstring& text) {
    const auto drawn = platform::test::FindDrawnText(text);
    EXPECT_TRUE(drawn.has_value()) << "not drawn: " << std::string(text.begin(), text.end());
    if (!drawn) return POINT{-100, -100};
    return POINT{(drawn->rect.left + drawn->rect.right) / 2, (drawn->rect.top + drawn->rect.bottom) / 2};
}

// Texts drawn in a band 200 pixels wide right of the label, at the label's height; returns an
// empty result when the label is not drawn.
std::vector<std::wstring> ListsTest::RowOf(const wchar_t* label) {
    const auto drawn = platform::test::FindDrawnText(label);
    if (!drawn) return {};
    const RECT row{drawn->rect.right, drawn->rect.top, drawn->rect.right + 200, drawn->rect.bottom};
    return platform::test::TextsIn(row);
}

void ListsTest::TapText(const std::wstring& text) {
    const POINT at = CentreOf(text);
    platform::test::Tap(at.x, at.y);
    platform::test::PumpUntilIdle();
}

void ListsTest::TapElement(const CeElement& element) {
    TapMiddleOf(element);
    platform::test::PumpUntilIdle();
}

// The menu answer is armed before the pen goes down, so the menu the 1500 ms hold opens is
// answered at once.
void ListsTest::HoldText(const std::wstring& text, UINT menuAnswer) {
    const POINT at = CentreOf(text);
    platform::test::AnswerPopupMenu(menuAnswer);
    platform::test::PenDown(at.x, at.y);
    platform::test::Hold(1500);
    platform::test::PenUp(at.x, at.y);
    platform::test::PumpUntilIdle();
}

void ListsTest::HoldTextWhenShown(const std::wstring& text, UINT menuAnswer) {
    platform::test::Call([text, menuAnswer] {
        const POINT at = CentreOf(text);
        platform::test::AnswerPopupMenu(menuAnswer);
        platform::test::PenDown(at.x, at.y);
        platform::test::Hold(1500);
        platform::test::PenUp(at.x, at.y);
    });
}

// Repeated taps land on the same point; the rate tests pass 2.
void ListsTest::TapTextWhenShown(const std::wstring& text, int taps) {
    platform::test::Call([text, taps] {
        const POINT at = CentreOf(text);
        for (int i = 0; i < taps; ++i) platform::test::Tap(at.x, at.y);
    });
}

// Taps at x 1, two pixels above the bottom of the work area.
void ListsTest::TapOutsideWhenShown() {
    platform::test::Call([] { platform::test::Tap(1, g_WorkAreaHeight - 2); });
}

// Each character is matched to a key label, with '-' matched to "+/-". A key that is missing adds
// a failure and is skipped. For example, "2-" taps 2 then +/-, giving -2. The last tap, near the
// bottom-left corner, ends the calculator.
void ListsTest::CalculatorKeysWhenShown(const std::wstring& keys) {
    platform::test::Call([keys] {
        auto* calculator = dynamic_cast<CalculatorPopup*>(g_CalculatorPopup);
        ASSERT_NE(calculator, nullptr);
        CalculatorKeypadPanel* keypad = calculator->GetKeypad();
        for (wchar_t key : keys) {
            const std::wstring label = key == L'-' ? L"+/-" : std::wstring(1, key);
            int i = 0;
            while (i < keypad->GetChildCount() && label != keypad->GetChild(i)->text.GetText()) ++i;
            if (i == keypad->GetChildCount()) {
                ADD_FAILURE() << "the calculator has no key " << static_cast<int>(key);
                continue;
            }
            TapMiddleOf(*keypad->GetChild(i));
        }
        platform::test::Tap(1, g_WorkAreaHeight - 2);
    });
}

void ListsTest::CalculateOn(const CeElement& cell, const std::wstring& keys) {
    TapMiddleOf(cell);
    CalculatorKeysWhenShown(keys);
    platform::test::PumpUntilIdle();
}

// Copies of the transaction records whose objectId is not 0.
std::vector<TransactionRecord> ListsTest::Stored() {
    std::vector<TransactionRecord> out;
    for (int i = 0; i < g_DataManager.transactions.GetCount(); ++i)
        if (const TransactionRecord* t = g_DataManager.transactions.GetAt(i); t->objectId) out.push_back(*t);
    return out;
}

void ListsTest::TypeText(const std::wstring& text) {
    platform::test::Type(text);
    platform::test::PumpUntilIdle();
}

// The buffer is zeroed by LPTR and sized with the terminating null, so the text arrives whole.
// Empty text leaves the clipboard empty.
void ListsTest::PutOnClipboard(const std::wstring& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    if (!text.empty()) {
        const size_t size = (text.size() + 1) * sizeof(wchar_t);
        HLOCAL block = LocalAlloc(LPTR, size);
        std::memcpy(block, text.c_str(), size);
        SetClipboardData(CF_UNICODETEXT, block);
    }
    CloseClipboard();
}

// Opens the Edit menu with answer 0 and lists the texts of items that are neither separators nor
// grayed.
std::vector<std::wstring> ListsTest::EditMenuChoices() {
    platform::test::ClearPopupMenus();
    ChooseFromEditMenu(0);
    std::vector<std::wstring> choices;
    if (platform::test::PopupMenus().empty()) {
        ADD_FAILURE() << "the Edit menu did not open";
        return choices;
    }
    for (const platform::test::MenuItemRecord& item : platform::test::PopupMenus().back().items)
        if (!item.separator && !item.grayed) choices.push_back(item.text);
    return choices;
}

void ListsTest::ChooseFromEditMenu(UINT item) {
    platform::test::AnswerPopupMenu(item);
    TapText(L"Edit");
}

void ListsTest::Answer(int button) { platform::test::AnswerMessageBox(button); }

void ListsTest::Save() { Command(kSave); }

// Writes are limited before the save, and -1 is set afterwards so later writes are not refused.
void ListsTest::SaveRefusingWritesAfter(int writes) {
    platform::test::RefuseStoreWritesAfter(writes);
    Answer(IDOK);
    Save();
    platform::test::RefuseStoreWritesAfter(-1);
}

// Returns how many attempts were refused. The loop stops when the screen changes, when `most`
// attempts are reached, or when the callback's assertion fails fatally.
int ListsTest::SaveRefusedAtEachWrite(int screen, const std::function<void()>& whileRefused, int most) {
    int refused = 0;
    for (int writes = 0; CurrentScreen() == screen; ++writes) {
        if (writes == most) {
            ADD_FAILURE() << "the save is still refused after " << most << " writes";
            break;
        }
        SCOPED_TRACE(writes);
        SaveRefusingWritesAfter(writes);
        if (CurrentScreen() != screen) break;
        ++refused;
        whileRefused();
        if (HasFatalFailure()) break;
    }
    return refused;
}

// The screen y is turned into background-window coordinates by subtracting the work area's top.
// The text, frame and hit bounds all cover the whole element, and any earlier field is replaced.
CeElement* ListsTest::MakeField(int x, int y, int width, int height, const wchar_t* text) {
    fieldPanel_ = std::make_unique<CeElementPanel>();
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    const RECT inBackground{x, y - area.top, x + width, y - area.top + height};
    EXPECT_TRUE(fieldPanel_->Create(nullptr, g_BackgroundWindow, inBackground, L"Field", WS_VISIBLE, 0, 0));
    field_ = std::make_unique<CeElement>();
    field_->bounds.Set(0, 0, width, height);
    field_->textRect = field_->bounds;
    field_->frameRect = field_->bounds;
    field_->text = text;
    fieldPanel_->AddElement(field_.get());
    platform::test::PumpUntilIdle();
    return field_.get();
}

// Shows the picker, places it near the field, activates it, and runs its panels modally. The
// result is the chosen record index, or a code such as -1 or kPopupEndedByProgram.
int ListsTest::RunPicker(int id, CeElement* field) {
    CeScreen* picker = g_AppContext.GetScreenManager().GetScreen(id);
    picker->OnShow(true);
    picker->PlacePopupNearOr(field, field);
    picker->Activate(true, 0);
    const int result = picker->ShowPanels(true, picker->popupX, picker->popupY, 1);
    platform::test::PumpUntilIdle();
    return result;
}

// The grid row is headerRows plus the record's offset from topRecord.
void ListsTest::QueueTapOnSplitCell(int record, int column) {
    SplitRowsGrid& grid = ScreenOf<SplitScreen>(kSplitPageScreen)->GetGrid();
    TapMiddleOf(*grid.GetCell(grid.headerRows + record - grid.topRecord, column));
}

void ListsTest::AddSplitRow(const wchar_t* category, const std::wstring& amount) {
    // The count of rows is the index of the blank row after the last one.
    const int blank = ScreenOf<SplitScreen>(kSplitPageScreen)->GetGrid().Rows().GetCount();
    QueueTapOnSplitCell(blank, SplitRowsGrid::kArrowColumn);
    TapPickerRowWhenShown(kCategoryPickerScreen, category);
    platform::test::PumpUntilIdle();
    QueueTapOnSplitCell(blank, SplitRowsGrid::kAmountColumn);
    CalculatorKeysWhenShown(amount);
    platform::test::PumpUntilIdle();
}

void ListsTest::ShowEntryScreen() {
    g_AppContext.GetScreenManager().ShowScreen(11, ScreenManager::kPush, 8, true);
    platform::test::PumpUntilIdle();
    // EntryKeptItsInput later looks for this exact payee text.
    TypeText(L"Kept payee");  // the payee field is in edit mode
}

bool ListsTest::EntryKeptItsInput() {
    auto* entry = ScreenOf<IncomeExpenseEditScreen>(11);
    // True only while screen 11 is current and its payee field still reads "Kept payee".
    return CurrentScreen() == 11 && entry && entry->GetForm().ChildText(kFormPayee).IsEqual(L"Kept payee");
}

// Opens the account's register from the home screen.
void ListsTest::OpenRegister(const wchar_t* account) {
    Command(kHome);
    TapText(account);
    TapText(L"Transactions");
    ASSERT_EQ(CurrentScreen(), kTransactionListScreen);
}

void ListsTest::TapRegisterButton(int button) {
    TapElement(*ScreenOf<TransactionListScreen>(kTransactionListScreen)->GetHeaderBar()->GetChild(button));
}

}  // namespace lists_test
