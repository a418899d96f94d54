/*
 * A child window holding a list of rectangular button items, drawn off screen, whose taps become
 * WM_COMMAND reports to the parent. OnLButtonDown asks the parent first and then captures the
 * stylus; OnMouseMove keeps the pressed look in step with the pointer; OnLButtonUp chooses between
 * arrow tap, tap and double tap; OnTimer drives auto-repeat and the double-tap wait. tracked_,
 * repeatCount_ and waitingSecond_ are shared by these handlers, and Release resets the first two.
 */
#include "framework/CeButtonStrip.h"

#include "framework/DeviceMetrics.h"
#include "framework/DrawingRoutines.h"

#include <platform/gdi.h>
#include <platform/icon.h>
#include <platform/input.h>
#include <platform/paint.h>
#include <platform/shell.h>

namespace {

constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT_PTR kDoubleTapTimer = 2;
constexpr UINT kDoubleTapWait = 250;
constexpr COLORREF kShadow = 0x808080;

}  // namespace

// ---- Items ---------------------------------------------------------------------------------

CeButtonItem::~CeButtonItem() {
    // The item owns the icons it holds and destroys them with itself.
    if (icon) DestroyIcon(icon);
    if (pressedIcon) DestroyIcon(pressedIcon);
}

void CeButtonItem::Repaint() {
    if (strip) strip->RepaintItem(*this);
}

void CeButtonItem::SetText(const wchar_t* newText) {
    text = newText;
    Repaint();
}

void CeButtonItem::SetIcons(HICON normal, HICON pressedOne) {
    icon = normal;
    pressedIcon = pressedOne;
    Repaint();
}

void CeButtonItem::SetEnabled(bool on) {
    enabled = on;
    Repaint();
}

void CeButtonItem::SetToggled(bool on) {
    toggled = on;
    Repaint();
}

void CeButtonItem::SetVisible(bool on) {
    visible = on;
    Repaint();
}

// ---- The strip -----------------------------------------------------------------------------

CeButtonStrip::CeButtonStrip() { items_.SetFreePolicy(1); }  // the list deletes its items

// With the free policy set in the constructor, emptying the list deletes every item.
CeButtonStrip::~CeButtonStrip() { items_.RemoveAll(); }

bool CeButtonStrip::Create(HWND parent, const RECT& rect, UINT controlId) {
    return CeWnd::Create(nullptr, parent, rect, nullptr, WS_CHILD | WS_VISIBLE, WS_EX_NOACTIVATE, controlId);
}

// The new strip takes the control's parent, rectangle in that parent, id and text; its single item
// covers the whole strip and sends the control's id as its command, so the parent's handling of
// that id carries over.
CeButtonStrip* CeButtonStrip::ReplaceControl(HWND control, HINSTANCE) {
    HWND parent = GetParent(control);
    const CeRect rect = CeRect::OfWindowInParent(control);
    const UINT id = static_cast<UINT>(GetWindowLongW(control, GWL_ID));
    auto* strip = new CeButtonStrip;
    if (!strip->Create(parent, rect, id)) {
        delete strip;
        return nullptr;
    }
    // In the control's place: right above it in the order, then the control goes.
    HWND above = nullptr;
    // Walks siblings from the top of the z-order down to the control, remembering the last one
    // before it other than the new strip; inserting after that one puts the strip directly above
    // the control, or at the top when the control came first.
    for (HWND w = GetWindow(parent, GW_CHILD); w && w != control; w = GetWindow(w, GW_HWNDNEXT))
        if (w != strip->GetHandle()) above = w;
    SetWindowPos(strip->GetHandle(), above ? above : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    wchar_t text[256] = {};
    GetWindowTextW(control, text, 256);
    strip->AddItem(id, RECT{0, 0, rect.Width(), rect.Height()}, text);
    DestroyWindow(control);
    return strip;
}

CeButtonItem* CeButtonStrip::AddItem(UINT command, const RECT& rect, const wchar_t* text) {
    auto* item = new CeButtonItem;
    item->command = command;
    item->rect = rect;
    item->text = text;
    item->strip = this;
    items_.Append(&item);
    RepaintItem(*item);
    return item;
}

CeButtonItem* CeButtonStrip::GetItem(int index) {
    if (index < 0 || index >= items_.GetCount()) return nullptr;
    return *items_.GetAt(index);
}

void CeButtonStrip::RepaintItem(const CeButtonItem& item) {
    // Only the item's rectangle is invalidated, without erasing; before the window exists nothing
    // happens.
    if (hwnd_) InvalidateRect(hwnd_, &item.rect, FALSE);
}

CeButtonItem* CeButtonStrip::ItemAt(int x, int y) {
    for (int i = 0; i < items_.GetCount(); ++i) {
        CeButtonItem* item = GetItem(i);
        if (item->visible && item->enabled && item->rect.PtInRect(x, y)) return item;
    }
    return nullptr;
}

// The command goes in the low word and the event code in the high word, with the strip's handle as
// lParam; the parent's reply is passed back, and OnLButtonDown reads a nonzero reply as a veto.
LRESULT CeButtonStrip::Report(const CeButtonItem& item, WORD code) const {
    return SendMessageW(GetParent(hwnd_), WM_COMMAND, MAKEWPARAM(item.command, code), reinterpret_cast<LPARAM>(hwnd_));
}

bool CeButtonStrip::InArrowZone(const CeButtonItem& item, int x) const {
    // The arrow zone is the rightmost 10 pixels at 96 dpi, scaled and rounded down: at a
    // horizontalDpi of 192, (1920 + 48) / 96 gives 20 pixels.
    return item.hasArrow && x >= item.rect.right - (10 * InitDeviceMetrics().horizontalDpi + 48) / 96;
}

void CeButtonStrip::OnLButtonDown(WPARAM, UINT ux, UINT uy, bool& handled) {
    handled = true;
    // Cast through SHORT so a captured pointer left of or above the window gives negative
    // coordinates.
    const int x = static_cast<SHORT>(ux), y = static_cast<SHORT>(uy);
    CeButtonItem* item = ItemAt(x, y);
    if (!item) return;
    // Only items without text check for tap-and-hold; SHRG_RETURNCMD makes the gesture call return
    // its result, and a hold becomes a WM_NOTIFY instead of a press.
    if (item->text.IsEmpty()) {
        SHRGINFO gesture{20, hwnd_, POINT{x, y}, SHRG_RETURNCMD};
        if (SHRecognizeGesture(&gesture) == GN_CONTEXTMENU) {
            CeStripHoldNotify hold{hwnd_, item->command, GN_CONTEXTMENU, POINT{x, y}};
            SendMessageW(GetParent(hwnd_), WM_NOTIFY, item->command, reinterpret_cast<LPARAM>(&hold));
            return;
        }
    }
    if (Report(*item, kStripPressed) != 0) return;  // the parent refused the press
    tracked_ = item;
    downInArrow_ = InArrowZone(*item, x);
    item->pressed = 1;
    RepaintItem(*item);
    ::SetCapture(hwnd_);
    if (item->repeats && item->repeatInterval) {
        repeatCount_ = 0;
        SetTimer(hwnd_, kRepeatTimer, item->repeatInterval, nullptr);
    }
}

void CeButtonStrip::OnMouseMove(WPARAM, UINT ux, UINT uy, bool& handled) {
    handled = true;
    if (!tracked_) return;
    const BYTE over = tracked_->rect.PtInRect(static_cast<SHORT>(ux), static_cast<SHORT>(uy));
    if (over != tracked_->pressed) {
        tracked_->pressed = over;
        RepaintItem(*tracked_);
    }
}

void CeButtonStrip::OnLButtonUp(WPARAM, UINT ux, UINT uy, bool& handled) {
    handled = true;
    CeButtonItem* item = tracked_;
    if (!item) return;
    const bool over = item->rect.PtInRect(static_cast<SHORT>(ux), static_cast<SHORT>(uy));
    const bool repeated = repeatCount_ > 0;
    // Released before any report so the item is drawn up and the capture given back first; a lift
    // off the item, or one after a repeat already fired, reports nothing.
    Release();
    if (!over || repeated) return;
    if (downInArrow_) {
        Report(*item, kStripArrowTap);
    } else if (item->tellsDoubleTaps) {
        // A second tap on the same item within 250 ms reports a double tap; otherwise OnTimer
        // reports the waiting item as a plain tap.
        if (waitingSecond_ == item) {
            KillTimer(hwnd_, kDoubleTapTimer);
            waitingSecond_ = nullptr;
            Report(*item, kStripDoubleTap);
        } else {
            waitingSecond_ = item;
            SetTimer(hwnd_, kDoubleTapTimer, kDoubleTapWait, nullptr);
        }
    } else {
        Report(*item, kStripTap);
    }
}

void CeButtonStrip::Release() {
    KillTimer(hwnd_, kRepeatTimer);
    repeatCount_ = 0;
    if (tracked_) {
        tracked_->pressed = 0;
        RepaintItem(*tracked_);
    }
    // Cleared before the capture goes, so the WM_CAPTURECHANGED that ReleaseCapture sends finds
    // nothing tracked and does not call Release again.
    tracked_ = nullptr;
    if (GetCapture() == hwnd_) ReleaseCapture();
}

void CeButtonStrip::OnTimer(WPARAM timerId, bool& handled) {
    handled = true;
    if (timerId == kDoubleTapTimer) {
        KillTimer(hwnd_, kDoubleTapTimer);
        if (CeButtonItem* item = waitingSecond_) {
            waitingSecond_ = nullptr;
            Report(*item, kStripTap);
        }
        return;
    }
    if (timerId != kRepeatTimer || !tracked_) return;
    ++repeatCount_;
    // Ticks while the pointer is off the item still count but send nothing. Example with an item
    // interval of 500 ms: repeats at 500, 700, 750, then every 50 ms.
    if (tracked_->pressed) Report(*tracked_, kStripRepeat);
    // After the first repeat every 200 ms, from the third every 50 ms.
    if (repeatCount_ == 1) SetTimer(hwnd_, kRepeatTimer, 200, nullptr);
    if (repeatCount_ == 2) SetTimer(hwnd_, kRepeatTimer, 50, nullptr);
}

LRESULT CeButtonStrip::OnOtherMessage(UINT message, WPARAM, LPARAM lParam, bool&) {
    // Losing the capture to another window ends the press without any report.
    if (message == WM_CAPTURECHANGED && reinterpret_cast<HWND>(lParam) != hwnd_ && tracked_) Release();
    return 0;
}

void CeButtonStrip::OnEnable(WPARAM, bool& handled) {
    handled = true;
    InvalidateRect(hwnd_, nullptr, FALSE);
}

LRESULT CeButtonStrip::OnEraseBkgnd(HDC, bool& handled) {
    handled = true;  // the paint covers everything
    return 1;
}

void CeButtonStrip::DrawItem(HDC dc, const CeButtonItem& item) const {
    // A toggled item is drawn exactly like a pressed one, and a down item shifts its contents by
    // one pixel.
    const bool down = item.pressed || item.toggled;
    const COLORREF face = down ? item.pressedFace : item.face;
    if (item.gradient)
        FillGradient(dc, item.rect, down ? item.pressedHighlight : item.highlight, face, true, item.rect.Height());
    else
        FillSolidRect(dc, &item.rect, face);
    const int offset = down ? 1 : 0;
    if (HICON icon = down && item.pressedIcon ? item.pressedIcon : item.icon) {
        DrawIconEx(dc, item.rect.left + offset, item.rect.top + offset, icon, item.rect.Width(), item.rect.Height(), 0,
                   nullptr, DI_NORMAL);
    } else if (!item.text.IsEmpty()) {
        RECT area = item.rect;
        OffsetRect(&area, offset, offset);
        // Text is centred in what remains after the arrow zone, so it does not run under the
        // arrow.
        if (item.hasArrow) area.right -= (10 * InitDeviceMetrics().horizontalDpi + 48) / 96;
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, item.enabled ? 0x000000 : kShadow);
        DrawTextW(dc, item.text.GetText(), -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (item.hasArrow) {
        // The arrow is a small downward triangle 3 pixels in from the right edge: 6 pixels wide at
        // middle - 1, with its tip at middle + 2.
        const int right = item.rect.right - 3, middle = (item.rect.top + item.rect.bottom) / 2;
        const POINT arrow[3] = {{right - 6 + offset, middle - 1 + offset}, {right + offset, middle - 1 + offset},
                                {right - 3 + offset, middle + 2 + offset}};
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
        Polygon(dc, arrow, 3);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
    }
    // Raised, or sunken while pressed.
    Draw3dRect(dc, item.rect, down ? kShadow : item.highlight, down ? item.highlight : kShadow);
}

void CeButtonStrip::OnPaint(bool& handled) {
    handled = true;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd_, &paint);
    RECT client{};
    GetClientRect(hwnd_, &client);
    // Drawn off the screen first, then copied in one go.
    HDC buffer = CreateCompatibleDC(dc);
    // Each side is at least 1, so the bitmap is never zero-sized.
    HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right > 0 ? client.right : 1, client.bottom > 0 ? client.bottom : 1);
    HGDIOBJ old = SelectObject(buffer, bitmap);
    FillSolidRect(buffer, &client, 0xC0C0C0);
    for (int i = 0; i < items_.GetCount(); ++i) {
        const CeButtonItem* item = *items_.GetAt(i);
        if (item->visible) DrawItem(buffer, *item);
    }
    // A single copy to the screen means half-drawn items are never shown; the old object goes back
    // before the bitmap is deleted.
    BitBlt(dc, 0, 0, client.right, client.bottom, buffer, 0, 0, SRCCOPY);
    SelectObject(buffer, old);
    DeleteObject(bitmap);
    DeleteDC(buffer);
    EndPaint(hwnd_, &paint);
}
