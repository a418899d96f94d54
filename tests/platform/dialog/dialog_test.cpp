// The dialog manager: templates turned into controls, the dialog procedure's return protocol,
// the modal run with its owner disabled, the keys, and the test's answers.
#include "../window/window_fixture.h"

#include <platform/controls.h>
#include <platform/dialog.h>
#include <platform/display.h>
#include <platform/errors.h>
#include <platform/gdi.h>
#include <platform/input.h>
#include <platform/resource.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>
#include <support/text_tap.h>

#include <algorithm>
#include <functional>
#include <string>

namespace platform::dialog::testing {

namespace {

using window::testing::At;

// Resource identifiers of the dialog templates the tests run, followed by the control identifiers
// of the sign-in template's two edits.
constexpr int kSignIn = 400;
constexpr int kBroken = 401;
constexpr int kPlain = 402;
constexpr int kPick = 403;
constexpr int kName = 1001;
constexpr int kPassword = 1002;

// What a test's dialog procedure does with each message: the function answers (nullopt: not
// handled), and every message is logged.
struct Script {
    // Called after each message is logged; a value is returned as the procedure's result, and
    // nullopt makes the procedure return FALSE.
    std::function<std::optional<INT_PTR>(HWND, UINT, WPARAM, LPARAM)> handle;
    // Every message the procedure received, in order, including those sent before WM_INITDIALOG.
    std::vector<UINT> log;
};
// Global because a dialog procedure gets no context of its own; SetUp sets it and TearDown clears
// it, so a late message finds null and returns FALSE.
Script* g_script = nullptr;

// Returning FALSE, for an unhandled message or with no script, leaves the message to the dialog
// manager's default handling.
INT_PTR CALLBACK TestDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!g_script) return FALSE;
    g_script->log.push_back(message);
    if (g_script->handle) {
        if (std::optional<INT_PTR> result = g_script->handle(dialog, message, wParam, lParam)) return *result;
    }
    return FALSE;
}

// Ends the dialog on IDOK and IDCANCEL with the text of the name field's length and the command.
std::optional<INT_PTR> EndOnButtons(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam) * 100 + GetWindowTextLengthW(GetDlgItem(dialog, kName)));
        return TRUE;
    }
    // TRUE from WM_INITDIALOG lets the dialog manager put the focus on the first tab stop.
    if (message == WM_INITDIALOG) return TRUE;
    return std::nullopt;
}

class DialogTest : public window::testing::WindowTest {
protected:
    // Reads the WS_DISABLED bit straight from the style, so it reflects what the modal run did to
    // the owner.
    static bool Enabled(HWND hwnd) { return !(GetWindowLongW(hwnd, GWL_STYLE) & WS_DISABLED); }

    // Old dialog records are cleared so that indexes into Dialogs() start at this test. The owner
    // is pumped idle before the script is hooked up, so its creation messages are handled before
    // any dialog disables it.
    void SetUp() override {
        WindowTest::SetUp();
        test::ClearDialogs();
        owner_ = Create(WS_VISIBLE, At(0, 26, 240, 294));
        test::PumpUntilIdle();
        g_script = &script_;
    }
    // Unhooks the script before the base class tears windows down, so no late message reaches the
    // script.
    void TearDown() override {
        g_script = nullptr;
        WindowTest::TearDown();
    }

    // Runs a modal dialog from the test program's own resources, owned by owner_; it returns the
    // EndDialog value, or -1 when the dialog cannot be built.
    INT_PTR Run(int id = kSignIn) {
        return DialogBoxParamW(nullptr, MAKEINTRESOURCEW(id), owner_, TestDialogProc, 0);
    }

    // Screen coordinates of the window's centre, rounded down, used as tap targets.
    static POINT CentreOf(HWND hwnd) {
        RECT rect;
        GetWindowRect(hwnd, &rect);
        return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }

    HWND owner_ = nullptr;
    Script script_;
};

TEST_F(DialogTest, TheTemplateBecomesControlsInDialogUnitsOfItsFont) {
    // The queued answer types "ann" into the name field and presses OK after WM_INITDIALOG, so
    // EndOnButtons ends with 100 + 3.
    test::AnswerDialog({{{kName, L"ann"}}, IDOK});
    HWND seen = nullptr;
    script_.handle = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<INT_PTR> {
        if (message == WM_INITDIALOG) seen = dialog;
        return EndOnButtons(dialog, message, wParam, lParam);
    };
    EXPECT_EQ(Run(), IDOK * 100 + 3);
    ASSERT_EQ(test::Dialogs().size(), 1u);
    const test::DialogRecord& record = test::Dialogs()[0];
    EXPECT_EQ(record.title, L"Sign in");
    EXPECT_TRUE(record.answered);
    EXPECT_EQ(record.result, IDOK * 100 + 3);
    struct Want {
        const wchar_t* className;
        int id;
        const wchar_t* text;
        RECT units;
    };
    const Want want[] = {
        {L"Static", 0xFFFF, L"Name:", {4, 4, 44, 14}},        {L"Edit", kName, L"", {48, 4, 112, 16}},
        {L"Static", 0xFFFF, L"Password:", {4, 20, 44, 30}},   {L"Edit", kPassword, L"", {48, 20, 112, 32}},
        {L"Button", IDOK, L"OK", {10, 60, 54, 74}},           {L"Button", IDCANCEL, L"Cancel", {64, 60, 108, 74}},
    };
    ASSERT_EQ(record.controls.size(), std::size(want));

    // The base units of 8-point Tahoma at 96 dots per inch: its average letter width and height.
    LOGFONTW description{};
    // 8 points at 96 dots per inch is 8 * 96 / 72, about 10.7 pixels, rounded to 11; a negative
    // height selects the character height.
    description.lfHeight = -11;
    wcscpy(description.lfFaceName, L"Tahoma");
    HFONT font = CreateFontIndirectW(&description);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE letters;
    GetTextExtentPoint32W(dc, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
    TEXTMETRICW metrics;
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    // cx is the 52 letters' total width over 52, rounded: if they measure 312 pixels, 312 / 26 =
    // 12 and (12 + 1) / 2 = 6. cy is the font's full height.
    int cx = (letters.cx / 26 + 1) / 2, cy = metrics.tmHeight;
    // Rounds to the nearest pixel. With cx = 6, an x of 48 dialog units gives (48 * 6 + 2) / 4 =
    // 72, since x units are quarters of cx and y units eighths of cy.
    auto scale = [](int v, int num, int den) { return (v * num + den / 2) / den; };

    for (std::size_t i = 0; i < std::size(want); ++i) {
        const test::DialogControlRecord& got = record.controls[i];
        EXPECT_EQ(got.className, want[i].className) << i;
        EXPECT_EQ(got.id, want[i].id) << i;
        // The record keeps the texts WM_INITDIALOG left, which is why the edits are empty although
        // the answer later typed "ann".
        EXPECT_EQ(got.text, want[i].text) << i << ": texts as WM_INITDIALOG left them, before the answer";
        EXPECT_EQ(got.rect.left, scale(want[i].units.left, cx, 4)) << i;
        EXPECT_EQ(got.rect.top, scale(want[i].units.top, cy, 8)) << i;
        EXPECT_EQ(got.rect.right, scale(want[i].units.right, cx, 4)) << i;
        EXPECT_EQ(got.rect.bottom, scale(want[i].units.bottom, cy, 8)) << i;
        EXPECT_TRUE(got.style & WS_CHILD) << i;
    }
    // seen was captured during WM_INITDIALOG, so it names the dialog's window after it is gone.
    EXPECT_FALSE(IsWindow(seen)) << "the dialog is destroyed when it ends";
}

TEST_F(DialogTest, TheProcedureSeesInitDialogFirstWithTheFirstTabStopAndTheDialogIsPlacedByItsOwner) {
    HWND firstStop = nullptr, focusAfter = nullptr;
    LONG_PTR firstId = 0;
    // origin starts as 10 by 10 dialog units, which the test expects to be the template's
    // position; MapDialogRect turns it into pixels.
    RECT placed{}, origin{10, 10, 0, 0};
    HFONT dialogFont = nullptr, editFont = nullptr;
    // Everything is read during WM_INITDIALOG. Only the focus check waits in test::Call, because
    // the focus moves only after the procedure returns TRUE.
    script_.handle = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_INITDIALOG) {
            firstStop = reinterpret_cast<HWND>(wParam);
            firstId = GetWindowLongPtrW(firstStop, GWL_ID);
            GetWindowRect(dialog, &placed);
            MapDialogRect(dialog, &origin);
            dialogFont = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
            editFont = reinterpret_cast<HFONT>(SendDlgItemMessageW(dialog, kName, WM_GETFONT, 0, 0));
            test::Call([&, dialog] {
                focusAfter = GetFocus();
                EndDialog(dialog, 9);
            });
            return TRUE;
        }
        return std::nullopt;
    };
    EXPECT_EQ(Run(), 9);
    ASSERT_FALSE(script_.log.empty());
    // WM_SETFONT must arrive first, so a procedure already has its font when it sets up its
    // controls in WM_INITDIALOG.
    EXPECT_EQ(script_.log.front(), static_cast<UINT>(WM_SETFONT)) << "the font comes before WM_INITDIALOG";
    EXPECT_EQ(script_.log[1], static_cast<UINT>(WM_INITDIALOG));
    EXPECT_EQ(firstId, kName);
    EXPECT_EQ(focusAfter, firstStop) << "TRUE from WM_INITDIALOG puts the focus on the first tab stop";
    EXPECT_TRUE(dialogFont);
    EXPECT_EQ(editFont, dialogFont);
    // The template's position is in the owner's client coordinates: the owner stands at (0, 26).
    EXPECT_EQ(placed.left, origin.left);
    // The owner's left edge is at 0, so only the top is shifted by 26.
    EXPECT_EQ(placed.top, 26 + origin.top);
}

TEST_F(DialogTest, TheSystemsDialogBaseUnitsAreThoseOfADialogWithoutAFont) {
    // The two scales run in order, so single holds the first pass's units when the second compares
    // against them.
    LONG single = 0;
    for (int scale : {1, 2}) {
        ASSERT_TRUE(StartDisplay(DisplayOptions{scale, true, 0}));
        const LONG units = GetDialogBaseUnits();
        if (scale == 1) single = units;
        // kPlain's template names no font, so its dialog units must equal the system's base units.
        auto resource = FindResourceW(nullptr, MAKEINTRESOURCEW(kPlain), RT_DIALOG);
        auto data = static_cast<LPCDLGTEMPLATE>(LockResource(LoadResource(nullptr, resource)));
        HWND dialog = CreateDialogIndirectParamW(nullptr, data, nullptr, TestDialogProc, 0);
        ASSERT_TRUE(dialog);
        // 4 dialog units across are one cx and 8 down are one cy, so the mapped rectangle is the
        // base units in pixels.
        RECT quarterAndEighth{0, 0, 4, 8};
        MapDialogRect(dialog, &quarterAndEighth);
        EXPECT_EQ(LOWORD(units), quarterAndEighth.right) << scale;
        EXPECT_EQ(HIWORD(units), quarterAndEighth.bottom) << scale;
        if (scale == 2) {
            EXPECT_GT(HIWORD(units), HIWORD(single)) << "the doubled screen's font is larger";
        }
        DestroyWindow(dialog);
    }
}

TEST_F(DialogTest, TheReturnProtocolOfTheDialogProcedure) {
    // A brush of a colour unlikely to be used anywhere else, so its handle can only have come from
    // the procedure.
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    script_.handle = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
        switch (message) {
            // WM_INITDIALOG is one of the messages whose return value is passed straight through,
            // whatever it is.
            case WM_INITDIALOG: return 1234;
            case WM_COMMAND:
                if (LOWORD(wParam) == 77) {
                    // The caller must get -5 from DWL_MSGRESULT, not 999, since any nonzero return
                    // only means "handled".
                    SetWindowLongW(dialog, DWL_MSGRESULT, -5);
                    return 999;  // TRUE: the result is DWL_MSGRESULT, not this
                }
                return std::nullopt;
            case WM_CTLCOLORSTATIC: return reinterpret_cast<INT_PTR>(brush);
            default: return std::nullopt;
        }
    };
    auto resource = FindResourceW(nullptr, MAKEINTRESOURCEW(kSignIn), RT_DIALOG);
    auto data = static_cast<LPCDLGTEMPLATE>(LockResource(LoadResource(nullptr, resource)));
    HWND dialog = CreateDialogIndirectParamW(nullptr, data, owner_, TestDialogProc, 0);
    ASSERT_TRUE(dialog);
    // It is created with owner_ but not run modally, so it neither shows itself nor disables the
    // owner.
    EXPECT_FALSE(IsWindowVisible(dialog)) << "a modeless dialog without WS_VISIBLE stays hidden";

    struct Case {
        const char* what;
        UINT message;
        WPARAM wParam;
        LRESULT want;
    };
    const Case cases[] = {
        {"WM_INITDIALOG returns its own result", WM_INITDIALOG, 0, 1234},
        {"handled: DWL_MSGRESULT, read as 32 bits", WM_COMMAND, 77, -5},
        {"a colour message returns its own result", WM_CTLCOLORSTATIC, 0, reinterpret_cast<LRESULT>(brush)},
        {"unhandled: the dialog's default (its font)", WM_GETFONT, 0,
         reinterpret_cast<LRESULT>(SendMessageW(dialog, WM_GETFONT, 0, 0))},
    };
    for (const Case& c : cases) EXPECT_EQ(SendMessageW(dialog, c.message, c.wParam, 0), c.want) << c.what;

    // The procedure can be read and replaced through DWL_DLGPROC, and DWL_USER is the program's.
    EXPECT_EQ(GetWindowLongPtrW(dialog, DWL_DLGPROC), reinterpret_cast<LONG_PTR>(TestDialogProc));
    SetWindowLongPtrW(dialog, DWL_USER, reinterpret_cast<LONG_PTR>(&script_));
    EXPECT_EQ(GetWindowLongPtrW(dialog, DWL_USER), reinterpret_cast<LONG_PTR>(&script_));
    // An unknown identifier gives null and sets the last error.
    EXPECT_EQ(GetDlgItem(dialog, 4242), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CONTROL_ID_NOT_FOUND));
    EXPECT_FALSE(EndDialog(dialog, 1)) << "a modeless dialog is not ended this way";
    DestroyWindow(dialog);
    DeleteObject(brush);
}

TEST_F(DialogTest, TheOwnerIsDisabledWhileTheDialogRunsAndActiveAgainAfter) {
    // A child of the owner is passed as owner below, to check that the dialog disables the
    // top-level window instead.
    HWND child = Create(WS_VISIBLE | WS_CHILD, At(0, 0, 50, 50), owner_);
    bool ownerEnabled = true;
    bool tapReachedOwner = false;
    OnMessage([&](const window::testing::Received& r) -> std::optional<LRESULT> {
        if (r.hwnd == owner_ && r.message == WM_LBUTTONDOWN) tapReachedOwner = true;
        return std::nullopt;
    });
    script_.handle = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_INITDIALOG) {
            // The nested Call makes EndDialog run only after the tap has been delivered, so the
            // tap is tested while the dialog is still open.
            test::Call([&, dialog] {
                ownerEnabled = Enabled(owner_);
                test::Tap(230, 280);  // on the owner, outside the dialog
                test::Call([dialog] { EndDialog(dialog, 3); });
            });
        }
        return std::nullopt;
    };
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(kSignIn), child, TestDialogProc, 0), 3)
        << "a child given as owner stands for its top-level window";
    EXPECT_FALSE(ownerEnabled);
    EXPECT_FALSE(tapReachedOwner);
    // After the dialog ends, the owner must be enabled again and get the activation back.
    EXPECT_TRUE(Enabled(owner_));
    EXPECT_EQ(GetActiveWindow(), owner_);
}

TEST_F(DialogTest, ADialogIsFilledInAndOkayedByTapsAlone) {
    script_.handle = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<INT_PTR> {
        if (message == WM_INITDIALOG) {
            // Runs inside the modal loop, once the controls exist and have their places; "bob"
            // gives 100 + 3, and answered stays false because no queued answer was used.
            test::Call([dialog] {
                POINT name = CentreOf(GetDlgItem(dialog, kName));
                POINT ok = CentreOf(GetDlgItem(dialog, IDOK));
                test::Tap(name.x, name.y);
                test::Type(L"bob");
                test::Tap(ok.x, ok.y);
            });
        }
        return EndOnButtons(dialog, message, wParam, lParam);
    };
    EXPECT_EQ(Run(), IDOK * 100 + 3);
    ASSERT_EQ(test::Dialogs().size(), 1u);
    EXPECT_FALSE(test::Dialogs()[0].answered);
    EXPECT_EQ(test::Dialogs()[0].result, IDOK * 100 + 3);
}

TEST_F(DialogTest, TabMovesBetweenTabStopsReturnPressesTheDefaultAndEscapeCancels) {
    std::vector<int> focused;
    script_.handle = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<INT_PTR> {
        if (message == WM_INITDIALOG) {
            // Text in the password field makes the selection made by the tab key measurable: 2
            // characters.
            SetDlgItemTextW(dialog, kPassword, L"pw");
            // The focus starts on the name field, so Tab reaches the password field, Tab again
            // reaches OK, and Shift+Tab goes back; Return then presses the default OK button with
            // the name empty, giving 100.
            test::PressKey(VK_TAB);
            test::Call([&] { focused.push_back(static_cast<int>(GetWindowLongPtrW(GetFocus(), GWL_ID))); });
            test::PressKey(VK_TAB);
            test::Call([&] { focused.push_back(static_cast<int>(GetWindowLongPtrW(GetFocus(), GWL_ID))); });
            test::KeyDown(VK_SHIFT);
            test::PressKey(VK_TAB);
            test::KeyUp(VK_SHIFT);
            test::Call([&, dialog] {
                focused.push_back(static_cast<int>(GetWindowLongPtrW(GetFocus(), GWL_ID)));
                DWORD start = 0, end = 0;
                SendDlgItemMessageW(dialog, kPassword, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                                    reinterpret_cast<LPARAM>(&end));
                focused.push_back(static_cast<int>(end - start));
            });
            test::PressKey(VK_RETURN);
        }
        return EndOnButtons(dialog, message, wParam, lParam);
    };
    EXPECT_EQ(Run(), IDOK * 100);
    EXPECT_EQ(focused, (std::vector<int>{kPassword, IDOK, kPassword, 2}))
        << "the edit reached by the tab key has its text selected";

    script_.handle = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<INT_PTR> {
        // Escape acts as the Cancel button: 2 * 100 + 0.
        if (message == WM_INITDIALOG) test::PressKey(VK_ESCAPE);
        return EndOnButtons(dialog, message, wParam, lParam);
    };
    EXPECT_EQ(Run(), IDCANCEL * 100);
}

TEST_F(DialogTest, NextDlgCtlMovesTheFocusToTheControlNamed) {
    LONG_PTR named = 0;
    script_.handle = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<INT_PTR> {
        if (message == WM_INITDIALOG) {
            test::Call([&, dialog] {
                // With lParam TRUE, wParam is the handle of the control to focus; with FALSE and
                // 0, the focus moves to the next tab stop and wraps from Cancel back to the name
                // field.
                SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDCANCEL)), TRUE);
                named = GetWindowLongPtrW(GetFocus(), GWL_ID);
                SendMessageW(dialog, WM_NEXTDLGCTL, 0, FALSE);  // the next one, going round
                test::Call([dialog] { EndDialog(dialog, static_cast<INT_PTR>(GetWindowLongPtrW(GetFocus(), GWL_ID))); });
            });
        }
        return EndOnButtons(dialog, message, wParam, lParam);
    };
    EXPECT_EQ(Run(), kName);
    EXPECT_EQ(named, IDCANCEL);
}

TEST_F(DialogTest, QuitEndsTheDialogAndReachesTheLoopsAroundIt) {
    script_.handle = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
        // The quit ends the modal run with 0 and is posted again, so the loop outside still gets
        // WM_QUIT with its code 7.
        if (message == WM_INITDIALOG) test::Call([] { PostQuitMessage(7); });
        (void)dialog;
        return std::nullopt;
    };
    EXPECT_EQ(Run(), 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_TRUE(Enabled(owner_));
}

// Headless with no input to come: the dialog is cancelled at once, as a tap on its Cancel button
// would, or ended with IDCANCEL where that does not end it, and says what it would have shown.
// So is one whose input is used up while it is open: what was typed into it is not taken.
TEST_F(DialogTest, ADialogNoOneCanAnswerIsCancelledAndSaysItsTextsOnTheStandardError) {
    // The result depends on who ends the dialog. With endsOnCancel, EndOnButtons ends it on the
    // Cancel command with 200 plus the name's length: 200 with no input, and 203 when "ann" was
    // typed before the input ran out. Otherwise every WM_COMMAND is swallowed and the dialog
    // manager ends the dialog with plain IDCANCEL.
    const struct {
        bool endsOnCancel;
        const wchar_t* typed;  // into the name field before the input ends (null: no input at all)
        INT_PTR result;
    } cases[] = {
        {true, nullptr, IDCANCEL * 100 + 0},
        {false, nullptr, IDCANCEL},
        {true, L"ann", IDCANCEL * 100 + 3},
        {false, L"ann", IDCANCEL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endsOnCancel);
        SCOPED_TRACE(c.typed ? "typed" : "no input");
        script_.handle = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<INT_PTR> {
            if (message == WM_INITDIALOG && c.typed) test::Type(c.typed);
            if (!c.endsOnCancel && message == WM_COMMAND) return TRUE;
            return EndOnButtons(dialog, message, wParam, lParam);
        };
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(Run(), c.result);
        // The title, then each label, then the notice on one line, whether or not anything was
        // typed.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Sign in: Name: Password: [Cancel: no one can answer]\n");
        EXPECT_EQ(test::Dialogs().back().result, c.result);
        EXPECT_TRUE(Enabled(owner_));
    }
}

TEST_F(DialogTest, ADialogThatCannotBeBuiltFailsAndLeavesTheOwnerAlone) {
    // kBroken names a control class that does not exist, and 4999 is no resource at all. Both must
    // fail with -1 before WM_INITDIALOG and leave the owner enabled.
    EXPECT_EQ(Run(kBroken), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
    EXPECT_EQ(Run(4999), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_TRUE(Enabled(owner_));
    EXPECT_EQ(std::count(script_.log.begin(), script_.log.end(), static_cast<UINT>(WM_INITDIALOG)), 0);
}

TEST_F(DialogTest, ATemplateWithAListBoxAndAComboBoxMakesADialogToPickFrom) {
    constexpr int kList = 1003, kCombo = 1004;
    std::vector<WPARAM> told;
    script_.handle = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_INITDIALOG) {
            for (const wchar_t* text : {L"Cash", L"Bank", L"Card"})
                SendDlgItemMessageW(dialog, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
            for (const wchar_t* text : {L"Daily", L"Weekly", L"Monthly"})
                SendDlgItemMessageW(dialog, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
            // CB_SETCURSEL sends no notification, so the first command logged comes from the tap.
            SendDlgItemMessageW(dialog, kCombo, CB_SETCURSEL, 0, 0);
            RECT field;
            GetWindowRect(GetDlgItem(dialog, kCombo), &field);
            // A tap near the left of the combo's field opens its list, and TapTextWhenShown then
            // taps the named items: "Monthly" is combo index 2 and "Bank" is list index 1, so OK
            // ends with 1 * 10 + 2 = 12.
            test::Tap(field.left + 5, (field.top + field.bottom) / 2);
            TapTextWhenShown(L"Monthly");
            TapTextWhenShown(L"Bank");
            test::Call([dialog] {
                POINT ok = CentreOf(GetDlgItem(dialog, IDOK));
                test::Tap(ok.x, ok.y);
            });
            return TRUE;
        }
        // Logs every command except OK; filling and selecting by message must add nothing here,
        // only the two selection changes made by taps.
        if (message == WM_COMMAND && LOWORD(wParam) != IDOK) told.push_back(wParam);
        if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
            EndDialog(dialog, SendDlgItemMessageW(dialog, kList, LB_GETCURSEL, 0, 0) * 10 +
                                  SendDlgItemMessageW(dialog, kCombo, CB_GETCURSEL, 0, 0));
            return TRUE;
        }
        return std::nullopt;
    };
    test::ClearDrawnTexts();
    EXPECT_EQ(Run(kPick), 1 * 10 + 2);
    EXPECT_EQ(told, (std::vector<WPARAM>{MAKEWPARAM(kCombo, CBN_SELCHANGE), MAKEWPARAM(kList, LBN_SELCHANGE)}));
    const auto& controls = test::Dialogs().back().controls;
    // The template holds exactly three controls, and the first two must be the list box and the
    // combo box, in template order.
    ASSERT_EQ(controls.size(), 3u);
    EXPECT_EQ(controls[0].className, L"ListBox");
    EXPECT_EQ(controls[1].className, L"ComboBox");
}

}  // namespace

}  // namespace platform::dialog::testing
