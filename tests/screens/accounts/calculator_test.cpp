// The calculator pop-up on an amount field, driven by taps on its keys: results in the number
// format, chained operations, division by zero, locales with other separators, and runs the
// program ends.
#include "accounts_fixture.h"

#include "screens/accounts/CalculatorPopup.h"

#include <platform/test/input.h>
#include <platform/test/locale.h>

#include <app/AppContext.h>

namespace {

class CalculatorTest : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        fieldPanel = MakePanel(RECT{4, WorkTop() + 20, 236, WorkTop() + 40});
        field.bounds.Set(100, 2, 200, 18);
        field.frameRect = field.textRect = field.bounds;
        fieldPanel->AddElement(&field);
        keypadPanel = MakePanel(RECT{0, 0, 10, 10});
        ShowWindow(keypadPanel->GetHandle(), SW_HIDE);
        popup = std::make_unique<CalculatorPopup>(keypadPanel);
        popup->CreateControls();
        Pump();
    }
    void TearDown() override {
        popup.reset();
        AccountsTest::TearDown();
    }

    // Queues taps on the keys named, one label after another ("+" "5"; "<" is backspace).
    void Keys(const std::vector<std::wstring>& labels) {
        for (const std::wstring& label : labels)
            platform::test::Call([this, label] {
                CalculatorKeypadPanel* keypad = popup->GetKeypad();
                for (int i = 0; i < keypad->GetChildCount(); ++i) {
                    CeElement* key = keypad->GetChild(i);
                    const bool backspace = label == L"<" && i == kCalcBackspace;
                    if (!backspace && label != key->text.GetText()) continue;
                    TapMiddleOf(*key);
                    return;
                }
                ADD_FAILURE() << "no key";
            });
    }
    // Runs the calculator on the field showing `text`, pressing the keys and then tapping
    // outside the pop-up; returns the field's text afterwards.
    std::wstring Run(const wchar_t* text, const std::vector<std::wstring>& keys, const wchar_t* format = L"%0.2f") {
        field.text = text;
        Keys(keys);
        platform::test::Call([] { platform::test::Tap(230, 300); });
        EXPECT_TRUE(popup->EditField(&field, format));
        Pump();  // the lift of the tap that ended the pop-up
        EXPECT_EQ(platform::test::PendingInput(), 0u);
        return field.text.GetText();
    }

    CeElement field;
    CeElementPanel* fieldPanel = nullptr;
    CeElementPanel* keypadPanel = nullptr;
    std::unique_ptr<CalculatorPopup> popup;
};

struct Calculation {
    const wchar_t* field;
    std::vector<std::wstring> keys;
    const wchar_t* format;
    const wchar_t* result;
};

TEST_F(CalculatorTest, KeysEditTheFieldAndClosingFinishesThePendingOperation) {
    const Calculation cases[] = {
        {L"12.50", {L"+", L"5"}, L"%0.2f", L"17.50"},
        {L"12.50", {L"5"}, L"%0.2f", L"5.00"},  // a digit first replaces the number
        {L"", {L"2", L"+", L"3", L"X", L"4", L"="}, L"%0.2f", L"20.00"},  // left to right
        {L"", {L"9", L"-", L"1", L"2"}, L"%0.2f", L"-3.00"},
        {L"", {L".", L".", L"5"}, L"%0.2f", L"0.50"},  // one point only
        {L"", {L"+/-"}, L"%0.2f", L"0.00"},  // the sign of nothing is nothing
        {L"", {L"4", L"2", L"<", L"+/-"}, L"%0.2f", L"-4.00"},
        {L"", {L"1", L".", L"5"}, L"%0.4f", L"1.5000"},
        {L"", {L"8", L"MS", L"C", L"1", L"M+", L"MR"}, L"%0.2f", L"9.00"},
        {L"1,234.50", {L"+", L"1"}, L"%0.2f", L"1235.50"},  // the thousands separator is read
        {L"", {L"1", L"/", L"0", L"="}, L"%0.2f", L"E"},
        {L"", {L"1", L"/", L"0", L"=", L"C", L"7"}, L"%0.2f", L"E"},  // only CE leaves the error
        {L"", {L"1", L"/", L"0", L"=", L"CE", L"7"}, L"%0.2f", L"7.00"},
    };
    for (const Calculation& c : cases) {
        EXPECT_EQ(Run(c.field, c.keys, c.format), c.result) << std::wstring(c.field) << " " << c.keys.size();
        EXPECT_TRUE(field.modified || c.keys.empty());
        EXPECT_EQ(popup->GetKeypad()->GetTarget(), nullptr) << "the field is released when the run ends";
    }
}

// The field is written as the locale writes numbers: the point key shows and writes its decimal
// mark, results take it too, and a field left without a key keeps its number.
TEST_F(CalculatorTest, ALocaleWithADecimalCommaKeepsTheCentsOfTheField) {
    ASSERT_TRUE(platform::test::SetLocale(L"de-DE"));
    g_AppContext.ReadLocale();
    EXPECT_EQ(Run(L"12,50", {L"+", L"5"}), L"17,50");
    EXPECT_EQ(Run(L"1.234,50", {L"-", L"0", L",", L"5"}), L"1234,00");
    EXPECT_EQ(Run(L"0,00", {L"3"}), L"3,00");
    EXPECT_EQ(Run(L"125,00", {}), L"125,00");
    EXPECT_EQ(Run(L"", {L"1", L"2", L",", L"5"}), L"12,50");
    EXPECT_EQ(Run(L"", {L"1", L",", L"5"}, L"%0.4f"), L"1,5000");
}

TEST_F(CalculatorTest, ARunTheProgramEndsComputesNothingAndLeavesNothingForTheNextRun) {
    field.text = L"";
    Keys({L"7", L"+", L"1"});
    platform::test::Call([this] { keypadPanel->EndPopupByProgram(); });
    EXPECT_FALSE(popup->EditField(&field, L"%0.2f"));
    Pump();
    EXPECT_EQ(std::wstring(field.text.GetText()), L"1") << "what the keys wrote, nothing computed";
    EXPECT_EQ(popup->GetKeypad()->GetTarget(), nullptr);

    // The next run starts from its own field: neither the pending addition nor 7 carry over.
    EXPECT_EQ(Run(L"", {L"3"}), L"3.00");
    // An error does not outlive its run either.
    EXPECT_EQ(Run(L"", {L"1", L"/", L"0", L"="}), L"E");
    EXPECT_EQ(Run(L"", {L"2"}), L"2.00");
}

TEST_F(CalculatorTest, ThePenLiftedOverAnotherKeyRunsTheKeyPressedAtPenDown) {
    field.text = L"";
    platform::test::Call([this] {
        CalculatorKeypadPanel* keypad = popup->GetKeypad();
        RECT seven = keypad->GetChild(1)->bounds, nine = keypad->GetChild(3)->bounds;
        keypad->MapFromPanel(seven, false);
        keypad->MapFromPanel(nine, false);
        platform::test::PenDown(seven.left + 5, seven.top + 5);
        platform::test::PenUp(nine.left + 5, nine.top + 5);
        platform::test::Tap(230, 300);
    });
    ASSERT_TRUE(popup->EditField(&field, L"%0.2f"));
    EXPECT_EQ(std::wstring(field.text.GetText()), L"7.00");
}

}  // namespace
