/*
 * Runs the QIF export screen. CreateControls builds a transaction list and the options form, and
 * OnShow sizes them. Activate picks the account and filters the list each time the screen comes
 * forward, and ExportFile writes the file. The screen's account and flag mask feed both the list
 * filter and the engine's WriteFile, so the list and the file follow the same choice. Actions menu
 * changes refresh the screen, and taps on the form open the format menus.
 */
#include "screens/reports/QifExportScreen.h"

#include "screens/reports/ChartScreenParts.h"
#include "screens/reports/DocumentFileDialog.h"
#include "screens/reports/QifEngine.h"

#include "screens/lists/EditFormFrame.h"
#include "screens/lists/ListScreenParts.h"

#include <app/AppContext.h>
#include <app/FileDialogs.h>
#include <app/MainFrame.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>

#include <context/StringIds.h>
#include <data/DataManager.h>

#include <framework/CeElementPanel.h>

#include <platform/commdlg.h>
#include <platform/dialog.h>
#include <platform/input.h>
#include <platform/menu.h>
#include <platform/window.h>

namespace {

// Account value that stands for every account; Activate turns an account of 0 into it.
constexpr DWORD kAllAccounts = 0xFFFFFFFFu;

}  // namespace

QifExportScreen::~QifExportScreen() {
    delete list_;
    delete form_;
}

void QifExportScreen::CreateControls() {
    panelCount = 4;
    panels = new CeElementPanel*[4]{};
    elementCount = 4;
    elements = new CeElement*[4]{};
    list_ = new TransactionListGrid;
    // The file gives each account's amounts in that account's currency: the list shows them so.
    list_->ShowAmountsInAccountCurrency(true);
    form_ = new QifExportOptionsForm;
    BuildStrips(33044, form_);
    formStyle_.alignment = kAlignCenter;
    elements[0] = list_;
    elements[1] = header_;
    elements[2] = title_;
    elements[3] = form_;
    OnShow(true);
}

void QifExportScreen::OnShow(bool flag) {
    const LONG s = g_DisplayState.displayScale;
    const int W = g_WorkAreaWidth;
    const int H = g_WorkAreaHeight;
    ShowStrips(1, W - 8 * s, 42, flag);
    form_->BuildChildren(0, flag);

    // Counts the 12-unit rows left once the screen's fixed parts are taken out: 144 scaled units
    // when height is at most width, otherwise 132. Example: W 240, H 320, s 1 gives (320 - 132) /
    // 12 = 15 rows and a list 15 * 12 + 5 = 185 high.
    const int rows = (H - (H <= W ? 144 : 132) * s) / (12 * s);
    SizeEditForm(*list_, rows * 12 + 5);
    list_->SetUpRows(rows, W);
    // A plain re-layout (flag false) scrolls back to the first record; with flag set, topRecord is
    // left as it is.
    if (!flag) list_->topRecord = 0;
}

void QifExportScreen::ApplyListFilter() {
    TransactionFilter& filter = list_->filter;
    filter.Reset();
    filter.tests = FilterFlags;
    filter.flagMask = flagMask;
    if (account != kAllAccounts) {
        filter.tests |= FilterAccount;
        filter.accountObjectId = account;
    }
    // View 2 sets the second column to 0 and any other view sets it to 1. OnCommand32853 repeats
    // this before it shows details.
    list_->SetSecondColumn(view == 2 ? 0 : 1);
}

void QifExportScreen::Activate(bool active, int code) {
    const LONG s = g_DisplayState.displayScale;
    g_AppContext.SetBackgroundColor(0xE0E0E0);
    if (g_MainFrame) g_MainFrame->ShowEditMenu(false);
    if (active) {
        // Code 0 takes the account from the display state, and any other code keeps the one
        // already chosen. A resulting 0 means every account.
        if (code == 0) account = g_DisplayState.GetQifAccountId();
        if (account == 0) account = kAllAccounts;
        // The header is renamed only when the id matches an account, so with all accounts its text
        // stays as it was.
        if (const AccountRecord* record = g_DataManager.accounts.FindById(account))
            header_->GetChild(0)->text = CeString(record->name);
        ApplyListFilter();
        PlaceStrips(1, *list_, 2 * s + list_->bounds.Height());
        form_->LoadSettings();
        list_->Layout(false);
        if (g_FocusWindow) SetFocus(g_FocusWindow);
    } else {
        EmptyStrips(*list_);
    }
    if (MainFrame* frame = g_MainFrame) {
        frame->ShowSaveButton(active);
        frame->ShowInfoButton(active);
        frame->ShowCancelButton(active);
        frame->ShowHelpButton(active);
        frame->ShowSpacerButton(active);
        frame->ShowMainMenuButton(true);
        frame->ShowEditMenu(false);
    }
}

void QifExportScreen::OnClose() { Screens().ShowScreen(ScreenManager::kNoScreen, ScreenManager::kBack, 0, true); }

void QifExportScreen::OnCommand32853() {
    list_->SetSecondColumn(view == 2 ? 0 : 1);
    list_->ShowSelectedDetails();
}

void QifExportScreen::ExportFile() {
    // The list shows what Save writes: live entries only, not the emptied ones the data keeps
    // of deleted and edited transactions until it is reloaded.
    if (!list_->RecordAt(0)) {
        ShowLocalizedMessage(kTextNothingToExport, kTextProductName, MB_ICONINFORMATION);
        return;
    }
    // This is the name first offered in the dialog, and the chosen path comes back in the same
    // buffer that WriteFile receives.
    wchar_t path[256] = L"UQIF";
    OPENFILENAMEW dialog = MakeDocumentFileDialog(path, kQifFileFilter, L"QIF");
    // Cancelling the dialog returns without writing and without a message.
    if (!SaveFileDialog(&dialog)) return;
    if (!g_QifEngine.WriteFile(path, account, flagMask).Ok()) ShowLocalizedMessage(kTextQifNotWritten, kTextProductName, MB_ICONEXCLAMATION);
}

void QifExportScreen::OnActionsMenu() {
    HMENU menu = Screens().GetPopupMenu(9);
    if (!menu) return;
    const int chosen = TrackActionsMenu(menu);
    // Only a real change acts. Picking the view or mask already in force falls to the last else
    // and returns without a refresh. Items 5 and 6 stay exclusive because each check clears the
    // other.
    if ((chosen == 2 || chosen == 3) && chosen != view) {
        TickView(menu, chosen);
    } else if (chosen == 5 && flagMask != kExportModifiedOnly) {
        CheckMenuItem(menu, 5, MF_BYCOMMAND | MF_CHECKED);
        CheckMenuItem(menu, 6, MF_BYCOMMAND | MF_UNCHECKED);
        flagMask = kExportModifiedOnly;
    } else if (chosen == 6 && flagMask != kExportAll) {
        CheckMenuItem(menu, 6, MF_BYCOMMAND | MF_CHECKED);
        CheckMenuItem(menu, 5, MF_BYCOMMAND | MF_UNCHECKED);
        flagMask = kExportAll;
    } else {
        return;
    }
    Screens().RefreshCurrentScreen(0, false);
}

void QifExportScreen::OnFormTap(int child) {
    // Label taps return here. For each row, both the value and the arrow open that row's menu,
    // which is right-aligned on the arrow.
    const bool number = child == QifExportOptionsForm::kNumberValue || child == QifExportOptionsForm::kNumberArrow;
    const bool date = child == QifExportOptionsForm::kDateValue || child == QifExportOptionsForm::kDateArrow;
    if (!number && !date) return;
    const UINT chosen = TrackChartMenu(
        number ? 19 : 18,
        *form_->GetChild(number ? QifExportOptionsForm::kNumberArrow : QifExportOptionsForm::kDateArrow),
        TPM_RIGHTALIGN);
    // 0 means the menu was dismissed without a choice.
    if (chosen == 0) return;
    // The number form is stored even when unchanged, but the date order only when it differs from
    // dateFormat.
    if (number) {
        form_->SetNumberFormat(static_cast<int>(chosen));
        form_->StoreFormats();
    } else if (static_cast<int>(chosen) != form_->dateFormat) {
        form_->SetDateFormat(static_cast<int>(chosen));
        form_->StoreFormats();
    }
}
