// MainFrame: the application object, the program's main window bound to a framework window.
// Its create handler runs the whole start-up (the menu bar, the background window, the
// screens, the start-up password, the file association, the database and the first screens;
// a timed start runs without it, RunRecurringOnly); its command handler dispatches the menu bar's commands to the
// program commands, the navigation and the current screen's hooks; it keeps the menu bar's
// buttons and the Edit, New and program menus current, and takes the requests of a second
// instance.
#pragma once

#include <app/ScreenManager.h>

#include <framework/CeBackgroundWnd.h>
#include <framework/CeMainWindow.h>
#include <framework/CeMenuBar.h>
#include <framework/CeWnd.h>

#include <foundation/CeString.h>

// The main frame is the framework's main window (g_MainWindow) from its construction to its
// destruction.
class MainFrame : public CeWnd, public CeMainWindow {
public:
    // Second-instance requests: WM_USER with one of these as wParam.
    static constexpr WPARAM kRequestIncome = 4;
    static constexpr WPARAM kRequestExpense = 8;
    static constexpr WPARAM kRequestRecurringRun = 0x10;
    static constexpr WPARAM kRequestTransfer = 0x20;
    static constexpr WPARAM kRequestActivation = 0x40;
    // The answer to kRequestRecurringRun when the run was done: the due recurring transactions
    // entered and a timed start registered. Any other answer (0) is a run not done, after which a
    // timed start stays registered.
    static constexpr LRESULT kRecurringRunDone = 1;

    MainFrame();
    // Frees the tooltip texts, then destroys the background window and the main window.
    ~MainFrame() override;

    // ---- Messages ----

    // Posts the quit message with 0.
    void OnClose(bool& handled) override;
    // The start-up sequence; -1 (the window refused) when the background window cannot be made
    // or the start-up password was not given.
    LRESULT OnCreate(CREATESTRUCTW* create, bool& handled) override;
    // The menu bar's commands (low word of wParam); returns 0.
    LRESULT OnCommand(WPARAM wParam, LPARAM lParam, bool& handled) override;
    // Up and down scroll the current screen's list (or the open picker's) by a line.
    void OnKeyDown(WPARAM key, UINT lo, UINT hi, bool& handled) override;
    // A lifted stylus does nothing here.
    void OnLButtonUp(WPARAM keyFlags, UINT x, UINT y, bool& handled) override;
    // The current screen laid out again, keeping what it shows (the screen manager's
    // RelayoutCurrentScreen); no message reaches it.
    void RelayoutCurrentScreen();
    void OnRelayout() override { RelayoutCurrentScreen(); }
    // The help key, the second-instance requests (the answer to kRequestRecurringRun says
    // whether the run was done), and a menu of the menu bar about to open.
    LRESULT OnOtherMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

    // ---- Requests from outside ----

    // A new income, expense or transfer for a request from outside the program: without any
    // account the message "You need to have an account before creating a transaction" is shown
    // and nothing else happens; otherwise the transaction list is pushed (code 4) and opens
    // the entry.
    void NewIncome();
    void NewExpense();
    void NewTransfer();

    // ---- The menu bar's buttons (true shows, false hides) ----

    void ShowSpacerButton(bool show);
    void ShowSecondSpacerButton(bool show);
    void ShowNewMenuButton(bool show);
    void ShowMainMenuButton(bool show);
    void ShowGoToMenuButton(bool show);
    void ShowNewItemButton(bool show);
    void ShowEditItemButton(bool show);
    void ShowHelpButton(bool show);
    void ShowDeleteButton(bool show);
    void ShowDeleteAllButton(bool show);
    void ShowTransactionsButton(bool show);
    void ShowDuplicateButton(bool show);
    void ShowInfoButton(bool show);
    void ShowOpenButton(bool show);
    void ShowSelectAllButton(bool show);
    void ShowSaveButton(bool show);
    void ShowIncomeVsExpenseButton(bool show);
    void ShowIncomeVsExpenseTrendButton(bool show);
    void ShowAccountBalanceButton(bool show);
    void ShowNetWorthButton(bool show);
    void ShowPieGraphButton(bool show);
    void ShowCancelButton(bool show);
    void ShowByAccountButton(bool show);
    void ShowByCategoryButton(bool show);
    void ShowByPayeeButton(bool show);
    void ShowBarGraphButton(bool show);

    // ---- Menus ----

    // Shows the Edit button with Paste enabled by the clipboard's text and the other items
    // from the focus (UpdateEditMenu); hiding hides the button only.
    void ShowEditMenu(bool show);
    // Shows the Edit menu's button and sets its items from the focused window: for an "Edit"
    // control Select All enabled, Paste by the clipboard's text, Undo by EM_CANUNDO, Cut, Copy
    // and Clear by a non-empty selection; for any other window all six grayed.
    void UpdateEditMenu() override;
    // A menu is about to open: the Edit menu's items are set anew (UpdateEditMenu), so that it
    // offers what the focused control and the clipboard allow now (the clipboard may have
    // changed since the focus came); any other menu is left as it is.
    void OnInitMenuPopup(HMENU menu);
    // Enables "Create From Template" in the New menu and in popup menus 32 to 34 for each kind
    // of template that exists, grays it for the others.
    void UpdateTemplateMenuItems();
    // Enables "Import Old Data" while databases of an earlier version exist.
    void UpdateImportOldDataItem();

    // ---- Templates and unused facilities ----

    // Push the entry screen for a new expense, income or transfer template on the current
    // account (none for all accounts).
    void NewExpenseTemplate();
    void NewIncomeTemplate();
    void NewTransferTemplate();
    // Runs the calculator pop-up near the top left of the screen (command 32779).
    void OnShowCalculator();
    // Popup menu 20 at the bottom left: a new entry, or the templates of the kind.
    void OnNewIncomeMenu();
    void OnNewExpenseMenu();

    // ---- Program commands ----

    // After an OK to the warning: every database emptied, the 31 default expense categories
    // written (one commit; when that cannot be stored a message says so and the data stays as
    // it was), the tables read anew, the home screen shown.
    void OnResetDatabase();
    // The data copied into a volume file chosen in the save dialog; a refusal is told (a name
    // the storage gives a data file's companions, before anything is asked or written).
    void OnBackup();
    // After an OK to the warning, the data replaced by a backup chosen in the open dialog (the
    // program then ends); a refusal is told. The tables are read anew and the home screen
    // shown either way.
    void OnRestore();
    // The QIF items grayed until the next plain navigation; the QIF import screen pushed with
    // no current account, the export screen keeping it.
    void OnImportQif();
    void OnExportQif();
    // The About dialog over the main window.
    void ShowAbout();

    // ---- The framework's requests ----

    // A key goes to OnKeyDown, an entry kind to NewIncome, NewExpense or NewTransfer.
    void ForwardKeyDown(WPARAM key, UINT repeat, UINT flags, bool& handled) override;
    void StartNewEntry(EntryKind kind) override;
    HWND GetMainWindowHandle() const override { return hwnd_; }

    // ---- The recurring-only start ----

    // The run of a timed start ("cr_recur") when no instance runs, without any window: the
    // due recurring transactions created, the next timed start scheduled, the alerts checked
    // (not shown while the start-up password is on). When the device's store cannot be used
    // (another program writing to it, damaged), or the data is not there, found empty, cannot be
    // opened or cannot all be read, nothing is written into it; when the occurrences cannot be
    // stored (the data busy, read-only, the device full), none is. Then the start fails
    // (FailStart, with the reason on the standard error) and a timed start stays registered
    // (KeepTimedStart), as it does when the next one could not be scheduled: the device keeps
    // the timed start that started a run until the run ends with success, and starts it again.
    static void RunRecurringOnly();
    // Opens the data for the timed start and reads it all, writing nothing; false, with the
    // reason on the standard error where a message has one, when it is not there, found empty,
    // cannot be opened or cannot all be read (the file's check included).
    static bool OpenSoundDataUnattended();
    // For a start whose timed run was not done, or whose next timed start could not be
    // registered (`scheduleError`, why): a timed start stays registered
    // (FinanceDatabase::KeepRecurrenceWakeup). Says on the standard error when none is
    // registered, and when the next one could not be registered or looked up while one
    // registered before stays; nothing when the run was not done and a timed start stays.
    static void KeepTimedStart(DWORD scheduleError = 0);

    // ---- State ----

    CeBackgroundWnd& GetBackgroundWindow() { return background_; }
    CeMenuBar* GetMenuBar() const { return menuBar_; }
    // True once the start-up has shown its first screen; requests from outside wait for it.
    bool IsStarted() const { return started_; }
    // True once the start-up has opened the data (and so may have put its alerts up).
    bool OpenedData() const { return dataOpened_; }

private:
    // Whether a new entry may start: false, after the message, when there is no account.
    bool HasAccount() const;
    // What NewIncome, NewExpense and NewTransfer share: the "NewItem" setting read (it changes
    // nothing), the account checked, the transaction list pushed and `operation` run on it.
    void OpenNewEntry(ScreenOperation operation);
    // The requests of a second instance (wParam), run at once or, before the start-up is done,
    // when it is. Only the program's five codes are acted on. Returns kRecurringRunDone for a
    // recurring run done, else 0.
    LRESULT HandleRequest(WPARAM request);
    void RunPendingRequests();
    // The recurring run of a 0x10 request, under a timed start's rules: not while the data
    // could not be opened or could not all be read; true when it was done (the occurrences
    // stored and a timed start registered). A run not done leaves a timed start registered.
    bool RunRecurringRequest();
    // The timed start's run over data read whole: the occurrences due entered and the alerts
    // checked (dropped while the start-up password is on), in one commit; false, after saying
    // why, when that could not be stored.
    static bool EnterDueUnattended();
    // Whether the last full reload read the data whole, the file's check awaited.
    static bool ReadWhole();
    // Steps of the start-up sequence.
    void CreateMenuBar();
    bool CreateBackgroundWindow();
    // Whether the device's internal database, which holds the settings and the password, can
    // be used; false, after a message saying what is wrong with it, when it cannot. A store
    // found empty (and made anew) is told.
    bool CheckDeviceStore();
    // The same without the found-empty message, which waits for a start with a window.
    static bool DeviceStoreUsable();
    bool AskStartUpPassword();
    void RegisterFileAssociation();
    void ShowFrameParts();
    // Writes the default expense categories (with the default one first when `withDefault`) in
    // one commit; false when that could not be stored.
    bool WriteDefaultCategories(bool withDefault);
    void ShowButtonOf(UINT command, bool show);
    void StartTemplate(int screen, int code, ScreenOperation prepare);

    CeMenuBar* menuBar_ = nullptr;
    CeBackgroundWnd background_;
    bool started_ = false;
    // False while the data could not be opened at the start (only the Options are shown).
    bool dataOpened_ = false;
    // The requests (their codes are bits) that came before the start-up was done.
    WPARAM pendingRequests_ = 0;
};

// The main frame and its menu bar; g_TopWindow is the same object, through which the main
// function deletes it.
extern MainFrame* g_MainFrame;
extern MainFrame* g_TopWindow;
extern CeMenuBar* g_MainMenuBar;
// The window that had the focus when the home screen was about to be shown.
extern HWND g_FocusWindow;
// The product name, the main window's title.
extern const CeString g_ProductName;
