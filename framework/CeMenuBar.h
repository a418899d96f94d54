// CeMenuBar: the shell's menu bar of a window, made from a menu-bar resource, with the toolbar
// messages that show, hide and enable its buttons and the message that returns a button's menu.
// When the shell cannot make the bar, the system's error text is shown and the object stays
// without a bar: every operation then does nothing (GetSubMenu gives none).
#pragma once

#include <platform/types.h>

class CeMenuBar {
public:
    // Creates and shows the bar of `parent` from the resource `menuBarId` of `instance`, with
    // `imageCount` images from the bitmap `bitmapId` (0: none). Without parent or instance the
    // box "Window was empty." is shown instead.
    CeMenuBar(HWND parent, HINSTANCE instance, UINT menuBarId, int bitmapId, int imageCount, DWORD flags);
    CeMenuBar(const CeMenuBar&) = delete;
    CeMenuBar& operator=(const CeMenuBar&) = delete;
    // Destroys the bar.
    virtual ~CeMenuBar();

    // The bar window (none without a bar) and the window that owns it.
    HWND GetHandle() const { return bar_; }
    HWND GetParent() const { return parent_; }
    // Shows or hides the bar's button with the command; a command the bar does not have changes
    // nothing.
    void ShowButton(UINT commandId);
    void HideButton(UINT commandId);
    // Only the low 16 bits of `enable` reach the bar.
    void EnableButton(UINT commandId, UINT enable);
    // The menu the button opens; none without a bar or for a button without a menu.
    HMENU GetSubMenu(UINT commandId) const;
    // Shows or hides the whole bar.
    void Show(bool visible);

private:
    HWND bar_ = nullptr;
    HWND parent_ = nullptr;
};

// The text of a menu item, by position (flags MF_BYPOSITION) or by command id, into the
// caller's buffer; returns its length. 0, with the buffer untouched, when the menu has no item
// at position 0; 0 when no text was delivered.
int GetMenuItemText(HMENU menu, UINT item, wchar_t* buffer, int bufferLength, UINT flags);
