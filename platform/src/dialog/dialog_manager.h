// The dialog manager as the rest of the layer uses it: building a dialog from a template, the
// state it keeps per dialog, and the modal run. The message box and the layer's own dialogs
// (file dialogs, the password prompt) are built on these.
#pragma once

#include "window/modal_loop.h"

#include <platform/dialog.h>
#include <platform/resource_templates.h>

#include <functional>
#include <memory>

namespace platform::dialog {

// What the dialog manager keeps for each dialog window.
struct DialogInfo {
    HFONT font = nullptr;       // the dialog's font (null: the system font)
    bool ownsFont = false;      // made from the template, deleted with the dialog
    SIZE baseUnits{4, 8};       // average character width and line height of the font
    bool modal = false;
    bool ended = false;
    INT_PTR result = 0;
    HWND focus = nullptr;       // the control to give the focus back to when reactivated
    window::ModalDisabler* disabler = nullptr;  // what the modal run disabled (EndDialog enables it)
};

// The info of a dialog window, null for any other window.
DialogInfo* Info(HWND dialog);
// Makes `hwnd` (a window of the "Dialog" class) a dialog with the font given (null: the system
// font): its procedure `proc` goes into DWL_DLGPROC.
DialogInfo& AttachDialog(HWND hwnd, DLGPROC proc, HFONT font, bool ownsFont, bool modal);
// Drops the info of a dialog being destroyed (and the font it owns).
void Forget(HWND dialog);

// The dialog base units of a font (null: the system font): the average width of the letters and
// the line height, in pixels.
SIZE BaseUnitsOf(HFONT font);
// A rectangle in dialog units of those base units, in pixels (rounded as MapDialogRect rounds).
RECT UnitsToPixels(const RECT& rect, SIZE units);

// Creates the dialog of `dialogTemplate` with its controls, sends WM_INITDIALOG with `param` and
// gives the focus as its answer asks; shows it only when the template has WS_VISIBLE and the
// dialog is modeless. Null when the dialog or one of its controls cannot be created, or
// WM_INITDIALOG destroyed it.
HWND CreateFromTemplate(HINSTANCE instance, const DialogTemplate& dialogTemplate, HWND owner, DLGPROC proc,
                        LPARAM param, bool modal);

// The class ordinals of a template's button, edit and static controls.
inline constexpr WORD kButtonOrdinal = 0x80;
inline constexpr WORD kEditOrdinal = 0x81;
inline constexpr WORD kStaticOrdinal = 0x82;
// A visible control of a template the layer builds for its own dialogs, of the class with that
// ordinal or (when given) that name; the dialog's layout places it in pixels afterwards.
DialogItemTemplate ControlItem(WORD classOrdinal, int id, DWORD style, const wchar_t* title,
                               const wchar_t* className = nullptr);

// Shows a modal dialog and runs its loop until EndDialog (or until it is destroyed: -1, or
// WM_QUIT: 0); enables what `disabler` disabled, destroys the dialog and returns its result.
// When the loop comes to wait with no one to answer (window::NobodyCanAnswer), `unanswered`
// ends the dialog with the answer that changes nothing and says so.
INT_PTR RunModal(HWND dialog, window::ModalDisabler& disabler, const std::function<void()>& unanswered);

// Runs a modal dialog from a template read already, with the test's answer when one is given
// (see platform/test/modal.h): what DialogBoxParamW and DialogBoxIndirectParamW do.
INT_PTR DialogBox(HINSTANCE instance, const DialogTemplate& dialogTemplate, HWND owner, DLGPROC proc, LPARAM param);

// Presses a button of the dialog as a tap on it would: WM_COMMAND(id, BN_CLICKED) from the control.
void PressButton(HWND dialog, int id);

// True when `hwnd` is the dialog or lies inside it (owned windows do not).
bool IsInsideDialog(HWND dialog, HWND hwnd);
// The focus moves to `control` of the dialog; an edit control gets its text selected.
void FocusControl(HWND dialog, HWND control);
// The WS_TABSTOP control after (or before) `from` among the dialog's visible, enabled children,
// going round; the first one for a `from` that is none of them. Null when there is none.
HWND NextTabStop(HWND dialog, HWND from, bool previous);

// The "Dialog" class among the system classes.
void RegisterDialogClass();

}  // namespace platform::dialog
