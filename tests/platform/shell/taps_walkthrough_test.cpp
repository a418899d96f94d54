// A user's way through the menu bar, a dialog, a message box and a popup menu, by taps and
// typing alone: each step finds on the screen what the previous one drew.
#include "../window/window_fixture.h"

#include <platform/controls.h>
#include <platform/dialog.h>
#include <platform/input.h>
#include <platform/menu.h>
#include <platform/menubar.h>
#include <platform/resource.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>

#include <string>

namespace platform::shell::testing {

namespace {

using window::testing::At;

// The command the menu bar's "Account" item sends to main; the handler below reacts only to this
// id, and the first popup-menu record is expected to return it.
constexpr int kNewAccount = 501;  // "New" ▸ "Account" of the test's menu bar 210
constexpr int kSignIn = 400;      // the test's dialog: a name, a password, OK and Cancel
// Id of the name edit control in dialog kSignIn; SignInProc taps it to give it the focus and later
// reads its text.
constexpr int kName = 1001;

// Taps the middle of the text drawn last as `label`.
void TapLabel(const wchar_t* label) {
    // ASSERT_TRUE in this void helper ends only TapLabel on failure, not the test; the test then
    // fails later when the expected step never happened.
    const auto shown = test::FindDrawnText(label);
    ASSERT_TRUE(shown) << "nothing on the screen shows this";
    // The tap lands on the centre of the drawn text's rectangle, e.g. left 10 and right 50 give x
    // 30.
    test::Tap((shown->rect.left + shown->rect.right) / 2, (shown->rect.top + shown->rect.bottom) / 2);
}

// Used for controls that show no label of their own, such as the edit box, by tapping the centre
// of the window's screen rectangle.
void TapWindow(HWND hwnd) {
    RECT rect;
    GetWindowRect(hwnd, &rect);
    test::Tap((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

// Globals because SignInProc is a plain callback that cannot capture; the test reads them after
// the dialog has ended.
std::wstring g_name;
int g_confirmed = 0;

// Asks before it lets the dialog end with OK.
INT_PTR CALLBACK SignInProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        // The taps go through test::Call because the dialog is not yet displayed when
        // WM_INITDIALOG arrives; they type the name and press OK, which leads into the IDOK branch
        // below.
        test::Call([dialog] {
            TapWindow(GetDlgItem(dialog, kName));
            test::Type(L"Cash");
            TapWindow(GetDlgItem(dialog, IDOK));
        });
        return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        // GetDlgItemTextW cuts longer text to 31 characters plus the terminator.
        wchar_t name[32];
        GetDlgItemTextW(dialog, kName, name, 32);
        g_name = name;
        // The tap is handed over before MessageBoxW, because MessageBoxW does not return until the
        // box is answered.
        test::Call([] { TapLabel(L"Yes"); });
        g_confirmed = MessageBoxW(dialog, (L"Save the account " + g_name + L"?").c_str(), L"Orvik Pursa", MB_YESNO);
        // Only Yes ends the dialog; on No it stays open and waits for another OK.
        if (g_confirmed == IDYES) EndDialog(dialog, IDOK);
        return TRUE;
    }
    return FALSE;
}

class TapsWalkthrough : public window::testing::WindowTest {};

TEST_F(TapsWalkthrough, MenuBarDialogMessageBoxAndPopupMenuByTapsAlone) {
    // The clears drop records left by earlier tests, so the counts checked below cover only this
    // walkthrough.
    test::ClearDialogs();
    test::ClearMessageBoxes();
    test::ClearPopupMenus();
    HWND main = Create(WS_VISIBLE, At(0, 26, 240, 294));
    SHMENUBARINFO info{};
    info.cbSize = sizeof info;
    info.hwndParent = main;
    info.nToolBarId = 210;
    ASSERT_TRUE(SHCreateMenuBar(&info));
    HMENU context = CreatePopupMenu();
    AppendMenuW(context, MF_STRING, 1, L"Open");
    AppendMenuW(context, MF_STRING, 2, L"Rename");

    INT_PTR dialogResult = 0;
    BOOL chosen = 0;
    // The whole rest of the walkthrough runs inside main's WM_COMMAND: first the dialog, then the
    // context menu. nullopt leaves every other message to normal handling.
    OnMessage([&](const window::testing::Received& r) -> std::optional<LRESULT> {
        if (r.hwnd != main || r.message != WM_COMMAND || LOWORD(r.wParam) != kNewAccount) return std::nullopt;
        dialogResult = DialogBoxParamW(nullptr, MAKEINTRESOURCEW(kSignIn), main, SignInProc, 0);
        // With TPM_RETURNCMD, TrackPopupMenuEx returns the chosen id, 2 for "Rename", instead of
        // posting WM_COMMAND.
        test::Call([] { TapLabel(L"Rename"); });
        chosen = TrackPopupMenuEx(context, TPM_RETURNCMD | TPM_CENTERALIGN, 120, 150, main, nullptr);
        return 0;
    });

    // Only what is drawn from here on is searched, so "New" is found on the freshly drawn menu
    // bar.
    test::ClearDrawnTexts();
    test::PumpUntilIdle();
    // Tapping "New" opens the bar's menu; only then is "Account" drawn and tapped.
    test::Call([] { TapLabel(L"New"); });
    test::Call([] { TapLabel(L"Account"); });
    // This pump runs the handler with its nested dialog, message box and menu loops to the end.
    test::PumpUntilIdle();

    EXPECT_EQ(dialogResult, IDOK);
    EXPECT_EQ(g_name, L"Cash");
    EXPECT_EQ(g_confirmed, IDYES);
    EXPECT_EQ(chosen, 2);
    ASSERT_EQ(test::Dialogs().size(), 1u);
    EXPECT_FALSE(test::Dialogs()[0].answered);
    ASSERT_EQ(test::MessageBoxes().size(), 1u);
    EXPECT_EQ(test::MessageBoxes()[0].text, L"Save the account Cash?");
    EXPECT_FALSE(test::MessageBoxes()[0].answered);
    ASSERT_EQ(test::PopupMenus().size(), 2u) << "the menu bar's menu and the context menu";
    EXPECT_EQ(test::PopupMenus()[0].result, static_cast<UINT>(kNewAccount));
    EXPECT_EQ(test::PopupMenus()[1].result, 2u);
    // Once the modals have closed, activation is back on main.
    EXPECT_EQ(GetActiveWindow(), main);
    EXPECT_TRUE(IsWindowVisible(info.hwndMB));
    // The handler is removed before the context menu it refers to is destroyed.
    OnMessage(nullptr);
    DestroyMenu(context);
}

}  // namespace

}  // namespace platform::shell::testing
