// The fixture of the list screens' tests: the program started headless on a fresh device with
// the screens of the table of screens registered (a recording screen in every other slot), and
// what a user does with them: commands, taps and holds on drawn texts, typing, and the runs of
// the picker pop-ups as the screens that open them make them.
#pragma once

#include "shell_fixture.h"

#include <support/element_tap.h>

#include <app/AppContext.h>
#include <app/ScreenManager.h>

#include <data/DataManager.h>

#include <context/LanguageTable.h>

#include <framework/CeElementPanel.h>
#include <framework/CeScreen.h>

#include <platform/types.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lists_test {

class ListsTest : public shell_test::ShellTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Restarts the program on a display of that scale (1: 240 x 320, 2: 480 x 640).
    void StartAtScale(int scale);
    // Forgets what an earlier test of the process left in the entry being edited: its shared
    // values, its split rows and a resume of it.
    static void ForgetEntryBeingEdited();

    template <class T>
    static T* ScreenOf(int id) {
        return dynamic_cast<T*>(g_AppContext.GetScreenManager().GetScreen(id));
    }

    // The centre of the latest drawn `text`; fails the test when none was drawn.
    static POINT CentreOf(const std::wstring& text);
    // The texts drawn in the row of the label `label` (to its right, on its line).
    static std::vector<std::wstring> RowOf(const wchar_t* label);
    // A tap, a tap-and-hold (with the popup menu's answer given first) on the drawn text.
    static void TapText(const std::wstring& text);
    static void HoldText(const std::wstring& text, UINT menuAnswer);
    // The same hold, queued for when the next modal loop waits (a picker's row held).
    static void HoldTextWhenShown(const std::wstring& text, UINT menuAnswer);
    // A tap in the middle of an element on the screen, taken at once (TapMiddleOf queues one).
    static void TapElement(const CeElement& element);
    // Queues the taps on `text` for when the next modal loop waits for input (the user sees
    // the pop-up first).
    static void TapTextWhenShown(const std::wstring& text, int taps = 1);
    // Queues a tap outside every pop-up for when the next modal loop waits.
    static void TapOutsideWhenShown();
    // Queues taps on the calculator's keys for `keys` (each the label of its key: digits, the
    // point key's decimal mark, '-' for the sign key), then a tap outside it, for when the
    // calculator waits; a key the calculator does not show fails the test.
    static void CalculatorKeysWhenShown(const std::wstring& keys);
    // A tap on the cell that opens the calculator, then those keys and a tap outside it.
    static void CalculateOn(const CeElement& cell, const std::wstring& keys);
    // Types into the focused editor.
    static void TypeText(const std::wstring& text);
    // The clipboard holding `text`, as another program leaves it; empty for an empty text.
    static void PutOnClipboard(const std::wstring& text);
    // The menu bar's Edit menu as a tap on it opens it: the texts of the items it lets the user
    // choose, in menu order (it is closed again with nothing chosen).
    static std::vector<std::wstring> EditMenuChoices();
    // The Edit menu opened by a tap and `item` chosen in it; an item the menu grays leads
    // nowhere, as a tap on it does.
    static void ChooseFromEditMenu(UINT item);
    // Answers the next message box.
    static void Answer(int button);
    // Save on the current screen while the store takes only `writes` more changes, with the
    // storage-full message it may bring answered.
    static void SaveRefusingWritesAfter(int writes);
    // Saves on `screen` again and again, the store refusing the first write, then the second,
    // and so on, until a save goes through and the screen leaves; `whileRefused` checks what
    // stands after each refused save. Returns how many saves were refused. A save still refused
    // after `most` tries fails the test, and a fatal failure stops the tries.
    static int SaveRefusedAtEachWrite(int screen, const std::function<void()>& whileRefused, int most = 20);
    // A new item typed on `screen` draws its id and is written in one commit: refused at the
    // first and at the second write, the screen stays, `find()` finds nothing and no id is drawn;
    // then a save stores it under the next id.
    template <class Find>
    static void ExpectNewItemSavedWholeOrNotAtAll(int screen, Find find) {
        const DWORD lastId = g_DataManager.ReadLastId();
        for (int writes : {0, 1}) {
            SCOPED_TRACE(writes);
            SaveRefusingWritesAfter(writes);
            EXPECT_EQ(CurrentScreen(), screen);
            EXPECT_EQ(find(), nullptr);
            EXPECT_EQ(g_DataManager.ReadLastId(), lastId);
        }
        Save();
        ASSERT_NE(find(), nullptr);
        EXPECT_EQ(find()->storedId, lastId + 1);
    }
    // The localized string of that id, as the screens show it.
    static std::wstring Text(UINT id) { return LoadLocalizedString(id).GetText(); }
    // The live transactions of the data manager's list, in its order.
    static std::vector<TransactionRecord> Stored();

    // A caller's field: an element in a panel of its own at (x, y) in screen coordinates, of
    // the given size, showing `text`.
    CeElement* MakeField(int x, int y, int width, int height, const wchar_t* text);
    // The picker protocol as a calling screen runs it: OnShow(true), PlacePopupNearOr(field,
    // field), Activate(true, 0), ShowPanels(true, x, y, 1); returns the run's result.
    static int RunPicker(int id, CeElement* field);

    // On the Split page: a row added through the blank row, its category picked, then its
    // amount typed on the calculator.
    static void AddSplitRow(const wchar_t* category, const std::wstring& amount);
    // A tap on a cell of the Split page's list: the row of a record (the blank row after the
    // last) and a column, for when the pop-up it opens waits.
    static void QueueTapOnSplitCell(int record, int column);

    // Pushes the expense entry screen (an editing screen) and types a payee into it.
    static void ShowEntryScreen();
    // Whether the entry screen is current again with the payee typed there kept.
    static bool EntryKeptItsInput();

    // From the home screen: the account tapped, then its transactions.
    static void OpenRegister(const wchar_t* account);
    // A tap on a button of the register's header bar.
    static void TapRegisterButton(int button);

private:
    // The menu bar's Save.
    static void Save();

    std::unique_ptr<CeElementPanel> fieldPanel_;
    std::unique_ptr<CeElement> field_;
};

}  // namespace lists_test
