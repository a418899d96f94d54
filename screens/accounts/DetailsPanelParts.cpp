/*
 * Builds the text styles and the cell layout shared by the details panels, and formats the amount
 * and status texts they show. Each style is derived from another. PlaceDetailsCells turns a table
 * of unit rectangles into scaled child positions with those styles.
 */
#include "screens/accounts/DetailsPanelParts.h"

#include "screens/accounts/AmountText.h"

#include <app/AppContext.h>

#include <data/DataManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>

DetailsPanelStyles::DetailsPanelStyles() {
    CeFontSet& fonts = g_AppContext.GetFontSet();
    own.font = fonts.GetFont(5);
    own.opaque = 0;
    own.fillColor = 0xD0E8F0;
    own.borderColor = 0xA0B0C0;
    own.shape = kShapeOutline;

    label.font = fonts.GetFont(0);
    label.textColor = 0x000000;
    label.opaque = 1;
    label.fillColor = 0xD0E8F0;
    label.backgroundColor = 0xD0E8F0;
    label.borderColor = 0xA0B0C0;
    label.alignment = kAlignRight;
    label.shape = kSideRight | kSideBottom;

    // Each style copies the one before it: value from label, number from value, both amount styles
    // from number. So a change to label reaches all of them, and the order of these lines matters.
    value.Assign(label);
    value.textColor = 0xC00000;
    value.alignment = kAlignLeft;
    value.fillBounds = 0;
    number.Assign(value);
    number.alignment = kAlignRight;
    positive.Assign(number);
    negative.Assign(number);
    negative.textColor = 0x0000FF;
}

void PlaceDetailsCells(CeCompositeElement& panel, const DetailsCell* cells, int count, int outlineChild,
                       DetailsPanelStyles& styles) {
    const int s = LayoutScale();
    const int x0 = panel.textRect.left, y0 = panel.textRect.top;
    for (int i = 0; i < count; ++i) {
        const DetailsCell& cell = cells[i];
        CeElement* child = panel.GetChild(cell.child);
        // A cell naming a missing child is skipped.
        if (!child) continue;
        // Units are scaled and offset from the text rectangle's corner: with scale 2 and
        // textRect.left 10, a cell left of 5 starts at x 20.
        const CeRect box(x0 + cell.left * s, y0 + cell.top * s, x0 + cell.right * s, y0 + cell.bottom * s);
        child->bounds = box;
        child->frameRect = box;
        child->textRect = box;
        if (cell.kind == DetailsCellKind::Label) {
            child->style = &styles.label;
            child->text = LoadLocalizedString(cell.label);
        } else {
            child->style = cell.kind == DetailsCellKind::Value ? &styles.value : &styles.number;
            // Only value and number cells are inset; labels use their whole cell.
            child->textRect.InflateRect(-4 * s, 0, -4 * s, 0);
        }
    }
    // The outline is placed after the cells, so if outlineChild is also in the table, this
    // placement wins.
    if (CeElement* outline = panel.GetChild(outlineChild)) {
        outline->bounds = panel.textRect;
        outline->frameRect = panel.textRect;
        outline->textRect = panel.textRect;
        outline->style = &styles.own;
    }
}

CeString DetailsAmountText(const TransactionRecord& record) {
    return AmountText(record.amount, g_DataManager.currencies.CurrencySuffix(record.currencyId));
}

CeString DetailsStatusText(WORD state) {
    // Any state other than cleared or reconciled reads as pending.
    return LoadLocalizedString(state == kStateCleared      ? kTextStateCleared
                               : state == kStateReconciled ? kTextStateReconciled
                                                           : kTextStatePending);
}
