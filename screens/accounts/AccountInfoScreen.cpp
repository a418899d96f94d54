/*
 * Lets the user edit an account's Phone, Routing, Info and Address texts on a screen with a tab
 * strip above a form. The form lays out four label and field pairs, fills the fields from the
 * shared bank-text buffers in Load and copies them back in Store. CreateControls builds the strip
 * and the form and calls OnShow to create the form's children. Activate places both in their
 * panels, loads the fields unless the screen manager keeps what is shown, and starts the shared
 * in-place editor on Phone. A field is edited only when pen down and pen up land on it. Save
 * stores and returns to the account edit screen; Cancel returns without storing.
 */
#include "screens/accounts/AccountInfoScreen.h"

#include "screens/accounts/AccountEditForm.h"
#include "screens/accounts/AccountEditScreen.h"
#include "screens/accounts/ListHelpers.h"

#include <app/AppContext.h>
#include <app/MainFrame.h>
#include <app/ScreenIds.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <framework/CeBackgroundWnd.h>
#include <framework/CeElementPanel.h>
#include <framework/CeInPlaceEdit.h>

#include <foundation/StringUtils.h>

#include <platform/shell.h>
#include <platform/window.h>

#include <type_traits>

namespace {

// Localized string ids of the four labels in pair order: label k is child 2k and its field is
// child 2k + 1.
constexpr UINT kLabelTexts[4] = {32897, 32898, 32896, 32899};

// The buffer of each text field, in child order.
wchar_t* BufferOf(int child) {
    // Any index other than the phone, routing and info fields, label indexes included, maps to the
    // address buffer, so callers pass only the four field indexes.
    switch (child) {
    case AccountInfoForm::kPhone: return AccountBankTexts.phone;
    case AccountInfoForm::kRouting: return AccountBankTexts.routing;
    case AccountInfoForm::kInfo: return AccountBankTexts.info;
    default: return AccountBankTexts.address;
    }
}

}  // namespace

AccountInfoForm::AccountInfoForm() {
    CeFontSet& fonts = g_AppContext.GetFontSet();
    // Border and fill colours are shared by the three styles; each style then sets its own font,
    // opacity and alignment.
    for (CeTextStyle* s : {&formStyle_, &labelStyle_, &fieldStyle_}) {
        s->borderColor = 0x000000;
        s->fillColor = 0xFFFFFF;
    }
    formStyle_.font = fonts.GetFont(5);
    formStyle_.opaque = 0;
    formStyle_.alignment = kAlignCenter;
    labelStyle_.font = fonts.GetFont(4);
    labelStyle_.textColor = 0x000000;
    labelStyle_.opaque = 0;
    labelStyle_.alignment = kAlignRight;
    // The field style starts as a copy of the finished label style, so this copy must come after
    // the label setup; only font, colour, opacity, background, alignment and outline are changed.
    fieldStyle_ = labelStyle_;
    fieldStyle_.font = fonts.GetFont(0);
    fieldStyle_.textColor = 0xC00000;
    fieldStyle_.opaque = 1;
    fieldStyle_.backgroundColor = 0xFFFFFF;
    fieldStyle_.alignment = kAlignLeft;
    fieldStyle_.shape = kShapeOutline;
    style = &formStyle_;
}

// Places the pairs inside textRect, which OnShow sets to the bounds inset by s, so with s = 1 the
// first label spans x 1 to 73 and y 5 to 21 and its field runs from x 73 to the right edge.
// Children are created only when `create` is set; otherwise the existing ones are only moved.
void AccountInfoForm::SetChildCount(int, bool create) {
    if (create) CeCompositeElement::SetChildCount(kChildCount);
    const LONG s = LayoutScale();
    CeRect label(textRect.left, textRect.top, textRect.left + 72 * s, textRect.top + 16 * s);
    CeRect field(label.right, textRect.top, textRect.right, textRect.top + 16 * s);
    label.OffsetRect(0, 4 * s);
    field.OffsetRect(0, 4 * s);
    // Portrait, s = 1: the labels start at y 5, 22, 39 and 56, and the last ends at 72, inside the
    // 77-unit form. Landscape: 5, 25, 45 and 65, ending at 81 of 86.
    const LONG step = (g_WorkAreaWidth > g_WorkAreaHeight ? 20 : 17) * s;
    for (int k = 0; k < 4; ++k) {
        CeElement* l = GetChild(2 * k);
        CeElement* f = GetChild(2 * k + 1);
        PlaceLabelledField(*l, *f, label, field);
        l->style = &labelStyle_;
        if (create) l->text = LoadLocalizedString(kLabelTexts[k]);
        f->style = &fieldStyle_;
        // Fields take the form's listener. CreateControls sets the screen as that listener before
        // OnShow reaches here, so taps on fields arrive at the screen.
        f->SetListener(GetListener());
        // What the account keeps of each of its bank texts.
        f->textLimit = std::extent_v<decltype(AccountBankTextBuffers::phone)> - 1;
        label.OffsetRect(0, step);
        field.OffsetRect(0, step);
    }
}

void AccountInfoForm::Load(DWORD) {
    // The fields show the shared buffers as they stand, so whatever the editor screen last put
    // there appears here.
    for (int child : {kPhone, kRouting, kInfo, kAddress}) GetChild(child)->text = BufferOf(child);
}

void AccountInfoForm::Store() {
    // Ends the shared editor before reading the field texts, so no field is still open in it while
    // its text is copied into the buffers.
    CeInPlaceEdit::EndSharedEdit();
    for (int child : {kPhone, kRouting, kInfo, kAddress}) CopyTextN(BufferOf(child), 30, GetChild(child)->text.GetText(), -1);
}

AccountInfoScreen::AccountInfoScreen() {
    CeFontSet& fonts = g_AppContext.GetFontSet();
    titleStyle_.font = fonts.GetFont(1);
    titleStyle_.alignment = kAlignLeft;
    titleStyle_.opaque = 0;
    titleStyle_.shape = kShapeFill;
    titleStyle_.textColor = 0x000000;
    stripStyle_ = titleStyle_;
    formStyle_.font = fonts.GetFont(0);
    formStyle_.alignment = kAlignCenter;
    formStyle_.opaque = 0;
    formStyle_.fillColor = 0xFFFFFF;
    formStyle_.borderColor = 0x000000;
    formStyle_.shape = kShapeOutline;
    // The info tab is drawn as the current tab in the title font set and centred; the editor tab
    // below differs only in being filled.
    activeTabStyle_ = titleStyle_;
    activeTabStyle_.font = fonts.GetFont(5);
    activeTabStyle_.alignment = kAlignCenter;
    activeTabStyle_.shape = kSideLeft;
    activeTabStyle_.borderColor = 0xA0B0C0;
    editorTabStyle_ = activeTabStyle_;
    editorTabStyle_.shape = kShapeFill;
}

AccountInfoScreen::~AccountInfoScreen() {
    delete strip_;
    delete form_;
}

// Two panels hold the strip and the form. The strip's editor tab spans 0 to 128 * s and the info
// tab 128 * s to 232 * s, both 18 * s tall, with the frame starting one unit lower than the text
// area.
void AccountInfoScreen::CreateControls() {
    const LONG s = LayoutScale();
    panels = new CeElementPanel*[2]{};
    panelCount = 2;
    strip_ = new CeCompositeElement;
    BuildEditorStrip(*strip_, &stripStyle_);
    CeElement* editorTab = strip_->GetChild(0);
    editorTab->bounds.Set(0, 0, 128 * s, 18 * s);
    editorTab->style = &editorTabStyle_;
    CeElement* infoTab = strip_->GetChild(1);
    infoTab->bounds.Set(128 * s, 0, 232 * s, 18 * s);
    infoTab->style = &activeTabStyle_;
    infoTab->text = LoadLocalizedString(kTextAdditionalInfoTitle);
    for (CeElement* tab : {editorTab, infoTab}) {
        tab->frameRect = tab->bounds;
        tab->frameRect.top += s;
        tab->textRect = tab->bounds;
    }
    strip_->SetListener(this);
    form_ = new AccountInfoForm;
    form_->SetListener(this);
    elements = new CeElement*[2]{strip_, form_};
    elementCount = 2;
    // The first show creates the form's children, so this must follow the listener setup above.
    OnShow(true);
}

void AccountInfoScreen::OnShow(bool flag) {
    // The panels are fetched again on every show rather than kept from CreateControls.
    panels[0] = Screens().GetElementPanel(5);
    panels[1] = Screens().GetElementPanel(9);
    CeInPlaceEdit::EndSharedEdit();
    CeScreen::OnShow(flag);
    form_->style = &formStyle_;
    const LONG s = LayoutScale();
    // The form is 77 * s tall when the work area is at least as tall as it is wide and 86 * s
    // otherwise, matching the row steps the form uses.
    form_->bounds.Set(0, 0, g_WorkAreaWidth - 8 * s, (g_WorkAreaWidth <= g_WorkAreaHeight ? 77 : 86) * s);
    form_->frameRect = form_->textRect = form_->bounds;
    form_->textRect.InflateRect(-s, -s, -s, -s);
    // Children are created only on a show with `flag` set; any other show just lays out the
    // existing ones.
    form_->SetChildCount(0, flag);
}

void AccountInfoScreen::UpdateTitle() {
    strip_->text = LoadLocalizedString(accountId != 0 ? kTextAccountEdit : kTextNewAccount);
    strip_->Invalidate(false);
}

void AccountInfoScreen::Activate(bool active, int code) {
    const LONG s = LayoutScale();
    g_AppContext.SetBackgroundColor(0xE0E0E0);
    if (g_MainFrame) g_MainFrame->ShowEditMenu(true);
    if (active) {
        HWND after = g_MainFrame ? g_MainFrame->GetHandle() : nullptr;
        // The strip starts 3 * s below the pop-up origin and is 18 * s tall, so the form at 21 * s
        // sits directly beneath it. sourceRect records that same offset.
        PlaceInPanel(panels[0], *strip_, popupX + 4 * s, popupY + 3 * s, after);
        PlaceInPanel(panels[1], *form_, popupX + 4 * s, popupY + 21 * s, after);
        form_->sourceRect = form_->bounds;
        form_->sourceRect.OffsetRect(4 * s, 21 * s);
        // When the manager keeps what is shown for this activation code, the fields keep their
        // current texts instead of being reloaded from the buffers.
        const bool load = !ScreenManager::KeepsWhatIsShown(*this, code);
        if (load) form_->Load(accountId);
        UpdateTitle();
        if (load) {
            // After a fresh load the shared editor opens on Phone in text mode.
            if (CeInPlaceEdit* editor = CeInPlaceEdit::GetShared()) {
                editor->SetNumeric(false);
                editor->BeginEdit(form_->GetChild(AccountInfoForm::kPhone));
            }
        }
    } else {
        // On deactivation both panels are emptied and any open edit ends.
        for (int i : {0, 1})
            if (panels[i]) panels[i]->RemoveAllElements();
        CeInPlaceEdit::EndSharedEdit();
    }
    // The save, spacer, cancel, edit-menu and help buttons appear only while this screen is
    // active.
    if (g_MainFrame) {
        g_MainFrame->ShowSaveButton(active);
        g_MainFrame->ShowSpacerButton(active);
        g_MainFrame->ShowSecondSpacerButton(active);
        g_MainFrame->ShowCancelButton(active);
        g_MainFrame->ShowEditMenu(active);
        g_MainFrame->ShowHelpButton(active);
    }
}

bool AccountInfoScreen::OnPenDown(WPARAM, int x, int y, CeElement* element) {
    // Strip taps are taken on pen down and acted on at pen up.
    if (element == strip_) return true;
    if (element == form_) {
        CeInPlaceEdit::EndSharedEdit();
        // Remembers which child was pressed so pen up can require the same child, and ends any
        // running edit first.
        penDownField_ = form_->HitTest(x, y);
        return true;
    }
    return false;
}

bool AccountInfoScreen::OnPenUp(WPARAM, int x, int y, CeElement* element, int) {
    if (element == strip_) {
        // Tapping the editor tab (child 0) saves and returns to the editor; the info tab does
        // nothing.
        if (strip_->HitTest(x, y) == 0) OnSave();
    } else if (element == form_) {
        const int child = form_->HitTest(x, y);
        // Down on child 3 and up on child 3 edits Routing. Down on 3 and up on 5 does nothing,
        // because the stored field no longer matches.
        if (child >= 0 && child == penDownField_) {
            if (child % 2 == 1 && child < AccountInfoForm::kChildCount - 1) {
                if (CeInPlaceEdit* editor = CeInPlaceEdit::GetShared()) {
                    editor->SetNumeric(false);
                    editor->BeginEdit(form_->GetChild(child));
                }
            } else {
                // A tap on a label or on child 8 lowers the input panel instead of editing.
                SHSipPreference(g_BackgroundWindow, SIP_DOWN);
            }
        }
    }
    if (g_MainFrame) g_MainFrame->UpdateEditMenu();
    penDownField_ = -1;
    return true;
}

// Stores first and then shows the account edit screen with kKeepEditorInput, so that screen keeps
// its own fields and the buffers are saved only when it saves.
void AccountInfoScreen::OnSave() {
    SHSipPreference(g_BackgroundWindow, SIP_DOWN);
    form_->Store();
    Screens().ShowScreen(kAccountEditScreen, ScreenManager::kPlain, ScreenManager::kKeepEditorInput, false);
}

// Nothing is stored, so the buffers keep the texts they had before this screen changed anything.
void AccountInfoScreen::OnCancel() {
    SHSipPreference(g_BackgroundWindow, SIP_DOWN);
    CeInPlaceEdit::EndSharedEdit();
    Screens().ShowScreen(kAccountEditScreen, ScreenManager::kPlain, ScreenManager::kKeepEditorInput, false);
}
