// The program's start: the command line read into the start flags or a database path, the
// request handed over to an instance that already runs, or the main frame created over the
// work area and the one message loop run until the quit message.
//
// Command words (the whole command line, exactly): "cr_income", "cr_expense", "cr_transfer"
// open that entry once the home screen is up; "cr_recur" runs the due recurring transactions
// without a window. A text that ends in ".QLXDB" (without regard to case, as the device compares
// names) is a database file path, stored (made absolute) as "DB File" with "LocType" 2 for the
// next start, when it names a volume file or nothing yet in a folder that is there (a new data
// file is made there at once); a path longer than "DB File" keeps, one whose name the storage
// gives a data file's companions (its log), to a folder, to a file of another kind or an empty
// one, or into a folder that is not there is refused with a message naming it and the start
// ends, the setting unchanged and no request handed over. Any other text (a command word
// mistyped) is no command line: nothing is read or written. A running instance gets WM_USER with
// 4, 8 or 0x20 (brought to the front first), 0x10 (not brought to the front) or 0x40 (brought to
// the front after).
//
// The exit status tells failure from success: 0 for a start that ran or handed its request
// over, 1 for one that ended because something it needs cannot be used (the device's internal
// database, the data, the start-up password, the path it was given) or no window can be opened
// or the running instance does not answer, and for a timed start whose run was not done (here
// or by the running instance: a timed start then stays registered); 2 for a command line that is
// none. The user has been told why.
#pragma once

#include <platform/display.h>
#include <platform/types.h>

// The start flag of a timed start: the recurring run without a window, then the end.
extern BYTE g_StartRecurringOnly;
// The display WinMain starts once it knows this process is the first instance.
extern platform::DisplayOptions g_ProgramDisplay;

// The main function: HandOverRequest; when no instance ran, the display, CreateMainWindow,
// RunMessageLoop and EndProgram. Returns the exit status (above): the quit message's code for a
// start that ran, 1 for a failed one, with nothing of the data opened when no window can be
// opened (no display; a timed start needs none), the path was refused or a running instance
// does not answer. Where no window shows (headless), a start that could not open the data ends
// after saying so instead of waiting on the Options for a choice no one can make.
int WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int show);

// What a start found; anything but kStartHere means this process has nothing more to do.
enum HandOverResult {
    kStartHere = 0,  // no instance runs: this process is the first instance
    kHandedOver,     // the running instance got the request
    kNoAnswer,       // an instance holds the device but does not answer (said on the standard error)
    kRefusedPath,    // the path cannot hold the data (see above): nothing stored or handed over
    kNoCommandLine,  // neither a command word nor a data file path: nothing read or written
    kRunNotDone,     // a timed start the running instance did not do (said): a timed start is kept registered
};
// Whether the command line is one of the program's: empty, a command word or a data file path
// (see above). Reads nothing.
bool IsProgramCommandLine(LPCWSTR commandLine);
// Whether the command line is the timed start's command word ("cr_recur"), which shows no window.
// Reads nothing.
bool IsTimedStartCommandLine(LPCWSTR commandLine);
// Clears the start flags and the failure of an earlier start, reads the command line, and when
// another instance runs hands it the request (see HandOverResult). A path is checked before
// anything else, and its new data file made when none is there yet.
HandOverResult HandOverRequest(LPCWSTR commandLine);
// Ends a start that HandOverRequest ended: a refused path is said first (a message box on the
// display this start would have had; on the standard error where none can be seen), a command
// line that is none on the standard error. Returns the exit status: 0 for kHandedOver, 2 for
// kNoCommandLine, else 1.
int EndHandOver(HandOverResult handOver);
// Marks this start as failed: something it needs cannot be used, and the user has been told.
// EndProgram then gives the exit status 1, whatever ended the program.
void FailStart();
// The work area into g_WorkAreaWidth and g_WorkAreaHeight, the instance into g_Instance, the
// main frame created (its create handler runs the start-up) and shown with the input-panel
// button. A timed start runs the recurring run instead and makes no window. False when there is
// no main window afterwards.
bool CreateMainWindow(HINSTANCE instance, int show);
// GetMessageW, TranslateMessage and DispatchMessageW until WM_QUIT; returns its code.
int RunMessageLoop();
// Deletes the screens, the main frame (its window with it) and the menu bar, takes the alerts of
// the data down while the start-up password is on (where the start got to the data), and lets
// go of the fonts, pictures, language file and data location, and closes the device's store, so
// that nothing is left for the static destructors but memory and every file holds its data alone.
// Returns the exit status: 1 after FailStart, else `code` (the quit message's).
int EndProgram(int code = 0);

// The program's main window, found by its class (string 33211) and title (string 32820) in
// this process or another instance; null when none runs.
HWND FindMainWindow();
