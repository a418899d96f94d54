// Tracking a popup menu: each open level is a window of its own, drawn from the menu; the first
// level holds the capture, and the loop's filter reads the stylus for all of them.
#include "menu/popup_menu.h"

#include "controls/drawing.h"
#include "display/display.h"
#include "harness/modal_answers.h"
#include "menu/menu.h"
#include "window/modal_loop.h"
#include "window/window_class.h"

#include <platform/display.h>
#include <platform/errors.h>
#include <platform/gdi.h>
#include <platform/input.h>
#include <platform/paint.h>
#include <platform/queue.h>
#include <platform/window.h>

#include <algorithm>
#include <string>
#include <vector>

namespace platform::menu {

namespace {

constexpr const wchar_t* kClassName = L"MenuPopup";
constexpr COLORREF kHighlight = RGB(0, 0, 128);
constexpr COLORREF kGray = RGB(128, 128, 128);

// One open menu: its window and where its items lie in it.
struct Level {
    // The menu's handle, looked up again with Lookup wherever its items are needed, so the level
    // always reads the menu as it is now.
    HMENU menu = nullptr;
    HWND window = nullptr;
    // One rectangle per menu item, in the menu's order, laid out by Layout from (1, 1) inside the
    // one-pixel frame; HitTest and Paint both index it by item number.
    std::vector<RECT> items;  // client coordinates
    // The lit item's index, or -1 for none; Highlight changes it and repaints only when it
    // differs.
    int highlighted = -1;
};

// levels[0] is the menu first shown, which holds the capture; each later level is the submenu of
// an item of the level before it. `done` ends the modal loop, and `result` stays 0 unless a
// command is chosen.
struct Tracker {
    std::vector<Level> levels;
    bool done = false;
    UINT result = 0;
};

// Paint and PopupProc find a window's level through this; RunTracking sets it for its loop and
// then puts the previous value back.
Tracker* g_tracker = nullptr;  // the menu being tracked (one at a time)

struct Metrics {
    int itemHeight, separatorHeight, checkWidth, arrowWidth, margin;
};

// Sizes scale with DisplayScale. Example: a font 16 high at scale 2 gives items 32 high,
// separators 14, a 32-wide check column, a 24-wide arrow column and a 16 margin.
Metrics MetricsNow() {
    int s = DisplayScale();
    HDC dc = GetDC(nullptr);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    ReleaseDC(nullptr, dc);
    return Metrics{tm.tmHeight + 8 * s, 7 * s, 16 * s, 12 * s, 8 * s};
}

// Lays out a menu's items from (1, 1) and returns the window's size.
SIZE Layout(HMENU handle, std::vector<RECT>& items) {
    // The menu must be known: both callers check Lookup first. Width is the widest text plus the
    // check column and margin, plus the arrow column when any item has a submenu. Example at scale
    // 1: text 60 wide with a submenu gives 60+16+8+12=96, items from x=1 to 97 and a window 98
    // wide.
    Metrics m = MetricsNow();
    Menu* menu = Lookup(handle);
    HDC dc = GetDC(nullptr);
    int width = 0;
    bool anySubmenu = false;
    for (const MenuItem& item : menu->items) {
        RECT text{0, 0, 0, 0};
        DrawTextW(dc, item.text.c_str(), -1, &text, DT_CALCRECT | DT_SINGLELINE);
        width = std::max<int>(width, text.right);
        anySubmenu = anySubmenu || item.submenu;
    }
    ReleaseDC(nullptr, dc);
    width += m.checkWidth + m.margin + (anySubmenu ? m.arrowWidth : 0);
    // Items stack from y=1; the returned height adds the bottom frame line, so two items 24 high
    // and one separator 7 high end at y=56 in a window 57 high.
    int y = 1;
    items.clear();
    for (const MenuItem& item : menu->items) {
        int height = item.IsSeparator() ? m.separatorHeight : m.itemHeight;
        items.push_back(RECT{1, y, 1 + width, y + height});
        y += height;
    }
    return SIZE{width + 2, y + 1};
}

HWND OpenWindow(Level& level, POINT origin, SIZE size) {
    // WS_EX_NOACTIVATE with SW_SHOWNA shows the menu without taking activation from the owner. The
    // window has no parent and no border, so its client area starts at its top-left corner.
    level.window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kClassName, L"", WS_POPUP, origin.x, origin.y,
                                   size.cx, size.cy, nullptr, nullptr, nullptr, nullptr);
    if (level.window) ShowWindow(level.window, SW_SHOWNA);
    return level.window;
}

// Opens the submenu of item `index` of the deepest level beside it.
void OpenSubmenu(Tracker& tracker, int index) {
    Level& parent = tracker.levels.back();
    Level level;
    Menu* menu = Lookup(parent.menu);
    if (!menu || static_cast<std::size_t>(index) >= menu->items.size()) return;
    level.menu = menu->items[static_cast<std::size_t>(index)].submenu;
    if (!Lookup(level.menu) || Lookup(level.menu)->items.empty()) return;
    SIZE size = Layout(level.menu, level.items);
    RECT parentRect, item = parent.items[static_cast<std::size_t>(index)];
    GetWindowRect(parent.window, &parentRect);
    // The submenu overlaps the parent's right edge by 2 scaled pixels, and its first item lines up
    // with the chosen one (items start at y=1). Example: parent from x 100 to 200 with top 50,
    // item.top 25, scale 1: origin (198, 74).
    POINT origin{parentRect.right - 2 * DisplayScale(), parentRect.top + item.top - 1};
    // When there is no room on the right, it opens on the left, overlapping the parent's left edge
    // by the same amount.
    if (origin.x + size.cx > display::Screen().right) origin.x = parentRect.left - size.cx + 2 * DisplayScale();
    // The level is kept only when its window was created.
    if (OpenWindow(level, display::KeepOnScreen(origin, size), size)) tracker.levels.push_back(std::move(level));
}

// Destroys the deepest levels first until `keep` remain; a `keep` of 0 closes every one.
void CloseLevelsBelow(Tracker& tracker, std::size_t keep) {
    while (tracker.levels.size() > keep) {
        DestroyWindow(tracker.levels.back().window);
        tracker.levels.pop_back();
    }
}

// The level and item at a screen point; item -1 when the point is on a level but on no item,
// level -1 when it is on none of them.
std::pair<int, int> HitTest(const Tracker& tracker, POINT screen) {
    // Searching from the deepest level means the newest window wins where a submenu overlaps its
    // parent.
    for (int l = static_cast<int>(tracker.levels.size()) - 1; l >= 0; --l) {
        const Level& level = tracker.levels[static_cast<std::size_t>(l)];
        RECT rect;
        GetWindowRect(level.window, &rect);
        if (!PtInRect(&rect, screen)) continue;
        // The point relative to the window's top-left corner, which is the frame Layout used for
        // the item rectangles.
        POINT local{screen.x - rect.left, screen.y - rect.top};
        for (std::size_t i = 0; i < level.items.size(); ++i)
            if (PtInRect(&level.items[i], local)) return {l, static_cast<int>(i)};
        return {l, -1};
    }
    return {-1, -1};
}

void Highlight(Tracker& tracker, int levelIndex, int item) {
    for (int l = 0; l < static_cast<int>(tracker.levels.size()); ++l) {
        Level& level = tracker.levels[static_cast<std::size_t>(l)];
        // Levels above the target keep their lit item (the one whose submenu is open), and levels
        // below lose theirs. Example: with three levels and a move to item 3 of level 1, level 0
        // stays, level 1 lights 3 and level 2 goes dark.
        int want = l == levelIndex ? item : (l < levelIndex ? level.highlighted : -1);
        if (want == level.highlighted) continue;
        level.highlighted = want;
        InvalidateRect(level.window, nullptr, FALSE);
    }
}

// What the stylus does to the open menus. True when the message was the menu's.
bool Filter(Tracker& tracker, const MSG& msg) {
    if (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP || msg.message == WM_CHAR) {
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) tracker.done = true;
        return true;  // the keys belong to the menu while it is open
    }
    // A false return hands every other message back to the modal loop to handle as usual.
    if (msg.message != WM_LBUTTONDOWN && msg.message != WM_LBUTTONUP && msg.message != WM_MOUSEMOVE &&
        msg.message != WM_LBUTTONDBLCLK)
        return false;
    // The signed coordinates are relative to the capture window, the first level; turning them
    // into screen points lets HitTest compare every level.
    POINT screen{static_cast<SHORT>(LOWORD(msg.lParam)), static_cast<SHORT>(HIWORD(msg.lParam))};
    ClientToScreen(msg.hwnd, &screen);
    auto [levelIndex, item] = HitTest(tracker, screen);
    if (msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK) {
        if (levelIndex < 0) {
            tracker.done = true;  // a tap outside every open menu dismisses them
            return true;
        }
        Highlight(tracker, levelIndex, item);
        return true;
    }
    if (msg.message == WM_MOUSEMOVE) {
        // Moving off every menu keeps the current highlight.
        if (levelIndex >= 0) Highlight(tracker, levelIndex, item);
        return true;
    }
    // The stylus goes up: it chooses the item it is over.
    if (levelIndex < 0 || item < 0) return true;
    Level& level = tracker.levels[static_cast<std::size_t>(levelIndex)];
    Menu* menu = Lookup(level.menu);
    if (!menu || static_cast<std::size_t>(item) >= menu->items.size()) return true;  // changed meanwhile
    const MenuItem& chosen = menu->items[static_cast<std::size_t>(item)];
    if (chosen.IsCommand()) {
        tracker.result = chosen.id;
        tracker.done = true;
    } else if (chosen.submenu && !chosen.IsGrayed()) {
        CloseLevelsBelow(tracker, static_cast<std::size_t>(levelIndex) + 1);
        Highlight(tracker, levelIndex, item);
        OpenSubmenu(tracker, item);
    }
    return true;
}

// A tick centred in the check column, drawn with a pen 2 scaled pixels wide; the old pen goes back
// into the DC before the new one is deleted.
void PaintCheck(HDC dc, const RECT& item, int checkWidth, COLORREF ink) {
    int s = DisplayScale();
    int cx = item.left + checkWidth / 2, cy = (item.top + item.bottom) / 2;
    HPEN pen = CreatePen(PS_SOLID, 2 * s, ink);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, cx - 4 * s, cy, nullptr);
    LineTo(dc, cx - s, cy + 3 * s);
    LineTo(dc, cx + 4 * s, cy - 4 * s);
    SelectObject(dc, old);
    DeleteObject(pen);
}

void PaintArrow(HDC dc, const RECT& item, int arrowWidth, COLORREF ink) {
    int s = DisplayScale();
    // A right-pointing triangle centred in the arrow column at the item's right end.
    int x = item.right - arrowWidth / 2, cy = (item.top + item.bottom) / 2;
    POINT points[3] = {{x - 2 * s, cy - 4 * s}, {x - 2 * s, cy + 4 * s}, {x + 2 * s, cy}};
    controls::FillShape(dc, points, 3, ink);
}

void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    controls::DrawFrame(dc, client, 1, RGB(0, 0, 0));
    // A window that belongs to no level of the current tracker gets only its background and frame.
    const Level* level = nullptr;
    if (g_tracker)
        for (const Level& l : g_tracker->levels)
            if (l.window == hwnd) level = &l;
    Menu* menu = level ? Lookup(level->menu) : nullptr;
    if (menu) {
        Metrics m = MetricsNow();
        SetBkMode(dc, TRANSPARENT);
        // Bounded by both counts, because the menu may have changed since it was laid out.
        for (std::size_t i = 0; i < menu->items.size() && i < level->items.size(); ++i) {
            const MenuItem& item = menu->items[i];
            RECT rect = level->items[i];
            if (item.IsSeparator()) {
                RECT line{rect.left + 2, (rect.top + rect.bottom) / 2, rect.right - 2, (rect.top + rect.bottom) / 2 + 1};
                controls::FillSolid(dc, line, kGray);
                continue;
            }
            // A grayed item is never lit, even when it is the highlighted one.
            bool lit = static_cast<int>(i) == level->highlighted && !item.IsGrayed();
            if (lit) controls::FillSolid(dc, rect, kHighlight);
            COLORREF ink = item.IsGrayed() ? kGray : lit ? RGB(255, 255, 255) : RGB(0, 0, 0);
            SetTextColor(dc, ink);
            RECT text{rect.left + m.checkWidth, rect.top, rect.right - m.margin, rect.bottom};
            DrawTextW(dc, item.text.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            if (item.IsChecked()) PaintCheck(dc, rect, m.checkWidth, ink);
            if (item.submenu) PaintArrow(dc, rect, m.arrowWidth, ink);
        }
    }
    EndPaint(hwnd, &ps);
}

LRESULT PopupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            Paint(hwnd);
            return 0;
        case WM_ERASEBKGND:
            // Erasing is skipped because Paint fills the whole client area itself.
            return 1;
        case WM_CAPTURECHANGED:
            // Someone else took the stylus: the menu goes.
            if (g_tracker && !g_tracker->levels.empty() && g_tracker->levels.front().window == hwnd &&
                reinterpret_cast<HWND>(lParam) != hwnd)
                g_tracker->done = true;
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// A snapshot of the items for the test harness. Past depth 16 a submenu is recorded as empty,
// which also stops a menu that contains itself.
std::vector<test::MenuItemRecord> RecordItems(HMENU handle, int depth = 0) {
    std::vector<test::MenuItemRecord> records;
    Menu* menu = Lookup(handle);
    if (!menu || depth > 16) return records;
    for (const MenuItem& item : menu->items) {
        test::MenuItemRecord record;
        record.id = item.id;
        record.text = item.text;
        record.separator = item.IsSeparator();
        record.grayed = item.IsGrayed();
        record.checked = item.IsChecked();
        if (item.submenu) record.submenu = RecordItems(item.submenu, depth + 1);
        records.push_back(std::move(record));
    }
    return records;
}

// What a menu says: its items' texts.
std::wstring TextOf(HMENU handle) {
    // Example: items "Open", a separator and "Close" give "Menu: Open, Close"; an empty or unknown
    // menu gives "Menu:".
    std::wstring text = L"Menu:";
    const wchar_t* before = L" ";
    if (const Menu* menu = Lookup(handle))
        for (const MenuItem& item : menu->items) {
            if (item.IsSeparator()) continue;
            text += before + item.text;
            before = L", ";
        }
    return text;
}

UINT RunTracking(HMENU menu, UINT flags, POINT point) {
    Tracker tracker;
    Level first;
    first.menu = menu;
    SIZE size = Layout(menu, first.items);
    POINT origin = point;
    // The point names the menu's right edge, centre, bottom or middle. Example: x 200 and width 98
    // give an origin.x of 102 when right-aligned, or 151 when centred.
    if (flags & TPM_RIGHTALIGN) origin.x -= size.cx;
    else if (flags & TPM_CENTERALIGN) origin.x -= size.cx / 2;
    if (flags & TPM_BOTTOMALIGN) origin.y -= size.cy;
    else if (flags & TPM_VCENTERALIGN) origin.y -= size.cy / 2;
    if (!OpenWindow(first, display::KeepOnScreen(origin, size), size)) return 0;
    tracker.levels.push_back(std::move(first));

    // The outer tracker is saved here and restored after the loop.
    Tracker* outer = g_tracker;
    g_tracker = &tracker;
    // With the capture on the first level, all stylus input comes to it and reaches Filter before
    // the loop dispatches it.
    SetCapture(tracker.levels.front().window);
    const window::ModalEnd end = window::RunModalLoop([&tracker] { return tracker.done; },
                                                      [&tracker](MSG& msg) { return Filter(tracker, msg); });
    if (end == window::ModalEnd::kUnanswered) SayUnanswered(TextOf(menu), L"Nothing chosen");
    g_tracker = outer;
    // The capture is released only while the first level still holds it; it may already have
    // moved, which is what ends the loop through WM_CAPTURECHANGED.
    if (GetCapture() == tracker.levels.front().window) ReleaseCapture();
    CloseLevelsBelow(tracker, 0);
    return tracker.result;
}

}  // namespace

UINT TrackMenu(HMENU menu, UINT flags, POINT point, HWND owner) {
    display::EnsureStarted();
    // The owner brings the items up to date before anyone sees or chooses them.
    if (owner && IsWindow(owner)) SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    // The record's index lets FinishPopupMenu complete the same entry with the result.
    std::size_t record = harness::RecordPopupMenu({RecordItems(menu), point, flags, owner, 0, false});
    if (std::optional<UINT> answer = harness::TakePopupMenuAnswer()) {
        // A waiting test answer stands in for the user; an answer that is not a command of the
        // menu yields 0.
        UINT result = HasCommand(menu, *answer) ? *answer : 0;
        harness::FinishPopupMenu(record, result, true);
        return result;
    }
    Menu* shown = Lookup(menu);
    // An unknown or empty menu returns 0 without opening anything.
    UINT result = !shown || shown->items.empty() ? 0 : RunTracking(menu, flags, point);
    harness::FinishPopupMenu(record, result, false);
    return result;
}

void RegisterPopupMenuClass() {
    WNDCLASSW wc{};
    // No brush or cursor is set; PopupProc paints the whole window itself.
    wc.lpfnWndProc = PopupProc;
    wc.lpszClassName = kClassName;
    window::RegisterSystemClass(wc);
}

}  // namespace platform::menu

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS) {
    if (!platform::menu::Lookup(menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    if (!IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    UINT chosen = platform::menu::TrackMenu(menu, flags, POINT{x, y}, owner);
    // With TPM_RETURNCMD the chosen id (0 for none) is returned and nothing is posted; otherwise a
    // chosen command goes to the owner as WM_COMMAND, unless TPM_NONOTIFY is set.
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
    if (chosen && !(flags & TPM_NONOTIFY)) PostMessageW(owner, WM_COMMAND, chosen, 0);
    return TRUE;
}
