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

    // Sends a message to the bar; 0 without a bar.
    LRESULT SendToBar(UINT message, WPARAM wParam, LPARAM lParam) const;
    // Presses the button when it is not pressed, and lets a pressed one go.
    void PressButton(UINT commandId);
    void ReleaseButton(UINT commandId);
    // Checks or unchecks the button; unchecking also lets it go.
    void CheckButton(UINT commandId, bool check);
    // Whether the button is hidden; false without a bar or such a button.
    bool IsButtonHidden(UINT commandId) const;
    // The button's label; an empty or null text changes nothing.
    void SetButtonText(UINT commandId, const wchar_t* text);
    // The button's width in pixels (0: sized to its content again).
    void SetButtonWidth(UINT commandId, int width);
    // Removes the button at the index, or puts a separator (no image, enabled) before it.
    void DeleteButton(int index);
    void InsertSeparator(int index);
    // Repaints the bar at once.
    void DrawMenuBar();
    // Shows (true) or hides the input-panel button next to the bar (the parent's full-screen
    // state 4 or 8).
    void ShowInputPanelButton(bool show);

    // ---- The menu of the button with the command `commandId` ----

    // Checks `item` and unchecks the other commands from `first` to `last`; false without a
    // menu or when `item` is outside the range.
    bool CheckMenuRadioItem(UINT commandId, UINT first, UINT last, UINT item);
    // DeleteMenu and EnableMenuItem on the menu (flags: by command or MF_BYPOSITION); false or
    // -1 without a menu.
    bool DeleteMenuItem(UINT commandId, UINT item, UINT flags);
    int EnableMenuItem(UINT commandId, UINT item, UINT flags);
    // The text of the item with the command `item`; false without a menu or such an item.
    bool SetMenuItemText(UINT commandId, UINT item, const wchar_t* text);
    // Mode 1 checks the item, 2 unchecks it, 0 toggles it; returns the item's previous state
    // (MF_CHECKED or MF_UNCHECKED), or -1 for another mode, without a menu or such an item.
    int ToggleMenuCheck(UINT commandId, UINT item, UINT flags, int mode);

private:
    HWND bar_ = nullptr;
    HWND parent_ = nullptr;
};

// The text of a menu item, by position (flags MF_BYPOSITION) or by command id, into the
// caller's buffer; returns its length. 0, with the buffer untouched, when the menu has no item
// at position 0; 0 when no text was delivered.
int GetMenuItemText(HMENU menu, UINT item, wchar_t* buffer, int bufferLength, UINT flags);
