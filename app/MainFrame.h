// MainFrame: the application object, the program's main window bound to a framework window.
// It holds the menu bar and the background window on which every screen is drawn, posts the
// quit message when it is closed, keeps the Edit menu current, and starts new entries for
// requests from outside the program (a second instance, or a start flag). It is the framework's
// main window (g_MainWindow) from its construction to its destruction.
#pragma once

#include <framework/CeBackgroundWnd.h>
#include <framework/CeMainWindow.h>
#include <framework/CeMenuBar.h>
#include <framework/CeWnd.h>

class MainFrame : public CeWnd, public CeMainWindow {
public:
    MainFrame();
    // Destroys the background window, then the main window.
    ~MainFrame() override;

    // Posts the quit message with 0.
    void OnClose(bool& handled) override;
    // A lifted stylus does nothing here.
    void OnLButtonUp(WPARAM keyFlags, UINT x, UINT y, bool& handled) override;

    // A new income, expense or transfer for a request from outside the program: without any
    // account the message "You need to have an account before creating a transaction" is shown
    // and nothing else happens.
    void NewIncome();
    void NewExpense();
    void NewTransfer();

    // Shows the Edit menu's button and sets its items from the focused window: for an "Edit"
    // control Select All enabled, Paste by the clipboard's text, Undo by EM_CANUNDO, Cut, Copy
    // and Clear by a non-empty selection; for any other window all six grayed.
    void UpdateEditMenu() override;

    // The framework's requests: a key goes to OnKeyDown, an entry kind to NewIncome, NewExpense
    // or NewTransfer.
    void ForwardKeyDown(WPARAM key, UINT repeat, UINT flags, bool& handled) override;
    void StartNewEntry(EntryKind kind) override;
    HWND GetMainWindowHandle() const override { return hwnd_; }

    CeBackgroundWnd& GetBackgroundWindow() { return background_; }
    CeMenuBar* GetMenuBar() const { return menuBar_; }
    void SetMenuBar(CeMenuBar* bar) { menuBar_ = bar; }

private:
    // Whether a new entry may start: false, after the message, when there is no account.
    bool HasAccount() const;

    CeMenuBar* menuBar_ = nullptr;
    CeBackgroundWnd background_;
};

// The main frame, its menu bar, and the window that had the focus when the home screen was
// about to be shown.
extern MainFrame* g_MainFrame;
extern CeMenuBar* g_MainMenuBar;
extern HWND g_FocusWindow;
