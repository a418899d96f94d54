// Message boxes: a plain one, and CeResourceMessageBox, which shows a string-table text in a
// box captioned "HV Message".
#pragma once

#include <platform/types.h>

// A message box without owner, with the system's default caption and the given style; the
// button pressed.
int ShowMessageBox(const wchar_t* text, UINT style);

class CeResourceMessageBox {
public:
    // With a module: loads the text of `id` (or, when it has none, a text naming the missing
    // resource), shows it owned by the foreground window with `style`, and keeps the button
    // pressed. Without a module: nothing.
    CeResourceMessageBox(UINT id, HINSTANCE module, UINT style);
    virtual ~CeResourceMessageBox();

    int GetResult() const { return result_; }

private:
    int result_ = 0;
};
