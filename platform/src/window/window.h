// The window object behind an HWND, the table of windows and the window tree.
//
// The tree's root is the desktop (the whole device screen); its children are the top-level
// windows. Children are kept front to back, and WS_EX_TOPMOST windows stay in front of the
// others. A window's rectangle is in its parent's client coordinates, which for the desktop are
// screen coordinates.
//
// Handles are never reused. Code that sends a message must look its window up again afterwards:
// the procedure may have destroyed it.
#pragma once

#include "controls/vertical_bar.h"
#include "gdi/region.h"
#include "window/window_class.h"

#include <platform/window.h>

#include <memory>
#include <string>
#include <vector>

namespace platform::window {

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<WindowClass> windowClass;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR id = 0;
    LONG_PTR userData = 0;
    std::vector<BYTE> extra;
    std::wstring text;

    Window* parent = nullptr;  // in the tree; the desktop for top-level windows
    Window* owner = nullptr;   // GW_OWNER
    std::vector<Window*> children;  // front to back
    RECT rect{};

    gdi::Region update;  // client coordinates
    bool erasePending = false;
    bool destroying = false;

    controls::VerticalBar verticalBar;       // SB_VERT, drawn while the style has WS_VSCROLL
    controls::ScrollValues horizontalValues;  // SB_HORZ, kept for the program but never drawn
    bool barPending = false;                  // the vertical bar needs painting

    bool IsDesktop() const { return parent == nullptr; }
    bool IsTopLevel() const { return parent && parent->IsDesktop(); }
    int Width() const { return rect.right - rect.left; }
    int Height() const { return rect.bottom - rect.top; }
    bool HasScrollBar() const { return (style & WS_VSCROLL) != 0; }
    // The client area's width: the window's, less the scroll bar's while it is shown.
    int ClientWidth() const;
    RECT ClientRect() const { return RECT{0, 0, ClientWidth(), Height()}; }
    // Where the vertical scroll bar stands (window coordinates); empty while it is not shown.
    RECT ScrollBarRect() const { return RECT{ClientWidth(), 0, Width(), Height()}; }
};

// The root of the tree; its rectangle is the screen.
Window& Desktop();
// Resizes the desktop to the screen (the display calls it when it starts).
void SetDesktopSize(int width, int height);

// The window of `hwnd`, or null; LookupChecked also sets ERROR_INVALID_WINDOW_HANDLE when null.
Window* Lookup(HWND hwnd);
Window* LookupChecked(HWND hwnd);
// Enters a new window into the table and gives it its handle.
Window* AddWindow(std::unique_ptr<Window> window);
// Deletes the window's object; it must be out of the tree.
void RemoveWindow(Window* window);

// Places `window` (out of any list) among `parent`'s children: at the top (after the topmost
// ones unless it is topmost itself), at the bottom, or right after `after`.
void LinkTop(Window* parent, Window* window);
void LinkBottom(Window* parent, Window* window);
void LinkAfter(Window* after, Window* window);
void Unlink(Window* window);

// WS_VISIBLE on the window and every ancestor.
bool IsShown(const Window* window);
// Where the window's client (0, 0) lies on the screen, its rectangle on the screen, and its
// client area on the screen.
POINT ClientOrigin(const Window* window);
RECT ScreenRect(const Window* window);
RECT ClientScreenRect(const Window* window);
// True when `ancestor` is `window` or one of its ancestors.
bool IsSelfOrAncestor(const Window* ancestor, const Window* window);
// The top-level window holding `window` (null for the desktop).
Window* TopLevelOf(Window* window);

// Every window of the tree below the desktop, parents before children, front to back.
std::vector<Window*> AllWindows();

}  // namespace platform::window
