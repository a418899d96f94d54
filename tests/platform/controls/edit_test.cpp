// The edit control driven as a user drives it: typing, the stylus, the clipboard, undo, and the
// messages a program sends it, also through a subclass and a superclass.
#include "control_fixture.h"

#include <platform/clipboard.h>
#include <platform/gdi.h>
#include <platform/input.h>
#include <platform/paint.h>
#include <platform/queue.h>
#include <platform/runtime.h>
#include <platform/test/input.h>
#include <platform/test/screen.h>

namespace platform::controls::testing {

namespace {

// This matches Control's default id, so Changes can recognize this edit's notifications by the low
// word of the wParam.
constexpr int kEditId = 100;

class EditTest : public ControlTest {
protected:
    HWND Edit(DWORD style = 0, const wchar_t* text = L"", RECT rect = At(10, 10, 200, 20)) {
        return Control(L"EDIT", style, rect, kEditId, text);
    }

    // Taps the edit at the start of its text, which gives it the focus.
    void Focus(HWND edit) {
        // Client point (1, 5) sits just inside the one-pixel left margin, before the first
        // character. The pump lets the focus change finish before callers check GetFocus or type.
        POINT at = OnScreen(edit, 1, 5);
        test::Tap(at.x, at.y);
        test::PumpUntilIdle();
    }

    // The x (client coordinates) where character `position` of `text` starts, in the system font.
    static int XOf(HWND edit, const wchar_t* text, int position) {
        HDC dc = GetDC(edit);
        SIZE size{0, 0};
        // Passing `position` as the count measures only the first `position` characters. For
        // example, position 0 gives width 0, so XOf returns 1, which is just the margin.
        GetTextExtentPoint32W(dc, text, position, &size);
        ReleaseDC(edit, dc);
        return 1 + size.cx;  // the left margin is one pixel at scale 1
    }

    static std::pair<DWORD, DWORD> Selection(HWND edit) {
        DWORD start = 0, end = 0;
        // EM_GETSEL writes both ends through the pointers in wParam and lParam. Its packed return
        // value is tested separately.
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }

    // Only WM_COMMANDs whose wParam pairs the edit's id with EN_CHANGE are counted, so other
    // notification codes from the edit are skipped.
    int Changes() const {
        int count = 0;
        for (WPARAM w : ParentGot(WM_COMMAND))
            if (w == MAKEWPARAM(kEditId, EN_CHANGE)) ++count;
        return count;
    }

    static void PutOnClipboard(const wchar_t* text) {
        OpenClipboard(nullptr);
        EmptyClipboard();
        std::size_t length = wcslen(text);
        // LPTR zero-fills the block, so copying `length` characters leaves the final slot as the
        // terminating null.
        auto block = static_cast<wchar_t*>(LocalAlloc(LPTR, (length + 1) * sizeof(wchar_t)));
        wmemcpy(block, text, length);
        // Once the data is set, the clipboard owns the block, so it is not freed here.
        SetClipboardData(CF_UNICODETEXT, block);
        CloseClipboard();
    }

    static std::wstring Clipboard() {
        std::wstring text;
        // "<busy>" can never match an expected text, so a clipboard that will not open fails the
        // assertion instead of passing as empty.
        if (!OpenClipboard(nullptr)) return L"<busy>";
        if (auto data = static_cast<const wchar_t*>(GetClipboardData(CF_UNICODETEXT))) text = data;
        CloseClipboard();
        return text;
    }
};

TEST_F(EditTest, TypingInsertsAtTheCaretAndTellsTheParentOfEachChange) {
    HWND edit = Edit();
    Focus(edit);
    EXPECT_EQ(GetFocus(), edit);
    // The log and the recorded texts are cleared after the tap, so the tap's own notifications and
    // paints are not counted.
    ClearLog();
    test::ClearDrawnTexts();
    test::Type(L"Hello");
    test::PumpUntilIdle();
    EXPECT_EQ(TextOf(edit), L"Hello");
    // Each of the five typed characters is reported as its own change.
    EXPECT_EQ(Changes(), 5);
    EXPECT_EQ(Selection(edit), std::make_pair(5u, 5u));
    const auto shown = test::FindDrawnText(L"Hello");
    ASSERT_TRUE(shown);
    // The text starts one pixel in from the client's left edge, the same margin that XOf assumes.
    EXPECT_EQ(shown->rect.left, OnScreen(edit, 1, 0).x);

    // The caret stands after the text while the edit has the focus.
    POINT caret;
    ASSERT_TRUE(GetCaretPos(&caret));
    EXPECT_EQ(caret.x, XOf(edit, L"Hello", 5));
    // This samples the caret's column three pixels below its top, which should be inside the black
    // caret bar.
    POINT onScreen = OnScreen(edit, caret.x, caret.y + 3);
    EXPECT_EQ(test::PixelAt(onScreen.x, onScreen.y), RGB(0, 0, 0));
}

TEST_F(EditTest, CharactersReplaceTheSelectionAndBackspaceDeletes) {
    HWND edit = Edit(0, L"Hello world");
    Focus(edit);
    // Positions 0 to 5 cover "Hello", so the typed text replaces that word.
    SendMessageW(edit, EM_SETSEL, 0, 5);
    test::Type(L"Bye");
    test::PumpUntilIdle();
    EXPECT_EQ(TextOf(edit), L"Bye world");
    test::Type(L"\b\b");
    test::PumpUntilIdle();
    EXPECT_EQ(TextOf(edit), L"B world");
    SendMessageW(edit, EM_SETSEL, 1, 7);
    // Sent messages are handled before SendMessageW returns, so no pump is needed. Character 8 on
    // the selection 1..7, which is " world", deletes it.
    SendMessageW(edit, WM_CHAR, 8, 0);
    EXPECT_EQ(TextOf(edit), L"B");
    // Return and other control characters type nothing in a single-line edit.
    SendMessageW(edit, WM_CHAR, 13, 0);
    SendMessageW(edit, WM_CHAR, 9, 0);
    EXPECT_EQ(TextOf(edit), L"B");
}

TEST_F(EditTest, SetSelReadsItsArgumentsAsThePlatformDoes) {
    struct Case {
        const char* what;
        int start, end;
        DWORD wantStart, wantEnd;
    };
    // "Hello world" has 11 characters, so -1 and 100 both clamp to 11. A reversed pair is put back
    // in order.
    const Case cases[] = {
        {"all", 0, -1, 0, 11},
        {"reversed", 7, 2, 2, 7},
        {"past the end", 4, 100, 4, 11},
        {"caret only", 3, 3, 3, 3},
    };
    HWND edit = Edit(0, L"Hello world");
    for (const Case& c : cases) {
        SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(c.start), c.end);
        EXPECT_EQ(Selection(edit), std::make_pair(c.wantStart, c.wantEnd)) << c.what;
    }
    // A start of -1 removes the selection and keeps the caret where it was (at the end it was
    // dragged to), and EM_GETSEL packs both ends into its result.
    SendMessageW(edit, EM_SETSEL, 2, 9);
    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(Selection(edit), std::make_pair(9u, 9u));
    SendMessageW(edit, EM_SETSEL, 2, 9);
    // The start goes in the low word of the result and the end in the high word.
    EXPECT_EQ(SendMessageW(edit, EM_GETSEL, 0, 0), MAKELRESULT(2, 9));
}

TEST_F(EditTest, TheStylusPlacesTheCaretAndDragsASelection) {
    const wchar_t* text = L"Hello world";
    HWND edit = Edit(0, text);
    test::ClearDrawnTexts();
    POINT from = OnScreen(edit, XOf(edit, text, 6), 5);
    // The drag ends two pixels past the text, and the selection end clamps to 11, the text's
    // length.
    POINT to = OnScreen(edit, XOf(edit, text, 11) + 2, 5);
    test::PenDown(from.x, from.y);
    test::PenMove((from.x + to.x) / 2, from.y);
    test::PenMove(to.x, to.y);
    test::PenUp(to.x, to.y);
    test::PumpUntilIdle();
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(Selection(edit), std::make_pair(6u, 11u));
    // Lifting the pen releases the capture that the drag took.
    EXPECT_EQ(GetCapture(), nullptr);
    const auto selected = test::FindDrawnText(L"world");
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->color, RGB(255, 255, 255)) << "selected text is drawn light on the highlight";

    // A tap places the caret between the characters nearest to it.
    POINT between = OnScreen(edit, XOf(edit, text, 2), 5);
    test::Tap(between.x, between.y);
    test::PumpUntilIdle();
    EXPECT_EQ(Selection(edit), std::make_pair(2u, 2u));
}

TEST_F(EditTest, OneStepUndoesAndUndoingAgainRedoes) {
    HWND edit = Edit(0, L"start");
    EXPECT_FALSE(SendMessageW(edit, EM_CANUNDO, 0, 0)) << "setting the text leaves nothing to undo";
    Focus(edit);
    SendMessageW(edit, EM_SETSEL, 5, 5);
    test::Type(L" one");
    test::PumpUntilIdle();
    EXPECT_TRUE(SendMessageW(edit, EM_CANUNDO, 0, 0));
    // Both undo messages report success. The second undo brings back the text that the first one
    // removed.
    EXPECT_TRUE(SendMessageW(edit, WM_UNDO, 0, 0));
    EXPECT_EQ(TextOf(edit), L"start") << "a run of typing is one step";
    EXPECT_TRUE(SendMessageW(edit, EM_UNDO, 0, 0));
    EXPECT_EQ(TextOf(edit), L"start one");

    // Three backspaces delete "one", which a single undo then restores.
    test::Type(L"\b\b\b");
    test::PumpUntilIdle();
    EXPECT_EQ(TextOf(edit), L"start ");
    SendMessageW(edit, WM_CHAR, 26, 0);  // control-Z
    EXPECT_EQ(TextOf(edit), L"start one") << "a run of deleting is one step too";

    // Replacing the whole text empties the undo buffer, so WM_UNDO fails and changes nothing.
    SetWindowTextW(edit, L"new");
    EXPECT_FALSE(SendMessageW(edit, EM_CANUNDO, 0, 0));
    EXPECT_FALSE(SendMessageW(edit, WM_UNDO, 0, 0));
    EXPECT_EQ(TextOf(edit), L"new");
}

TEST_F(EditTest, CutCopyPasteAndClearGoThroughTheClipboard) {
    HWND edit = Edit(0, L"Hello world");
    SendMessageW(edit, EM_SETSEL, 0, 5);
    SendMessageW(edit, WM_COPY, 0, 0);
    EXPECT_EQ(Clipboard(), L"Hello");
    SendMessageW(edit, WM_CUT, 0, 0);
    EXPECT_EQ(TextOf(edit), L" world");
    // Position 6 is the end of " world", so the paste appends there.
    SendMessageW(edit, EM_SETSEL, 6, 6);
    SendMessageW(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(edit), L" worldHello");
    SendMessageW(edit, EM_SETSEL, 0, 1);
    // Only the leading space is selected. WM_CLEAR deletes it without copying it.
    SendMessageW(edit, WM_CLEAR, 0, 0);
    EXPECT_EQ(TextOf(edit), L"worldHello");
    EXPECT_EQ(Clipboard(), L"Hello") << "clearing leaves the clipboard alone";

    // The keyboard's control characters do the same.
    SendMessageW(edit, EM_SETSEL, 0, 5);
    SendMessageW(edit, WM_CHAR, 24, 0);  // control-X
    EXPECT_EQ(TextOf(edit), L"Hello");
    // The cut replaced "Hello" on the clipboard with "world".
    EXPECT_EQ(Clipboard(), L"world");
    SendMessageW(edit, WM_CHAR, 22, 0);  // control-V
    EXPECT_EQ(TextOf(edit), L"worldHello");

    // A single-line edit pastes only the first line.
    PutOnClipboard(L"first\r\nsecond");
    // Only "first" arrives, because the paste stops at the carriage return.
    SetWindowTextW(edit, L"");
    SendMessageW(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(edit), L"first");
}

TEST_F(EditTest, APasswordEditShowsStarsAndKeepsItsTextOffTheClipboard) {
    HWND edit = Edit(ES_PASSWORD, L"secret");
    test::ClearDrawnTexts();
    // The repaint is forced without erasing, so the texts recorded after the clear come from this
    // paint alone.
    InvalidateRect(edit, nullptr, FALSE);
    test::PumpUntilIdle();
    // The six characters of "secret" show as six stars.
    EXPECT_TRUE(test::FindDrawnText(L"******"));
    EXPECT_FALSE(test::FindDrawnText(L"secret"));
    EXPECT_EQ(TextOf(edit), L"secret");

    // The clipboard is emptied first, so the check below sees only what the copy and the cut put
    // there.
    OpenClipboard(nullptr);
    EmptyClipboard();
    CloseClipboard();
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, WM_COPY, 0, 0);
    SendMessageW(edit, WM_CUT, 0, 0);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_EQ(TextOf(edit), L"secret") << "a cut that cannot copy deletes nothing";
}

TEST_F(EditTest, TheLimitHoldsForTypingAndPastingButNotForSettingText) {
    HWND edit = Edit();
    SendMessageW(edit, EM_LIMITTEXT, 4, 0);
    Focus(edit);
    // Only the first four characters fit under the limit.
    test::Type(L"abcdef");
    test::PumpUntilIdle();
    EXPECT_EQ(TextOf(edit), L"abcd");
    // The selection 1..3 covers "bc". Typing over it frees two places and uses one, so the text
    // becomes "aXd".
    SendMessageW(edit, EM_SETSEL, 1, 3);
    SendMessageW(edit, WM_CHAR, L'X', 0);
    EXPECT_EQ(TextOf(edit), L"aXd") << "typing over a selection makes room";

    PutOnClipboard(L"12345");
    // The caret stands at 2, after the X, and one place is left under the limit, so only "1" of
    // "12345" goes in.
    SendMessageW(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(edit), L"aX1d");
    SetWindowTextW(edit, L"longer than four");
    EXPECT_EQ(TextOf(edit), L"longer than four");
}

TEST_F(EditTest, GetTextCopiesAtMostOneLessThanTheBuffer) {
    HWND edit = Edit(0, L"abcdef");
    wchar_t buffer[8];
    wmemset(buffer, L'#', 8);
    // A buffer size of 4 leaves room for three characters and the null. The result counts only the
    // characters.
    EXPECT_EQ(SendMessageW(edit, WM_GETTEXT, 4, reinterpret_cast<LPARAM>(buffer)), 3);
    EXPECT_EQ(std::wstring(buffer), L"abc");
    // Index 4 still holds its fill character, so nothing was written past the given size.
    EXPECT_EQ(buffer[4], L'#');
    // The length counts the whole text no matter what size was given to WM_GETTEXT.
    EXPECT_EQ(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0), 6);
    EXPECT_EQ(GetWindowTextLengthW(edit), 6);
}

TEST_F(EditTest, TheFontSetIsTheFontUsedAndGiven) {
    HWND edit = Edit(0, L"Big");
    EXPECT_EQ(SendMessageW(edit, WM_GETFONT, 0, 0), 0) << "the system font until one is set";
    LOGFONTW description{};
    // A negative height asks for a character height of 24 pixels, which the drawn rectangle must
    // reach.
    description.lfHeight = -24;
    HFONT font = CreateFontIndirectW(&description);
    // TRUE asks the edit to redraw, and the pump below lets it paint with the new font.
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_EQ(SendMessageW(edit, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
    test::ClearDrawnTexts();
    test::PumpUntilIdle();
    const auto shown = test::FindDrawnText(L"Big");
    ASSERT_TRUE(shown);
    EXPECT_GE(shown->rect.bottom - shown->rect.top, 24);
    // The edit is destroyed before the font is deleted, so it never paints with a deleted handle.
    DestroyWindow(edit);
    DeleteObject(font);
}

TEST_F(EditTest, AMultiLineEditBreaksAtWordsAndReturnStartsALine) {
    // At 60 pixels wide, "one two three" cannot fit on one line and wraps after "two ".
    HWND edit = Edit(ES_MULTILINE, L"", At(10, 10, 60, 80));
    Focus(edit);
    test::ClearDrawnTexts();
    test::Type(L"one two three");
    test::PumpUntilIdle();
    EXPECT_EQ(TextOf(edit), L"one two three");
    const auto first = test::FindDrawnText(L"one two ");
    const auto second = test::FindDrawnText(L"three");
    ASSERT_TRUE(first && second) << "the line breaks after the last word that fits";
    EXPECT_GT(second->rect.top, first->rect.top);

    // A typed carriage return is stored as CR LF.
    test::Type(L"\r4");
    test::PumpUntilIdle();
    EXPECT_EQ(TextOf(edit), L"one two three\r\n4");
    // The first backspace removes "4" and the second removes the CR LF pair.
    test::Type(L"\b\b");
    test::PumpUntilIdle();
    EXPECT_EQ(TextOf(edit), L"one two three") << "backspace takes the line break as one character";

    // With ES_AUTOHSCROLL the line is kept whole and scrolls sideways instead.
    HWND wide = Edit(ES_MULTILINE | ES_AUTOHSCROLL, L"one two three", At(10, 100, 60, 40));
    test::ClearDrawnTexts();
    InvalidateRect(wide, nullptr, FALSE);
    test::PumpUntilIdle();
    // The whole line is drawn as a single text, so no wrap happened.
    EXPECT_TRUE(test::FindDrawnText(L"one two three"));
}

// A subclass of the kind a program uses as a key filter: it swallows digits and passes the
// rest on to the edit's own procedure.
WNDPROC g_editProc = nullptr;

// Digits return 0 without reaching the edit. Every other message goes to the procedure saved in
// g_editProc, which the test must set before any message arrives here.
LRESULT CALLBACK NoDigits(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CHAR && wParam >= L'0' && wParam <= L'9') return 0;
    return CallWindowProcW(g_editProc, hwnd, message, wParam, lParam);
}

TEST_F(EditTest, ASubclassReachesTheEditThroughCallWindowProc) {
    HWND edit = Edit();
    // SetWindowLongPtrW returns the procedure it replaces, which is saved before the edit receives
    // any message through NoDigits.
    g_editProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(NoDigits)));
    ASSERT_TRUE(g_editProc);
    Focus(edit);
    test::Type(L"a1b2c");
    test::PumpUntilIdle();
    EXPECT_EQ(TextOf(edit), L"abc");
    // Undo is available, which shows that the letters went through the edit's normal typing path.
    EXPECT_EQ(SendMessageW(edit, EM_CANUNDO, 0, 0), TRUE);
    // The edit's own procedure is put back before the window is torn down.
    SetWindowLongPtrW(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(g_editProc));
}

TEST_F(EditTest, ASuperclassBuiltFromTheSystemClassIsAWholeEdit) {
    WNDCLASSW wc{};
    ASSERT_TRUE(GetClassInfoW(nullptr, L"EDIT", &wc));
    // The new class forwards to the system edit procedure, so everything except digits behaves as
    // an edit.
    g_editProc = wc.lpfnWndProc;
    wc.lpfnWndProc = NoDigits;
    wc.lpszClassName = L"DigitlessEdit";
    // A null instance matches the one Control passes to CreateWindowExW.
    wc.hInstance = nullptr;
    ASSERT_TRUE(RegisterClassW(&wc));
    HWND edit = Control(L"DigitlessEdit", 0, At(10, 40, 100, 20), kEditId, L"x9");
    EXPECT_EQ(TextOf(edit), L"x9") << "WM_CREATE reached the edit through the superclass";
    SendMessageW(edit, EM_SETSEL, 2, 2);
    // The '7' is swallowed by NoDigits and the 'y' passes through to the edit.
    SendMessageW(edit, WM_CHAR, L'7', 0);
    SendMessageW(edit, WM_CHAR, L'y', 0);
    EXPECT_EQ(TextOf(edit), L"x9y");
    wchar_t name[32];
    GetClassNameW(edit, name, 32);
    EXPECT_EQ(std::wstring(name), L"DigitlessEdit");
    DestroyWindow(edit);
}

}  // namespace

}  // namespace platform::controls::testing
