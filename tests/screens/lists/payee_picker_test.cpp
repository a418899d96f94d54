// The payee picker: the preset payee picked with a second tap, and a payee deleted from the
// hold menu, which ends the run as the program, not as a choice.
#include "lists_fixture.h"

#include <screens/lists/ListGridSupport.h>
#include <app/ScreenIds.h>
#include <screens/lists/PickerPopups.h>

#include <data/DataManager.h>

#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <platform/dialog.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>

namespace lists_test {
namespace {

// Each test starts with three stored payees, Grocer, Bakery and Cinema, added in that order, plus
// the picker popup and a caller's field for it to open beside.
class PayeePickerTest : public ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        for (const wchar_t* name : {L"Grocer", L"Bakery", L"Cinema"}) {
            PayeeRecord payee;
            payee.SetName(name);
            // ASSERT_TRUE inside SetUp ends the setup at the first refused add, so no test runs on
            // a partial list.
            ASSERT_TRUE(g_DataManager.AddPayee(payee, true));
        }
        picker_ = ScreenOf<PayeePickerPopup>(kPayeePickerScreen);
        field_ = MakeField(20, 60, 120, 16, L"");
    }
    // Tests read 0 as no payee of that name being stored.
    static DWORD PayeeId(const wchar_t* name) { return g_DataManager.payees.FindIdByName(name); }
    // The popup menu's answer is set before the pen goes down so the menu the 1500 ms hold opens
    // takes it at once; the whole gesture is queued through Call for when the picker's modal loop
    // waits.
    static void HoldWhenShown(const wchar_t* text, UINT answer) {
        platform::test::Call([text, answer] {
            const POINT at = CentreOf(text);
            platform::test::AnswerPopupMenu(answer);
            platform::test::PenDown(at.x, at.y);
            platform::test::Hold(1500);
            platform::test::PenUp(at.x, at.y);
        });
    }

    PayeePickerPopup* picker_ = nullptr;
    CeElement* field_ = nullptr;
};

TEST_F(PayeePickerTest, ThePresetPayeeIsPickedWithASecondTap) {
    // Cinema is preset as the selection, so one tap on its row is the second tap that picks it and
    // the run returns 1.
    picker_->Grid()->SetSelectedPayee(PayeeId(L"Cinema"));
    TapTextWhenShown(L"Cinema");
    // Sorted by name: Bakery, Cinema, Grocer.
    EXPECT_EQ(RunPicker(kPayeePickerScreen, field_), 1);
    EXPECT_EQ(picker_->Grid()->GetSelectedPayee(), PayeeId(L"Cinema"));
}

TEST_F(PayeePickerTest, DeletingFromTheHoldMenuRemovesOnlyThePayeeRecord) {
    // No preset selection, so the delete can only be judged on the record itself; each run's
    // confirmation is answered before the run, since the box shows inside it.
    picker_->Grid()->SetSelectedPayee(0);
    Answer(IDNO);
    HoldWhenShown(L"Bakery", 1);
    EXPECT_EQ(RunPicker(kPayeePickerScreen, field_), CeElementPanel::kPopupEndedByProgram);
    EXPECT_NE(PayeeId(L"Bakery"), 0u);

    Answer(IDYES);
    HoldWhenShown(L"Bakery", 1);
    EXPECT_EQ(RunPicker(kPayeePickerScreen, field_), CeElementPanel::kPopupEndedByProgram);
    // Only Bakery goes: three payees less one leaves two, and the empty selection stays 0.
    EXPECT_EQ(PayeeId(L"Bakery"), 0u);
    EXPECT_EQ(g_DataManager.payees.GetCount(), 2);
    EXPECT_EQ(picker_->Grid()->GetSelectedPayee(), 0u);
    EXPECT_EQ(MessageTexts().back(), LoadLocalizedString(33258).GetText());
}

TEST_F(PayeePickerTest, AFailedDeleteIsReported) {
    // With writes refused, the Yes goes to the confirmation and the OK to the failure report that
    // follows, in that order.
    RefuseWrites(true);
    Answer(IDYES);
    Answer(IDOK);
    HoldWhenShown(L"Grocer", 1);
    EXPECT_EQ(RunPicker(kPayeePickerScreen, field_), CeElementPanel::kPopupEndedByProgram);
    RefuseWrites(false);
    EXPECT_NE(PayeeId(L"Grocer"), 0u);
    EXPECT_EQ(MessageTexts().back(), LoadLocalizedString(kTextPayeeNotDeleted).GetText());
}

}  // namespace
}  // namespace lists_test
