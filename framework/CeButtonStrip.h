// CeButtonStrip: a strip of owner-drawn buttons (CeButtonItem) in one window. Each item shows an
// icon, or its text with an optional arrow mark, on a gradient or flat face, sunken while
// pressed. The strip reports to its parent by WM_COMMAND, the item's command in the low word and
// a code in the high word: kStripPressed when an item is pressed (a non-zero answer cancels the
// press), kStripTap for a tap, kStripArrowTap for a tap on an item's arrow zone (its right 10
// pixels at 96 dots per inch), kStripRepeat for each auto-repeat of a repeating item held down
// (first after its repeat interval, then every 200 ms, from the third repeat every 50 ms), and
// kStripDoubleTap for a second tap within 250 ms on an item that tells double taps apart (its
// single tap is reported when the 250 ms pass). Tap-and-hold on an item without text is
// reported as WM_NOTIFY with the code 1000 and the pen position.
#pragma once

#include "framework/CeRect.h"
#include "framework/CeWnd.h"

#include <foundation/CeList.h>
#include <foundation/CeString.h>

enum CeStripCode : WORD {
    kStripTap = 0,
    kStripRepeat = 0x80,
    kStripPressed = 0x100,
    kStripDoubleTap = 0x200,
    kStripArrowTap = 0x400,
};

// What a tap-and-hold on a strip item reports in its WM_NOTIFY.
struct CeStripHoldNotify {
    HWND from;
    UINT_PTR id;   // the item's command
    UINT code;     // 1000
    POINT point;   // client coordinates of the strip
};

class CeButtonStrip;

class CeButtonItem {
public:
    CeButtonItem() = default;
    CeButtonItem(const CeButtonItem&) = delete;
    CeButtonItem& operator=(const CeButtonItem&) = delete;
    // Destroys the two icons.
    ~CeButtonItem();

    // Every setter repaints the item in its strip.
    void SetText(const wchar_t* text);
    void SetIcons(HICON normal, HICON pressed);
    void SetEnabled(bool enabled);
    void SetToggled(bool toggled);
    void SetVisible(bool visible);

    HICON icon = nullptr;          // owned: destroyed with the item
    HICON pressedIcon = nullptr;   // owned
    CeString text;
    CeRect rect;
    UINT command = 0;
    // The device's button-face and button-highlight colours (it has no colour scheme).
    COLORREF face = 0xC0C0C0;
    COLORREF pressedFace = 0xC0C0C0;
    COLORREF highlight = 0xFFFFFF;
    COLORREF pressedHighlight = 0xFFFFFF;
    UINT repeatInterval = 300;     // ms; 0: the item does not repeat
    BYTE repeats = 0;
    BYTE tellsDoubleTaps = 0;
    BYTE hasArrow = 0;
    BYTE gradient = 1;
    BYTE enabled = 1;
    BYTE pressed = 0;
    BYTE toggled = 0;
    BYTE visible = 1;
    CeButtonStrip* strip = nullptr;

private:
    void Repaint();
};

class CeButtonStrip : public CeWnd {
public:
    CeButtonStrip();
    // Destroys the items (and their icons), then the window.
    ~CeButtonStrip() override;

    // A visible child of `parent` of the generic class, not activated by taps.
    bool Create(HWND parent, const RECT& rect, UINT controlId);
    // Makes a strip over `control`'s rectangle with one item of its id, in its place in the
    // window order, and destroys the control. None when it cannot be made.
    static CeButtonStrip* ReplaceControl(HWND control, HINSTANCE instance);

    // Appends an item at `rect` (client coordinates); the strip keeps it.
    CeButtonItem* AddItem(UINT command, const RECT& rect, const wchar_t* text = nullptr);
    int GetItemCount() const { return items_.GetCount(); }
    // The item, or none outside 0 .. count - 1.
    CeButtonItem* GetItem(int index);
    // Invalidates the item's rectangle.
    void RepaintItem(const CeButtonItem& item);

    void OnEnable(WPARAM enabled, bool& handled) override;
    LRESULT OnEraseBkgnd(HDC dc, bool& handled) override;
    void OnLButtonDown(WPARAM keyFlags, UINT x, UINT y, bool& handled) override;
    void OnLButtonUp(WPARAM keyFlags, UINT x, UINT y, bool& handled) override;
    void OnMouseMove(WPARAM keyFlags, UINT x, UINT y, bool& handled) override;
    void OnPaint(bool& handled) override;
    void OnTimer(WPARAM timerId, bool& handled) override;
    LRESULT OnOtherMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

private:
    CeButtonItem* ItemAt(int x, int y);
    LRESULT Report(const CeButtonItem& item, WORD code) const;
    bool InArrowZone(const CeButtonItem& item, int x) const;
    void DrawItem(HDC dc, const CeButtonItem& item) const;
    void Release();

    CeList<CeButtonItem*> items_;
    CeButtonItem* tracked_ = nullptr;     // the item the stylus went down on
    CeButtonItem* waitingSecond_ = nullptr;  // an item whose tap waits for a second one
    int repeatCount_ = 0;
    BYTE downInArrow_ = 0;
};
