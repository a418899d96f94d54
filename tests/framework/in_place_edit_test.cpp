// The shared in-place editor: placed over a field, typed into with scripted keys, the numeric
// filter, and the text going back into the field when the edit ends.
#include "framework_fixture.h"

#include "framework/CeAppResources.h"
#include "framework/CeInPlaceEdit.h"
#include "framework/CeMenuBar.h"
#include "framework/DrawingRoutines.h"


#include <platform/clipboard.h>
#include <platform/controls.h>
#include <platform/gdi.h>
#include <platform/input.h>
#include <platform/menu.h>
#include <platform/process.h>
#include <platform/runtime.h>
#include <platform/shell.h>
#include <platform/test/input.h>
#include <platform/test/locale.h>

#include <cstring>
#include <cwchar>
#include <string>

using namespace framework_test;
using Log = std::vector<std::string>;

namespace {

bool InputPanelUp() {
    SIPINFO sip{};
    sip.cbSize = sizeof(sip);
    SHSipInfo(SPI_GETSIPINFO, 0, &sip, 0);
    return (sip.fdwFlags & SIPF_ON) != 0;
}

// The text the Edit menu's paste then takes.
void PutOnClipboard(const wchar_t* text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    const size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
    HLOCAL block = LocalAlloc(LPTR, bytes);
    std::memcpy(block, text, bytes);
    SetClipboardData(CF_UNICODETEXT, block);
    CloseClipboard();
}

class InPlaceEditTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        panel = MakePanel(RECT{0, 60, 240, 160});
        // As the screen manager makes it: a hidden multi-line edit of the background window,
        // bound afterwards.
        HWND window = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | ES_MULTILINE, 0, 0, 10, 10, Background(), nullptr,
                                      nullptr, nullptr);
        ASSERT_TRUE(editor.SubclassWindow(window));
        for (CeElement* field : {&amount, &name}) {
            field->SetListener(&target);
            panel->AddElement(field);
        }
        amount.bounds.Set(10, 10, 110, 30);
        amount.textRect.Set(12, 12, 108, 28);
        name.bounds.Set(10, 40, 210, 60);
        name.textRect.Set(12, 42, 208, 58);
        target.elements = {&amount, &name};
        Pump();
    }
    std::wstring EditText() const {
        wchar_t text[600] = {};
        GetWindowTextW(editor.GetHandle(), text, 600);
        return text;
    }
    void Type(const std::wstring& text) {
        platform::test::Type(text);
        Pump();
    }

    CeElementPanel* panel = nullptr;
    CeInPlaceEdit editor;
    CeElement amount, name;
    RecordingTarget target;
};

}  // namespace

TEST_F(InPlaceEditTest, TheEditorCoversTheFieldAndItsTextGoesBackTrimmed) {
    name.text = L"Rent";
    editor.BeginEdit(&name);
    EXPECT_TRUE(IsWindowVisible(editor.GetHandle()));
    EXPECT_EQ(GetFocus(), editor.GetHandle());
    RECT placed{};
    GetWindowRect(editor.GetHandle(), &placed);
    EXPECT_EQ(CeRect(placed), CeRect(12, 60 + 42, 208, 60 + 58)) << "over the field's text rectangle";
    EXPECT_EQ(EditText(), L"Rent");
    EXPECT_TRUE(InputPanelUp()) << "raised for typing";

    SendMessageW(editor.GetHandle(), EM_SETSEL, 4, 4);
    Type(L" and heat  ");
    editor.EndEdit();
    EXPECT_EQ(std::wstring(name.text.GetText()), L"Rent and heat");
    EXPECT_EQ(name.modified, 1);
    EXPECT_EQ(target.log, (Log{"activate 0 0 1"}));
    EXPECT_FALSE(IsWindowVisible(editor.GetHandle()));
    EXPECT_EQ(editor.GetEditedElement(), nullptr);
    EXPECT_TRUE(InputPanelUp()) << "the screens lower it themselves";
    g_AppResources.ShowInputPanel(false);
    EXPECT_FALSE(InputPanelUp());

    target.log.clear();
    editor.EndEdit();  // no edit in progress: only hides
    EXPECT_TRUE(target.log.empty());
}

TEST_F(InPlaceEditTest, AnEmptyFieldOpensWithABlankAndLeftAloneEndsEmpty) {
    editor.BeginEdit(&name);
    EXPECT_EQ(EditText(), L" ");
    editor.EndEdit();
    EXPECT_TRUE(name.text.IsEmpty());
    EXPECT_EQ(name.modified, 1);
}

// The caret put after the opening blank, then the field changed by a key, the Delete key or a
// paste: the blank is gone first, so that the sign of an amount is taken, a pasted text stands
// alone, and a field that keeps 6 characters shows no seventh.
TEST_F(InPlaceEditTest, TheOpeningBlankGoesBeforeTheFirstChange) {
    PutOnClipboard(L"Bus");
    const struct {
        bool numeric;
        UINT message;  // sent to the editor before the typing
        const wchar_t* typed;
        const wchar_t* shown;
    } cases[] = {
        {true, 0, L"-5", L"-5"},
        {false, WM_PASTE, L"", L"Bus"},
        {false, WM_KEYDOWN, L"x", L"x"},  // the Delete key
        {false, 0, L"Groceries", L"Grocer"},
    };
    name.textLimit = 6;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "typed \"" << std::string(c.typed, c.typed + wcslen(c.typed)) << "\"");
        editor.SetNumeric(c.numeric);
        CeElement& field = c.numeric ? amount : name;
        field.text = L"";
        editor.BeginEdit(&field);
        SendMessageW(editor.GetHandle(), EM_SETSEL, 1, 1);
        if (c.message) SendMessageW(editor.GetHandle(), c.message, c.message == WM_KEYDOWN ? VK_DELETE : 0, 0);
        Type(c.typed);
        EXPECT_EQ(EditText(), c.shown);
        editor.EndEdit();
        EXPECT_EQ(std::wstring(field.text.GetText()), c.shown);
    }
    editor.SetNumeric(false);
}

TEST_F(InPlaceEditTest, StartingAnotherEditStoresTheFirstFieldAndTellsItsListenerFirst) {
    editor.BeginEdit(&name);
    Type(L"Bus");
    editor.BeginEdit(&amount);
    EXPECT_EQ(std::wstring(name.text.GetText()), L"Bus");
    EXPECT_EQ(target.log, (Log{"activate 0 0 1"}));
    EXPECT_EQ(editor.GetEditedElement(), &amount);
    EXPECT_TRUE(IsWindowVisible(editor.GetHandle()));
}

TEST_F(InPlaceEditTest, AnEditorItMadeItselfTakesTheFieldsFontAndGivesItsOwnBack) {
    CeWnd parent;
    ASSERT_TRUE(parent.CreateAt(nullptr, Background(), 0, 0, 240, 200, nullptr, WS_CHILD | WS_VISIBLE, 0, 0));
    CeInPlaceEdit made;
    ASSERT_TRUE(made.Create(WS_CHILD | ES_MULTILINE, RECT{0, 0, 10, 10}, &parent, 2));
    const LRESULT own = SendMessageW(made.GetHandle(), WM_GETFONT, 0, 0);
    HFONT big = CreatePointFont(120, L"Tahoma");
    CeTextStyle styled;
    styled.font = big;
    name.style = &styled;
    made.BeginEdit(&name);
    EXPECT_EQ(SendMessageW(made.GetHandle(), WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(big));
    made.EndEdit();
    EXPECT_EQ(SendMessageW(made.GetHandle(), WM_GETFONT, 0, 0), own);
    DeleteObject(big);
}

TEST_F(InPlaceEditTest, ALongTextIsCutTo511Characters) {
    name.text = std::wstring(600, L'x').c_str();
    editor.BeginEdit(&name);
    editor.EndEdit();
    EXPECT_EQ(name.text.GetLength(), 511);
}

// A field that keeps fewer characters: typing stops there (the blank an empty field opens with
// takes no place), and a longer text loaded into it comes back cut.
TEST_F(InPlaceEditTest, TheEditorTakesNoMoreThanTheFieldKeeps) {
    const struct {
        const wchar_t* loaded;
        const wchar_t* typed;
        const wchar_t* kept;
    } cases[] = {{L"", L"Groceries", L"Grocer"}, {L"Groceries", L"", L"Grocer"}, {L"Gr", L"Bus stop", L"Bus Gr"}};
    name.textLimit = 6;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "loaded \"" << c.loaded << "\", typed \"" << c.typed << "\"");
        name.text = c.loaded;
        editor.BeginEdit(&name);
        Type(c.typed);
        editor.EndEdit();
        EXPECT_EQ(std::wstring(name.text.GetText()), c.kept);
    }
}

TEST_F(InPlaceEditTest, TheNumericFilterAdmitsWhatAnAmountCanHold) {
    editor.SetNumeric(true);
    struct Case {
        const wchar_t* start;
        int caret;  // where the caret stands before typing
        const wchar_t* typed;
        const wchar_t* result;
        const wchar_t* locale = L"en-US";
    };
    const Case cases[] = {
        {L"12", 0, L"-", L"-12"},        // a minus at the start
        {L"12", 1, L"-", L"12"},         // not after the 1
        {L"-12", 0, L"-", L"-12"},       // not a second one
        {L"15", 1, L".", L"1.5"},
        // Every mark typed stays, also one that makes the text no amount: the reader refuses it,
        // where dropping it would make another number.
        {L"1.5", 3, L".", L"1.5."},
        {L"12", 2, L",5,3", L"12,5,3"},
        {L"1", 1, L"\u00a0250,5", L"1\u00a0250,5", L"fr-FR"},  // the locale's thousands separator
        {L"1", 1, L"\u00a0", L"1", L"en-US"},
        {L"7", 1, L"a+x ", L"7"},        // letters and others do nothing
        {L"7", 1, L"09", L"709"},
        {L"123", 3, L"\b\b", L"1"},      // backspace works
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(platform::test::SetLocale(c.locale));
        amount.text = c.start;
        editor.BeginEdit(&amount);
        SendMessageW(editor.GetHandle(), EM_SETSEL, c.caret, c.caret);
        Type(c.typed);
        EXPECT_EQ(EditText(), c.result) << "typing \"" << std::string(c.typed, c.typed + wcslen(c.typed)).c_str()
                                        << "\" into " << std::string(c.start, c.start + wcslen(c.start)).c_str();
        editor.EndEdit();
    }
    editor.SetNumeric(false);
    EXPECT_EQ(std::wstring(amount.text.GetText()), L"1");
    amount.text = L"7";
    editor.BeginEdit(&amount);
    SendMessageW(editor.GetHandle(), EM_SETSEL, 1, 1);
    Type(L"a");
    EXPECT_EQ(EditText(), L"7a") << "a text field takes any character";
}

// An amount or a rate opens with its number selected, so that what is typed or pasted replaces
// it; the keys and the stylus act on that selection as on any other: Backspace clears it, an
// arrow or a tap puts the caret there and drops it, control-V pastes over it, control-X cuts it
// and control-Z undoes what was typed. The blank of an empty field is not selected and still
// goes before the first key. A text opens with nothing selected.
TEST_F(InPlaceEditTest, ANumberOpensSelectedSoThatWhatIsTypedReplacesIt) {
    PutOnClipboard(L"7");
    // '<' and '>' the arrow keys, '|' a tap in the field after its text, '^' the Edit menu's
    // paste; every other character is typed.
    const struct {
        bool numeric;
        const wchar_t* loaded;
        const wchar_t* steps;
        const wchar_t* shown;
    } cases[] = {
        {true, L"0.00", L"25", L"25"},
        {true, L"12.50", L"-12", L"-12"},
        {true, L"-12.50", L"-3", L"-3"},  // the minus replaces the one selected
        {true, L"12.50", L"^", L"7"},
        {true, L"12.50", L"\x16", L"7"},
        {true, L"12.50", L"4\x1a", L"12.50"},
        {true, L"12.50", L"\b", L""},
        {true, L"12.50", L"\b4", L"4"},
        {true, L"12.50", L"<9", L"912.50"},
        {true, L"12.50", L">9", L"12.509"},
        {true, L"12.50", L"|9", L"12.509"},
        {true, L"12.50", L"<-", L"-12.50"},
        {true, L"", L"-5", L"-5"},
        {true, L"12.50", L"\x18\x16\x16", L"12.5012.50"},  // the clipboard holds "12.50" from now on
        {false, L"Rent", L"x", L"xRent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "steps \"" << std::string(c.steps, c.steps + wcslen(c.steps)) << "\" on \""
                                        << std::string(c.loaded, c.loaded + wcslen(c.loaded)) << "\"");
        editor.SetNumeric(c.numeric);
        CeElement& field = c.numeric ? amount : name;
        field.text = c.loaded;
        editor.BeginEdit(&field);
        for (const wchar_t* step = c.steps; *step; ++step) {
            if (*step == L'<' || *step == L'>') {
                platform::test::PressKey(*step == L'<' ? VK_LEFT : VK_RIGHT);
            } else if (*step == L'|') {
                RECT shown{};
                GetWindowRect(editor.GetHandle(), &shown);
                platform::test::Tap(shown.right - 2, (shown.top + shown.bottom) / 2);
            } else if (*step == L'^') {
                SendMessageW(editor.GetHandle(), WM_PASTE, 0, 0);
            } else {
                platform::test::Type(std::wstring(1, *step));
            }
            Pump();
        }
        EXPECT_EQ(EditText(), c.shown);
        editor.EndEdit();
        EXPECT_EQ(std::wstring(field.text.GetText()), c.shown);
    }
    editor.SetNumeric(false);
}

TEST_F(InPlaceEditTest, TheFocusAndALiftedStylusKeepTheMainWindowsEditMenuCurrent) {
    RecordingMainWindow frame;
    name.text = L"Weekly shopping";
    editor.BeginEdit(&name);  // the editor gets the focus, nothing selected
    ASSERT_FALSE(frame.editMenuUpdates.empty());
    EXPECT_EQ(frame.editMenuUpdates.back(), "Edit none");

    // A stroke of the stylus across the text selects it; the menu is updated after the lift
    // has made the selection.
    frame.editMenuUpdates.clear();
    platform::test::PenDown(14, 60 + 50);
    platform::test::PenMove(100, 60 + 50);
    platform::test::PenUp(100, 60 + 50);
    Pump();
    ASSERT_FALSE(frame.editMenuUpdates.empty());
    EXPECT_EQ(frame.editMenuUpdates.back().substr(0, 7), "Edit 0-") << frame.editMenuUpdates.back();
}
