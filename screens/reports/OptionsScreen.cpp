/*
 * Runs the options screen around an OptionsForm. CreateControls makes the form and the title strip
 * through the shared pane-screen helpers. OnShow sizes them and rebuilds the form's children with
 * this screen as their listener. Activate places them, reloads the stored settings unless the
 * screen manager keeps what is shown, and sets the menu-bar buttons. Taps on a row's value or
 * arrow open that row's pop-up menu and hand the chosen id to the form, and Browse fills the file
 * row from a save dialog. When notFoundMode is set, an accepted save or a cancel posts a quit
 * instead of going back.
 */
#include "screens/reports/OptionsScreen.h"

#include "screens/reports/DocumentFileDialog.h"
#include "screens/reports/PaneScreenParts.h"

#include "screens/lists/ListScreenParts.h"

#include <app/AppContext.h>
#include <app/FileDialogs.h>
#include <app/MainFrame.h>
#include <app/ScreenManager.h>
#include <app/StorageMessages.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <framework/CeElementPanel.h>
#include <framework/CeInPlaceEdit.h>

#include <platform/commdlg.h>
#include <platform/dialog.h>
#include <platform/input.h>
#include <platform/menu.h>
#include <platform/shell.h>
#include <platform/window.h>

// The screen deletes both the title strip made by CreatePaneScreen and the form made in
// CreateControls.
OptionsScreen::~OptionsScreen() {
    delete title_;
    delete form_;
}

void OptionsScreen::CreateControls() {
    form_ = new OptionsForm;
    // The form must exist before this call, because CreatePaneScreen stores it as element 1 and
    // returns the title as element 0; OnShow(true) then needs both.
    title_ = CreatePaneScreen(*this, styles_, 33007, this, form_);
    OnShow(true);
}

void OptionsScreen::OnShow(bool flag) {
    // ShowPaneScreen takes the panels and sizes the form first, so BuildChildren works against the
    // final bounds; the listener is set once the children exist.
    ShowPaneScreen(*this, *form_, styles_.form, flag);
    form_->BuildChildren(0, flag);
    form_->SetListener(this);
}

void OptionsScreen::Activate(bool active, int code) {
    g_AppContext.SetBackgroundColor(0xE0E0E0);
    PlacePaneScreen(*this, *title_, *form_, active);
    if (active) {
        // A relayout keeps the choices not saved yet.
        if (!ScreenManager::KeepsWhatIsShown(*this, code)) form_->LoadSettings();
        // Layout runs whether or not the settings were reloaded, so a relayout that keeps unsaved
        // choices still repositions the rows.
        form_->Layout();
    } else if (CeWnd* button = Screens().GetFrameWindow(10)) {
        ShowWindow(button->GetHandle(), SW_HIDE);
    }
    // In not-found mode the program menu and the go-to menu stay hidden while Save, Cancel and
    // Help still show, so the screen's own buttons are the ways out.
    ShowPaneScreenButtons(active, active && !notFoundMode);
    if (MainFrame* frame = g_MainFrame) {
        frame->ShowNewMenuButton(false);
        frame->ShowGoToMenuButton(active && !notFoundMode);
    }
    // The form is flagged and the failure reported on every activation in not-found mode, not only
    // the first.
    if (active && notFoundMode) {
        form_->notFoundMode = 1;
        // Said as it is, naming the file: a damaged, read-only or full location is no missing one.
        ReportOpenFailure();
        if (g_MainFrame) {
            // Closes a pop-up left open and brings the program to the front under the message.
            SendMessageW(g_MainFrame->GetHandle(), WM_USER, 0x40, 0);
            SetForegroundWindow(g_MainFrame->GetHandle());
        }
    }
}

void OptionsScreen::OnOk() {
    // OK lowers the input panel and then takes the same path as Save.
    LowerInputPanel();
    OnSave();
}

void OptionsScreen::OnClose() {
    LowerInputPanel();
    // In not-found mode Cancel posts a quit with code 0 rather than asking the screen manager to
    // go back.
    if (notFoundMode)
        PostQuitMessage(0);
    else
        Screens().ShowScreen(ScreenManager::kNoScreen, ScreenManager::kBack, 1, true);
}

void OptionsScreen::OnSave() {
    // A refused save has said why; the user chooses again.
    if (!form_->Save()) return;
    // Only a save the form accepted gets here; outside not-found mode nothing more happens and the
    // screen stays.
    if (notFoundMode) {
        ShowLocalizedMessage(kTextLocationChanged, kTextProductName, MB_ICONINFORMATION);
        PostQuitMessage(0);
    }
}

void OptionsScreen::OnFrameButton() {
    // Any in-place edit still open is ended before the modal dialog runs.
    CeInPlaceEdit::EndSharedEdit();
    // Zeroed, so the path is an empty terminated string until the dialog writes one.
    wchar_t path[256] = {};
    // The filter is a description and a pattern separated and ended by nulls, as OPENFILENAME
    // expects; the last argument is the default extension.
    OPENFILENAMEW dialog = MakeDocumentFileDialog(path, L"Pursa DB (*.QLXDB)\0*.QLXDB\0", L"QLXDB");
    // A cancelled or failed dialog leaves the form's file row untouched.
    if (!SaveFileDialog(&dialog)) return;
    // Only the shown text changes; nothing is stored until Save, and Invalidate(false) redraws the
    // form.
    form_->GetChild(OptionsForm::kFileValue)->text = path;
    form_->Invalidate(false);
}

bool OptionsScreen::OnPenDown(WPARAM, int x, int y, CeElement* element) {
    // Presses on other elements are not claimed. The pressed child is remembered so that OnPenUp
    // acts only on a release over the same child. A press on no child stores a negative index,
    // which never passes the child >= 0 check.
    if (element != form_) return false;
    CeInPlaceEdit::EndSharedEdit();
    pressedChild_ = form_->HitTest(x, y);
    return true;
}

bool OptionsScreen::OnPenUp(WPARAM, int x, int y, CeElement* element, int) {
    if (element == form_) {
        const int child = form_->HitTest(x, y);
        // A menu opens only for a tap that starts and ends on the same child, so sliding off a row
        // does nothing.
        if (child >= 0 && child == pressedChild_) {
            struct Row {
                int value, arrow, menu;
            };
            // Each row pairs its value cell and its arrow cell with the screen manager's pop-up
            // menu id; tapping either cell opens the same menu, anchored at the arrow.
            static constexpr Row kRows[] = {
                {OptionsForm::kSecurityValue, OptionsForm::kSecurityArrow, 16},
                {OptionsForm::kLanguageValue, OptionsForm::kLanguageArrow, 37},
                {OptionsForm::kDateValue, OptionsForm::kDateArrow, 18},
                {OptionsForm::kNumberValue, OptionsForm::kNumberArrow, 19},
                {OptionsForm::kLocationValue, OptionsForm::kLocationArrow, 17}};
            for (const Row& row : kRows) {
                if (child != row.value && child != row.arrow) continue;
                LowerInputPanel();
                HMENU menu = Screens().GetPopupMenu(row.menu);
                // A missing menu ends the search with nothing changed.
                if (!menu) break;
                RECT anchor = form_->GetChild(row.arrow)->bounds;
                // The arrow's rectangle is converted by MapFromPanel before it positions the menu;
                // with TPM_RIGHTALIGN the menu's right edge is at anchor.right and its top at
                // anchor.bottom.
                form_->GetChild(row.arrow)->MapFromPanel(anchor, true);
                HWND owner = g_MainFrame ? g_MainFrame->GetBackgroundWindow().GetHandle() : nullptr;
                const BOOL result =
                    TrackPopupMenuEx(menu, TPM_RIGHTALIGN | TPM_RETURNCMD, anchor.right, anchor.bottom, owner, nullptr);
                const UINT chosen = result > 0 ? static_cast<UINT>(result) : 0;
                if (row.menu == 37) {
                    // The built-in language has an id of its own: a dismissed menu is no choice.
                    const int position = OptionsForm::LanguagePosition(chosen);
                    if (position >= 0) form_->SetLanguage(position);
                } else if (chosen > 0) {
                    // For the other rows a dismissal (0) changes nothing; a chosen id goes
                    // unchanged to the setter picked by the row's menu id.
                    const int n = static_cast<int>(chosen);
                    switch (row.menu) {
                    case 16: form_->SetSecurity(n); break;
                    case 18: form_->SetDateFormat(n); break;
                    case 19: form_->SetNumberFormat(n); break;
                    case 17: form_->SetLocation(n); break;
                    default: break;
                    }
                }
                // Only the first row matching the tapped child is handled.
                break;
            }
        }
    }
    // Reset on every release, so a later release without a press on the form matches no child.
    pressedChild_ = -1;
    return false;
}
