#include <app/MainFrame.h>

#include <context/LanguageTable.h>

#include <data/DataManager.h>

#include <platform/clipboard.h>
#include <platform/controls.h>
#include <platform/dialog.h>
#include <platform/input.h>
#include <platform/menu.h>

#include <cwchar>

MainFrame* g_MainFrame = nullptr;
CeMenuBar* g_MainMenuBar = nullptr;
HWND g_FocusWindow = nullptr;

namespace {

constexpr UINT kProductName = 32884;
constexpr UINT kNeedAnAccount = 33038;

// The Edit menu's button and its items.
constexpr UINT kEditButton = 32826;
constexpr UINT kCut = 32829, kCopy = 32830, kPaste = 32831, kUndo = 32832, kSelectAll = 32834, kClear = 32835;

void Enable(HMENU menu, UINT item, bool enable) { EnableMenuItem(menu, item, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED)); }

}  // namespace

MainFrame::MainFrame() { g_MainWindow = this; }

MainFrame::~MainFrame() {
    if (g_MainWindow == this) g_MainWindow = nullptr;
}

void MainFrame::OnClose(bool& handled) {
    handled = true;
    PostQuitMessage(0);
}

void MainFrame::OnLButtonUp(WPARAM, UINT, UINT, bool&) {}

bool MainFrame::HasAccount() const {
    if (g_DataManager.accounts.GetCount(false) > 0) return true;
    ShowLocalizedMessage(kNeedAnAccount, kProductName, MB_OK);
    return false;
}

void MainFrame::NewIncome() { HasAccount(); }
void MainFrame::NewExpense() { HasAccount(); }
void MainFrame::NewTransfer() { HasAccount(); }

void MainFrame::ForwardKeyDown(WPARAM key, UINT repeat, UINT flags, bool& handled) {
    OnKeyDown(key, repeat, flags, handled);
}

void MainFrame::StartNewEntry(EntryKind kind) {
    switch (kind) {
        case EntryKind::Income: NewIncome(); break;
        case EntryKind::Expense: NewExpense(); break;
        case EntryKind::Transfer: NewTransfer(); break;
    }
}

void MainFrame::UpdateEditMenu() {
    HWND focus = GetFocus();
    wchar_t className[256] = {};
    if (focus) GetClassNameW(focus, className, 256);
    if (!g_MainMenuBar) return;
    g_MainMenuBar->ShowButton(kEditButton);
    HMENU menu = g_MainMenuBar->GetSubMenu(kEditButton);
    OpenClipboard(hwnd_);
    if (std::wcscmp(className, L"Edit") != 0) {
        for (UINT item : {kCut, kCopy, kPaste, kClear, kSelectAll, kUndo}) Enable(menu, item, false);
    } else {
        Enable(menu, kSelectAll, true);
        Enable(menu, kPaste, IsClipboardFormatAvailable(CF_UNICODETEXT) || IsClipboardFormatAvailable(CF_TEXT));
        Enable(menu, kUndo, SendMessageW(focus, EM_CANUNDO, 0, 0) != 0);
        DWORD start = 0, end = 0;
        const LRESULT selection = SendMessageW(focus, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        const bool none = selection == -1 || start == end;
        for (UINT item : {kCut, kCopy, kClear}) Enable(menu, item, !none);
    }
    CloseClipboard();
}
