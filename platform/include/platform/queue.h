// The message queue of the program's one thread, and timers.
//
// Retrieval order: posted messages, then WM_QUIT once PostQuitMessage was called, then pen and
// key input (turned into messages for the window they are meant for at the moment they are
// retrieved), then WM_PAINT for a window with an update region, then WM_TIMER for a due timer.
// The queue is re-entrant: a message handler may run a loop of its own (a pop-up, a dialog, a
// menu) that pumps the same queue.
//
// The host's request that the program end (SIGTERM, SIGINT, SIGHUP, once the display has
// started or platform::ListenForEndRequests was called) comes as WM_QUIT with 0, unless a WM_QUIT
// waits already; whatever loop is pumped then ends, and nothing modal waits for an answer
// afterwards (platform/dialog.h). A second signal that comes before the queue has taken the
// first ends the process as the signal does. From the first request on, a wait for the lock of a
// file that another process writes ends within a quarter of a second, failing as busy, whether
// a loop is pumped or not.
//
// A modal loop never waits for an answer no one can give (WaitForAnswer, below): a message box,
// a dialog (the open and save dialogs among them), a menu and a combo box's list of the layer
// end then with the answer that changes nothing, and say so on the standard error.
#pragma once

#include <platform/messages.h>
#include <platform/types.h>

#include <string>

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
using LPMSG = MSG*;

using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// Waits for the next message for `hwnd` (NULL: any window, and messages posted to no window) with
// a number in [min, max] (both 0: any) and removes it. Returns 0 for WM_QUIT, else nonzero.
BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT min, UINT max);
// GetMessageW without waiting: FALSE when nothing matches. PM_REMOVE removes the message;
// PM_NOREMOVE leaves it (a WM_PAINT stays until the window is validated either way).
BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT min, UINT max, UINT removeFlags);
// Waits until a message is waiting.
BOOL WaitMessage();
// Sends the message to its window's procedure (a WM_TIMER with a timer procedure in lParam
// calls that instead) and returns its result; 0 for a message to no window.
LRESULT DispatchMessageW(const MSG* msg);
// For a WM_KEYDOWN of a key that types a character, posts WM_CHAR with that character (8 for
// backspace, 13 for return) to the same window. TRUE when a character was posted.
BOOL TranslateMessage(const MSG* msg);

// Calls the window's procedure at once and returns its result; 0 with
// ERROR_INVALID_WINDOW_HANDLE when `hwnd` is no window. For a window of another instance see
// platform/instances.h.
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Queues the message; a NULL window queues it for the thread (GetMessageW returns it with a NULL
// hwnd and DispatchMessageW drops it). FALSE when `hwnd` is neither NULL nor a window.
BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Makes the queue hand out WM_QUIT with `exitCode` as wParam once the posted messages are read.
void PostQuitMessage(int exitCode);

// Starts (or, with an existing window and id, restarts) a timer that makes the queue hand out
// WM_TIMER(id, proc) every `elapse` milliseconds of the layer's clock, at most one at a time.
// Returns the id (a new nonzero one when `hwnd` is NULL), 0 when `hwnd` is no window.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
// Stops the timer; a WM_TIMER of it that is not yet retrieved will not be. FALSE when there is no
// such timer.
BOOL KillTimer(HWND hwnd, UINT_PTR id);

namespace platform {

// Takes the host's request that the program end (above) from now on, as starting the display
// does, for a process that runs without one: where it pumps no loop, the request cuts short
// only a wait for a lock and the work that looks for it (EndRequested), and the process ends
// through its own end, its files closed.
void ListenForEndRequests();

// True from the first request that the program end on (above), taken by a loop or not: a long
// piece of work that has not begun its write (a recurring run, a file read for an import) stops,
// writes nothing and lets the program end.
bool EndRequested();

// A modal loop's wait (a loop of its own that waits for the user's answer): waits until a message
// is waiting, as WaitMessage, and returns true; or returns false, without waiting further, once
// none is waiting and no one can answer: nobody sees the display (it is headless) and the test's
// input script (platform/test/input.h) has no step left, or the host has asked the program to
// end. The loop then ends with the answer that changes nothing (a box or a dialog cancelled, a
// menu or a list with nothing chosen) and says on the standard error what it closed
// (SayUnanswered). The layer's modal loops wait so themselves; a loop of the program's own calls
// this before each GetMessageW.
bool WaitForAnswer();
// The line on the standard error for a modal thing that ends without anyone to answer it:
// `what` it showed, and the `answer` it took (null: its only one), as
// "what [answer: no one can answer]".
void SayUnanswered(const std::wstring& what, const wchar_t* answer);

}  // namespace platform
