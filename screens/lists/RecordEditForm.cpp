/*
 * Lays out the label/field rows of an edit form and handles taps on them. The rows live as
 * alternating children: child 2*row is the row's label and child 2*row+1 its field. LayoutRows
 * sizes the child list from Labels() and places each row one Pitch below the last, starting from
 * the form's text rectangle. TapChild and ShowCheck rely on that even/odd numbering, and on
 * CheckRow, to tell a text field from the check box. Children point at the form's own style
 * members, so those pointers stay valid for as long as the form exists.
 */
#include "screens/lists/RecordEditForm.h"

#include "screens/lists/ListGridSupport.h"
#include "screens/lists/ListScreenParts.h"

#include <app/AppContext.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>

#include <framework/CeInPlaceEdit.h>

RecordEditForm::RecordEditForm() {
    formStyle.font = g_AppContext.GetFontSet().GetFont(5);
    formStyle.shape = kShapeOutline;
    formStyle.opaque = 0;
    labelStyle_.font = g_AppContext.GetFontSet().GetFont(4);
    labelStyle_.textColor = 0;
    labelStyle_.alignment = kAlignRight;
    labelStyle_.opaque = 0;
    valueStyle_ = MakeListStyle(kRowWhite, kListBlueText, kAlignLeft, kShapeOutline);
    valueStyle_.borderColor = 0;
    // The check box draws like a value field but without an opaque fill.
    checkStyle_ = valueStyle_;
    checkStyle_.opaque = 0;
    style = &formStyle;
}

void RecordEditForm::LayoutRows(bool create) {
    const std::vector<UINT> labels = Labels();
    const int count = static_cast<int>(labels.size());
    // Unless create is set, the child count is only changed when there are too few children, so a
    // relayout leaves existing children as they are.
    if (create || GetChildCount() < 2 * count) SetChildCount(2 * count);
    const LONG s = g_DisplayState.displayScale;
    // The label column is 82 units wide and 16 high, and the field takes the rest of the width; at
    // scale 2 the label is 164 by 32 pixels.
    CeRect label(textRect.left, textRect.top, textRect.left + 82 * s, textRect.top + 16 * s);
    CeRect field(label.right, textRect.top, textRect.right, textRect.top + 16 * s);
    // Both columns start 4 units below the top of the text rectangle.
    label.OffsetRect(0, 4 * s);
    field.OffsetRect(0, 4 * s);
    for (int row = 0; row < count; ++row) {
        CeElement* name = GetChild(2 * row);
        name->style = &labelStyle_;
        name->bounds = label;
        name->textRect = label;
        name->frameRect = label;
        name->text = LoadLocalizedString(labels[static_cast<size_t>(row)]);
        CeElement* value = GetChild(2 * row + 1);
        // The check row's field becomes a 16-unit square placed 4 units into the field column;
        // sourceRect is the 16-unit image area drawn into it.
        if (row == CheckRow()) {
            value->style = &checkStyle_;
            value->bounds.Set(field.left + 4 * s, field.top, field.left + 20 * s, field.top + 16 * s);
            value->frameRect = value->bounds;
            value->textRect = value->bounds;
            value->sourceRect.Set(0, 0, 16 * s, 16 * s);
        } else {
            value->style = &valueStyle_;
            value->frameRect = field;
            // The frame is inset 4 units at each side, and the text a further 2 across and 1 down.
            // At scale 1 with a field from 100 to 240, the frame runs 104 to 236 and the text 106
            // to 234.
            value->frameRect.InflateRect(-4 * s, 0, -4 * s, 0);
            value->textRect = value->frameRect;
            value->textRect.InflateRect(-2 * s, -1 * s, -2 * s, -1 * s);
            value->bounds = field;
            value->bounds.InflateRect(-4 * s, -1 * s, -4 * s, -1 * s);
        }
        // With the default Pitch of 0 every row lands on the same line, so a form with more than
        // one row has to override Pitch.
        label.OffsetRect(0, Pitch() * s);
        field.OffsetRect(0, Pitch() * s);
    }
}

void RecordEditForm::TapChild(int index) {
    const int check = CheckRow();
    // An odd index is a field and index / 2 is its row. Labels and the check row take the else
    // branch.
    if (index % 2 == 1 && index / 2 != check) {
        if (CeInPlaceEdit* editor = CeInPlaceEdit::GetShared()) {
            editor->SetNumeric(false);
            editor->BeginEdit(GetChild(index));
        }
    } else {
        LowerInputPanel();
    }
}

void RecordEditForm::ShowCheck(bool checked) {
    const int check = CheckRow();
    // A CheckRow of -1 means there is no box, and a missing child also ends the call.
    CeElement* box = check >= 0 ? GetChild(2 * check + 1) : nullptr;
    if (!box) return;
    box->imageName = checked ? L"check.gif" : L"";
    // The bitmap is cleared along with the image name change, and the box is then repainted.
    box->bitmap.Clear();
    box->Invalidate(false);
}
