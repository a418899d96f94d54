/*
 * Keeps a list of elements it does not own and drives them from the window's messages. OnPaint
 * draws the elements in list order. Pen down offers the tap to each element under the stylus until
 * a listener takes it, and that element alone gets the pen up. Scroll messages go to the element
 * whose listener owns the bar. RunPopup, RunModalLoop and EndPopup share modalFlags_ and
 * modalResult_: the loop pumps messages until the continue bit is cleared. While popupRunning_ is
 * set, taps outside the client rectangle end the pop-up with -1 and unclaimed taps go to child
 * windows.
 */
#include "framework/CeElementPanel.h"

#include "framework/CeCompositeElement.h"
#include "framework/CeInputTarget.h"
#include "framework/CeMainWindow.h"
#include "framework/CeScrollBar.h"
#include "framework/DrawingRoutines.h"


#include <platform/input.h>
#include <platform/paint.h>
#include <platform/queue.h>

#include <string>

BYTE g_StartNewIncome = 0;
BYTE g_StartNewExpense = 0;
BYTE g_StartNewTransfer = 0;
LONG g_StartFlagsReady = 0;

namespace {

// A message the modal loop drops without dispatching it.
constexpr UINT kDroppedMessage = 0x36A;
constexpr UINT kNotIdleMessage = 0x118;
constexpr UINT_PTR kHeldStylusTimer = 1;
constexpr UINT kHeldStylusInterval = 40;

// Adds the texts a visible element shows, its own and those of its visible parts (the cells of a
// list, the keys of a keypad), in drawing order, each after ", " (the first after a blank).
void AddShownTexts(const CeElement& element, std::wstring& line, bool& first) {
    // An invisible element hides its parts as well, because the recursion stops here and a hidden
    // list's cells are never read.
    if (!element.visible) return;
    if (!element.text.IsEmpty()) {
        // Example: texts "Yes" then "No" turn "Pop-up:" into "Pop-up: Yes, No". An element with
        // empty text adds no separator and leaves first unchanged.
        line += first ? L" " : L", ";
        line += element.text.GetText();
        first = false;
    }
    // Only composite elements have parts, and null children are skipped.
    if (const auto* composite = dynamic_cast<const CeCompositeElement*>(&element))
        for (int i = 0; i < composite->GetChildCount(); ++i)
            if (const CeElement* child = composite->GetChild(i)) AddShownTexts(*child, line, first);
}

}  // namespace

// Only the pointers are dropped; the elements are not deleted.
CeElementPanel::~CeElementPanel() { elements_.RemoveAll(); }

void CeElementPanel::AddElement(CeElement* element) {
    if (!element) return;
    elements_.Add(element);
    element->SetOwner(this, elements_.GetSize() - 1);
}

void CeElementPanel::RemoveAllElements() { elements_.RemoveAll(); }

void CeElementPanel::SetCapture(bool take) {
    if (take) {
        // captureHeld_ records that this panel asked for the capture. Dispatch clears it when
        // another window takes the capture, so the next call asks again.
        if (!captureHeld_) {
            captureHeld_ = 1;
            if (GetCapture() != hwnd_) ::SetCapture(hwnd_);
        }
        return;
    }
    // ReleaseCapture is called only while the flag says this panel holds the capture.
    if (captureHeld_) ReleaseCapture();
    captureHeld_ = 0;
}

// ---- The pop-up ----------------------------------------------------------------------------

int CeElementPanel::RunPopup() {
    ShowWindow(hwnd_, SW_SHOW);
    HWND previousFocus = SetFocus(hwnd_);
    // The flag is cleared first so the capture is taken even when a stale flag says it is held.
    captureHeld_ = 0;
    SetCapture(true);
    // The client rectangle at the start is the area whose taps count as inside the pop-up.
    GetClientRect(hwnd_, &popupClientRect_);
    MessageBeep(0xFFFFFFFF);
    popupRunning_ = 1;
    SetTimer(hwnd_, kHeldStylusTimer, kHeldStylusInterval, nullptr);
    // This is set after the timer starts; OnTimer re-sends only while this flag is set and no
    // element took the pen.
    forwardHeldStylus_ = 1;

    const int result = RunModalLoop(4);

    forwardHeldStylus_ = 0;
    KillTimer(hwnd_, kHeldStylusTimer);
    // Only a choice gets the closing beep; -1 and kPopupEndedByProgram do not.
    if (result >= 0) MessageBeep(0xFFFFFFFF);
    popupRunning_ = 0;
    SetCapture(false);
    ShowWindow(hwnd_, SW_HIDE);
    if (previousFocus) SetFocus(previousFocus);
    return result;
}

void CeElementPanel::EndPopup(int result) {
    modalResult_ = result;
    // Without a running loop only the result is stored. With one, the continue bit is cleared and
    // the posted WM_NULL makes a waiting GetMessageW return, so the loop sees the cleared bit.
    if (modalFlags_ & kModalLoopContinues) {
        modalFlags_ &= ~kModalLoopContinues;
        PostMessageW(hwnd_, WM_NULL, 0, 0);
    }
}

void CeElementPanel::EndPopupByProgram() {
    if (popupRunning_) EndPopup(kPopupEndedByProgram);
}

int CeElementPanel::RunModalLoop(DWORD) {
    // The flags argument is not read; only these two bits steer the loop.
    modalFlags_ |= kModalLoopRuns | kModalLoopContinues;
    bool idle = true;
    MSG waiting;
    for (;;) {
        while (idle && !PeekMessageW(&waiting, nullptr, 0, 0, PM_NOREMOVE)) idle = false;
        // This is checked on each pass of the outer loop, before the blocking pump below.
        if (!platform::WaitForAnswer()) {
            // Nothing more can come: the pop-up ends as one the program ends, which no caller
            // takes for a choice.
            platform::SayUnanswered(ShownText(), L"Closed");
            modalFlags_ &= ~(kModalLoopRuns | kModalLoopContinues);
            modalResult_ = kPopupEndedByProgram;
            return modalResult_;
        }
        // At least one message is pumped per pass, so GetMessageW waits here when the queue is
        // empty; the inner loop goes on while more messages are queued.
        do {
            if (!PumpMessage()) {
                // The program is ending: so does the pop-up, and the loops around it see the
                // quit message too.
                modalFlags_ &= ~(kModalLoopRuns | kModalLoopContinues);
                modalResult_ = kPopupEndedByProgram;
                PostQuitMessage(quitCode_);
                return modalResult_;
            }
            // An EndPopup called from a handler dispatched just above clears the bit, so the
            // result returns right after that handler's message.
            if (!(modalFlags_ & kModalLoopContinues)) {
                modalFlags_ &= ~(kModalLoopRuns | kModalLoopContinues);
                return modalResult_;
            }
            if (IsIdleMessage(lastPumped_)) idle = true;
        } while (PeekMessageW(&waiting, nullptr, 0, 0, PM_NOREMOVE));
    }
}

std::wstring CeElementPanel::ShownText() const {
    std::wstring line = L"Pop-up:";
    bool first = true;
    for (int i = 0; i < GetElementCount(); ++i)
        if (const CeElement* element = GetElement(i)) AddShownTexts(*element, line, first);
    return line;
}

bool CeElementPanel::PumpMessage() {
    MSG msg;
    if (!GetMessageW(&msg, nullptr, 0, 0)) {
        // WM_QUIT carries the exit code in wParam; RunModalLoop posts it again so the outer loops
        // quit with the same code.
        quitCode_ = static_cast<int>(msg.wParam);
        return false;
    }
    // This is recorded before the drop test, so a dropped message still counts for IsIdleMessage.
    lastPumped_ = msg.message;
    if (msg.message == kDroppedMessage) return true;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    return true;
}

bool CeElementPanel::IsIdleMessage(UINT message) { return message != WM_PAINT && message != kNotIdleMessage; }

// ---- Messages ------------------------------------------------------------------------------

LRESULT CeElementPanel::Dispatch(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = false;
    // WM_CAPTURECHANGED's lParam is the window gaining the capture. Losing the capture to any
    // other window clears the flag, so SetCapture(true) will ask again.
    if (message == WM_CAPTURECHANGED && reinterpret_cast<HWND>(lParam) != hwnd_) captureHeld_ = 0;
    CeWnd::Dispatch(message, wParam, lParam, handled);
    // Key-downs go to the main window after the panel's own handling, with lParam split into its
    // low and high words.
    if (message == WM_KEYDOWN && g_MainWindow)
        g_MainWindow->ForwardKeyDown(wParam, LOWORD(lParam), HIWORD(lParam), handled);
    return 0;
}

void CeElementPanel::OnKeyDown(WPARAM, UINT, UINT, bool&) {}

void CeElementPanel::OnPaint(bool& handled) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd_, &paint);
    // With no elements, the whole client area is painted white so nothing stale shows.
    if (elements_.GetSize() == 0) {
        RECT client;
        GetClientRect(hwnd_, &client);
        FillSolidRect(dc, &client, 0xFFFFFF);
    } else {
        for (int i = 0; i < elements_.GetSize(); ++i)
            if (CeElement* element = GetElement(i)) element->Draw(dc, 0);
    }
    EndPaint(hwnd_, &paint);
    handled = true;
    // This runs after EndPaint, so a new entry starts only once this panel has finished painting.
    RunStartRequest();
}

void CeElementPanel::RunStartRequest() {
    if (!g_MainWindow) return;
    // Each branch clears g_StartFlagsReady along with its own flag, so at most one request runs
    // per call. Another set flag waits until the ready flag is set again.
    if (g_StartFlagsReady && g_StartNewIncome) {
        g_StartFlagsReady = 0;
        g_StartNewIncome = 0;
        g_MainWindow->StartNewEntry(CeMainWindow::EntryKind::Income);
    }
    if (g_StartFlagsReady && g_StartNewExpense) {
        g_StartFlagsReady = 0;
        g_StartNewExpense = 0;
        g_MainWindow->StartNewEntry(CeMainWindow::EntryKind::Expense);
    }
    if (g_StartFlagsReady && g_StartNewTransfer) {
        g_StartFlagsReady = 0;
        g_StartNewTransfer = 0;
        g_MainWindow->StartNewEntry(CeMainWindow::EntryKind::Transfer);
    }
}

HWND CeElementPanel::ChildAt(int x, int y) const {
    // ChildWindowFromPoint gives the panel itself for points not over a child; that case becomes
    // null, so callers forward nothing.
    HWND child = ChildWindowFromPoint(hwnd_, POINT{x, y});
    return child == hwnd_ ? nullptr : child;
}

void CeElementPanel::ForwardPen(HWND child, UINT message, WPARAM keyFlags, int x, int y) const {
    POINT point{x, y};
    // The point goes through screen coordinates because the child's client origin differs from the
    // panel's.
    ClientToScreen(hwnd_, &point);
    ScreenToClient(child, &point);
    SendMessageW(child, message, keyFlags, MAKELPARAM(point.x, point.y));
}

void CeElementPanel::OnLButtonDown(WPARAM keyFlags, UINT ux, UINT uy, bool& handled) {
    const int x = static_cast<int>(ux), y = static_cast<int>(uy);
    // This point is saved for OnTimer, which re-sends a held stylus here.
    lastPenX_ = x;
    lastPenY_ = y;
    // This is checked before any element, so a tap outside a pop-up only ends it.
    if (popupRunning_ && !popupClientRect_.PtInRect(x, y)) {
        EndPopup(-1);
        return;
    }
    penTarget_ = nullptr;
    // The loop stops at the first listener whose OnPenDown returns true.
    for (int i = 0; i < elements_.GetSize() && !handled; ++i) {
        CeElement* element = GetElement(i);
        if (!element || !element->listener || !element->bounds.PtInRect(x, y)) continue;
        if (element->listener->OnPenDown(keyFlags, x, y, element)) {
            handled = true;
            penTarget_ = element;
        }
    }
    // Only inside a pop-up are unclaimed taps passed to a child window, such as a list's scroll
    // bar.
    if (!handled && popupRunning_) {
        if (HWND child = ChildAt(x, y)) ForwardPen(child, WM_LBUTTONDOWN, keyFlags, x, y);
    }
    handled = true;
}

void CeElementPanel::OnLButtonUp(WPARAM keyFlags, UINT ux, UINT uy, bool& handled) {
    const int x = static_cast<int>(ux), y = static_cast<int>(uy);
    // Outside a pop-up the capture is let go at pen up; a pop-up keeps it until RunPopup ends.
    if (!popupRunning_ && captureHeld_) SetCapture(false);
    if (popupRunning_ && !popupClientRect_.PtInRect(x, y)) {
        EndPopup(-1);
        return;
    }
    // Pen up goes to the element that took pen down even when the stylus has left its bounds. When
    // no element took it, a pop-up forwards it to the child under the point.
    if (!penTarget_) {
        if (popupRunning_) {
            if (HWND child = ChildAt(x, y)) ForwardPen(child, WM_LBUTTONUP, keyFlags, x, y);
        }
    } else if (penTarget_->listener) {
        handled = penTarget_->listener->OnPenUp(keyFlags, x, y, penTarget_, 0);
    }
    penTarget_ = nullptr;
}

void CeElementPanel::OnLButtonDblClk(WPARAM keyFlags, UINT ux, UINT uy, bool& handled) {
    const int x = static_cast<int>(ux), y = static_cast<int>(uy);
    // A double tap over a child window is left to that child, and the elements never see it.
    if (ChildWindowFromPoint(hwnd_, POINT{x, y}) != hwnd_) return;
    for (int i = 0; i < elements_.GetSize() && !handled; ++i) {
        CeElement* element = GetElement(i);
        if (element && element->listener && element->bounds.PtInRect(x, y))
            handled = element->listener->OnActivate(keyFlags, x, y, element);
    }
}

void CeElementPanel::OnTimer(WPARAM, bool& handled) {
    // Re-sending happens only in a pop-up, with no element holding the pen and forwarding not
    // paused by a scroll.
    if (!penTarget_ && popupRunning_ && forwardHeldStylus_) {
        HWND child = ChildAt(lastPenX_, lastPenY_);
        // While GetAsyncKeyState reports the button, each tick sends the last pen-down point again
        // as a fresh WM_LBUTTONDOWN.
        if (child && GetAsyncKeyState(VK_LBUTTON) != 0) ForwardPen(child, WM_LBUTTONDOWN, 0, lastPenX_, lastPenY_);
    }
    handled = true;
}

LRESULT CeElementPanel::OnOtherMessage(UINT message, WPARAM wParam, LPARAM lParam, bool&) {
    if (message == WM_VSCROLL)
        DispatchVScroll(LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)), reinterpret_cast<HWND>(lParam));
    return 0;
}

CeElement* CeElementPanel::ScrollBarOwner(HWND bar, bool vertical) const {
    for (int i = 0; i < elements_.GetSize(); ++i) {
        CeElement* element = GetElement(i);
        if (!element || !element->listener) continue;
        // Each listener is asked for its bar on the wanted axis; the first element in list order
        // whose bar matches wins.
        CeScrollBar* scrollBar = vertical ? element->listener->GetVScrollBar() : element->listener->GetHScrollBar();
        if (scrollBar && scrollBar->GetHandle() == bar) return element;
    }
    return nullptr;
}

void CeElementPanel::DispatchVScroll(int code, int thumbPosition, HWND bar) {
    CeElement* element = ScrollBarOwner(bar, true);
    if (!element) return;
    // Re-sending a held stylus stops during a scroll.
    forwardHeldStylus_ = 0;
    element->listener->OnVScroll(code, thumbPosition, bar, element);
    // Only the end of a scroll brings back forwarding and the capture, and only when no element
    // holds the pen.
    if (!penTarget_ && popupRunning_ && code == SB_ENDSCROLL) {
        // The bar held the capture while it tracked the stylus.
        forwardHeldStylus_ = 1;
        SetCapture(true);
    }
}

void CeElementPanel::DispatchHScroll(int code, int thumbPosition, HWND bar) {
    CeElement* element = ScrollBarOwner(bar, false);
    if (!element) return;
    forwardHeldStylus_ = 0;
    element->listener->OnHScroll(code, thumbPosition, bar, element);
}
