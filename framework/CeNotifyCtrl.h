// CeNotifyCtrl: takes over an existing child control (bound with SubclassWindow, keeping its
// style, position and id) and reports to the parent by WM_COMMAND with the control's id in the
// low word: 0x22B when it gains the focus, 0x22E when it loses it, and, for the kinds that react
// to taps (3, 4, 9 and 11), 0x22C for a tap and 0x22D for a tap in the band at its bottom (a
// horizontal scroll bar's height).
#pragma once

#include "framework/CeWnd.h"

enum CeNotifyCode : WORD {
    kNotifyFocusGained = 0x22B,
    kNotifyTap = 0x22C,
    kNotifyBandTap = 0x22D,
    kNotifyFocusLost = 0x22E,
};

class CeNotifyCtrl : public CeWnd {
public:
    explicit CeNotifyCtrl(int kind) : kind_(kind) {}

    // Binds the control; false when this object has a window already.
    bool TakeOver(HWND control) { return SubclassWindow(control); }
    // Selects all the text of a wrapped edit control.
    void SelectAll();

    // The control handles each message first; then the reports above.
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

private:
    bool ReactsToTaps() const { return kind_ == 3 || kind_ == 4 || kind_ == 9 || kind_ == 11; }
    void Report(WORD code) const;

    int kind_;
    BYTE bandTap_ = 0;  // the last pen-down was in the bottom band
};
