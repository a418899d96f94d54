// Dialogs bound to objects: a modal run from the program's About template, the handlers the
// dialog procedure reaches, OK and Cancel, the tap on an unnamed label, the owner, scrolling
// when the dialog gets lower, and the layout manager.
#include "framework_fixture.h"

#include "framework/CeDialog.h"
#include "framework/CeLayoutManager.h"
#include "framework/CeScrollDialog.h"

#include <platform/controls.h>
#include <platform/display.h>
#include <platform/input.h>
#include <platform/shell.h>
#include <platform/test/input.h>

#include <string>

using namespace framework_test;
using Log = std::vector<std::string>;

namespace {

// Every dialog here is built from this template, so the child indices used below (1, 2 and 3), the
// id 1002 and the centring, scrolling and fitting figures all depend on its controls and size.
constexpr UINT kAboutTemplate = 100;

// Records the dialog handlers it reaches; `act` runs inside OnInitDialog.
template <class Base>
class RecordingDialog : public Base {
public:
    // The flags are written after the base is constructed and before DoModal or CreateModeless
    // runs, so they are in place when the dialog is created; the default 0 gives the centring and
    // fitting behaviour tested below.
    explicit RecordingDialog(DWORD flags = 0) : Base(kAboutTemplate) { Base::shellFlags_ = flags; }
    // Handler names in the order the dialog procedure reached them; tests compare the whole
    // sequence, so an extra or a missing call fails them.
    Log log;
    // Runs with the dialog's handle inside OnInitDialog and before the base's version, so it can
    // send messages during initialisation or read the client size the template gave.
    std::function<void(HWND)> duringInit;

    void OnAttach(HWND) override { log.push_back("attach"); }
    // The modal test expects plain "detach", so the handle has already been unbound when OnDetach
    // is called.
    void OnDetach(HWND, int) override { log.push_back(Base::GetHandle() ? "detach bound" : "detach"); }
    int OnInitDialog() override {
        log.push_back("init");
        if (duringInit) duringInit(Base::GetHandle());
        return Base::OnInitDialog();
    }
    // The modal test's log holds "ok" but no "command 1", so IDOK reaches OnOK without passing
    // through OnCommand; IDCANCEL likewise reaches OnCancel.
    void OnOK() override {
        log.push_back("ok");
        Base::OnOK();
    }
    void OnCancel() override {
        log.push_back("cancel");
        Base::OnCancel();
    }
    LRESULT OnCommand(WPARAM wParam, LPARAM, bool& handled) override {
        log.push_back("command " + std::to_string(LOWORD(wParam)));
        // Marks the command as handled so the base does nothing more with it; only the log entry
        // remains.
        handled = true;
        return 0;
    }
    LRESULT OnNotify(WPARAM wParam, LPARAM, bool&) override {
        log.push_back("notify " + std::to_string(wParam));
        return 0;
    }
    void OnSettingChange(UINT flag, LPARAM lParam, bool& handled) override {
        // The base runs first because it sets `handled`, which tells whether it passed the change
        // on to the shell; the log entry records that outcome.
        Base::OnSettingChange(flag, lParam, handled);
        log.push_back(std::string("setting ") + (handled ? "shell" : "not shell"));
    }
};

using AboutDialog = RecordingDialog<CeDialog>;

class DialogTest : public FrameworkTest {};

// Walks the child windows in the parent's order rather than looking up control ids: index 0 is the
// first child and index 2 the third; the result is null if there are fewer children than the index
// asks for.
HWND ChildWithId(HWND dialog, int index) {
    HWND child = GetWindow(dialog, GW_CHILD);
    for (int i = 0; child && i < index; ++i) child = GetWindow(child, GW_HWNDNEXT);
    return child;
}

}  // namespace

TEST_F(DialogTest, AModalRunReachesTheHandlersAndEndsWithTheValueOfOK) {
    AboutDialog dialog;
    dialog.duringInit = [](HWND hwnd) {
        // Commands and notifications that arrive while the dialog initialises are not handed on.
        SendMessageW(hwnd, WM_COMMAND, 1234, 0);
        SendMessageW(hwnd, WM_NOTIFY, 5, 0);
    };
    // The lambda uses GetHandle, so it has to run while DoModal's loop has the dialog up; these
    // messages arrive after initialisation and are expected in the log.
    platform::test::Call([&] {
        SendMessageW(dialog.GetHandle(), WM_COMMAND, 4321, 0);
        SendMessageW(dialog.GetHandle(), WM_NOTIFY, 6, 0);
        SendMessageW(dialog.GetHandle(), WM_COMMAND, IDOK, 0);
    });
    // The value given to IDOK's handling becomes DoModal's result, and the log shows attach, init,
    // the two forwarded messages, OK and then detach, in that order.
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.log, (Log{"attach", "init", "command 4321", "notify 6", "ok", "detach"}));
    // After the modal run the object no longer holds a window handle.
    EXPECT_EQ(dialog.GetHandle(), nullptr);

    AboutDialog cancelled;
    platform::test::Call([&] { SendMessageW(cancelled.GetHandle(), WM_COMMAND, IDCANCEL, 0); });
    // IDCANCEL goes through OnCancel, and DoModal returns IDCANCEL.
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
}

TEST_F(DialogTest, ATapOnAnUnnamedLabelMovesTheFocusToTheControlAfterIt) {
    AboutDialog dialog;
    platform::test::Call([&] {
        HWND dlg = dialog.GetHandle();
        HWND name = ChildWithId(dlg, 1);      // "Orvik Pursa", id -1
        HWND version = ChildWithId(dlg, 2);   // id 1002
        HWND notice = ChildWithId(dlg, 3);    // the last control
        // Checks the index so that the focus assertions below compare against the intended
        // control.
        EXPECT_EQ(GetWindowLongW(version, GWL_ID), 1002);
        // The low word 0xFFFF is the id of a label without a name and the high word 0 is the
        // notification code; lParam carries the sending label. The focus moves to the next child
        // in the parent's order.
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(0xFFFF, 0), reinterpret_cast<LPARAM>(name));
        EXPECT_EQ(GetFocus(), version);
        SetFocus(name);
        // The same label with notification code 5 is ignored, so the focus set just before stays
        // where it is.
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(0xFFFF, 5), reinterpret_cast<LPARAM>(name));
        EXPECT_EQ(GetFocus(), name) << "another notification moves nothing";
        // Giving the last control the unnamed id makes it count as such a label; it has no next
        // sibling, so the tap cannot move the focus.
        SetWindowLongW(notice, GWL_ID, 0xFFFF);
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(0xFFFF, 0), reinterpret_cast<LPARAM>(notice));
        EXPECT_EQ(GetFocus(), name) << "nothing follows the last control";
        // EndDialog's value, 7, becomes DoModal's result.
        EndDialog(dlg, 7);
    });
    EXPECT_EQ(dialog.DoModal(), 7);
    // No "command 65535" entry appears, so these taps are consumed before OnCommand would see
    // them.
    EXPECT_EQ(dialog.log, (Log{"attach", "init", "detach"})) << "the label taps were handled and reached no handler";
}

TEST_F(DialogTest, TheOwnerOfAChildIsItsTopLevelWindowAndOKOnAModelessDialogDoesNothing) {
    CeElementPanel* panel = MakePanel(RECT{0, 60, 100, 100});
    // A child two levels down is passed as the dialog's parent, to show that the owner is taken
    // from its top-level window.
    HWND child = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, panel->GetHandle(), nullptr,
                                 nullptr, nullptr);
    AboutDialog dialog;
    // The frame is the window above the fixture's background, and it is expected to be the
    // top-level window.
    HWND frame = GetParent(Background());
    platform::test::Call([&] {
        // Disabled while the modal loop runs, which shows that the owner was resolved up from the
        // edit control to the frame.
        EXPECT_TRUE(GetWindowLongW(frame, GWL_STYLE) & WS_DISABLED) << "the top-level window is the owner";
        EndDialog(dialog.GetHandle(), 1);
    });
    dialog.DoModal(nullptr, child);
    // Once DoModal returns, the owner is enabled again.
    EXPECT_FALSE(GetWindowLongW(frame, GWL_STYLE) & WS_DISABLED);

    AboutDialog modeless;
    ASSERT_TRUE(modeless.CreateModeless(nullptr, Background()));
    // Sent directly to a modeless dialog, IDOK leaves the window alive.
    SendMessageW(modeless.GetHandle(), WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(IsWindow(modeless.GetHandle())) << "OK ends modal dialogs only";
    // Aggregate order: hwnd, message, wParam, lParam, time, point.
    MSG msg{modeless.GetHandle(), WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    // The static check claims messages aimed at a live modeless dialog; messages for other windows
    // are not claimed.
    EXPECT_TRUE(CeDialog::IsModelessDialogMessage(&msg));
    MSG other{Background(), WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    EXPECT_FALSE(CeDialog::IsModelessDialogMessage(&other));
    DestroyWindow(modeless.GetHandle());
    // After DestroyWindow the same message is no longer claimed, so destroying the dialog removes
    // it from the set the check consults.
    EXPECT_FALSE(CeDialog::IsModelessDialogMessage(&msg)) << "a destroyed dialog leaves the set";
}

TEST_F(DialogTest, OnlyAFullScreenDialogPassesSettingChangesToTheShell) {
    // Flags 1 and 5 differ only in the bit 4 that the assertion checks: 1 & 4 is 0 and gives "not
    // shell", while 5 & 4 is 4 and gives "shell".
    for (DWORD flags : {DWORD{1}, DWORD{5}}) {
        AboutDialog dialog(flags);
        platform::test::Call([&] {
            SendMessageW(dialog.GetHandle(), WM_SETTINGCHANGE, SPI_SETSIPINFO, 0);
            EndDialog(dialog.GetHandle(), 1);
        });
        dialog.DoModal();
        // Entry 2 follows "attach" and "init", so it is the only setting change logged.
        EXPECT_EQ(dialog.log[2], flags & 4 ? "setting shell" : "setting not shell");
    }
}

TEST_F(DialogTest, AModalDialogWithoutShellFlagsIsCentredInTheWorkArea) {
    AboutDialog dialog;
    RECT placed{};
    platform::test::Call([&] {
        GetWindowRect(dialog.GetHandle(), &placed);
        EndDialog(dialog.GetHandle(), 1);
    });
    dialog.DoModal();
    // The expected figures describe a work area 240 wide spanning y 26 to 320: a dialog 200 by 100
    // would be placed at left 120 - 100 = 20 and top 173 - 50 = 123.
    const int width = placed.right - placed.left, height = placed.bottom - placed.top;
    // A dialog wider than the work area is held at its left edge.
    EXPECT_EQ(placed.left, std::max(0, 240 / 2 - width / 2));
    EXPECT_EQ(placed.top, (26 + 320) / 2 - height / 2);
}

TEST_F(DialogTest, AScrollDialogScrollsWhenItGetsLowerThanAtStart) {
    RecordingDialog<CeScrollDialog> dialog(5);  // the About box's flags: no fitting, no moving
    // Read in duringInit because the shell may resize the dialog after initialisation; the scroll
    // range is expected to keep this original height.
    int initial = 0;  // the client height the template gave, before the shell sized the dialog
    dialog.duringInit = [&](HWND hwnd) {
        RECT client{};
        GetClientRect(hwnd, &client);
        initial = client.bottom;
    };
    platform::test::Call([&] {
        HWND dlg = dialog.GetHandle();
        RECT window{};
        GetWindowRect(dlg, &window);
        HWND version = ChildWithId(dlg, 2);
        RECT before{};
        GetWindowRect(version, &before);

        // Makes the window 40 pixels lower than the original content; the page below equals this
        // height, so here the client area takes the whole window height.
        MoveWindow(dlg, window.left, window.top, window.right - window.left, initial - 40, TRUE);
        EXPECT_TRUE(dialog.IsVerticalScrollActive());
        // Fields in order: size, mask, minimum, maximum, page, position and track position; the
        // mask asks for the range, the page and the position.
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
        GetScrollInfo(dlg, SB_VERT, &info);
        // A range of 0 to initial - 1 covers the full original content height.
        EXPECT_EQ(info.nMax, initial - 1);
        EXPECT_EQ(info.nPage, static_cast<UINT>(initial - 40));

        // For a content height of 300, the position is (300 - 1) - 260 + 1 = 40, which is how far
        // the content overflows the page.
        SendMessageW(dlg, WM_VSCROLL, SB_BOTTOM, 0);  // limited to maximum - extent + 1
        EXPECT_EQ(dialog.GetScrollPos(SB_VERT), 40);
        RECT after{};
        GetWindowRect(version, &after);
        EXPECT_EQ(after.top, before.top - 40) << "the controls moved with the content";
        SendMessageW(dlg, WM_VSCROLL, SB_LINEUP, 0);  // 20 pixels at 96 dots per inch
        EXPECT_EQ(dialog.GetScrollPos(SB_VERT), 20);
        SendMessageW(dlg, WM_HSCROLL, SB_LINEDOWN, 0);  // handled, changes nothing
        EXPECT_EQ(dialog.GetScrollPos(SB_VERT), 20);

        // Back at the original height everything fits again, so scrolling turns off and the
        // content returns to position 0.
        MoveWindow(dlg, window.left, window.top, window.right - window.left, initial, TRUE);
        EXPECT_FALSE(dialog.IsVerticalScrollActive());
        GetWindowRect(version, &after);
        EXPECT_EQ(after.top, before.top) << "scrolled back";
        EndDialog(dlg, 1);
    });
    dialog.DoModal();
}

TEST_F(DialogTest, AScrollDialogMadeLowerShowsABarTheUserScrollsItWith) {
    // Flags 5 as in the previous test, so the shell neither fits nor moves the dialog while the
    // bar appears.
    RecordingDialog<CeScrollDialog> dialog(5);
    int initial = 0;
    dialog.duringInit = [&](HWND hwnd) {
        RECT client{};
        GetClientRect(hwnd, &client);
        initial = client.bottom;
    };
    RECT window{}, before{};
    HWND version = nullptr;
    platform::test::Call([&] {
        HWND dlg = dialog.GetHandle();
        GetWindowRect(dlg, &window);
        version = ChildWithId(dlg, 2);
        GetWindowRect(version, &before);
        // Shrinks the window by 40 so that the content overflows and the scroll style is added.
        MoveWindow(dlg, window.left, window.top, window.right - window.left, initial - 40, TRUE);
        EXPECT_TRUE(GetWindowLongW(dlg, GWL_STYLE) & WS_VSCROLL);
        RECT client{};
        GetClientRect(dlg, &client);
        // The bar takes its system width from the client area.
        EXPECT_EQ(client.right, window.right - window.left - GetSystemMetrics(SM_CXVSCROLL));
        // The bar's down arrow, at the dialog's lower right corner.
        platform::test::Tap(window.right - 6, window.top + initial - 40 - 6);
        // `dlg` is copied because it is local to the outer lambda; the other captures live in the
        // test body, which stays inside DoModal while this runs.
        platform::test::Call([&, dlg] {
            // One tap on the down arrow moves one line, 20 pixels, from the top.
            EXPECT_EQ(dialog.GetScrollPos(SB_VERT), 20);
            RECT after{};
            GetWindowRect(version, &after);
            EXPECT_EQ(after.top, before.top - 20) << "a line of 20 pixels";
            MoveWindow(dlg, window.left, window.top, window.right - window.left, initial, TRUE);
            EXPECT_FALSE(GetWindowLongW(dlg, GWL_STYLE) & WS_VSCROLL) << "the bar goes once all fits again";
            EndDialog(dlg, 1);
        });
    });
    dialog.DoModal();
}

TEST_F(DialogTest, AScrollDialogWithoutShellFlagsFitsItselfToTheDesktopTheInputPanelLeaves) {
    for (bool panelUp : {false, true}) {
        SIPINFO sip{};
        sip.cbSize = sizeof(sip);
        sip.fdwFlags = panelUp ? SIPF_ON : SIPF_OFF;
        // The input panel's state is set first and then read back, so `visible` is the desktop the
        // platform reports for that state.
        ASSERT_TRUE(SHSipInfo(SPI_SETSIPINFO, 0, &sip, 0));
        ASSERT_TRUE(SHSipInfo(SPI_GETSIPINFO, 0, &sip, 0));
        const RECT visible = sip.rcVisibleDesktop;
        // No shell flags, so the dialog fits itself to the visible desktop rather than keeping the
        // size from its template.
        RecordingDialog<CeScrollDialog> dialog;
        RECT placed{};
        platform::test::Call([&] {
            GetWindowRect(dialog.GetHandle(), &placed);
            EndDialog(dialog.GetHandle(), 1);
        });
        dialog.DoModal();
        // One pixel less than the visible desktop each way, then centred in the work area.
        EXPECT_EQ(placed.right - placed.left, visible.right - visible.left - 1) << panelUp;
        EXPECT_EQ(placed.bottom - placed.top, visible.bottom - visible.top - 1) << panelUp;
    }
}

TEST(LayoutManagerTest, RegisteredChildrenFollowTheirAnchorsAndNothingMovesWithoutThem) {
    ASSERT_TRUE(platform::StartDisplay({1, true, 0}));
    // A 200 by 100 parent; every expected position below comes from its size and the size passed
    // to Apply.
    HWND parent = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 30, 200, 100, nullptr, nullptr, nullptr, nullptr);
    auto make = [&](RECT r) {
        return CreateWindowExW(0, L"Static", L"", WS_CHILD, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                               nullptr, nullptr, nullptr);
    };
    HWND corner = make({150, 80, 190, 95});
    HWND bar = make({10, 10, 190, 30});
    HWND scaled = make({100, 40, 120, 60});
    // Converts the child's screen rectangle into the parent's client coordinates.
    auto at = [&](HWND child) {
        RECT r{};
        GetWindowRect(child, &r);
        POINT p{r.left, r.top};
        ScreenToClient(parent, &p);
        return CeRect(p.x, p.y, p.x + r.right - r.left, p.y + r.bottom - r.top);
    };

    CeLayoutManager manager;
    // With no children registered, Apply moves nothing.
    manager.Apply(SIZE_RESTORED, 300, 200);  // nothing registered: nothing moves
    EXPECT_EQ(at(corner), CeRect(150, 80, 190, 95));

    manager.AddChild(corner, kAnchorRight | kAnchorBottom);
    manager.AddChild(bar, kAnchorGrowWidth);
    manager.AddChild(scaled, kAnchorScaleX | kAnchorScaleWidth);
    // A minimize notification leaves every child where it is.
    manager.Apply(SIZE_MINIMIZED, 300, 200);
    EXPECT_EQ(at(corner), CeRect(150, 80, 190, 95));
    manager.Apply(SIZE_RESTORED, 300, 200);
    // Right and bottom distances of 200 - 190 = 10 and 100 - 95 = 5 are kept: right 300 - 10 =
    // 290, left 290 - 40 = 250, bottom 195 and top 180.
    EXPECT_EQ(at(corner), CeRect(250, 180, 290, 195)) << "the distances to the right and bottom kept";
    // The right distance of 10 is kept while the left edge stays fixed, so the width grows from
    // 180 to 280.
    EXPECT_EQ(at(bar), CeRect(10, 10, 290, 30)) << "grown with the width";
    // Both x and width scale by 300 / 200: left 100 becomes 150 and the width 20 becomes 30,
    // giving right 180; y is not anchored and does not change.
    EXPECT_EQ(at(scaled), CeRect(150, 40, 180, 60)) << "position and width scaled";
    manager.RemoveChild(bar);
    // Removing one of the three registered children leaves a count of 2.
    EXPECT_EQ(manager.GetCount(), 2);
    DestroyWindow(parent);
}

TEST(LayoutManagerTest, ASiblingMovesWithItsChildAndAnUpdatedChildStartsFromItsNewPlace) {
    ASSERT_TRUE(platform::StartDisplay({1, true, 0}));
    HWND parent = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 30, 200, 100, nullptr, nullptr, nullptr, nullptr);
    auto make = [&](RECT r) {
        return CreateWindowExW(0, L"Static", L"", WS_CHILD, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                               nullptr, nullptr, nullptr);
    };
    // In the parent's order `field` follows `label`, and `note` follows `field`.
    HWND label = make({80, 40, 115, 55});
    HWND field = make({120, 40, 190, 55});
    HWND note = make({120, 60, 190, 75});
    // The sibling anchors follow the parent's window order, so that order is confirmed before
    // relying on it.
    ASSERT_EQ(GetWindow(label, GW_HWNDNEXT), field);
    auto at = [&](HWND child) { return CeRect::OfWindowInParent(child); };

    CeLayoutManager manager;
    manager.AddChild(field, kAnchorRight | kAnchorWithPrevious | kAnchorWithNext);
    manager.Apply(SIZE_RESTORED, 260, 100);
    // The right distance is 200 - 190 = 10, so the new right is 260 - 10 = 250 and the field moved
    // by +60.
    EXPECT_EQ(at(field), CeRect(180, 40, 250, 55));
    // The label and the note move by the same +60 as the field.
    EXPECT_EQ(at(label), CeRect(140, 40, 175, 55)) << "the label before it keeps its place beside it";
    EXPECT_EQ(at(note), CeRect(180, 60, 250, 75)) << "the note after it too";

    MoveWindow(field, 100, 20, 70, 15, FALSE);  // moved by someone else in the 200-wide parent
    // The horizontal update re-reads the right distance, 200 - 170 = 30, and keeps the top of 40
    // it had stored before.
    manager.UpdateChild(field, CeLayoutManager::kUpdateHorizontal);
    manager.Apply(SIZE_RESTORED, 230, 100);
    // The right edge is 230 - 30 = 200 and the left 200 - 70 = 130.
    EXPECT_EQ(at(field), CeRect(130, 40, 200, 55)) << "the new distance to the right edge; the old top";
    MoveWindow(field, 100, 20, 70, 15, FALSE);
    // Both directions are re-read now, so the new top of 20 is taken as well.
    manager.UpdateChild(field, CeLayoutManager::kUpdateBoth);
    manager.Apply(SIZE_RESTORED, 230, 100);
    EXPECT_EQ(at(field), CeRect(130, 20, 200, 35)) << "now the top is taken too";
    DestroyWindow(parent);
}
