/*
 * Shows a RecordEditForm below a title strip, using element panels 5 and 9. CreateControls builds
 * the title and calls OnShow(true), which sizes the form and lays it out with fresh children.
 * Activate places both controls into the panels and, unless the screen manager reports that the
 * shown content is kept, loads the current record and starts editing its first field. Pen-down and
 * pen-up are paired through pressedChild_, so a tap only counts when both land on the same child.
 */
#include "screens/lists/RecordEditScreen.h"

#include "screens/lists/EditFormFrame.h"
#include "screens/lists/ListScreenParts.h"

#include <app/AppContext.h>
#include <app/MainFrame.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>

#include <framework/CeElementPanel.h>
#include <framework/CeInPlaceEdit.h>

#include <platform/window.h>

// The screen owns the form it was given in the constructor as well as the title it built.
RecordEditScreen::~RecordEditScreen() {
    delete title_;
    delete form_;
}

void RecordEditScreen::CreateControls() {
    panelCount = 2;
    // Both arrays are value-initialized, so every slot is null until OnShow and the assignments
    // below fill it.
    panels = new CeElementPanel*[2]{};
    elementCount = 2;
    elements = new CeElement*[2]{};
    titleText_ = MakeTitleTextStyle();
    titleStrip_ = titleText_;
    title_ = new CeCompositeElement;
    BuildStrip(*title_, titleStrip_, titleText_, L"topinfobar.gif", titleId_, this);
    form_->SetListener(this);
    elements[0] = title_;
    elements[1] = form_;
    // Passing true makes LayoutRows create the form's children.
    OnShow(true);
}

void RecordEditScreen::OnShow(bool flag) {
    ScreenManager& screens = g_AppContext.GetScreenManager();
    panels[0] = screens.GetElementPanel(5);
    panels[1] = screens.GetElementPanel(9);
    // Any in-place edit is ended before the form is resized and its rows are moved.
    CeInPlaceEdit::EndSharedEdit();
    CeScreen::OnShow(flag);
    form_->style = &form_->formStyle;
    // The form is sized from Height() before LayoutRows, because the rows are laid out from its
    // text rectangle.
    SizeEditForm(*form_, form_->Height());
    form_->LayoutRows(flag);
}

void RecordEditScreen::Activate(bool active, int code) {
    const LONG s = g_DisplayState.displayScale;
    g_AppContext.SetBackgroundColor(RGB(224, 224, 224));
    CeInPlaceEdit* editor = CeInPlaceEdit::GetShared();
    if (active) {
        PlaceInPanel(panels[0], *title_, popupX + 4 * s, popupY + 3 * s);
        PlaceInPanel(panels[1], *form_, popupX + 4 * s, popupY + 21 * s);
        // With a keeping code, editedId_ and the fields stay as they were, so the typed texts
        // survive.
        if (!ScreenManager::KeepsWhatIsShown(*this, code)) {
            editedId_ = CurrentId();
            form_->Load(editedId_);
            if (editor) {
                editor->SetNumeric(false);
                editor->BeginEdit(form_->GetChild(form_->FirstField()));
            }
        }
        // Sets text mode on both paths, including the kept one that skips BeginEdit.
        if (editor) editor->SetNumeric(false);
    } else {
        EmptyPanel(panels[0]);
        EmptyPanel(panels[1]);
        // Leaving the screen ends an edit that is still in progress.
        if (editor && editor->GetEditedElement()) editor->EndEdit();
    }
    ShowEditScreenButtons(active);
}

void RecordEditScreen::OnCancel() { GoBackKeepingEditor(0, false); }

void RecordEditScreen::OnClose() {
    LowerInputPanel();
    OnCancel();
}

void RecordEditScreen::OnSave() {
    LowerInputPanel();
    // When Store fails, the screen stays open; the form has already shown its message.
    if (!form_->Store()) return;
    GoBackKeepingEditor(0, true);
}

bool RecordEditScreen::OnPenDown(WPARAM, int x, int y, CeElement* element) {
    // A pen-down elsewhere is consumed but leaves pressedChild_ unchanged.
    if (element != form_) return true;
    CeInPlaceEdit::EndSharedEdit();
    pressedChild_ = form_->HitTest(x, y);
    return true;
}

bool RecordEditScreen::OnPenUp(WPARAM, int x, int y, CeElement* element, int) {
    if (element == form_) {
        const int child = form_->HitTest(x, y);
        // HitTest can give -1. A press that is dragged onto another child is not a tap.
        if (child >= 0 && child == pressedChild_) form_->TapChild(child);
    }
    if (g_MainFrame) g_MainFrame->UpdateEditMenu();
    return true;
}
