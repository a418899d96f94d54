// CeMainWindow: what the framework asks of the program's main window. The element panels pass
// their keys on to it and let it start the entries requested at start-up, the in-place editor
// has it keep the Edit menu current, and the lists place their menus through its client origin.
// The application's main frame implements it and registers itself as g_MainWindow.
#pragma once

#include <platform/types.h>

class CeMainWindow {
public:
    // The kinds of entry a request from outside the program can start.
    enum class EntryKind { Income, Expense, Transfer };

    // A key that went down in an element panel, after the panel's own handling.
    virtual void ForwardKeyDown(WPARAM key, UINT repeat, UINT flags, bool& handled) = 0;
    // Starts a new entry of the kind, as a request from outside the program does.
    virtual void StartNewEntry(EntryKind kind) = 0;
    // Sets the Edit menu's items from the window that has the focus.
    virtual void UpdateEditMenu() = 0;
    // The main window's handle.
    virtual HWND GetMainWindowHandle() const = 0;

protected:
    ~CeMainWindow() = default;
};

// The program's main window; none before it is created (the framework then skips what it
// would ask of it).
extern CeMainWindow* g_MainWindow;
