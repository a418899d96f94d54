/*
 * Helpers the entry screens call from their field handlers: run a picker screen by id, track a
 * popup menu from a field, start the shared in-place editor or the calculator, open a page, close
 * the pop-ups and set the menu bar. Screens are looked up by id in the screen manager. A failed
 * lookup makes a picker return -1 and skips the calculator or the page set-up.
 */
#include "screens/accounts/EntryScreenParts.h"

#include "screens/accounts/CalculatorPopup.h"
#include "screens/accounts/EntryPage.h"
#include "screens/lists/ListScreenParts.h"
#include "screens/lists/PickerPopups.h"

#include <app/AppContext.h>
#include <app/MainFrame.h>
#include <app/ScreenIds.h>
#include <app/ScreenManager.h>

#include <framework/CeBackgroundWnd.h>
#include <framework/CeElementPanel.h>
#include <framework/CeInPlaceEdit.h>

#include <platform/menu.h>

int RunEntryPicker(int id, CeCompositeElement& form, int arrowChild, int valueChild) {
    CeScreen* picker = Screens().GetScreen(id);
    if (!picker) return -1;
    return RunPicker(*picker, form.GetChild(arrowChild), form.GetChild(valueChild));
}

UINT TrackEntryMenu(int menu, const CeElement& anchor, UINT flags) {
    // The frame is mapped out of its panel's coordinates, so the menu opens at the field's right
    // and bottom edges on screen; the background window owns the menu.
    RECT at = anchor.frameRect;
    anchor.MapFromPanel(at, false);
    return static_cast<UINT>(
        TrackPopupMenuEx(Screens().GetPopupMenu(menu), flags, at.right, at.bottom, g_BackgroundWindow, nullptr));
}

void EditEntryField(CeElement* element, bool numeric) {
    // When there is no shared editor, nothing happens.
    if (CeInPlaceEdit* editor = CeInPlaceEdit::GetShared()) {
        editor->SetNumeric(numeric);
        editor->BeginEdit(element);
    }
}

void CalculateEntryField(CeElement* field, bool amount) {
    if (auto* calculator = dynamic_cast<CalculatorPopup*>(Screens().GetScreen(kCalculatorScreen))) {
        // Amounts are edited with two decimals and rates with four; the calculator edits the
        // field's text itself.
        calculator->EditField(field, CeString(amount ? L"%0.2f" : L"%0.4f"));
        // An error result becomes 0 before it is formatted.
        if (field->text.IsEqual(kCalcErrorText)) field->text = L"0";
        const CeString plain = AppContext::NormalizeAmountText(field->text);
        // The text is normalized first. Amounts then go through FormatNumber and rates through
        // FormatAmount with four places; an empty result leaves the calculator's text as it was.
        const CeString shown = amount ? AppContext::FormatNumber(plain) : AppContext::FormatAmount(plain, 4);
        if (!shown.IsEmpty()) field->text = shown;
        field->Invalidate(true);
    }
    // The in-place editor starts in numeric mode whether or not the calculator screen was found.
    EditEntryField(field, true);
}

void OpenEntryPage(int page, int entry, const CeString& title) {
    LowerInputPanel();
    if (auto* opened = dynamic_cast<EntryPage*>(Screens().GetScreen(page))) {
        opened->SetTitle(title);
        // The page is told which entry screen to return to, so its own close goes back there.
        opened->SetReturnScreen(entry);
    }
    Screens().ShowScreen(page, ScreenManager::kPlain, 0, false);
}

void EndEntryPopups() {
    // Each of these pop-ups that exists and has a first panel is ended programmatically; missing
    // screens or panels are skipped.
    for (int id : {kCalendarScreen, kPayeePickerScreen, kAccountPickerScreen, kCategoryPickerScreen,
                   kCurrencyPickerScreen, kWalletPickerScreen, kCalculatorScreen})
        if (CeScreen* popup = Screens().GetScreen(id))
            if (CeElementPanel* panel = popup->GetPanel(0)) panel->EndPopupByProgram();
}

void ShowEntryButtons(bool active, bool listed) {
    // Without a main frame, no button changes.
    if (!g_MainFrame) return;
    g_MainFrame->ShowEditMenu(true);
    for (auto show : {&MainFrame::ShowSaveButton, &MainFrame::ShowCancelButton, &MainFrame::ShowNewItemButton,
                      &MainFrame::ShowSpacerButton, &MainFrame::ShowSecondSpacerButton, &MainFrame::ShowHelpButton,
                      &MainFrame::ShowMainMenuButton})
        (g_MainFrame->*show)(active);
    // Duplicate and Info act on the entry selected in the similar-transactions list.
    g_MainFrame->ShowDeleteButton(active && listed);
    g_MainFrame->ShowDuplicateButton(active && listed);
    g_MainFrame->ShowInfoButton(active && listed);
    // Done is shown whatever `active` and `listed` are.
    g_MainFrame->ShowDoneButton(1);
}
