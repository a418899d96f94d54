// Registering the controls' classes among the system's classes (see window/system_classes.h).
#pragma once

namespace platform::controls {

void RegisterEditClass();       // "Edit"
void RegisterScrollBarClass();  // "ScrollBar"
void RegisterButtonClass();     // "Button"
void RegisterStaticClass();     // "Static"

}  // namespace platform::controls
