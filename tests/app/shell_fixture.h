// The fixture of the shell's tests: the program started as the device starts it (command line,
// main frame, start-up sequence) on a fresh device, headless, with a recording screen in every
// slot of the screen manager, and the screen operations recorded.
#pragma once

#include "data/data_test.h"

#include <framework/CeScreen.h>

#include <platform/notify.h>
#include <platform/types.h>

#include <string>
#include <vector>

namespace shell_test {

// What the screens and the screen operations were asked, in order: "show 0", "activate 0 1 4"
// (screen, active, code), "hide 10", "hook 11 OnSave", "op NewIncome 0".
std::vector<std::string>& Log();
// The log lines that begin with `prefix`.
std::vector<std::string> LogOf(const std::string& prefix);

// A screen that records what it is asked. Screens 24 and 30 take element panel 0 (a picker and
// the calculator), the home screen panels 5 and 6 (its list in the second), the others none.
class RecordingScreen : public CeScreen {
public:
    explicit RecordingScreen(int id) : id_(id) {}
    void CreateControls() override;
    void Layout() override {}
    void Activate(bool active, int code) override;
    int ShowPanels(bool show, int x, int y, int mode) override;
    void OnShow(bool flag) override;
    void OnOk() override { Note("OnOk"); }
    void OnCancel() override { Note("OnCancel"); }
    LRESULT Cut() override { Note("Cut"); return 0; }
    LRESULT Copy() override { Note("Copy"); return 0; }
    LRESULT Paste() override { Note("Paste"); return 0; }
    LRESULT Undo() override { Note("Undo"); return 0; }
    LRESULT CanUndo() override { Note("CanUndo"); return 0; }
    LRESULT SelectAll() override { Note("SelectAll"); return 0; }
    LRESULT Clear() override { Note("Clear"); return 0; }
    void OnCommand32848() override { Note("32848"); }
    void OnCommand32845() override { Note("32845"); }
    void OnClose() override { Note("OnClose"); }
    void OnCommand32846() override { Note("32846"); }
    void OnCommand32836() override { Note("32836"); }
    void OnNew() override { Note("OnNew"); }
    void OnSave() override { Note("OnSave"); }
    void OnCommand32844() override { Note("32844"); }
    void OnCommand32856() override { Note("32856"); }
    void OnHelp() override { Note("OnHelp"); }
    void OnBrowse() override { Note("OnBrowse"); }
    void OnCommand32839() override { Note("32839"); }
    void OnCommand32840() override { Note("32840"); }
    void OnCommand32841() override { Note("32841"); }
    void OnCommand32842() override { Note("32842"); }
    void OnCommand32843() override { Note("32843"); }
    void OnDelete() override { Note("OnDelete"); }
    void OnCommand32853() override { Note("32853"); }
    void OnCopyFromPast() override { Note("OnCopyFromPast"); }
    void OnCommand32855() override { Note("32855"); }

private:
    void Note(const char* hook);
    int id_;
};

// The timed starts registered for the program ("cr_recur").
std::vector<platform::TimedNotification> TimedStarts();

class ShellTest : public DataTest {
protected:
    // A fresh device with the location closed (the start opens it), "FirstLaunch" 0 unless a
    // test clears it, a recording screen registered for every id and every operation recorded.
    void SetUp() override;
    // Ends the program as its main function does.
    void TearDown() override;

    // The start as the device makes it with that command line: handed over (false) or the main
    // window made, then every message dispatched. True when this process now runs the program.
    static bool Start(const wchar_t* commandLine = L"");
    // A menu-bar command, as a tap on a button or menu item sends it.
    static void Command(UINT id);
    static int CurrentScreen();
    // A settings value of the program.
    static void SetSetting(const wchar_t* name, DWORD value);
    static DWORD Setting(const wchar_t* name, DWORD missing = 0xFFFFFFFF);
    static std::wstring TextSetting(const wchar_t* name);
    // The full names of the stored categories, sorted.
    static std::vector<std::wstring> CategoryNames();
    // A monthly series on the account whose last entry, of 700, was on `date`.
    static void AddMonthlyRent(const AccountRecord& account, DWORD date);
    // The data in the volume file "\My Documents\Books.QLXDB" that the settings name: Checking
    // with four entries of November and a monthly rent due since October's end, and "AppPath"
    // set for the timed start; closed again. Returns how many transactions it holds.
    static int StoreRentDueInBooks();
    // The program's timed start ("cr_recur") as the device leaves it when its time has come: due
    // this morning at 2:00 (the clock stands at 2026-12-14 10:00), the only one registered.
    static void RegisterDueTimedStart();
    // The transactions the data's location holds now, read with the location closed again.
    static int Stored();
    // The texts of the message boxes asked so far.
    static std::vector<std::wstring> MessageTexts();
};

}  // namespace shell_test
