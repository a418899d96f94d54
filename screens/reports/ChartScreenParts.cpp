/*
 * Helpers shared by the pie and bar chart screens: building styles, laying out the header and
 * control bar, showing the screen, driving pop-up menus and pickers, and turning ids into display
 * names. Every layout size is given in layout units and multiplied by the display scale, so the
 * 232-unit header is 464 pixels wide at scale 2. Each Pick function looks its picker up in the
 * screen manager and presets it with the current value. It writes the value back only after a
 * non-negative RunPicker result and returns whether the caller has a new value to apply.
 */
#include "screens/reports/ChartScreenParts.h"

#include "screens/accounts/AccountPickerPopup.h"
#include "screens/accounts/CalendarPopup.h"
#include "screens/lists/ListGridSupport.h"
#include "screens/lists/PickerPopups.h"

#include <app/AppContext.h>
#include <app/MainFrame.h>
#include <app/ScreenIds.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>

#include <data/DataManager.h>

#include <framework/CeFontSet.h>
#include <framework/CeMenuBar.h>
#include <framework/CeScreen.h>

#include <platform/menu.h>

CeTextStyle MakeChartStyle(int font, COLORREF textColor, LONG alignment, LONG fill, LONG sides) {
    CeTextStyle style;
    style.font = g_AppContext.GetFontSet().GetFont(font);
    style.textColor = textColor;
    style.highlightTextColor = textColor;
    style.alignment = alignment;
    style.borderColor = 0;
    // A negative fill means no fill: the style stays transparent and fillColor keeps its default.
    style.opaque = fill >= 0 ? 1 : 0;
    if (fill >= 0) style.fillColor = static_cast<COLORREF>(fill);
    // Zero sides falls back to kShapeFill rather than drawing no shape.
    style.shape = sides ? sides : kShapeFill;
    return style;
}

void BuildChartHeader(CeCompositeElement& header, CeTextStyle& nameStyle, CeTextStyle& menuStyle, UINT menuTextId,
                      CeInputTarget* listener) {
    const LONG s = g_DisplayState.displayScale;
    header.bounds.Set(0, 0, 232 * s, 18 * s);
    header.frameRect = header.bounds;
    header.textRect = header.bounds;
    header.style = &nameStyle;
    header.imageName = CeFontSet::GetImageName(5);
    header.SetChildCount(2);
    CeElement* name = header.GetChild(0);
    name->bounds.Set(0, 0, 168 * s, 18 * s);
    name->textRect = name->bounds;
    // The negative left inset moves the name text 8 units in from its box's left edge; the menu
    // text gets the same inset on the right.
    name->textRect.InflateRect(-8 * s, 0, 0, 0);
    name->style = &nameStyle;
    CeElement* menu = header.GetChild(1);
    menu->bounds.Set(168 * s, 0, 232 * s, 18 * s);
    menu->textRect = menu->bounds;
    menu->textRect.InflateRect(0, 0, -8 * s, 0);
    menu->style = &menuStyle;
    menu->text = LoadLocalizedString(menuTextId);
    header.SetListener(listener);
}

CeBitmap ChartDropArrow() {
    return g_AppContext.GetImage(DisplayState::IsVga() ? 168 : 157, CeFontSet::GetImageName(6));
}

void PlaceChartSelector(CeElement& selector, const CeRect& bounds, LONG pictureLeft, LONG pictureRight,
                        CeTextStyle* style, const CeBitmap& arrow) {
    const LONG s = g_DisplayState.displayScale;
    selector.bounds.Set(bounds.left * s, bounds.top * s, bounds.right * s, bounds.bottom * s);
    selector.frameRect = selector.bounds;
    selector.textRect = selector.bounds;
    selector.textRect.InflateRect(-6 * s, 0, 0, 0);
    selector.sourceRect.Set(pictureLeft * s, 0, pictureRight * s, 16 * s);
    selector.bitmap = arrow;
    selector.style = style;
}

void PlaceChartControlBar(CeCompositeElement& bar, const ChartBarLayout& children, CeTextStyle& style,
                          CeTextStyle& wideStyle, const CeBitmap& arrow) {
    const LONG s = g_DisplayState.displayScale;
    bar.bounds.Set(0, 0, g_WorkAreaWidth - 8 * s, 42 * s);
    bar.frameRect = bar.bounds;
    bar.textRect = bar.bounds;
    // The selectors sit in two rows, y 2 to 18 and 22 to 38. The narrow ones take picture columns
    // 16 to 80 and the wide ones 80 to 176, matching their 64- and 96-unit widths.
    PlaceChartSelector(*bar.GetChild(children.first), CeRect(0, 2, 64, 18), 16, 80, &style, arrow);
    PlaceChartSelector(*bar.GetChild(children.second), CeRect(68, 2, 132, 18), 16, 80, &style, arrow);
    PlaceChartSelector(*bar.GetChild(children.transfers), CeRect(136, 2, 232, 18), 80, 176, &wideStyle, arrow);
    PlaceChartSelector(*bar.GetChild(children.currency), CeRect(0, 22, 64, 38), 16, 80, &style, arrow);
    PlaceChartSelector(*bar.GetChild(children.wallet), CeRect(68, 22, 164, 38), 80, 176, &wideStyle, arrow);
}

void BuildChartTitleAndBar(CeCompositeElement& title, CeTextStyle& titleStyle, CeCompositeElement& bar,
                           CeTextStyle& barStyle, CeInputTarget* listener) {
    title.style = &titleStyle;
    title.SetChildCount(1);
    title.GetChild(0)->style = &titleStyle;
    bar.style = &barStyle;
    bar.SetChildCount(5);
    bar.SetListener(listener);
}

void ShowChartScreen(CeScreen& screen, CeCompositeElement& title, bool flag) {
    // The panels are assigned before the base OnShow runs, so it sees them; the qualified call
    // runs CeScreen's own version directly, not an override.
    screen.panels[0] = Screens().GetElementPanel(5);
    screen.panels[1] = Screens().GetElementPanel(9);
    screen.panels[2] = Screens().GetElementPanel(6);
    screen.CeScreen::OnShow(flag);
    if (!flag) EndPickerByProgram(kCalendarScreen);
    const LONG s = g_DisplayState.displayScale;
    // The title box is resized on every show to the current work-area width less 8 units.
    title.bounds.Set(0, 0, g_WorkAreaWidth - 8 * s, 16 * s);
    title.frameRect = title.bounds;
    title.textRect = title.bounds;
    title.GetChild(0)->bounds = title.bounds;
    title.GetChild(0)->textRect = title.bounds;
}

CeString TickChartMenuItem(int index, UINT id) {
    HMENU menu = Screens().GetPopupMenu(index);
    if (!menu) return CeString();
    // Every item is unticked by position first, so only `id` ends up ticked, whatever was ticked
    // before.
    for (int position = 0, count = GetMenuItemCount(menu); position < count; ++position)
        CheckMenuItem(menu, static_cast<UINT>(position), MF_BYPOSITION | MF_UNCHECKED);
    CheckMenuItem(menu, id, MF_BYCOMMAND | MF_CHECKED);
    wchar_t text[128] = {};
    GetMenuItemText(menu, id, text, 128, MF_BYCOMMAND);
    return CeString(text);
}

UINT TrackChartMenu(int index, const CeElement& anchor, UINT flags) {
    HMENU menu = Screens().GetPopupMenu(index);
    if (!menu) return 0;
    RECT place = anchor.bounds;
    anchor.MapFromPanel(place, true);
    // With TPM_RIGHTALIGN | TPM_BOTTOMALIGN, as the transfers menu uses, the menu's bottom-right
    // corner goes at the anchor's top-right, so the menu opens above the field.
    const int x = (flags & TPM_RIGHTALIGN) ? place.right : place.left;
    const int y = (flags & TPM_BOTTOMALIGN) ? place.top : place.bottom;
    HWND owner = g_MainFrame ? g_MainFrame->GetBackgroundWindow().GetHandle() : nullptr;
    // TPM_RETURNCMD makes the call return the chosen command id instead of posting it, and 0 when
    // the menu is dismissed.
    const BOOL chosen = TrackPopupMenuEx(menu, flags | TPM_RETURNCMD, x, y, owner, nullptr);
    return chosen > 0 ? static_cast<UINT>(chosen) : 0;
}

bool PickChartAccount(CeElement* field, DWORD& account) {
    auto* picker = dynamic_cast<AccountPickerPopup*>(Screens().GetScreen(kAccountPickerScreen));
    if (!picker) return false;
    picker->SetIncludeAllAccounts(true);
    picker->SetSelectedAccount(account);
    if (RunPicker(*picker, field) < 0) return false;
    const DWORD chosen = picker->GetSelectedAccount();
    // Picking the account that is already set returns false, the same as a cancelled pick.
    if (chosen == account) return false;
    account = chosen;
    return true;
}

bool PickChartCurrency(CeElement* field, DWORD& currency) {
    auto* picker = dynamic_cast<CurrencyPickerPopup*>(Screens().GetScreen(kCurrencyPickerScreen));
    if (!picker) return false;
    picker->SetSelectedCurrency(currency);
    if (RunPicker(*picker, field) < 0) return false;
    // Unlike the account picker, any accepted pick returns true, even when it is the currency
    // already selected.
    currency = picker->GetSelectedCurrency();
    return true;
}

bool PickChartWallet(CeElement* field, DWORD& wallet) {
    auto* picker = dynamic_cast<WalletPickerPopup*>(Screens().GetScreen(kWalletPickerScreen));
    if (!picker) return false;
    picker->includeAll = 1;
    picker->SetSelectedWallet(wallet);
    if (RunPicker(*picker, field) < 0) return false;
    wallet = picker->GetSelectedWallet();
    return true;
}

bool PickChartDate(CeElement* field, DWORD& date) {
    auto* calendar = dynamic_cast<CalendarPopup*>(Screens().GetScreen(kCalendarScreen));
    return calendar && calendar->ChooseDate(field, date);
}

bool PickChartTransfers(CeElement* field, LONG& transfers) {
    // Menu 12 is tracked at the field's top-right corner, and the chosen command id itself becomes
    // the transfers value.
    const UINT chosen = TrackChartMenu(12, *field, TPM_RIGHTALIGN | TPM_BOTTOMALIGN);
    if (chosen == 0) return false;
    transfers = static_cast<LONG>(chosen);
    return true;
}

void ResolveChartCurrency(DWORD& currency) {
    // A currency id that still names a record is kept. Otherwise the id becomes the home
    // currency's, or 0 when there is no home currency.
    if (g_DataManager.currencies.FindById(currency)) return;
    const CurrencyRecord* home = g_DataManager.currencies.GetHomeCurrency();
    currency = home ? home->objectId : 0;
}

CeString ChartAccountName(DWORD account) {
    const AccountRecord* record = g_DataManager.accounts.FindById(account);
    return record ? CeString(record->name) : CeString();
}

CeString ChartCurrencyCode(DWORD currency) {
    const CurrencyRecord* record = g_DataManager.currencies.FindById(currency);
    return record ? record->code : CeString();
}

CeString ChartWalletName(DWORD wallet) {
    const WalletRecord* record = g_DataManager.wallets.FindById(wallet);
    return record ? record->name : CeString();
}
