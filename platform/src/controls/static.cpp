// The static control: a text, an icon or a bitmap, coloured by its parent, optionally reporting
// taps.
#include "controls/control_classes.h"
#include "controls/control_states.h"
#include "controls/control_style.h"
#include "controls/notify_parent.h"
#include "window/window_class.h"

#include <platform/controls.h>
#include <platform/gdi.h>
#include <platform/icon.h>
#include <platform/paint.h>
#include <platform/queue.h>
#include <platform/resource.h>
#include <platform/window.h>

namespace platform::controls {

namespace {

// The state of one control, held in Statics from WM_CREATE until WM_DESTROY. image and imageType
// must agree, because DestroyImage frees the handle according to imageType.
struct Static {
    HFONT font = nullptr;
    HANDLE image = nullptr;  // an icon or a bitmap, owned
    UINT imageType = IMAGE_ICON;
};

ControlStates<Static>& Statics() {
    static ControlStates<Static> statics;
    return statics;
}

// The low five bits of the style give the control's kind (SS_ICON, SS_BITMAP or one of the text
// layouts); the other bits are flags such as SS_NOTIFY.
DWORD TypeOf(HWND hwnd) { return StyleOf(hwnd) & 0x1F; }

// The picture a title names: "\xFFFF" and the resource id (as a dialog template gives it), or a name.
HANDLE ImageFor(HWND hwnd, LPCWSTR title, UINT type) {
    // A null or empty title loads nothing. Otherwise the picture comes from the window's instance,
    // as a bitmap for IMAGE_BITMAP and as an icon for any other type.
    if (!title || !title[0]) return nullptr;
    auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(hwnd, GWL_HINSTANCE));
    LPCWSTR name = title[0] == 0xFFFF ? MAKEINTRESOURCEW(title[1]) : title;
    if (type == IMAGE_BITMAP) return LoadBitmapW(instance, name);
    return LoadIconW(instance, name);
}

// A bitmap is a GDI object and goes to DeleteObject; any other type is treated as an icon.
void DestroyImage(HANDLE image, UINT type) {
    if (!image) return;
    if (type == IMAGE_BITMAP)
        DeleteObject(image);
    else
        DestroyIcon(static_cast<HICON>(image));
}

// Copies the bitmap at its own size to the control's top-left corner through a memory DC, and
// restores that DC's old selection before deleting it.
void DrawBitmap(HDC dc, HBITMAP bitmap) {
    BITMAP size{};
    GetObjectW(bitmap, sizeof size, &size);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, bitmap);
    BitBlt(dc, 0, 0, size.bmWidth, size.bmHeight, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
}

void Paint(HWND hwnd, Static& state) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    // Black on white is set before the parent is asked, so a parent that leaves the colours alone
    // still draws with these.
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    // A parent that answers WM_CTLCOLORSTATIC with 0, or no parent at all, leaves the white stock
    // brush to fill the background.
    HBRUSH brush = nullptr;
    if (HWND parent = GetParent(hwnd))
        brush = reinterpret_cast<HBRUSH>(
            SendMessageW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    FillRect(dc, &client, brush ? brush : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DWORD style = StyleOf(hwnd);
    // An image takes the place of text. An icon or bitmap control whose picture failed to load
    // draws only the background.
    if (state.image && state.imageType == IMAGE_BITMAP) {
        DrawBitmap(dc, static_cast<HBITMAP>(state.image));
    } else if (state.image) {
        DrawIconEx(dc, 0, 0, static_cast<HICON>(state.image), 0, 0, 0, nullptr, DI_NORMAL);
    } else if (TypeOf(hwnd) != SS_ICON && TypeOf(hwnd) != SS_BITMAP) {
        int length = GetWindowTextLengthW(hwnd);
        // The buffer has room for the terminating null that GetWindowTextW writes, and is then cut
        // back to the text's length.
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        GetWindowTextW(hwnd, text.data(), length + 1);
        text.resize(static_cast<std::size_t>(length));
        HGDIOBJ old = SelectObject(dc, state.font ? state.font : GetStockObject(SYSTEM_FONT));
        // Only SS_LEFTNOWORDWRAP draws without word breaks. SS_CENTER and SS_RIGHT wrap with their
        // alignment, and every other type wraps flush left.
        UINT format = (style & 0x1F) == SS_LEFTNOWORDWRAP ? DT_LEFT
                      : (style & 0x1F) == SS_CENTER      ? DT_CENTER | DT_WORDBREAK
                      : (style & 0x1F) == SS_RIGHT       ? DT_RIGHT | DT_WORDBREAK
                                                         : DT_LEFT | DT_WORDBREAK;
        if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
        // A disabled control greys its text; the background filled above is kept.
        if (style & WS_DISABLED) SetTextColor(dc, RGB(128, 128, 128));
        // Transparent, so the parent's brush shows between the glyphs.
        SetBkMode(dc, TRANSPARENT);
        DrawTextW(dc, text.c_str(), -1, &client, format);
        SelectObject(dc, old);
    }
    EndPaint(hwnd, &ps);
}

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        // The state is created first, so the messages that follow find it. For a picture type, the
        // title given at creation names the picture rather than being text.
        Static& state = Statics().Create(hwnd);
        auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        if ((TypeOf(hwnd) == SS_ICON || TypeOf(hwnd) == SS_BITMAP) && cs) {
            state.imageType = TypeOf(hwnd) == SS_BITMAP ? IMAGE_BITMAP : IMAGE_ICON;
            state.image = ImageFor(hwnd, cs->lpszName, state.imageType);
            SetWindowTextW(hwnd, L"");  // the title named the picture; it is no text
        }
        return 0;
    }
    // A message that arrives before WM_CREATE or after WM_DESTROY has no state and goes to the
    // default procedure.
    Static* state = Statics().Find(hwnd);
    if (!state) return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
        case WM_DESTROY:
            DestroyImage(state->image, state->imageType);
            Statics().Erase(hwnd);
            return 0;
        case WM_PAINT:
            Paint(hwnd, *state);
            return 0;
        case WM_ERASEBKGND:
            // Paint fills the whole client area itself, so erasing is reported as done without
            // drawing.
            return 1;
        case WM_SETTEXT: {
            // The default procedure stores the text first. The repaint is then queued without
            // erasing, and the default result passes back.
            LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
            InvalidateRect(hwnd, nullptr, FALSE);
            return result;
        }
        case WM_ENABLE:
        case WM_STYLECHANGED:
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_SETFONT:
            state->font = reinterpret_cast<HFONT>(wParam);
            // The low word of lParam asks for a redraw. The font is only remembered and is never
            // deleted here.
            if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(state->font);
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case STM_SETIMAGE: {
            if (wParam != IMAGE_ICON && wParam != IMAGE_BITMAP) return 0;
            HANDLE previous = state->image;
            // If the type stays the same, the previous handle is returned and the caller owns it
            // from then on. If the type changes, the old image is freed here and 0 is returned.
            if (state->imageType != wParam) {
                DestroyImage(previous, state->imageType);  // the caller could not tell what to free
                previous = nullptr;
            }
            state->image = reinterpret_cast<HANDLE>(lParam);
            state->imageType = static_cast<UINT>(wParam);
            InvalidateRect(hwnd, nullptr, FALSE);
            return reinterpret_cast<LRESULT>(previous);
        }
        case STM_GETIMAGE:
            // Asking with the other type answers 0, never a handle of the wrong kind.
            return wParam == state->imageType ? reinterpret_cast<LRESULT>(state->image) : 0;
        case WM_LBUTTONUP:
            // The parent hears of a tap on release, and only when the control has SS_NOTIFY.
            if (StyleOf(hwnd) & SS_NOTIFY) NotifyParent(hwnd, STN_CLICKED);
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

// The class carries only its procedure and name; everything else is left to RegisterSystemClass.
void RegisterStaticClass() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = StaticProc;
    wc.lpszClassName = L"Static";
    window::RegisterSystemClass(wc);
}

}  // namespace platform::controls
