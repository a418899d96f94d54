#include "screens/reports/QifExportScreen.h"

#include "screens/reports/ChartScreenParts.h"
#include "screens/reports/DocumentFileDialog.h"
#include "screens/reports/QifEngine.h"

#include "screens/accounts/AccountPickerPopup.h"
#include "screens/lists/ListScreenIds.h"
#include "screens/lists/ListScreenParts.h"

#include <app/AppContext.h>
#include <app/FileDialogs.h>
#include <app/MainFrame.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>

#include <data/DataManager.h>

#include <framework/CeElementPanel.h>
#include <framework/CeFontSet.h>
#include <framework/CeScrollBar.h>

#include <platform/commdlg.h>
#include <platform/dialog.h>
#include <platform/input.h>
#include <platform/menu.h>
#include <platform/window.h>

namespace {

ScreenManager& Screens() { return g_AppContext.GetScreenManager(); }

constexpr UINT kProductName = 32884;
constexpr DWORD kAllAccounts = 0xFFFFFFFFu;

}  // namespace

QifExportScreen::~QifExportScreen() {
    delete list_;
    delete header_;
    delete title_;
    delete form_;
}

void QifExportScreen::CreateControls() {
    panelCount = 4;
    panels = new CeElementPanel*[4]{};
    elementCount = 4;
    elements = new CeElement*[4]{};
    headerStyle_ = MakeTitleTextStyle();
    actionsStyle_ = headerStyle_;
    actionsStyle_.alignment = kAlignRight;
    formStyle_.font = g_AppContext.GetFontSet().GetFont(0);
    formStyle_.alignment = kAlignCenter;
    formStyle_.shape = kShapeOutline;
    formStyle_.borderColor = 0;
    formStyle_.opaque = 0;
    list_ = new TransactionListGrid;
    header_ = new CeCompositeElement;
    BuildChartHeader(*header_, headerStyle_, actionsStyle_, 33044, this);
    title_ = new CeCompositeElement;
    BuildStrip(*title_, headerStyle_, headerStyle_, L"topinfobar.gif", 33336, nullptr);
    form_ = new QifExportOptionsForm;
    form_->SetListener(this);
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
    panels[0] = Screens().GetElementPanel(9);
    panels[1] = Screens().GetElementPanel(5);
    panels[2] = Screens().GetElementPanel(6);
    panels[3] = Screens().GetElementPanel(7);
    CeScreen::OnShow(flag);
    title_->bounds.Set(0, 0, W - 8 * s, 16 * s);
    title_->frameRect = title_->bounds;
    form_->bounds.Set(0, 0, W - 8 * s, 42 * s);
    form_->style = &formStyle_;
    form_->frameRect = form_->bounds;
    form_->textRect = form_->bounds;
    form_->textRect.InflateRect(-s, -s, -s, -s);
    form_->BuildChildren(0, flag);

    const int rows = (H - (H <= W ? 144 : 132) * s) / (12 * s);
    list_->bounds.Set(0, 0, W - 8 * s, (rows * 12 + 5) * s);
    list_->frameRect = list_->bounds;
    list_->textRect = list_->bounds;
    list_->textRect.InflateRect(-s, -s, -s, -s);
    list_->SetUpRows(rows, W);
    if (!flag && relayout_) {
        relayout_ = false;
        list_->topRecord = 0;
        Screens().RefreshCurrentScreen(1, false);
    }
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
    list_->SetSecondColumn(view == 2 ? 0 : 1);
}

void QifExportScreen::Activate(bool active, int code) {
    const LONG s = g_DisplayState.displayScale;
    g_AppContext.SetBackgroundColor(0xE0E0E0);
    if (g_MainFrame) g_MainFrame->ShowEditMenu(false);
    if (active) {
        if (code == 0) account = g_DisplayState.GetQifAccountId();
        if (account == 0) account = kAllAccounts;
        if (const AccountRecord* record = g_DataManager.accounts.FindById(account))
            header_->GetChild(0)->text = CeString(record->name);
        ApplyListFilter();
        const int x = popupX + 4 * s;
        PlaceInPanel(panels[1], *header_, x, popupY + 3 * s);
        PlaceInPanel(panels[0], *list_, x, popupY + 21 * s);
        const int titleTop = popupY + 5 * s + header_->bounds.Height() + list_->bounds.Height();
        PlaceInPanel(panels[2], *title_, x, titleTop);
        PlaceInPanel(panels[3], *form_, x, titleTop + title_->bounds.Height());
        RECT anchor = header_->bounds;
        header_->MapFromPanel(anchor, true);
        actionsAnchor_.Set(anchor.left + 136 * s, anchor.top, anchor.right, anchor.bottom);
        form_->LoadSettings();
        list_->Layout(false);
        if (g_FocusWindow) SetFocus(g_FocusWindow);
    } else {
        if (list_->vScrollBar) ShowWindow(list_->vScrollBar->GetHandle(), SW_HIDE);
        for (int i = 0; i < 4; ++i) EmptyPanel(panels[i]);
    }
    relayout_ = true;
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
    if (g_DataManager.transactions.GetFilteredCount() < 1) {
        ShowLocalizedMessage(32860, kProductName, MB_ICONINFORMATION);
        return;
    }
    wchar_t path[256] = L"UQIF";
    OPENFILENAMEW dialog = MakeDocumentFileDialog(path, kQifFileFilter, L"QIF");
    if (!SaveFileDialog(&dialog)) return;
    if (!g_QifEngine.WriteFile(path, account, flagMask).Ok()) {
        ShowLocalizedMessage(33430, kProductName, MB_ICONEXCLAMATION);
        return;
    }
    // What was written is no longer changed since the last export: the list shows that.
    list_->Layout(true);
}

void QifExportScreen::PickAccount() {
    auto* picker = dynamic_cast<AccountPickerPopup*>(Screens().GetScreen(kAccountPickerScreen));
    if (!picker) return;
    CeElement* name = header_->GetChild(0);
    picker->SetIncludeAllAccounts(true);
    picker->SetSelectedAccount(account);
    picker->OnShow(true);
    picker->PlacePopupNear(name);
    picker->Activate(true, 0);
    if (picker->ShowPanels(true, picker->popupX, picker->popupY, 1) < 0) return;
    const DWORD chosen = picker->GetSelectedAccount();
    if (chosen == account) return;
    g_DisplayState.SetQifAccountId(chosen);
    account = chosen;
    Screens().RefreshCurrentScreen(1, false);
}

void QifExportScreen::OnActionsMenu() {
    HMENU menu = Screens().GetPopupMenu(9);
    if (!menu) return;
    HWND owner = g_MainFrame ? g_MainFrame->GetBackgroundWindow().GetHandle() : nullptr;
    const BOOL result = TrackPopupMenuEx(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, actionsAnchor_.left,
                                         actionsAnchor_.top, owner, nullptr);
    const int chosen = result > 0 ? static_cast<int>(result) : 0;
    if ((chosen == 2 || chosen == 3) && chosen != view) {
        CheckMenuItem(menu, static_cast<UINT>(view), MF_BYCOMMAND | MF_UNCHECKED);
        CheckMenuItem(menu, static_cast<UINT>(chosen), MF_BYCOMMAND | MF_CHECKED);
        view = chosen;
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

bool QifExportScreen::OnPenDown(WPARAM, int x, int y, CeElement* element) {
    if (element == header_) {
        pressedChild_ = header_->HitTest(x, y);
        return true;
    }
    if (element != form_) return false;
    EndSharedEdit();
    pressedChild_ = form_->HitTest(x, y);
    return true;
}

bool QifExportScreen::OnPenUp(WPARAM, int x, int y, CeElement* element, int) {
    const int pressed = pressedChild_;
    pressedChild_ = -1;
    if (element == form_ && form_->HitTest(x, y) == pressed && pressed >= 0) {
        const bool number = pressed == QifExportOptionsForm::kNumberValue || pressed == QifExportOptionsForm::kNumberArrow;
        const bool date = pressed == QifExportOptionsForm::kDateValue || pressed == QifExportOptionsForm::kDateArrow;
        if (!number && !date) return false;
        const UINT chosen = TrackChartMenu(number ? 19 : 18,
                                           *form_->GetChild(number ? QifExportOptionsForm::kNumberArrow
                                                                   : QifExportOptionsForm::kDateArrow),
                                           TPM_RIGHTALIGN);
        if (chosen == 0) return false;
        if (number) {
            form_->SetNumberFormat(static_cast<int>(chosen));
            form_->StoreFormats();
        } else if (static_cast<int>(chosen) != form_->dateFormat) {
            form_->SetDateFormat(static_cast<int>(chosen));
            form_->StoreFormats();
        }
    } else if (element == header_ && header_->HitTest(x, y) == pressed) {
        if (pressed == 0) PickAccount();
        if (pressed == 1) OnActionsMenu();
    }
    return false;
}
