// The shell's windows as a whole: their classes, and putting them on the screen.
#include "shell/shell_windows.h"

namespace platform::shell {

void RegisterShellClasses() {
    RegisterInputPanelButtonClass();
    RegisterTaskBarItemClasses();
    RegisterNotifyIconClass();
}

void PlaceShellWindows() {
    PlaceInputPanelButton();
    PlaceTaskBarItems();
    ApplyActiveWindow();
}

}  // namespace platform::shell
