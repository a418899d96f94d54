// The system's own window classes, registered once when the display first starts. Every
// control and window of the layer registers its class here.
#include "window/system_classes.h"

#include "commdlg/file_list.h"
#include "controls/control_classes.h"
#include "dialog/dialog_manager.h"
#include "menu/menu_bar.h"
#include "menu/popup_menu.h"
#include "shell/shell_windows.h"
#include "window/task_bar.h"

namespace platform::window {

void RegisterSystemClasses() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterTaskBarClass();
    controls::RegisterEditClass();
    controls::RegisterScrollBarClass();
    controls::RegisterButtonClass();
    controls::RegisterStaticClass();
    controls::RegisterListBoxClass();
    controls::RegisterComboBoxClass();
    controls::RegisterListViewClass();
    controls::RegisterHeaderClass();
    dialog::RegisterDialogClass();
    menu::RegisterPopupMenuClass();
    menu::RegisterMenuBarClasses();
    shell::RegisterShellClasses();
    commdlg::RegisterFileListClass();
}

}  // namespace platform::window
