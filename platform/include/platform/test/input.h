// Scripted input for tests. A test queues what the user does (pen down, move, up at device screen
// coordinates; keys and characters; holding still for a while) and the steps reach the windows as
// real input does: through the queue, hit-tested when retrieved, routed to the capture or focus
// window. A step happens when the program waits for input with nothing else to do (GetMessageW,
// WaitMessage, a nested loop) or when PumpUntilIdle runs out of messages, so the program always
// settles before the next thing the user does.
//
// Time: a Hold step moves the layer's virtual clock forward, stopping at every due timer so that
// WM_TIMER arrives on time and in order; tests never sleep. When the program waits for input with
// the script used up, a wait with a time limit lets the clock run to that limit (the user keeps
// still); a wait without one cannot end, and the test process stops with a message saying so. A
// modal loop does not come to wait so: it ends as one no one answers (platform::WaitForAnswer).
#pragma once

#include <platform/types.h>

#include <cstdint>
#include <functional>
#include <string_view>

namespace platform::test {

// The stylus goes down, moves, is lifted at (x, y) of the device screen.
void PenDown(int x, int y);
void PenMove(int x, int y);
void PenUp(int x, int y);
// Pen down and up at the same point.
void Tap(int x, int y);
// Nothing happens for `milliseconds`: the stylus stays down or up as it is.
void Hold(std::uint32_t milliseconds);
// Runs `action` when the script comes to this step: the program waits for input with everything
// before it settled, so the action can read the screen (what a message box or menu drew) and
// queue the next steps, which are taken right after it.
void Call(std::function<void()> action);

// A key goes down or up (a key down types no character).
void KeyDown(BYTE vk);
void KeyUp(BYTE vk);
// Key down and up.
void PressKey(BYTE vk);
// Each character as the keyboard types it: key down (with the character for TranslateMessage),
// key up. Digits, letters, blank, '-', '.', ',', '+', backspace (8) and return (13) get their key
// codes; any other character comes with key code 0.
void Type(std::wstring_view text);

// The steps not yet taken.
std::size_t PendingInput();
// Forgets the steps not yet taken.
void ClearInput();
// Forgets the steps not yet taken and the input they made that no window has retrieved yet; no
// key is down and the stylus is up, as at the start.
void ResetInput();

// Dispatches messages (translating keys) until the queue is empty, taking the script's steps
// whenever it runs dry, until both are used up; due timers are dispatched, but the clock moves
// only for Hold steps. Returns the number of messages dispatched. Stops the process with a
// message if the queue never empties (a window that never validates its WM_PAINT).
int PumpUntilIdle();

// Forgets the messages posted and not yet retrieved, a posted quit and the host's request to end
// included (paints and timers stay due).
void DropPostedMessages();

// True while a window procedure runs for a message that DispatchMessageW took from the queue
// (posted, input, WM_PAINT, WM_TIMER), false for one sent to it: message-sequence tests tell the
// two apart with it.
bool InQueuedMessage();

// The beeps sounded so far (MessageBeep), and forgetting them.
int BeepCount();
void ResetBeepCount();

// The window that pen input at screen point (x, y) would reach now without capture: the
// topmost visible window there, searched down to the deepest child; NULL when none.
HWND WindowAtPoint(int x, int y);

}  // namespace platform::test
