/*
 * Edits the memo of the entry being entered in one multi-line box typed with the in-place editor.
 * An activation that reloads copies g_MemoText into the box and starts editing. Save, OK and every
 * tab tap end the edit and copy the box back, while Cancel leaves g_MemoText alone. A tap starts
 * editing only when pen down and pen up both land on the box.
 */
#include "screens/accounts/TransactionMemoScreen.h"

#include "screens/accounts/EntryState.h"
#include "screens/lists/ListScreenParts.h"

#include <app/AppContext.h>
#include <app/MainFrame.h>
#include <app/ScreenIds.h>

#include <context/DisplayState.h>

#include <framework/CeInPlaceEdit.h>

namespace {

// Without an editor nothing happens; otherwise text input is set before editing begins.
void EditInPlace(CeElement* element) {
    if (CeInPlaceEdit* editor = CeInPlaceEdit::GetShared()) {
        editor->SetNumeric(false);
        editor->BeginEdit(element);
    }
}

}  // namespace

TransactionMemoForm::TransactionMemoForm() {
    boxStyle_.font = g_AppContext.GetFontSet().GetFont(0);
    boxStyle_.textColor = 0xC00000;
    boxStyle_.fillColor = 0xFFFFFF;
    boxStyle_.borderColor = 0x000000;
    boxStyle_.shape = kSideLeft | kSideTop | kSideRight | kSideBottom;
    boxStyle_.alignment = kAlignLeft;
    boxStyle_.multiLine = 1;
}

TransactionMemoForm::~TransactionMemoForm() = default;

// `count` is ignored, and a recreate always makes two children. With scale 1 and a 240 by 268 work
// area the box is 229 by 186. Its frame sits 4 units in from left and right, its text 4 more
// across and 1 down.
void TransactionMemoForm::SetChildCount(int, bool recreate) {
    if (recreate) CeCompositeElement::SetChildCount(2, true);
    // Before the first recreate there is no box to place.
    if (GetChildCount() < 2) return;
    const int s = LayoutScale();
    const int left = textRect.left, top = textRect.top;
    GetChild(0)->visible = 0;
    CeElement* box = GetChild(kMemoBox);
    box->bounds = CeRect(left, top + 4, left + g_WorkAreaWidth - 11 * s, top + 4 + g_WorkAreaHeight - 82 * s);
    box->frameRect = box->bounds;
    box->frameRect.InflateRect(-4 * s, 0, -4 * s, 0);
    box->textRect = box->frameRect;
    box->textRect.InflateRect(-4 * s, -s, -4 * s, -s);
    box->style = &boxStyle_;
}

void TransactionMemoForm::LoadMemo() {
    if (CeElement* box = GetChild(kMemoBox)) box->text = g_MemoText;
}

void TransactionMemoForm::StoreMemo() {
    // Ending the edit first puts the typed text into the box before it is read.
    CeInPlaceEdit::EndSharedEdit();
    if (const CeElement* box = GetChild(kMemoBox)) g_MemoText = box->text;
}

TransactionMemoScreen::TransactionMemoScreen() : EntryPage(kMemoPageScreen, 6) {}

TransactionMemoScreen::~TransactionMemoScreen() = default;

void TransactionMemoScreen::CreateControls() {
    form_.SetListener(this);
    CreatePanels();
}

void TransactionMemoScreen::OnShow(bool flag) {
    const int s = LayoutScale();
    form_.bounds = CeRect(0, 0, g_WorkAreaWidth - 8 * s, g_WorkAreaHeight - 72 * s);
    form_.frameRect = form_.bounds;
    form_.textRect = form_.bounds;
    form_.textRect.InflateRect(-s, -s, -s, -s);
    form_.style = &bodyStyle_;
    // The count is ignored; `flag` recreates the children and so empties the box.
    form_.SetChildCount(1, flag);
    ShowPanelsAgain(flag);
}

void TransactionMemoScreen::Activate(bool active, int code) {
    g_AppContext.SetBackgroundColor(0xE0E0E0);
    PlaceOrEmpty(active);
    if (active) {
        // Only a reloading activation replaces the box's text; other activations keep what was
        // typed.
        if (Reloads(code)) {
            form_.LoadMemo();
            EditInPlace(form_.GetChild(TransactionMemoForm::kMemoBox));
        }
        if (CeInPlaceEdit* editor = CeInPlaceEdit::GetShared()) editor->SetNumeric(false);
    }
    ShowPageButtons(active);
    if (g_MainFrame) g_MainFrame->ShowEditMenu(active);
}

void TransactionMemoScreen::OnSave() {
    form_.StoreMemo();
    LowerInputPanel();
    ReturnToEntry();
}

// No StoreMemo here, so Cancel keeps g_MemoText as it was.
void TransactionMemoScreen::OnClose() {
    LowerInputPanel();
    ReturnToEntry();
}

bool TransactionMemoScreen::OnPenDown(WPARAM, int x, int y, CeElement* element) {
    if (element == &tabs_) return TabAt(x, y) >= 0;
    if (element == &form_) {
        // A new press ends the running edit, keeping its text in the box.
        CeInPlaceEdit::EndSharedEdit();
        pressedChild_ = form_.HitTest(x, y);
        return true;
    }
    return false;
}

bool TransactionMemoScreen::OnPenUp(WPARAM, int x, int y, CeElement* element, int) {
    if (element == &tabs_) {
        // The memo is stored before changing page so that typed text is not lost.
        form_.StoreMemo();
        return GoToTab(TabAt(x, y));
    }
    if (element == &form_) {
        const int child = form_.HitTest(x, y);
        if (child == pressedChild_ && child == TransactionMemoForm::kMemoBox) EditInPlace(form_.GetChild(child));
        pressedChild_ = -1;
        return true;
    }
    return false;
}
