// The shell's menu bar: SHCreateMenuBar, CommandBar_AddBitmap and the toolbar messages. The bar
// is a window owned by its parent's top-level window, across the strip at the bottom of the
// work area left of the input-panel button.
#include "controls/control_states.h"
#include "controls/drawing.h"
#include "display/display.h"
#include "menu/menu.h"
#include "menu/menu_bar.h"
#include "menu/popup_menu.h"
#include "shell/shell_windows.h"
#include "window/window.h"
#include "window/window_class.h"

#include <platform/display.h>
#include <platform/errors.h>
#include <platform/gdi.h>
#include <platform/input.h>
#include <platform/menubar.h>
#include <platform/paint.h>
#include <platform/queue.h>
#include <platform/resource.h>
#include <platform/shell.h>
#include <platform/window.h>

#include <algorithm>
#include <string>
#include <vector>

namespace platform::menu {

namespace {

// BarProc and TipProc are registered under these two names. SHCreateMenuBar creates its window
// with the same literal L"MenuBar".
constexpr const wchar_t* kBarClass = L"MenuBar";
constexpr const wchar_t* kTipClass = L"MenuBarToolTip";
constexpr COLORREF kBar = RGB(224, 224, 224);
// PaintButton passes this colour to TransparentImage, so strip pixels of exactly this colour leave
// the bar's background showing.
constexpr COLORREF kTransparent = RGB(192, 192, 192);  // the toolbar strips' background

// One bar button, built from TB_INSERTBUTTONW or from the resource. `state` and `style` hold
// TBSTATE_ and TBSTYLE_ bits.
struct Button {
    int image = I_IMAGENONE;
    int command = 0;
    BYTE state = 0;
    BYTE style = 0;
    DWORD_PTR data = 0;
    std::wstring label;
    int width = 0;  // set by TBIF_SIZE; 0: sized to the content
    HMENU submenu = nullptr;
    RECT rect{};  // where it stands now (empty while hidden)

    bool Hidden() const { return (state & TBSTATE_HIDDEN) != 0; }
    bool Enabled() const { return (state & TBSTATE_ENABLED) != 0; }
    bool Separator() const { return (style & TBSTYLE_SEP) != 0; }
    // Pressed or checked buttons are both painted as held down.
    bool Down() const { return (state & (TBSTATE_PRESSED | TBSTATE_CHECKED)) != 0; }
};

// One bitmap from CommandBar_AddBitmap, with its images side by side, each cell.cx wide. Image
// numbers run on across strips: a first strip of 5 images covers 0 to 4, and the next starts at 5.
struct Strip {
    HBITMAP bitmap = nullptr;
    int first = 0;
    int count = 0;
    SIZE cell{0, 0};
};

// Per-window state, found through Bars() by the bar's handle.
struct Bar {
    HWND parent = nullptr;  // where the commands go
    std::vector<Button> buttons;
    std::vector<HMENU> menus;  // the menus of the resource's top-level entries, owned
    std::vector<Strip> strips;
    std::vector<std::wstring> tooltips;  // by button index
    // The index of the button currently drawn pressed by a tap, or -1. Inserting or deleting a
    // button resets it, since indexes shift.
    int pressed = -1;
    bool holding = false;  // the stylus is held on a button: its tooltip shows, nothing else happens
    HWND tip = nullptr;
};

// BarProc looks up its state here, SHCreateMenuBar adds an entry, and WM_DESTROY erases it.
controls::ControlStates<Bar>& Bars() {
    static controls::ControlStates<Bar> bars;
    return bars;
}

// Returns the strip holding `image`, or null for an image no strip has yet. Layout then gives the
// button 16*s and PaintButton draws nothing for it.
const Strip* StripOf(const Bar& bar, int image) {
    for (const Strip& strip : bar.strips)
        if (image >= strip.first && image < strip.first + strip.count) return &strip;
    return nullptr;
}

// Runs in two passes. First, each shown button gets a content width (cx) and padding (cy): a fixed
// width with no padding, a separator with only 6*s, an image with its cell plus 8*s, or text with
// its extent plus 12*s. Second, the rects are set left to right, full height.
void Layout(HWND hwnd, Bar& bar) {
    int s = DisplayScale();
    RECT client;
    GetClientRect(hwnd, &client);
    HDC dc = GetDC(hwnd);
    // Each shown button's content and the room around it.
    std::vector<SIZE> parts(bar.buttons.size(), SIZE{0, 0});
    int total = 0, room = 0;
    for (std::size_t i = 0; i < bar.buttons.size(); ++i) {
        const Button& button = bar.buttons[i];
        if (button.Hidden()) continue;
        if (button.width > 0) {
            parts[i] = SIZE{button.width, 0};
        } else if (button.Separator()) {
            parts[i] = SIZE{0, 6 * s};
        } else if (button.image != I_IMAGENONE) {
            const Strip* strip = StripOf(bar, button.image);
            parts[i] = SIZE{strip ? strip->cell.cx : 16 * s, 8 * s};
        } else {
            SIZE size{0, 0};
            GetTextExtentPoint32W(dc, button.label.c_str(), static_cast<int>(button.label.size()), &size);
            parts[i] = SIZE{size.cx, 12 * s};
        }
        total += parts[i].cx + parts[i].cy;
        room += parts[i].cy;
    }
    ReleaseDC(hwnd, dc);
    // A bar too narrow for its buttons takes what it lacks from the room around their contents,
    // evenly, so that every button stays on it.
    const int kept = std::max(0, room - std::max(0, total - static_cast<int>(client.right)));
    int x = 0;
    for (std::size_t i = 0; i < bar.buttons.size(); ++i) {
        Button& button = bar.buttons[i];
        if (button.Hidden()) {
            // A hidden button gets an empty rect, so ButtonAt never hits it and TB_GETITEMRECT
            // reports it as empty.
            button.rect = RECT{};
            continue;
        }
        const int width = parts[i].cx + (room > 0 ? parts[i].cy * kept / room : 0);
        button.rect = RECT{x, 0, x + width, client.bottom};
        x += width;
    }
    // There is no erase: Paint fills the whole client itself, and WM_ERASEBKGND is answered with
    // 1.
    InvalidateRect(hwnd, nullptr, FALSE);
}

// An image is centred in the rect and read from its strip at (image-first)*cell.cx. For example,
// image 7 in a strip starting at 5 with 16-wide cells is read from x=32. Text is white on the
// pressed fill and grey when disabled.
void PaintButton(HDC dc, const Bar& bar, const Button& button, bool pressed) {
    if (button.Separator()) return;
    if (pressed) controls::FillSolid(dc, button.rect, RGB(0, 0, 128));
    if (button.image != I_IMAGENONE) {
        const Strip* strip = StripOf(bar, button.image);
        if (!strip) return;
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, strip->bitmap);
        int x = (button.rect.left + button.rect.right - strip->cell.cx) / 2;
        int y = (button.rect.top + button.rect.bottom - strip->cell.cy) / 2;
        TransparentImage(dc, x, y, strip->cell.cx, strip->cell.cy, source, (button.image - strip->first) * strip->cell.cx,
                         0, strip->cell.cx, strip->cell.cy, kTransparent);
        SelectObject(source, old);
        DeleteDC(source);
        return;
    }
    SetTextColor(dc, pressed ? RGB(255, 255, 255) : button.Enabled() ? RGB(0, 0, 0) : RGB(128, 128, 128));
    RECT rect = button.rect;
    DrawTextW(dc, button.label.c_str(), -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// Paint fills the bar and draws a one-pixel grey line along its top edge, then draws each shown
// button.
void Paint(HWND hwnd, Bar& bar) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    controls::FillSolid(dc, client, kBar);
    controls::FillSolid(dc, RECT{client.left, client.top, client.right, client.top + 1}, RGB(128, 128, 128));
    SetBkMode(dc, TRANSPARENT);
    for (std::size_t i = 0; i < bar.buttons.size(); ++i)
        if (!bar.buttons[i].Hidden()) PaintButton(dc, bar, bar.buttons[i], static_cast<int>(i) == bar.pressed || bar.buttons[i].Down());
    EndPaint(hwnd, &ps);
}

// Hidden buttons and separators never take a tap. Returns -1 when the point hits no button.
int ButtonAt(const Bar& bar, POINT point) {
    for (std::size_t i = 0; i < bar.buttons.size(); ++i)
        if (!bar.buttons[i].Hidden() && !bar.buttons[i].Separator() && PtInRect(&bar.buttons[i].rect, point))
            return static_cast<int>(i);
    return -1;
}

// Returns the first button with this command id, so among duplicates only the first can be reached
// through the TB messages.
int IndexOf(const Bar& bar, int command) {
    for (std::size_t i = 0; i < bar.buttons.size(); ++i)
        if (bar.buttons[i].command == command) return static_cast<int>(i);
    return -1;
}

// Repaints only when the pressed index changes, so repeated mouse moves cost nothing.
void SetPressed(HWND hwnd, Bar& bar, int index) {
    if (bar.pressed == index) return;
    bar.pressed = index;
    InvalidateRect(hwnd, nullptr, FALSE);
}

// The tooltip of a held button, in a small window above it.
void ShowTip(HWND hwnd, Bar& bar, int index) {
    // Tooltips are indexed by button. A button past the end of the array, or one with empty text,
    // gets no window.
    if (index >= static_cast<int>(bar.tooltips.size()) || bar.tooltips[static_cast<std::size_t>(index)].empty()) return;
    const std::wstring& text = bar.tooltips[static_cast<std::size_t>(index)];
    int s = DisplayScale();
    HDC dc = GetDC(nullptr);
    SIZE size{0, 0};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ReleaseDC(nullptr, dc);
    POINT at{bar.buttons[static_cast<std::size_t>(index)].rect.left, 0};
    ClientToScreen(hwnd, &at);
    int width = size.cx + 8 * s, height = size.cy + 4 * s;
    // The tip's bottom meets the bar's top at the button's left edge, and KeepOnScreen then moves
    // it back within the screen if needed.
    at = display::KeepOnScreen(POINT{at.x, at.y - height}, SIZE{width, height});
    // The tip has no owner. PenUp and WM_DESTROY destroy it.
    bar.tip = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kTipClass, text.c_str(), WS_POPUP, at.x, at.y, width,
                              height, nullptr, nullptr, nullptr, nullptr);
    if (bar.tip) ShowWindow(bar.tip, SW_SHOWNA);
}

// A tap on an enabled button: its menu opens above it, or its command goes to the parent.
void Activate(HWND hwnd, Bar& bar, int index) {
    // The button, bar handle and parent are copied first, so nothing below reads bar.buttons while
    // the menu is tracked.
    Button button = bar.buttons[static_cast<std::size_t>(index)];
    HWND parent = bar.parent;
    if (button.submenu) {
        POINT at{button.rect.left, 0};
        ClientToScreen(hwnd, &at);
        // The menu's bottom-left corner sits at the button's top-left corner.
        UINT chosen = TrackMenu(button.submenu, TPM_LEFTALIGN | TPM_BOTTOMALIGN, at, parent);
        // Menu choices are posted with lParam 0, while plain buttons post with the bar's handle.
        // IsWindow drops the command if the parent is gone by then.
        if (chosen && IsWindow(parent)) PostMessageW(parent, WM_COMMAND, chosen, 0);
    } else if (IsWindow(parent)) {
        PostMessageW(parent, WM_COMMAND, MAKEWPARAM(button.command, 0), reinterpret_cast<LPARAM>(hwnd));
    }
}

// The bar belongs to its parent's window: while that is disabled (a modal dialog or message box
// stands in front of it), the bar takes no taps.
bool ParentEnabled(const Bar& bar) {
    window::Window* top = window::TopLevelOf(window::Lookup(bar.parent));
    return top && !(top->style & WS_DISABLED);
}

// Capture keeps WM_LBUTTONUP coming to the bar even if the pen leaves it. After SHRecognizeGesture
// the state is looked up again and `bar` is no longer used, so a bar destroyed meanwhile is left
// alone.
void PenDown(HWND hwnd, Bar& bar, POINT point) {
    if (!ParentEnabled(bar)) return;
    int index = ButtonAt(bar, point);
    if (index < 0 || !bar.buttons[static_cast<std::size_t>(index)].Enabled()) return;
    SetCapture(hwnd);
    SetPressed(hwnd, bar, index);
    SHRGINFO gesture{sizeof gesture, hwnd, point, SHRG_RETURNCMD};
    if (SHRecognizeGesture(&gesture) == GN_CONTEXTMENU) {
        Bar* still = Bars().Find(hwnd);
        if (!still) return;
        // A hold unpresses the button and shows its tip. `holding` then keeps PenUp from
        // activating the button.
        still->holding = true;
        SetPressed(hwnd, *still, -1);
        ShowTip(hwnd, *still, index);
    }
}

// Clears the hold, the tip and the capture before anything runs. The button activates only when
// the pen lifts on the same button that is still pressed; a move off it already reset `pressed` to
// -1. The state is looked up again afterwards, since the menu or command may destroy the bar.
void PenUp(HWND hwnd, Bar& bar, POINT point) {
    int pressed = bar.pressed;
    bool holding = bar.holding;
    bar.holding = false;
    if (bar.tip) DestroyWindow(bar.tip);
    bar.tip = nullptr;
    if (GetCapture() == hwnd) ReleaseCapture();
    if (!holding && pressed >= 0 && ButtonAt(bar, point) == pressed) Activate(hwnd, bar, pressed);
    if (Bar* still = Bars().Find(hwnd)) SetPressed(hwnd, *still, -1);
}

LRESULT SetButtonInfo(HWND hwnd, Bar& bar, WPARAM wParam, const TBBUTTONINFOW* info) {
    if (!info) return FALSE;
    // With TBIF_BYINDEX, wParam is a button index; otherwise it is a command id.
    int index = (info->dwMask & TBIF_BYINDEX) ? static_cast<int>(wParam) : IndexOf(bar, static_cast<int>(wParam));
    if (index < 0 || index >= static_cast<int>(bar.buttons.size())) return FALSE;
    Button& button = bar.buttons[static_cast<std::size_t>(index)];
    if (info->dwMask & TBIF_TEXT) button.label = info->pszText ? info->pszText : L"";
    if (info->dwMask & TBIF_SIZE) button.width = info->cx;
    if (info->dwMask & (TBIF_TEXT | TBIF_SIZE)) Layout(hwnd, bar);
    return TRUE;
}

LRESULT BarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Bar* bar = Bars().Find(hwnd);
    if (!bar) return DefWindowProcW(hwnd, message, wParam, lParam);
    // Signed coordinates for the mouse messages. Other messages ignore `point`.
    POINT point{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    switch (message) {
        case WM_DESTROY:
            // DestroyMenu on each owned menu also takes down its submenus through their holder
            // counts. After Erase, `bar` no longer points to live state, so the case returns at
            // once.
            if (bar->tip) DestroyWindow(bar->tip);
            for (HMENU menu : bar->menus) DestroyMenu(menu);
            for (const Strip& strip : bar->strips) DeleteObject(strip.bitmap);
            Bars().Erase(hwnd);
            return 0;
        case WM_PAINT:
            Paint(hwnd, *bar);
            return 0;
        case WM_SIZE:
            // The room the buttons get depends on the bar's width.
            Layout(hwnd, *bar);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            PenDown(hwnd, *bar, point);
            return 0;
        case WM_MOUSEMOVE:
            // Dragging off the pressed button unpresses it. Moving back does not press it again.
            if (!bar->holding && GetCapture() == hwnd && bar->pressed >= 0 && ButtonAt(*bar, point) != bar->pressed)
                SetPressed(hwnd, *bar, -1);
            return 0;
        case WM_LBUTTONUP:
            PenUp(hwnd, *bar, point);
            return 0;
        case SHCMBM_GETSUBMENU: {
            // The command id comes in lParam. The result is 0 for an unknown command or a button
            // without a menu.
            int index = IndexOf(*bar, static_cast<int>(lParam));
            return index < 0 ? 0 : reinterpret_cast<LRESULT>(bar->buttons[static_cast<std::size_t>(index)].submenu);
        }
        case TB_HIDEBUTTON:
        case TB_ENABLEBUTTON:
        case TB_CHECKBUTTON:
        case TB_PRESSBUTTON: {
            int index = IndexOf(*bar, static_cast<int>(wParam));
            if (index < 0) return FALSE;
            BYTE& state = bar->buttons[static_cast<std::size_t>(index)].state;
            // Each of these four messages sets or clears one state bit by LOWORD(lParam). For
            // example, TB_HIDEBUTTON with 1 hides the button. A relayout follows, since hidden
            // buttons take no room.
            BYTE flag = message == TB_HIDEBUTTON    ? TBSTATE_HIDDEN
                        : message == TB_ENABLEBUTTON ? TBSTATE_ENABLED
                        : message == TB_CHECKBUTTON  ? TBSTATE_CHECKED
                                                     : TBSTATE_PRESSED;
            state = LOWORD(lParam) ? (state | flag) : (state & ~flag);
            Layout(hwnd, *bar);
            return TRUE;
        }
        case TB_ISBUTTONCHECKED:
        case TB_ISBUTTONPRESSED:
        case TB_ISBUTTONHIDDEN: {
            int index = IndexOf(*bar, static_cast<int>(wParam));
            if (index < 0) return 0;
            BYTE flag = message == TB_ISBUTTONCHECKED   ? TBSTATE_CHECKED
                        : message == TB_ISBUTTONPRESSED ? TBSTATE_PRESSED
                                                        : TBSTATE_HIDDEN;
            // Returns the bit's own value, not 1.
            return bar->buttons[static_cast<std::size_t>(index)].state & flag;
        }
        case TB_DELETEBUTTON: {
            // wParam is an index. The tooltip at that index goes too, when the array reaches it,
            // so later tips stay with their buttons.
            if (wParam >= bar->buttons.size()) return FALSE;
            bar->buttons.erase(bar->buttons.begin() + static_cast<std::ptrdiff_t>(wParam));
            if (wParam < bar->tooltips.size()) bar->tooltips.erase(bar->tooltips.begin() + static_cast<std::ptrdiff_t>(wParam));
            bar->pressed = -1;
            Layout(hwnd, *bar);
            return TRUE;
        }
        case TB_INSERTBUTTONW: {
            const auto* in = reinterpret_cast<const TBBUTTON*>(lParam);
            if (!in) return FALSE;
            Button button;
            button.image = in->iBitmap;
            button.command = in->idCommand;
            button.state = in->fsState;
            button.style = in->fsStyle;
            button.data = in->dwData;
            // An iString of 0 or -1 means no label. Any other value is read as a text pointer and
            // copied.
            if (in->iString != -1 && in->iString != 0) button.label = reinterpret_cast<const wchar_t*>(in->iString);
            // An index past the end appends. A blank tooltip is inserted only inside the array's
            // range, keeping the later tips aligned.
            std::size_t at = wParam < bar->buttons.size() ? wParam : bar->buttons.size();
            bar->buttons.insert(bar->buttons.begin() + static_cast<std::ptrdiff_t>(at), std::move(button));
            if (at < bar->tooltips.size())
                bar->tooltips.insert(bar->tooltips.begin() + static_cast<std::ptrdiff_t>(at), std::wstring());
            bar->pressed = -1;
            Layout(hwnd, *bar);
            return TRUE;
        }
        case TB_GETITEMRECT: {
            auto* out = reinterpret_cast<RECT*>(lParam);
            if (!out || wParam >= bar->buttons.size()) return FALSE;
            *out = bar->buttons[wParam].rect;
            return TRUE;
        }
        case TB_GETBUTTON: {
            auto* out = reinterpret_cast<TBBUTTON*>(lParam);
            if (!out || wParam >= bar->buttons.size()) return FALSE;
            const Button& button = bar->buttons[wParam];
            *out = TBBUTTON{button.image, button.command, button.state, button.style, {0, 0}, button.data,
                            reinterpret_cast<INT_PTR>(button.label.c_str())};
            return TRUE;
        }
        case TB_BUTTONCOUNT:
            return static_cast<LRESULT>(bar->buttons.size());
        case TB_SETBUTTONINFOW:
            return SetButtonInfo(hwnd, *bar, wParam, reinterpret_cast<const TBBUTTONINFOW*>(lParam));
        case TB_SETTOOLTIPS: {
            // The texts are copied: the caller may free or reuse its array at once.
            auto texts = reinterpret_cast<const LPCWSTR*>(lParam);
            // wParam pointers are read. A null array clears every tip, and a null entry leaves
            // that tip empty.
            bar->tooltips.assign(texts ? wParam : 0, std::wstring());
            for (std::size_t i = 0; i < bar->tooltips.size(); ++i)
                if (texts[i]) bar->tooltips[i] = texts[i];
            return TRUE;
        }
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

LRESULT TipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProcW(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    controls::FillSolid(dc, client, RGB(255, 255, 225));
    wchar_t text[128];
    // Only the first 127 characters of the tip's text are drawn.
    GetWindowTextW(hwnd, text, 128);
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, text, -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    EndPaint(hwnd, &ps);
    return 0;
}

// The bar's buttons and menus from the resources; false when they cannot be read.
bool Load(HINSTANCE instance, UINT id, Bar& bar) {
    // Reads the bar layout from RT_RCDATA, then the RT_MENU it names. Each top-level entry's items
    // become one popup in bar.menus, and buttons refer to those popups by index. On failure, menus
    // already built stay in bar.menus for the caller to destroy.
    HRSRC data = FindResourceW(instance, MAKEINTRESOURCEW(id), RT_RCDATA);
    if (!data) return false;
    MenuBarTemplate layout;
    if (!ReadMenuBarTemplate(LockResource(LoadResource(instance, data)), SizeofResource(instance, data), &layout)) {
        // A missing resource keeps whatever error the lookup set. Unreadable data sets
        // ERROR_INVALID_DATA.
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    HRSRC menuData = FindResourceW(instance, MAKEINTRESOURCEW(layout.menuId), RT_MENU);
    if (!menuData) return false;
    std::vector<MenuTemplateItem> entries;
    if (!ReadMenuTemplate(LockResource(LoadResource(instance, menuData)), SizeofResource(instance, menuData), &entries)) {
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    for (const MenuTemplateItem& entry : entries) bar.menus.push_back(BuildMenu(entry.items));
    for (const MenuBarButtonTemplate& t : layout.buttons) {
        Button button;
        button.image = t.image == kMenuBarNoImage ? I_IMAGENONE : t.image;
        button.command = t.command;
        button.state = static_cast<BYTE>(t.state);
        button.style = static_cast<BYTE>(t.style);
        button.data = t.data;
        if (t.label) {
            wchar_t label[128] = {0};
            // Labels are cut to 127 characters.
            LoadStringW(instance, t.label, label, 128);
            button.label = label;
        }
        // A submenu index outside bar.menus leaves the button without a menu.
        if (t.submenu != kMenuBarNoSubmenu && t.submenu < bar.menus.size()) button.submenu = bar.menus[t.submenu];
        bar.buttons.push_back(std::move(button));
    }
    return true;
}

}  // namespace

// Both classes must be registered before SHCreateMenuBar creates a bar or ShowTip creates a tip.
void RegisterMenuBarClasses() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = BarProc;
    wc.lpszClassName = kBarClass;
    window::RegisterSystemClass(wc);
    wc.lpfnWndProc = TipProc;
    wc.lpszClassName = kTipClass;
    window::RegisterSystemClass(wc);
}

}  // namespace platform::menu

using namespace platform::menu;

BOOL SHCreateMenuBar(SHMENUBARINFO* info) {
    // Only these two cbSize values are accepted.
    if (!info || (info->cbSize != 36 && info->cbSize != sizeof(SHMENUBARINFO)) || !IsWindow(info->hwndParent)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    platform::display::EnsureStarted();
    Bar loaded;
    if (!Load(info->hInstRes, info->nToolBarId, loaded)) {
        // The error is saved because the DestroyMenu calls may overwrite it.
        DWORD error = GetLastError();
        for (HMENU menu : loaded.menus) DestroyMenu(menu);
        SetLastError(error);
        return FALSE;
    }
    RECT strip = platform::shell::MenuBarStrip();
    // The popup is sized to the shell's strip and owned by the parent.
    HWND hwnd = CreateWindowExW(WS_EX_NOACTIVATE, L"MenuBar", L"", WS_POPUP, strip.left, strip.top,
                                strip.right - strip.left, strip.bottom - strip.top, info->hwndParent, nullptr,
                                info->hInstRes, nullptr);
    if (!hwnd) {
        for (HMENU menu : loaded.menus) DestroyMenu(menu);
        return FALSE;
    }
    // The state is registered only after creation, so messages sent during CreateWindowExW find no
    // entry and go to DefWindowProcW. Layout runs once the state is in place.
    Bar& bar = Bars().Create(hwnd);
    bar = std::move(loaded);
    bar.parent = info->hwndParent;
    Layout(hwnd, bar);
    ShowWindow(hwnd, SW_SHOWNA);
    info->hwndMB = hwnd;
    return TRUE;
}

int CommandBar_AddBitmap(HWND hwnd, HINSTANCE instance, int bitmapId, int count, int width, int height) {
    Bar* bar = Bars().Find(hwnd);
    if (!bar || count <= 0 || width <= 0 || height <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    HBITMAP bitmap = LoadBitmapW(instance, MAKEINTRESOURCEW(bitmapId));
    if (!bitmap) return -1;
    // Image numbers continue after the last strip. The returned first index is what
    // TBBUTTON.iBitmap uses for this bitmap's first image.
    int first = bar->strips.empty() ? 0 : bar->strips.back().first + bar->strips.back().count;
    bar->strips.push_back(Strip{bitmap, first, count, SIZE{width, height}});
    Layout(hwnd, *bar);
    return first;
}

BOOL DrawMenuBar(HWND hwnd) {
    if (!Bars().Find(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The whole bar is invalidated and painted at once, not at the next idle paint.
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
    return TRUE;
}
