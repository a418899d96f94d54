// The one caret: who owns it, where it stands, whether it shows. Its owner draws it; every change
// invalidates the pixels it covered and covers, so that the owner paints them anew.
#include "controls/caret.h"

#include <platform/controls.h>
#include <platform/gdi.h>
#include <platform/paint.h>
#include <platform/window.h>

namespace platform::controls {

namespace {

// `hidden` is a count: each HideCaret adds one and each ShowCaret takes one away. The caret shows
// only at 0, and it starts at 1, so a new caret needs one ShowCaret.
struct Caret {
    HWND owner = nullptr;
    POINT position{0, 0};
    SIZE size{0, 0};
    int hidden = 1;  // shows at 0
};

Caret g_caret;

RECT CaretRect() {
    return RECT{g_caret.position.x, g_caret.position.y, g_caret.position.x + g_caret.size.cx,
                g_caret.position.y + g_caret.size.cy};
}

// The owner may have been destroyed without DestroyCaret; IsWindow stops work on a dead handle.
bool Owned() { return g_caret.owner && IsWindow(g_caret.owner); }

void InvalidateCaret() {
    if (!Owned()) return;
    RECT rect = CaretRect();
    InvalidateRect(g_caret.owner, &rect, FALSE);
}

}  // namespace

bool CaretShownIn(HWND hwnd, RECT* rect) {
    if (!hwnd || g_caret.owner != hwnd || g_caret.hidden > 0) return false;
    *rect = CaretRect();
    return true;
}

}  // namespace platform::controls

using namespace platform::controls;

BOOL CreateCaret(HWND hwnd, HBITMAP, int width, int height) {
    if (!IsWindow(hwnd)) return FALSE;
    // Replaces any existing caret, invalidating its old pixels if it was shown.
    DestroyCaret();
    // A width of zero or less becomes 1; a height of zero or less takes the screen font's text
    // height.
    if (width <= 0) width = 1;
    if (height <= 0) {
        TEXTMETRICW metrics{};
        HDC dc = GetDC(nullptr);
        GetTextMetricsW(dc, &metrics);
        ReleaseDC(nullptr, dc);
        height = metrics.tmHeight;
    }
    g_caret = Caret{hwnd, POINT{0, 0}, SIZE{width, height}, 1};
    return TRUE;
}

BOOL DestroyCaret() {
    if (!g_caret.owner) return FALSE;
    if (g_caret.hidden == 0) InvalidateCaret();
    g_caret = Caret{};
    return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
    // Refusing when already shown keeps `hidden` from going below 0.
    if (!Owned() || (hwnd && hwnd != g_caret.owner) || g_caret.hidden == 0) return FALSE;
    if (--g_caret.hidden == 0) InvalidateCaret();
    return TRUE;
}

BOOL HideCaret(HWND hwnd) {
    if (!Owned() || (hwnd && hwnd != g_caret.owner)) return FALSE;
    // The post-increment invalidates only on the change from shown to hidden (0 to 1).
    if (g_caret.hidden++ == 0) InvalidateCaret();
    return TRUE;
}

BOOL SetCaretPos(int x, int y) {
    if (!Owned()) return FALSE;
    if (g_caret.position.x == x && g_caret.position.y == y) return TRUE;
    // Invalidates both the old and the new rectangle, so the owner clears the old caret and draws
    // the new one.
    if (g_caret.hidden == 0) InvalidateCaret();
    g_caret.position = POINT{x, y};
    if (g_caret.hidden == 0) InvalidateCaret();
    return TRUE;
}

BOOL GetCaretPos(LPPOINT point) {
    if (!Owned() || !point) return FALSE;
    *point = g_caret.position;
    return TRUE;
}
