// Answers for the modal things that would otherwise wait for the user, and the record of what
// they asked.
//
// A test states an answer before the program asks: the next message box, popup menu or dialog
// then takes it at once instead of waiting (answers are used in the order given, each once).
// Without an answer the modal thing runs for real and is driven by scripted input
// (platform/test/input.h) on what it drew. Either way each is recorded when it is asked, and its
// result when it ends.
#pragma once

#include <platform/types.h>

#include <string>
#include <utility>
#include <vector>

namespace platform::test {

// ---- Message boxes -------------------------------------------------------------------------

struct MessageBoxRecord {
    HWND owner = nullptr;
    std::wstring caption;
    std::wstring text;
    UINT type = 0;    // the buttons, icon and default button as given (MB_*)
    int result = 0;   // what MessageBoxW returned (0 while the box is up)
    bool answered = false;  // taken from an answer rather than shown
};

// The next message box returns `result` without showing.
void AnswerMessageBox(int result);
const std::vector<MessageBoxRecord>& MessageBoxes();
void ClearMessageBoxes();

// ---- Popup menus ---------------------------------------------------------------------------

struct MenuItemRecord {
    UINT id = 0;
    std::wstring text;
    bool separator = false;
    bool grayed = false;
    bool checked = false;
    std::vector<MenuItemRecord> submenu;  // the items of the submenu it opens, if any
};

struct PopupMenuRecord {
    std::vector<MenuItemRecord> items;
    POINT point{0, 0};  // as given to TrackPopupMenuEx
    UINT flags = 0;
    HWND owner = nullptr;
    UINT result = 0;  // the command chosen, 0 when dismissed
    bool answered = false;
};

// The next popup menu (TrackPopupMenuEx, or a menu of the menu bar) ends with `id` chosen without
// showing; 0 dismisses it. An id that is no enabled text item of the menu or its submenus
// dismisses it too, as a tap on a grayed item leads nowhere.
void AnswerPopupMenu(UINT id);
const std::vector<PopupMenuRecord>& PopupMenus();
void ClearPopupMenus();

// ---- Dialogs -------------------------------------------------------------------------------

struct DialogControlRecord {
    std::wstring className;
    int id = 0;
    std::wstring text;
    DWORD style = 0;
    RECT rect{};  // in the dialog's client coordinates
};

struct DialogRecord {
    std::wstring title;
    std::vector<DialogControlRecord> controls;  // as they stand after WM_INITDIALOG
    INT_PTR result = 0;
    bool answered = false;
};

// How a test answers a modal dialog: once WM_INITDIALOG has run, the controls named get their
// texts (as WM_SETTEXT), then the button `press` is pressed (WM_COMMAND(press, BN_CLICKED) from
// that control, as a tap on it sends). When that does not end the dialog, it goes on for real.
struct DialogAnswer {
    std::vector<std::pair<int, std::wstring>> texts;
    int press = 1;  // IDOK
};

// The next modal dialog (DialogBoxParamW, DialogBoxIndirectParamW, the open and save dialogs,
// the password prompt) takes `answer`.
void AnswerDialog(DialogAnswer answer);
const std::vector<DialogRecord>& Dialogs();
void ClearDialogs();

// Forgets the answers stated and not yet taken, of every kind.
void ClearAnswers();

}  // namespace platform::test
