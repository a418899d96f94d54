/*
 * Lays out the label, value and arrow rows of settings forms and moves the two QIF format choices
 * between the registry, the shown localized text and pop-up menus 18 and 19. Elements keep
 * pointers into SettingsRowStyles, so that object must outlive the form that uses it.
 * ReadQifFormatChoice feeds the ShowQif functions, and the Shown functions map the text back to
 * numbers for StoreQifFormatChoice.
 */
#include "screens/reports/SettingsRows.h"

#include <app/AppContext.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <data/FinanceDatabase.h>

#include <foundation/CeRegKey.h>

#include <framework/CeFontSet.h>

#include <platform/menu.h>

namespace {

constexpr UINT kDateTexts[3] = {33270, 33271, 33272};

bool Shows(const CeElement& value, UINT textId) { return value.text.IsEqual(LoadLocalizedString(textId).GetText()); }

}  // namespace

SettingsRowStyles::SettingsRowStyles() {
    label.font = g_AppContext.GetFontSet().GetFont(4);
    label.alignment = kAlignRight;
    label.textColor = 0;
    label.opaque = 0;
    value.font = g_AppContext.GetFontSet().GetFont(0);
    value.textColor = 0xC00000;
    value.alignment = kAlignLeft;
    value.fillColor = 0xFFFFFF;
    value.borderColor = 0;
    value.shape = kShapeFill | kSideLeft | kSideTop | kSideRight | kSideBottom;
    // This copies the finished value style, so it must come after the value fields are set. The
    // arrow then drops opacity and keeps only the fill flag, without the four side flags.
    arrow = value;
    arrow.opaque = 0;
    arrow.shape = kShapeFill;
}

void PlaceSettingsRow(CeCompositeElement& form, SettingsRowStyles& styles, int label, int value, int arrow,
                      UINT text, LONG top) {
    const LONG s = g_DisplayState.displayScale;
    const LONG L = form.textRect.left;
    const LONG W = g_WorkAreaWidth;
    CeElement* name = form.GetChild(label);
    name->style = &styles.label;
    name->text = LoadLocalizedString(text);
    name->bounds.Set(L, top, L + 88 * s, top + 16 * s);
    name->textRect = name->bounds;
    if (value >= 0) {
        CeElement* shown = form.GetChild(value);
        shown->style = &styles.value;
        // With L 0, W 240 and s 1, the value bounds run from 92 to 208, the frame from 88 to 212
        // and the text from 96 to 204, one unit inside top and bottom. The frame starts where the
        // 88-wide label ends, and the bounds stop where the arrow begins.
        shown->bounds.Set(L + 92 * s, top, L + W - 32 * s, top + 16 * s);
        shown->frameRect.Set(L + 88 * s, top, L + W - 28 * s, top + 16 * s);
        shown->textRect.Set(L + 96 * s, top + s, L + W - 36 * s, top + 15 * s);
    }
    if (arrow >= 0) {
        CeElement* drop = form.GetChild(arrow);
        drop->style = &styles.arrow;
        drop->bounds.Set(L + W - 32 * s, top, L + W - 16 * s, top + 16 * s);
        drop->frameRect = drop->bounds;
        drop->textRect = drop->bounds;
        drop->bitmap = g_AppContext.GetImage(DisplayState::IsVga() ? 168 : 157, CeFontSet::GetImageName(6));
        drop->sourceRect.Set(0, 0, 16 * s, 16 * s);
    }
}

void TickSettingsMenu(int index, UINT first, UINT last, UINT id) {
    HMENU menu = g_AppContext.GetScreenManager().GetPopupMenu(index);
    if (!menu) return;
    // Without a menu nothing changes. Otherwise every item from first to last is unticked before
    // id is ticked, and an empty range unticks nothing.
    for (UINT item = first; item <= last; ++item) CheckMenuItem(menu, item, MF_BYCOMMAND | MF_UNCHECKED);
    CheckMenuItem(menu, id, MF_BYCOMMAND | MF_CHECKED);
}

void ShowQifDateOrder(CeElement& value, int n) {
    if (n >= 1 && n <= 3) value.text = LoadLocalizedString(kDateTexts[n - 1]);
    value.Invalidate(false);
    TickSettingsMenu(18, 1, 3, static_cast<UINT>(n));
}

void ShowQifNumberForm(CeElement& value, int n) {
    if (n == 1 || n == 2) value.text = LoadLocalizedString(n == 1 ? kTextFormatDefault : kTextFormatLocaleSpecific);
    value.Invalidate(false);
    TickSettingsMenu(19, 1, 2, static_cast<UINT>(n));
}

// Any text that is neither of the first two date texts reads as 3, including a text that matches
// none of the three.
DWORD ShownQifDateOrder(const CeElement& value) { return Shows(value, 33270) ? 1 : Shows(value, 33271) ? 2 : 3; }

DWORD ShownQifNumberForm(const CeElement& value) {
    return Shows(value, 33424) ? 1 : Shows(value, 33425) ? 2 : 0;
}

CeTextStyle MakeOptionsFormStyle() {
    CeTextStyle style;
    style.font = g_AppContext.GetFontSet().GetFont(5);
    style.shape = kShapeOutline;
    style.opaque = 0;
    return style;
}

QifFormatChoice ReadQifFormatChoice() {
    CeRegKey key(1);
    key.Create(HKEY_CURRENT_USER, kSettingsKey, nullptr);
    DWORD number = 2;
    key.QueryDword(L"QIFNumFormat", &number);
    DWORD date = 1;
    key.QueryDword(L"QIFDate", &date);
    key.Close();
    // The date passes on as read, with no range check. A stored number form of 1 stays 1, and
    // every other value, such as 0 or 7, becomes 2.
    return {static_cast<int>(date), number == 1 ? 1 : 2};
}

void StoreQifFormatChoice(const CeElement& dateValue, const CeElement& numberValue) {
    CeRegKey key(1);
    key.Create(HKEY_CURRENT_USER, kSettingsKey, nullptr);
    // A number form of 0, meaning text that matches neither form, skips the write and keeps the
    // stored value. The date is always written, as 3 when its text is unrecognized.
    if (const DWORD form = ShownQifNumberForm(numberValue)) key.SetDword(L"QIFNumFormat", form);
    key.SetDword(L"QIFDate", ShownQifDateOrder(dateValue));
    key.Close();
}
