// Registering the controls' classes among the system's classes (see window/system_classes.h).
#pragma once

namespace platform::controls {

void RegisterEditClass();       // "Edit"
void RegisterScrollBarClass();  // "ScrollBar"
void RegisterButtonClass();     // "Button"
void RegisterStaticClass();     // "Static"
void RegisterListBoxClass();    // "ListBox"
void RegisterComboBoxClass();   // "ComboBox"
void RegisterListViewClass();   // "SysListView32"
void RegisterHeaderClass();     // "SysHeader32"

}  // namespace platform::controls
