/*
 * Drives the category editor screen. Activate reads the category id and kind from the display
 * state and has the form load that category, unless the screen manager keeps what is shown. It
 * then fills the parent grid and begins editing the name; deactivation writes the form's record id
 * back as the current category. Taps on the form go to the type menu, the name editor or the icon
 * file dialog, and each of these sets modified_. Save passes the grid's selected category to the
 * form as the parent, while Cancel and Close only clear modified_ and go back.
 */
#include "screens/lists/CategoryEditScreen.h"

#include "screens/lists/EditFormFrame.h"
#include "screens/lists/ListScreenParts.h"

#include <data/DataManager.h>

#include <app/AppContext.h>
#include <app/FileDialogs.h>
#include <app/MainFrame.h>
#include <app/ScreenIds.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <framework/CeElementPanel.h>
#include <framework/CeInPlaceEdit.h>

#include <platform/dialog.h>
#include <platform/menu.h>
#include <platform/window.h>

namespace {

// Child indices within the edit form, which OnPenUp compares against hit-test results: the name
// field, the type field with its drop arrow, and the icon picture.
constexpr int kNameField = 1;
constexpr int kTypeField = 3;
constexpr int kIconPicture = 5;
constexpr int kDropArrow = 7;
// Passed to the grid when it is disabled for a top-level type, so its rows draw in grey.
constexpr COLORREF kGreyText = RGB(128, 128, 128);

// Switches the shared in-place editor to text mode before attaching it to the field; with no
// shared editor nothing happens.
void BeginEdit(CeElement* field) {
    if (CeInPlaceEdit* editor = CeInPlaceEdit::GetShared()) {
        editor->SetNumeric(false);
        editor->BeginEdit(field);
    }
}

}  // namespace

// The title spans the work area less 8 scaled pixels, and its text child is inset 8 on each side:
// with s = 2 on a 480-wide area the strip is 464 by 36. The form height is 66 in landscape and 60
// in portrait.
void CategoryEditScreen::OnShow(bool flag) {
    const LONG s = g_DisplayState.displayScale;
    BorrowPanels(flag);
    title_->bounds.Set(0, 0, g_WorkAreaWidth - 8 * s, 18 * s);
    title_->GetChild(0)->bounds = title_->bounds;
    title_->GetChild(0)->textRect = title_->bounds;
    title_->GetChild(0)->textRect.InflateRect(-8 * s, 0, -8 * s, 0);
    SizeEditForm(*form_, g_WorkAreaWidth > g_WorkAreaHeight ? 66 : 60);
    // Eight children cover every index up to kDropArrow (7).
    form_->SetChildCount(8, flag);
    SizeScreenGrid(*grid_, {12 * s, g_WorkAreaWidth - 76 * s, 42 * s}, 146);
    ListFromTopWhenShownAgain(flag);
}

void CategoryEditScreen::SetTitle() {
    title_->GetChild(0)->text = LoadLocalizedString(editedId_ ? kTextCategoryEdit : kTextNewCategory);
    title_->Invalidate(false);
}

// The background, the edit menu and the clearing of fromEntry_ happen on activation and
// deactivation alike.
void CategoryEditScreen::Activate(bool active, int code) {
    const LONG s = g_DisplayState.displayScale;
    g_AppContext.SetBackgroundColor(RGB(224, 224, 224));
    if (g_MainFrame) g_MainFrame->ShowEditMenu(true);
    fromEntry_ = 0;
    if (active) {
        editedId_ = g_DisplayState.GetCurrentCategoryId();
        // A zero kind in the display state falls back to 'A', all kinds.
        kindLetter_ = static_cast<WORD>(g_DisplayState.categoryKind ? g_DisplayState.categoryKind : 'A');
        // Bit 0 of the code enables re-taps on the name field; the list screen pushes with 1 for
        // New and Edit and with 2 from the entry form, so that path leaves nameTap_ at zero.
        nameTap_ = code & 1;
        modified_ = 0;
        PlaceTitleAndForm();
        PlaceInPanel(panels[2], *grid_, popupX + 4 * s, popupY + 87 * s);
        // When the manager keeps what is shown, the form is not reloaded, the grid keeps its rows
        // and no edit begins, so the user's input survives a return here.
        const bool load = !ScreenManager::KeepsWhatIsShown(*this, code);
        if (load) Form()->LoadCategory(editedId_);
        // Code 2 puts the name pending in the display state into the name field. An entry kind of
        // 4 or 8 fixes the type to income or expense with parent 0. The screen starts modified so
        // the new name counts as a change.
        if (code & 2) {
            form_->GetChild(kNameField)->text = g_DisplayState.pendingCategoryName;
            form_->GetChild(kNameField)->Invalidate(false);
            if (g_DisplayState.pendingEntryKind == 4) {
                kindLetter_ = 'I';
                Form()->SetParentAndType(0, 'I');
            } else if (g_DisplayState.pendingEntryKind == 8) {
                kindLetter_ = 'E';
                Form()->SetParentAndType(0, 'E');
            }
            modified_ = 1;
            fromEntry_ = 1;
        }
        if (load) {
            grid_->FillRows();
            // A sub-category's parent is chosen already: a save that changes only the name or
            // the icon keeps it where it is.
            Grid()->SetSelectedCategory(Form()->Record().parentId);
            Grid()->SetTypeLetter(kindLetter_);
            grid_->SetEnabled(true);
        }
        // Runs even without loading, so the scroll to the selected parent and the scroll bar are
        // refreshed on every activation.
        grid_->Layout(false);
        SetTitle();
        form_->Layout(false);
        if (load) BeginEdit(form_->GetChild(kNameField));
        if (CeInPlaceEdit* editor = CeInPlaceEdit::GetShared()) editor->SetNumeric(false);
    } else {
        // Records the form's object id as the current category so the next screen can select it,
        // ends the shared edit, and hides the scroll bar and frame window 10.
        EmptyPanels();
        g_DisplayState.SetCurrentCategoryId(Form()->Record().objectId);
        CeInPlaceEdit::EndSharedEdit();
        HideListScrollBar(*grid_);
        if (CeWnd* button = Screens().GetFrameWindow(10)) ShowWindow(button->GetHandle(), SW_HIDE);
    }
    ShowEditScreenButtons(active);
    // Nothing here deletes: the list screen does.
    if (g_MainFrame) g_MainFrame->ShowDeleteButton(false);
}

// The form is not saved; clearing modified_ drops the pending change before going back.
void CategoryEditScreen::OnCancel() {
    modified_ = 0;
    // Back to an editing screen with what the user typed there.
    GoBackKeepingEditor(0, false);
}

void CategoryEditScreen::OnClose() {
    LowerInputPanel();
    OnCancel();
}

// Enables name re-taps and marks the screen modified without touching the form.
void CategoryEditScreen::OnCommand32836() {
    nameTap_ = 1;
    modified_ = 1;
}

// Edited id 0 switches the title to New Category and the form loads record 0; nameTap_ 2 is still
// true for OnPenUp.
void CategoryEditScreen::OnNew() {
    editedId_ = 0;
    SetTitle();
    Form()->LoadCategory(0);
    form_->Invalidate(false);
    nameTap_ = 2;
    modified_ = 1;
}

// The grid's selected category is the parent given to Save, and a failed Save keeps the screen
// open. Opened from the entry form, it goes back with the keep-editor-input code; otherwise it
// goes back through GoBackKeepingEditor with true.
void CategoryEditScreen::OnSave() {
    LowerInputPanel();
    if (!Form()->Save(Grid()->GetSelectedCategory())) return;
    if (fromEntry_)
        Screens().ShowScreen(ScreenManager::kNoScreen, ScreenManager::kBack, ScreenManager::kKeepEditorInput, false);
    else
        GoBackKeepingEditor(0, true);
}

// Without an icon nothing is asked.
void CategoryEditScreen::OnFrameButton() {
    if (!Form()->HasIcon()) return;
    if (ShowLocalizedMessage(kTextDeleteIcon, kTextProductName, MB_YESNO | MB_ICONQUESTION) == IDYES)
        Form()->RemoveIcon();
}

// A tap counts only when the lift hits the child recorded as pressed, and pressedChild_ is reset
// to -1 either way. A lift outside any child, or on a different child, is consumed with no action;
// events on other elements stay unhandled.
bool CategoryEditScreen::OnPenUp(WPARAM, int x, int y, CeElement* element, int) {
    if (element != form_) return false;
    const int child = form_->HitTest(x, y);
    const int pressed = pressedChild_;
    pressedChild_ = -1;
    if (child != pressed || child < 0) return true;
    if (child == kTypeField || child == kDropArrow) {
        LowerInputPanel();
        OnTypeMenu();
    } else if (child == kNameField && nameTap_) {
        modified_ = 1;
        BeginEdit(form_->GetChild(kNameField));
    } else if (child == kIconPicture) {
        LowerInputPanel();
        OnIconTap();
    } else {
        LowerInputPanel();
    }
    return true;
}

// Popup menu 3 opens right-aligned under the drop arrow, whose bounds are first mapped out of the
// panel; TPM_RETURNCMD makes the call return the chosen command, or 0 when dismissed.
void CategoryEditScreen::OnTypeMenu() {
    HMENU menu = Screens().GetPopupMenu(3);
    if (!menu) return;
    RECT anchor = form_->GetChild(kDropArrow)->bounds;
    form_->MapFromPanel(anchor, true);
    HWND owner = g_MainFrame ? g_MainFrame->GetBackgroundWindow().GetHandle() : nullptr;
    const int chosen =
        TrackPopupMenuEx(menu, TPM_RIGHTALIGN | TPM_RETURNCMD, anchor.right, anchor.bottom, owner, nullptr);
    if (chosen <= 0) return;
    // The form turns the mode into its type letter, which the grid then lists, with the selection
    // reset to the edited category.
    Form()->SetTypeMode(chosen);
    kindLetter_ = Form()->GetTypeLetter();
    Grid()->SetSelectedCategory(editedId_);
    Grid()->SetTypeLetter(kindLetter_);
    // Only a sub-category has a parent to choose.
    const bool sub = chosen >= CategoryEditForm::kIncomeSub;
    const COLORREF grey = kGreyText;
    if (sub)
        grid_->SetEnabled(true);
    else
        grid_->SetEnabled(false, &grey);
    grid_->Layout(true);
    modified_ = 1;
}

// Opens a file dialog at the root listing BMP and GIF files and loads the chosen path as the
// form's icon; a cancelled dialog changes nothing. The filter string ends in two nulls: the
// literal's own terminator supplies the second.
void CategoryEditScreen::OnIconTap() {
    wchar_t path[257] = {};
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = g_MainFrame ? g_MainFrame->GetBackgroundWindow().GetHandle() : nullptr;
    dialog.lpstrFilter = L"Image files (*.BMP, *.GIF)\0*.BMP;*.GIF\0";
    dialog.lpstrFile = path;
    dialog.nMaxFile = 256;
    dialog.lpstrInitialDir = L"\\";
    dialog.Flags = 0x1006;
    if (OpenFileDialog(&dialog)) Form()->LoadIconFile(path);
}
