/*
 * Budget editor screen: it builds a header form and a rows grid that reads the period from that
 * form, and sizes both to the work area. When activated, it loads the current budget unless the
 * screen manager keeps what is shown. A pen-up on the form starts the in-place name edit or opens
 * the calendar for a date. Save checks the row count, then the header, then the rows before
 * anything is written. It stores the header and rows in one bulk write, then rereads the rows
 * table and rechecks the alerts whatever the outcome. The calendar, calculator and category picker
 * are ended when the screen hides and along Save's paths.
 */
#include "screens/lists/BudgetEditScreen.h"

#include "screens/lists/EditFormFrame.h"
#include "screens/lists/ListGridSupport.h"
#include "screens/lists/ListScreenParts.h"

#include "screens/accounts/MonthCalendarPanel.h"

#include <data/BulkWriteScope.h>
#include <data/DataManager.h>

#include <app/AppContext.h>
#include <app/MainFrame.h>
#include <app/ScreenIds.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>
#include <context/WriteFailureText.h>

#include <foundation/CeDateTime.h>

#include <framework/CeElementPanel.h>
#include <framework/CeInPlaceEdit.h>

#include <platform/dialog.h>
#include <platform/input.h>
#include <platform/window.h>

CeCompositeElement* BudgetEditScreen::MakeForm() {
    // formStyle_ is a member, so the form's style pointer stays valid as long as the screen lives.
    formStyle_ = MakeEditFormStyle(titleText_);
    auto* form = new BudgetHeaderForm;
    form->style = &formStyle_;
    return form;
}

CeGridView* BudgetEditScreen::MakeGrid() {
    auto* grid = new BudgetRowsGrid;
    // The grid gets the header form so that FillRows can read the period from the form's date
    // fields.
    grid->SetHeaderForm(Form());
    return grid;
}

void BudgetEditScreen::EndPopups() {
    for (int id : {kCalendarScreen, kCalculatorScreen, kCategoryPickerScreen}) EndPickerByProgram(id);
}

void BudgetEditScreen::OnShow(bool flag) {
    const LONG s = g_DisplayState.displayScale;
    BorrowPanels(flag);
    if (!flag) {
        EndPopups();
        // Hiding drops the selection, so the next show starts with no row chosen.
        grid_->selectedRecord = -1;
    }
    const int W = g_WorkAreaWidth;
    // A work area wider than it is tall gets the larger value.
    SizeEditForm(*form_, W > g_WorkAreaHeight ? 66 : 60);
    form_->SetChildCount(6, flag);
    // The grid gets as many 16-pixel rows as fit below the 144-pixel top part. With scale 1 and a
    // height of 320, (320 - 144) / 16 = 11 rows, one of them the header.
    const int n = (g_WorkAreaHeight - 144 * s) / (16 * s);
    // The height is n rows of 16 scaled pixels plus one more scaled pixel.
    grid_->bounds.Set(0, 0, W - 8 * s, 16 * n * s + s);
    grid_->frameRect = grid_->bounds;
    grid_->textRect = grid_->bounds;
    grid_->textRect.InflateRect(-s, -s, -s, -s);
    grid_->SetGridSize(n, 7, 2);
    grid_->SetFixedRows(1, 0);
    grid_->SetFixedColumns(0, 0);
    // The header row is one pixel lower than the 16-pixel body rows.
    grid_->SetRowHeight(0, 15 * s);
    for (int row = 1; row < n; ++row) grid_->SetRowHeight(row, 16 * s);
    // The six fixed columns take 172 scaled pixels. The category column gets W - 194, which leaves
    // 14 scaled pixels of the grid's W - 8 width beside them.
    const int widths[7] = {40 * s, W - 194 * s, 16 * s, 28 * s, 16 * s, 42 * s, 30 * s};
    for (int column = 0; column < 7; ++column) grid_->SetColumnWidth(column, widths[column]);
    grid_->ResetCellRects();
    grid_->FillRows();
    ListFromTopWhenShownAgain(flag);
}

void BudgetEditScreen::SetTitle() {
    title_->GetChild(0)->text = LoadLocalizedString(kTextBudgetTitle);
    title_->Invalidate(false);
}

void BudgetEditScreen::Activate(bool active, int code) {
    const LONG s = g_DisplayState.displayScale;
    g_AppContext.SetBackgroundColor(RGB(224, 224, 224));
    if (g_MainFrame) g_MainFrame->ShowEditMenu(true);
    EmptyPanel(panels[2]);
    if (active) {
        // The form starts 3 scaled pixels below the popup's top plus the title's height; the grid
        // goes 5 pixels below the form.
        const int formTop = popupY + 3 * s + title_->bounds.Height();
        PlaceTitleAndForm();
        form_->sourceRect = form_->bounds;
        form_->sourceRect.OffsetRect(4, 21 * s);
        // When the screen manager keeps what is shown, the budget is not reloaded, so typed values
        // and rows survive. The name edit is then not restarted either.
        const bool load = !ScreenManager::KeepsWhatIsShown(*this, code);
        if (load) {
            Form()->LoadBudget();
            const BudgetHeaderRecord* budget = g_DataManager.budgetHeaders.FindById(g_DisplayState.GetCurrentBudgetId());
            // When the current id matches no stored header, as for a new budget, the rows grid
            // starts empty.
            if (budget)
                Grid()->LoadRows(budget->storedId);
            else
                Grid()->ClearRows();
        }
        PlaceInPanel(panels[2], *grid_, popupX + 4 * s, formTop + 5 * s + form_->bounds.Height());
        if (panels[2]) ShowWindow(panels[2]->GetHandle(), SW_SHOW);
        grid_->FillRows();
        grid_->Layout(false);
        SetTitle();
        if (g_FocusWindow) SetFocus(g_FocusWindow);
        CeInPlaceEdit* editor = CeInPlaceEdit::GetShared();
        // The name is text, so the shared editor is switched out of numeric mode before it starts
        // on the name field.
        if (editor) editor->SetNumeric(false);
        if (editor && load) editor->BeginEdit(form_->GetChild(BudgetHeaderForm::kNameField));
    } else {
        CeInPlaceEdit::EndSharedEdit();
        EmptyPanels();
    }
    ShowEditScreenButtons(active);
    // A budget is new from the New menu or the list, not from here.
    if (g_MainFrame) g_MainFrame->ShowNewItemButton(false);
}

void BudgetEditScreen::OnClose() {
    LowerInputPanel();
    Screens().ShowScreen(ScreenManager::kNoScreen, ScreenManager::kBack, 0, true);
}

void BudgetEditScreen::OnDelete() { Grid()->RemoveSelectedRow(); }

void BudgetEditScreen::OnSave() {
    LowerInputPanel();
    // An empty row list is refused before the header is even checked.
    if (Grid()->Rows().GetCount() == 0) {
        ShowLocalizedMessage(kTextFillOneBudgetRow, kTextProductName, MB_OK | MB_ICONINFORMATION);
        EndPopups();
        return;
    }
    if (!Form()->Check()) {
        EndPopups();
        return;
    }
    // CheckRows shows its own message; the popups stay open here.
    if (!Grid()->CheckRows()) return;
    // The header and its rows are one commit: a save that fails leaves the stored budget as it
    // was and the budget on screen as it was typed.
    BudgetHeaderRecord budget;
    // Receives the write failure code, which WriteFailureText turns into the message shown.
    DWORD error = 0;
    // The header goes first because Store sets the stored id that the rows are written under; &&
    // skips the rows when the header write failed.
    const bool stored = BulkWriteScope::Store(
        g_DataManager, [&] { return Form()->Store(budget) && Grid()->SaveRows(budget.storedId); }, &error);
    // The rows table is read again whatever was written, and the alerts follow what is stored.
    g_DataManager.LoadBudgetRows(g_DataManager.budgetRows);
    g_DataManager.CheckBudgetAlerts();
    if (!stored) {
        ShowLocalizedMessage(WriteFailureText(error, kTextBudgetNotSaved), kTextProductName,
                             MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The saved budget, new or changed, becomes current, so the list comes back with it selected.
    g_DisplayState.SetCurrentBudgetId(budget.objectId);
    Screens().ShowScreen(ScreenManager::kNoScreen, ScreenManager::kBack, 0, true);
    EndPopups();
}

// A tap counts only when the pen goes up on the same form child it went down on (pressedChild_).
// Any other child just lowers the input panel.
bool BudgetEditScreen::OnPenUp(WPARAM, int x, int y, CeElement* element, int) {
    bool handled = false;
    if (element == form_) {
        handled = true;
        const int child = form_->HitTest(x, y);
        if (child >= 0 && child == pressedChild_) {
            if (child == BudgetHeaderForm::kNameField) {
                if (CeInPlaceEdit* editor = CeInPlaceEdit::GetShared()) {
                    editor->SetNumeric(false);
                    editor->BeginEdit(form_->GetChild(child));
                }
            } else if (child == BudgetHeaderForm::kFromField || child == BudgetHeaderForm::kToField) {
                LowerInputPanel();
                PickDate(child);
            } else {
                LowerInputPanel();
            }
        }
        // The press is forgotten on every pen-up on the form, whether it hit a child or not.
        pressedChild_ = -1;
    }
    // The edit menu is updated on every pen-up, whichever element it was on.
    if (g_MainFrame) g_MainFrame->UpdateEditMenu();
    return handled;
}

void BudgetEditScreen::PickDate(int child) {
    // The date is picked in the calendar screen, whose first element must be the month panel;
    // without that panel nothing happens.
    CeScreen* calendar = Screens().GetScreen(kCalendarScreen);
    auto* panel = calendar && calendar->elementCount > 0 ? dynamic_cast<MonthCalendarPanel*>(calendar->elements[0]) : nullptr;
    if (!panel) return;
    CeElement* field = form_->GetChild(child);
    const DWORD shown = static_cast<DWORD>(field->value);
    // A field with no date yet opens the calendar on the current hour.
    panel->SetDate(shown > 0 ? shown : g_AppContext.DateToHours(CeDateTime::GetCurrentTime()));
    calendar->PlacePopupNear(field);
    calendar->Activate(true, 0);
    // Only a chosen date (1) changes the field.
    if (calendar->ShowPanels(true, calendar->popupX, calendar->popupY, 1) != 1) return;
    // The field is marked as changed before its value and text are set.
    field->modified = 1;
    Form()->SetDateField(child, panel->GetDate());
}
