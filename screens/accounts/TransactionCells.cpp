/*
 * Fills the styles and cells that the two transaction grids share. SetUpTransactionStyles gives a
 * style array its common base and three fixed styles, and DeriveStripeStyles then adds six styles
 * for each stripe of rows. The row helpers empty a row, show an entry's icon and date, or build
 * the bracketed name of a transfer's other account. They read categories and accounts from
 * g_DataManager.
 */
#include "screens/accounts/TransactionCells.h"

#include "screens/accounts/ListHelpers.h"

#include <app/AppContext.h>

#include <data/DataManager.h>

#include <framework/CeGridView.h>

void SetUpTransactionStyles(CeTextStyle* styles, int count, int frame, int headerLeft, int headerRight) {
    const HFONT font = g_AppContext.GetFontSet().GetFont(9);
    // The frame style takes the text colour of a default-constructed style, not the black set in
    // the loop.
    const COLORREF defaultText = CeTextStyle().textColor;
    // The base loop runs first, so every derived style starts from font 9 with black lines and
    // text.
    for (int id = 0; id < count; ++id) {
        styles[id].font = font;
        styles[id].borderColor = 0x000000;
        styles[id].textColor = 0x000000;
    }
    // Header cells draw lines only on their right and bottom edges.
    const LONG lines = kSideRight | kSideBottom;
    DeriveStyle(styles, count, frame, count, 0xFFFFFF, defaultText, kAlignCenter, kShapeOutlineWide);
    DeriveStyle(styles, count, headerLeft, count, 0xD0D0D0, 0x000000, kAlignLeft, lines);
    DeriveStyle(styles, count, headerRight, count, 0xD0D0D0, 0x000000, kAlignRight, lines);
}

void DeriveStripeStyles(CeTextStyle* styles, int count, const StripeStyles& ids, COLORREF fill, LONG shape) {
    // The six derived styles share the line shape. The plain ones take `fill`, the selected ones
    // this fixed fill, and negative amounts take red text in both.
    constexpr COLORREF selected = 0xFFC000;
    constexpr COLORREF black = 0x000000;
    constexpr COLORREF red = 0x0000FF;
    DeriveStyle(styles, count, ids.amount, count, fill, black, kAlignRight, shape);
    DeriveStyle(styles, count, ids.negative, count, fill, red, kAlignRight, shape);
    DeriveStyle(styles, count, ids.text, count, fill, black, kAlignLeft, shape);
    DeriveStyle(styles, count, ids.selectedAmount, count, selected, black, kAlignRight, shape);
    DeriveStyle(styles, count, ids.selectedNegative, count, selected, red, kAlignRight, shape);
    DeriveStyle(styles, count, ids.selectedText, count, selected, black, kAlignLeft, shape);
}

void ClearTransactionRow(CeGridView& grid, int row) {
    for (int column = 0; column < grid.columns; ++column) {
        CeElement* cell = grid.GetCell(row, column);
        cell->text.Empty();
        cell->enabled = 0;
        // Only column 0 holds an icon; null data with size 0 drops its picture.
        if (column == 0) LoadIconPicture(cell->bitmap, nullptr, 0);
    }
}

const CategoryRecord* ShowIconAndDate(CeGridView& grid, int row, const TransactionRecord& entry) {
    const CategoryRecord* category = g_DataManager.categories.FindById(entry.categoryObjectId);
    // A missing category passes null and 0, so the icon cell is emptied rather than keeping the
    // picture of a row shown earlier.
    LoadIconPicture(grid.GetCell(row, 0)->bitmap, category ? category->iconData : nullptr,
                    category ? category->iconSize : 0);
    grid.GetCell(row, 1)->text = g_AppContext.FormatShortDate(entry.date);
    return category;
}

CeString TransferAccountText(const TransactionRecord& entry) {
    // The buffer is zero-filled, so a transfer whose other account is gone yields an empty string.
    wchar_t bracketed[kBracketedNameLength] = {};
    if (const AccountRecord* other = g_DataManager.accounts.FindById(entry.transferAccountObjectId))
        other->FormatBracketedName(bracketed);
    return CeString(bracketed);
}
