// The loop that modal things run on the program's one queue (dialogs, message boxes, menus,
// scroll-bar tracking), and the disabling of the windows a modal thing stands in front of.
#pragma once

#include <platform/queue.h>

#include <functional>
#include <vector>

namespace platform::window {

// Pumps the queue until `done()` is true, which is asked before every message. Each message goes
// first to `filter` (when given), which takes it by returning true; the others are translated
// and dispatched. On WM_QUIT the loop posts it again (so the loops around end too) and returns
// false; otherwise true.
bool RunModalLoop(const std::function<bool()>& done, const std::function<bool(MSG&)>& filter = {});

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
