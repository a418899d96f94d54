// The loop that modal things run on the program's one queue (dialogs, message boxes, menus,
// scroll-bar tracking), and the disabling of the windows a modal thing stands in front of.
#pragma once

#include <platform/queue.h>

#include <functional>
#include <vector>

namespace platform::window {

// True when a modal thing could get no answer: nobody sees the display (it is headless) and the
// test's input script has no step left, or the host has asked the program to end. A message box
// or dialog about to run then does not wait at all; a modal loop stops waiting once no message
// is left (platform::WaitForAnswer). Either says on the standard error what it would have shown
// and takes the answer that changes nothing. (A test's stated answer is taken before this is
// asked.)
bool NobodyCanAnswer();

// How a modal loop ended.
enum class ModalEnd {
    kDone,        // `done()` came true
    kQuit,        // WM_QUIT came: it is posted again, so that the loops around end too
    kUnanswered,  // no message waited and no one can answer (NobodyCanAnswer): the modal thing
                  // is to end with the answer that changes nothing, and say so
};

// Pumps the queue until `done()` is true, which is asked before every message. Each message goes
// first to `filter` (when given), which takes it by returning true; the others are translated
// and dispatched.
ModalEnd RunModalLoop(const std::function<bool()>& done, const std::function<bool(MSG&)>& filter = {});

// Disables windows while a modal thing runs and enables them again when it ends: the top-level
// window holding `owner`, or, without an owner, every top-level window of the program (the
// device's own windows stay usable). Windows disabled already are left as they are.
class ModalDisabler {
public:
    explicit ModalDisabler(HWND owner);
    ~ModalDisabler() { Restore(); }
    ModalDisabler(const ModalDisabler&) = delete;
    ModalDisabler& operator=(const ModalDisabler&) = delete;
    // Enables the windows again now (once).
    void Restore();
    // The top-level window disabled for the owner (null without an owner).
    HWND Owner() const { return owner_; }

private:
    HWND owner_ = nullptr;
    std::vector<HWND> disabled_;
};

// Marks a top-level window as one of the device's own (task bar, input-panel button, bubbles):
// a modal thing never disables it.
void MarkDeviceWindow(HWND hwnd);
bool IsDeviceWindow(HWND hwnd);

}  // namespace platform::window
