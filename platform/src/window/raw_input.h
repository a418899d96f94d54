// Pen and key input as the hardware (the real window, or a test's script) delivers it. Input is
// queued as it happens and turned into a message for a window only when the program retrieves
// it, so that a capture taken or a focus moved meanwhile decides where it goes.
#pragma once

#include <platform/queue.h>

#include <cstdint>

namespace platform::window {

struct RawInput {
    enum class Kind { PenDown, PenMove, PenUp, KeyDown, KeyUp, Char };
    Kind kind;
    POINT point{0, 0};  // pen: screen coordinates
    BYTE vk = 0;        // keys
    wchar_t ch = 0;     // the character a key types (0: none), or the character of Kind::Char
    DWORD time = 0;     // set when posted
};

// Queues input as it happens; the stylus and key state that GetAsyncKeyState reports changes now.
void PostInput(RawInput input);
// Forgets the input not yet retrieved and the history that double taps and characters are told
// from; no key is down and the stylus is up where it was.
void DropInput();
// The stylus position of the latest pen input.
POINT PenPosition();
// The message the oldest queued input for `filter` (NULL: any window) in [min, max] makes now;
// input that no window can take (outside every window, on a disabled one) is dropped on the way.
// With `remove` it is taken from the queue.
bool TakeInput(HWND filter, UINT min, UINT max, bool remove, MSG* out);

}  // namespace platform::window
