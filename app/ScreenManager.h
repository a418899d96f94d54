// ScreenManager: everything the screens share for the whole run: the 39 screens, 11 frame
// windows (0 the main frame, 1 the background window, 2 the shared in-place editor, 3 to 9 the
// vertical scroll bars, 10 the button window), 18 element panels and 38 popup menus, all built
// once at start-up and handed out by index, the child-control ids, the current screen and the
// navigation history.
//
// The show/activate protocol. ShowScreen is the only way between screens; it leaves the current
// screen unless it is the target (Activate(false, code), then ShowPanels(false, 0, 0, 0)) and
// enters the target: OnShow(flag), Activate(true, code), ShowPanels(true, 0, 0, 0). Each step
// has one task, and none of them calls ShowScreen, RefreshCurrentScreen or
// RelayoutCurrentScreen: entering a screen never enters it again from inside.
//
// - OnShow(flag) lays the screen out for the work area: it takes its panels again and sizes and
//   places its elements. `flag` true shows the screen afresh (the elements may be made anew);
//   false shows it again over what it holds (the elements and their texts are kept). OnShow may
//   end an in-place edit (the typed text stays in its field) and close the screen's pop-ups; it
//   loads nothing and changes neither the record being edited, nor a selection, nor a text.
// - Activate(true, code) puts the elements into the panels, sets the menu-bar buttons and acts
//   on the code, which says why the screen is entered. Shown again (flag false) with kKeepShown
//   or kKeepEditorInput, the screen keeps what it shows (KeepsWhatIsShown): it loads nothing and
//   leaves the record being edited, its selections and its typed texts as they were, taking over
//   only what the page or editor it returns from handed back. Every other activation enters
//   the screen afresh and loads what the display state names (an entry screen: the current
//   transaction, 0 for a new entry).
// - Activate(false, code) leaves: the panels are emptied, the in-place edit ended, and the
//   screen hands over what it holds (an entry screen: the current transaction := the record it
//   edits).
//
// What the user is editing (the record, the rows selected in its lists, the texts typed) is
// changed only by the user's own actions and by an activation that enters afresh; OnShow, a
// keeping activation and a relayout leave it as it was. On an entry screen the row selected in
// the list of similar transactions is the display state's current transaction (Duplicate's
// source): entering afresh loads the current transaction first and only then selects the
// list's first row; a keeping activation selects again the row the list had.
//
// Codes other than these two are the screen's own and listed where it is declared (the entry
// screens' kinds, the transaction list's template views); 0 is a plain entry everywhere, also
// with flag false (an entry screen's New and Duplicate show it again so, to load). Code 1 with
// flag true enters afresh (the edit screens of accounts, categories, budgets, currencies and
// wallets are pushed so). The pop-up screens (pickers, calculator, calendar, details) are not
// shown by the manager: their callers run OnShow(true), Activate(true, 0) and ShowPanels with
// mode 1.
//
// The shell does not know the screen classes: the screens library enters a factory per screen
// id and the screen operations that the shell's commands start (RegisterScreen,
// RegisterOperation) before the screens are built. A screen nobody registered stays empty, and
// every operation here tolerates that.
#pragma once

#include <app/ScreenIds.h>

#include <foundation/CeArrays.h>

#include <platform/types.h>

#include <functional>

class CeElementPanel;
class CeScreen;
class CeWnd;

// The screen operations the shell starts by command or request, carried out by the screens that
// register them (the screen they act on named after the dash).
enum class ScreenOperation {
    NewAccount,             // the home screen (0) opens the account editor for a new account
    NewCategory,            // the category list (4) opens a new category
    NewBudget,              // the budget list (32) opens a new budget
    NewWallet,              // the wallet list (36) opens a new wallet
    NewCurrency,            // the currency list (34) opens a new currency
    NewExpense,             // the transaction list (10) pushes the expense entry
    NewIncome,              // the transaction list (10) pushes the income entry
    NewTransfer,            // the transaction list (10) pushes the transfer entry
    RelayoutAccountList,    // the home screen's account list lays itself out again
    RelayoutRegister,       // the transaction list's register lays itself out again
    PrepareExpenseTemplate, // the entry form (11) takes the account (argument) and the reference "DEP"
    PrepareIncomeTemplate,  // the same for an income template
    PrepareTransferTemplate,// the transfer form (16) takes the from-account (argument)
    MarkDatabaseNotOpened,  // the Options screen (22) ends the program when it is left
    ResetCalculatorKeypad,  // the calculator's shared state: no pending operation, both values 0
    kCount
};

class ScreenManager {
public:
    static constexpr int kScreenCount = kScreenIdCount;
    static constexpr int kNoScreen = kScreenIdCount;
    static constexpr int kFrameWindowCount = 11;
    static constexpr int kPanelCount = 18;
    static constexpr int kPopupMenuCount = 38;

    // Navigation modes of ShowScreen.
    static constexpr int kPlain = 0;
    static constexpr int kReset = 1;
    static constexpr int kPush = 2;
    static constexpr int kBack = 3;
    // Shows the screen and leaves the history and the menus as they are (the two chart screens
    // switch to each other so).
    static constexpr int kSwitch = 4;

    // Activation codes every screen reads alike (the protocol above). kKeepShown: the return
    // from a page of the screen (the Split, Memo and Misc pages to their entry screen) and a
    // relayout. kKeepEditorInput: the return from an editor pushed over the screen (the
    // category editor to an entry, the info page to the account editor); the screen may empty
    // the field that editor was opened for.
    static constexpr int kKeepShown = 1;
    static constexpr int kKeepEditorInput = 0x8000;
    // Whether an activation with `code` keeps what `screen` shows: it was last shown again
    // (OnShow with flag false) and the code is kKeepShown or kKeepEditorInput.
    static bool KeepsWhatIsShown(const CeScreen& screen, int code);

    using ScreenFactory = std::function<CeScreen*()>;
    using Operation = std::function<void(DWORD argument)>;

    // Every slot empty, current screen 39, next control id 1, empty history.
    ScreenManager();
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;
    // Touches nothing: the program's end releases everything (DestroyScreens) while the
    // platform is still there, which it may no longer be when the static objects go.
    virtual ~ScreenManager();

    // ---- Registration (before CreateScreens) ----

    // The factory that makes screen `id` (0 to 38); a later entry replaces an earlier one.
    void RegisterScreen(int id, ScreenFactory factory);
    void RegisterOperation(ScreenOperation operation, Operation run);
    // Runs a registered operation; false when none is registered.
    bool RunOperation(ScreenOperation operation, DWORD argument = 0);

    // ---- Building ----

    // Builds, in this order: the button window, the seven scroll bars and the in-place editor
    // (children of frame window 1), the 18 panels, the 38 popup menus from their localized
    // texts, every registered screen, then each screen's CreateControls in id order.
    void CreateScreens();
    // Deletes the screens, then the frame windows 2 to 10, then the panels, then the popup
    // menus (the main frame and the background window belong to the main frame), and empties
    // the navigation state, so that the screens can be built anew (a new start in one process).
    void DestroyScreens();
    // The next child-control id (starting at 1).
    UINT NextControlId() { return nextControlId_++; }

    // ---- Access by index (null outside the range or for an empty slot) ----

    void SetFrameWindow(int index, CeWnd* window);
    CeWnd* GetFrameWindow(int index) const;
    CeElementPanel* GetElementPanel(int index) const;
    HMENU GetPopupMenu(int index) const;
    CeScreen* GetScreen(int id) const;
    int GetCurrentScreenId() const { return currentScreen_; }

    // ---- Navigation ----

    // Leaves the current screen (Activate(false, code), panels hidden) unless it is the target,
    // then enters the target: OnShow(flag), Activate(true, code), panels shown. Mode 0 and 1
    // first hide the Edit menu button and enable the program menu's QIF items; mode 1 empties
    // the history and always goes home; mode 2 pushes the current screen; mode 3 takes the
    // target from the history (home when it holds none). A target that is no screen, or one not
    // built, changes nothing at all: the current screen stays shown, the history as it was. A
    // call made while a screen is being left or entered breaks the protocol above: it is
    // carried out all the same and noted in the debug log.
    void ShowScreen(int id, int mode, int code, bool flag);
    // ShowScreen(current, plain, code, flag): the current screen entered again with a new code
    // (a screen uses it after a change of its data, or to load another record).
    void RefreshCurrentScreen(int code, bool flag);
    // The current screen laid out again for the work area, keeping everything it shows:
    // ShowScreen(current, plain, kKeepShown, false).
    void RelayoutCurrentScreen();
    // The screen a back navigation goes to: the history entry at the position, else home (0).
    int GetPreviousScreenId() const;
    // True when that screen is an editor (kEditsRecord in the table of screens, ScreenIds.h).
    bool IsPreviousScreenEditor() const;
    // The history as stored (never shrunk) and the position of its last pushed entry (-1: none).
    const CeWordArray& GetHistory() const { return history_; }
    int GetHistoryPosition() const { return historyPosition_; }

    // ---- Standard questions ----

    // Question 0 to 4 (delete a transaction, an account, a category with children, a category,
    // a budget) as a Yes/No box with the stop icon and the product name as caption; the box's
    // answer, -1 when a text is empty, 0 for any other index.
    static int AskStandardQuestion(int index);

private:
    void CreateFrameWindows();
    void CreatePanels();
    void CreatePopupMenus();

    int currentScreen_ = kNoScreen;
    CeWnd* frames_[kFrameWindowCount] = {};
    CeElementPanel* panels_[kPanelCount] = {};
    CeScreen* screens_[kScreenCount] = {};
    HMENU menus_[kPopupMenuCount] = {};
    UINT nextControlId_ = 1;
    int historyPosition_ = -1;
    CeWordArray history_;
    // How deep ShowScreen calls are nested: above 1 only when a screen breaks the protocol.
    int showing_ = 0;

    ScreenFactory factories_[kScreenCount];
    Operation operations_[static_cast<int>(ScreenOperation::kCount)];
};

// The calculator pop-up (screen 30), kept for the main frame.
extern CeScreen* g_CalculatorPopup;
