// What the forms of settings share (the options form, the QIF export and import options; the old
// data import form takes the styles): a row of a right-aligned label, a framed value and a drop
// arrow, their styles, the two QIF formats shown in a value with the matching item ticked in
// their menus (18 date order, 19 number form), and those two formats read from and written to
// the settings.
#pragma once

#include <framework/CeCompositeElement.h>
#include <framework/CeTextStyle.h>
#include <platform/types.h>

struct SettingsRowStyles {
    // Labels font 4, right-aligned; values font 0, dark blue on white with black edges; arrows
    // the value style without fill.
    SettingsRowStyles();
    CeTextStyle label;
    CeTextStyle value;
    CeTextStyle arrow;
};

// Places the row whose top is `top` (pixels) in the form's text rectangle: the label (88 units)
// with its text, the value up to 28 units from the right, the arrow 16 units wide before that;
// a `value` or `arrow` of -1 places none.
void PlaceSettingsRow(CeCompositeElement& form, SettingsRowStyles& styles, int label, int value, int arrow,
                      UINT text, LONG top);

// Items `first` to `last` of pop-up menu `index` unticked, item `id` ticked.
void TickSettingsMenu(int index, UINT first, UINT last, UINT id);

// The QIF date order n (1 to 3; another n leaves the text) and number form n (1 "Default",
// 2 "Locale-specific") shown in `value`, with menus 18 and 19 ticked alike.
void ShowQifDateOrder(CeElement& value, int n);
void ShowQifNumberForm(CeElement& value, int n);
// The date order (1 to 3) and number form (1 or 2, 0 for neither) a value shows, by its text.
DWORD ShownQifDateOrder(const CeElement& value);
DWORD ShownQifNumberForm(const CeElement& value);

// The style of the options forms (the options and both QIF options): font 5, outlined, not filled.
CeTextStyle MakeOptionsFormStyle();
// The stored QIF formats as the options forms show them: "QIFNumFormat" 1, or 2 for anything
// else or none; "QIFDate" as stored, 1 when missing.
struct QifFormatChoice {
    int dateOrder;
    int numberForm;
};
QifFormatChoice ReadQifFormatChoice();
// Writes "QIFDate" and "QIFNumFormat" as `dateValue` and `numberValue` show them; a number form
// the value does not show leaves its setting as it was.
void StoreQifFormatChoice(const CeElement& dateValue, const CeElement& numberValue);
