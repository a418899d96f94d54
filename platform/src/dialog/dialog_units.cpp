// Dialog units: a quarter of the font's average character width across, an eighth of its line
// height down.
#include "dialog/dialog_manager.h"

#include <platform/gdi.h>
#include <platform/paint.h>

namespace platform::dialog {

SIZE BaseUnitsOf(HFONT font) {
    static const wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    SIZE letters{0, 0};
    GetTextExtentPoint32W(dc, kLetters, 52, &letters);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return SIZE{(letters.cx / 26 + 1) / 2, metrics.tmHeight};
}

}  // namespace platform::dialog

namespace {

// value × numerator / denominator, rounded to the nearest integer (halves away from zero).
LONG Scale(LONG value, LONG numerator, LONG denominator) {
    long long product = static_cast<long long>(value) * numerator;
    long long half = denominator / 2;
    return static_cast<LONG>(product >= 0 ? (product + half) / denominator : -((-product + half) / denominator));
}

}  // namespace

RECT platform::dialog::UnitsToPixels(const RECT& rect, SIZE units) {
    return RECT{Scale(rect.left, units.cx, 4), Scale(rect.top, units.cy, 8), Scale(rect.right, units.cx, 4),
                Scale(rect.bottom, units.cy, 8)};
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    platform::dialog::DialogInfo* info = platform::dialog::Info(dialog);
    if (!info || !rect) return FALSE;
    *rect = platform::dialog::UnitsToPixels(*rect, info->baseUnits);
    return TRUE;
}

LONG GetDialogBaseUnits() {
    const SIZE units = platform::dialog::BaseUnitsOf(nullptr);
    return MAKELONG(units.cx, units.cy);
}
