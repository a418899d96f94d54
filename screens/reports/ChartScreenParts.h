// What the pie and bar chart screens share: their text styles, the header strip (account name
// and a menu), the drop-arrow selectors of the control bar, the pop-up menus they tick and
// track, the pickers they run for the account, currency, wallet and dates, and the names the
// selectors show. A picker or calendar the program ends (a relayout, a second instance) is no
// choice: only a real choice changes a value.
#pragma once

#include <foundation/CeString.h>
#include <framework/CeBitmap.h>
#include <framework/CeCompositeElement.h>
#include <framework/CeRect.h>
#include <framework/CeTextStyle.h>
#include <platform/types.h>

class CeInputTarget;
class CeScreen;

// A style in font `font` of the application's font set, with that text colour (also when
// highlighted) and alignment; `fill` >= 0 fills the frame rectangle in that colour, `sides`
// are the black edge lines (kSide... bits) drawn on it.
CeTextStyle MakeChartStyle(int font, COLORREF textColor, LONG alignment, LONG fill = -1, LONG sides = 0);

// The header strip (0, 0, 232, 18) over "topbar.gif": child 0 the account name (inset 8 on the
// left), child 1 the menu text `menuTextId` at (168, 0, 232, 18) (inset 8 on the right).
void BuildChartHeader(CeCompositeElement& header, CeTextStyle& nameStyle, CeTextStyle& menuStyle, UINT menuTextId,
                      CeInputTarget* listener);

// The drop-arrow picture of the selectors, as large as the display.
CeBitmap ChartDropArrow();

// A selector of the control bar: `bounds` (layout units), the part of the drop-arrow picture
// from x `pictureLeft` to `pictureRight` (layout units, 16 high) under its text, inset 6 on the
// left.
void PlaceChartSelector(CeElement& selector, const CeRect& bounds, LONG pictureLeft, LONG pictureRight,
                        CeTextStyle* style, const CeBitmap& arrow);

// The control bar (W - 8 by 42 units) and its five selectors, given by child index: the first
// row holds `first` (a date), `second` (a date or the period) and `transfers`, the second row
// `currency` and `wallet`; the transfers and wallet selectors take the wide style.
struct ChartBarLayout {
    int first, second, transfers, currency, wallet;
};
void PlaceChartControlBar(CeCompositeElement& bar, const ChartBarLayout& children, CeTextStyle& style,
                          CeTextStyle& wideStyle, const CeBitmap& arrow);

// The title box (one child showing the title) and the control bar (five selectors, the
// listener taking its taps), each in its style.
void BuildChartTitleAndBar(CeCompositeElement& title, CeTextStyle& titleStyle, CeCompositeElement& bar,
                           CeTextStyle& barStyle, CeInputTarget* listener);

// A chart screen shown: its panels 5 (header), 9 (title and chart) and 6 (control bar) taken,
// the screen shown and the title box placed (W - 8 by 16 units, its one child over the whole).
// Shown again (flag false), an open calendar ends without a choice.
void ShowChartScreen(CeScreen& screen, CeCompositeElement& title, bool flag);

// Pop-up menu `index`: every item unticked by position, then item `id` ticked; returns the
// ticked item's text.
CeString TickChartMenuItem(int index, UINT id);

// Tracks pop-up menu `index` next to `anchor` (flags TPM_...: right-aligned at its right edge,
// at its bottom or, bottom-aligned, at its top; left-aligned at its left edge) and returns
// the chosen id, 0 for none.
UINT TrackChartMenu(int index, const CeElement& anchor, UINT flags);

// The pickers, run next to `field` as the chart screens run them. Each returns true, with the
// value set, only when the user chose one (a different account for the account picker; a day
// for the calendar).
bool PickChartAccount(CeElement* field, DWORD& account);
bool PickChartCurrency(CeElement* field, DWORD& currency);
bool PickChartWallet(CeElement* field, DWORD& wallet);
bool PickChartDate(CeElement* field, DWORD& date);
// The transfers menu, opened over `field`; true, with `transfers` set, when an item was chosen.
bool PickChartTransfers(CeElement* field, LONG& transfers);

// A currency that is gone (or none chosen) falls back to the home currency; with no home
// currency it becomes 0: the amounts stay unconverted and no code shows.
void ResolveChartCurrency(DWORD& currency);

// The names the screens show: an account (the all-accounts entry for -1), a currency's code, a
// wallet (the all-wallets entry for -1); empty for none found.
CeString ChartAccountName(DWORD account);
CeString ChartCurrencyCode(DWORD currency);
CeString ChartWalletName(DWORD wallet);
