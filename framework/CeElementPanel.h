// CeElementPanel: the framework window in which elements live. It keeps the list of elements a
// screen put into it (not owned), paints them in list order, and routes its stylus, double-tap
// and scroll input to their listeners.
//
// A panel can also run as a modal pop-up (RunPopup): shown, holding the stylus capture, with a
// beep at the start, it runs a nested message loop until EndPopup gives it a result: a choice
// (0 or more, with a second beep), -1 for a tap outside it, kPopupEndedByProgram when the
// program ends it (a relayout, a save, a request of a second instance, the end of the run), so
// that no caller takes the program's own end for a choice. While it runs, a 40 ms timer re-sends
// a held stylus to the child window under it (the scroll bar of a list). When the loop meets
// WM_QUIT the pop-up ends with kPopupEndedByProgram and WM_QUIT is posted again with the same
// code, so every enclosing loop ends too. Where no one can answer (a headless display with no
// input to come: platform::WaitForAnswer) the pop-up does not wait: it says on the standard error
// what it shows (ShownText) and ends with kPopupEndedByProgram as well.
//
// Callers act on a pop-up's result only when it is a choice (0 or more).
//
// Key-downs are handed on to the main frame so the arrow keys scroll the visible list whichever
// panel has the focus. After painting, the panel carries out a start-up request for a new
// income, expense or transfer once the home screen's list has signalled it is ready.
#pragma once

#include "framework/CeElement.h"
#include "framework/CeRect.h"
#include "framework/CeWnd.h"

#include <foundation/CeArrays.h>

#include <string>

// The start-up requests for a new income, expense or transfer (set by the start-up code from
// the command line), and the flag the home screen's account list sets when it paints while one
// of them is set: the next panel paint then carries the request out, once.
extern BYTE g_StartNewIncome;
extern BYTE g_StartNewExpense;
extern BYTE g_StartNewTransfer;
extern LONG g_StartFlagsReady;

class CeElementPanel : public CeWnd {
public:
    // The modal flags.
    static constexpr DWORD kModalLoopRuns = 8;
    static constexpr DWORD kModalLoopContinues = 16;
    // The result of a pop-up the program ended itself; never a choice.
    static constexpr int kPopupEndedByProgram = -2;

    CeElementPanel() = default;
    // Forgets the elements (their screens own them), then destroys the window.
    ~CeElementPanel() override;

    // Appends the element and makes the panel its owner; nothing for none.
    void AddElement(CeElement* element);
    // Empties the list without touching the elements.
    void RemoveAllElements();
    int GetElementCount() const { return elements_.GetSize(); }
    CeElement* GetElement(int index) const { return static_cast<CeElement*>(elements_.GetAt(index)); }

    // Takes the stylus capture (unless the panel already holds it) or releases it.
    void SetCapture(bool take);

    // Runs the panel as a modal pop-up and returns its result: shown and focused, capture taken,
    // a beep, the 40 ms timer; then the nested loop until EndPopup; then the timer stopped, a
    // second beep for a result of 0 or more, the capture released, the panel hidden and the
    // focus given back.
    int RunPopup();
    // Stores the result and, when the modal loop runs, ends it (a posted WM_NULL wakes it).
    void EndPopup(int result);
    // Ends a running pop-up with kPopupEndedByProgram; nothing when none runs.
    void EndPopupByProgram();
    bool IsPopupActive() const { return popupRunning_ != 0; }
    bool IsModalLoopRunning() const { return (modalFlags_ & kModalLoopContinues) != 0; }
    // Whether CeScreen::ShowPanels shows the panel with its screen (true unless cleared).
    bool IsShownWithScreen() const { return shownWithScreen_ != 0; }
    void SetShownWithScreen(bool show) { shownWithScreen_ = show; }

    // The nested loop: pumps messages until EndPopup clears the continue flag, WM_QUIT arrives
    // (the result is then kPopupEndedByProgram and WM_QUIT is posted again), or no message waits
    // and no one can answer (kPopupEndedByProgram too, said on the standard error). Returns the
    // modal result.
    int RunModalLoop(DWORD flags);
    // What the panel shows, as the line of a pop-up no one can answer says it: "Pop-up:" and the
    // texts of its visible elements and of their visible parts (a list's cells, a keypad's
    // keys) in drawing order, separated by commas, the empty ones left out.
    std::wstring ShownText() const;
    // Fetches and dispatches one message (0x36A is dropped); false for WM_QUIT.
    bool PumpMessage();
    // False for WM_PAINT and 0x118, true for every other message.
    static bool IsIdleMessage(UINT message);
    // Hands a scroll message to the first element whose listener owns the scroll bar `bar`;
    // a bar nobody owns is ignored. In a running pop-up the end of a scroll takes the stylus
    // capture back, so the next tap outside still cancels. No message reaches the horizontal
    // twin.
    void DispatchVScroll(int code, int thumbPosition, HWND bar);
    void DispatchHScroll(int code, int thumbPosition, HWND bar);

    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    void OnKeyDown(WPARAM key, UINT lo, UINT hi, bool& handled) override;
    void OnLButtonDblClk(WPARAM keyFlags, UINT x, UINT y, bool& handled) override;
    void OnLButtonDown(WPARAM keyFlags, UINT x, UINT y, bool& handled) override;
    void OnLButtonUp(WPARAM keyFlags, UINT x, UINT y, bool& handled) override;
    void OnPaint(bool& handled) override;
    void OnTimer(WPARAM timerId, bool& handled) override;
    LRESULT OnOtherMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

private:
    // The child window of the panel at the point (client coordinates), or null when there is
    // none but the panel itself.
    HWND ChildAt(int x, int y) const;
    // Sends a pen message to `child` with the point converted from the panel's client
    // coordinates to the child's.
    void ForwardPen(HWND child, UINT message, WPARAM keyFlags, int x, int y) const;
    static void RunStartRequest();
    // The first element whose listener owns the scroll bar `bar` on that axis; none when no
    // listener does.
    CeElement* ScrollBarOwner(HWND bar, bool vertical) const;

    BYTE captureHeld_ = 0;
    CeElement* penTarget_ = nullptr;
    CePtrArray elements_;
    BYTE popupRunning_ = 0;
    BYTE shownWithScreen_ = 1;
    BYTE forwardHeldStylus_ = 0;
    CeRect popupClientRect_;
    int lastPenX_ = 0;
    int lastPenY_ = 0;
    DWORD modalFlags_ = 0;
    int modalResult_ = 0;
    UINT lastPumped_ = 0;  // the message PumpMessage took last
    int quitCode_ = 0;     // the exit code of the WM_QUIT PumpMessage met
};
