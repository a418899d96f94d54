// The class table: the program's classes (per module, or global with CS_GLOBALCLASS) and the
// system's own classes, which any module finds and none can remove.
#pragma once

#include <platform/window.h>

#include <memory>
#include <string>

namespace platform::window {

struct WindowClass {
    WNDCLASSW description{};  // lpszClassName is not kept here: see `name`
    std::wstring name;
    ATOM atom = 0;
    bool system = false;
    int windowCount = 0;  // windows of the class that exist
};

// The class a window of `instance` gets for `name` (a name or an atom): the module's own, then a
// global one, then the system's. Null when there is none.
std::shared_ptr<WindowClass> FindClassForCreation(LPCWSTR name, HINSTANCE instance);

// Registers one of the system's classes (the layer's own controls and windows); it is found by
// every module and by GetClassInfoW with a NULL instance. Returns its atom, 0 when the name is
// taken.
ATOM RegisterSystemClass(const WNDCLASSW& description);

}  // namespace platform::window
