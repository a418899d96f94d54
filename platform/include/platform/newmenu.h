// The shell's New menu. An in-process server offers an item there by a key under
// HKEY_LOCAL_MACHINE "Software\Microsoft\Shell\Extensions\NewMenu" named by its class id in text
// form ("{...}", see StringFromGUID2), whose unnamed REG_SZ value is the menu text; its class is
// registered under HKEY_CLASSES_ROOT "CLSID\{...}\InprocServer32" with the module's device path.
// Choosing the item creates the class's object through the module's class factory and calls its
// IPersistPropertyBag::InitNew, which does the item's work; the shell keeps nothing of it.
//
// This is what `pursa-device new-menu` calls (see the README).
#pragma once

#include <platform/com.h>

#include <string>
#include <vector>

namespace platform {

struct NewMenuItem {
    std::wstring text;  // the menu text
    CLSID clsid;
};

// The registered items, in the order their keys were made. Keys whose name is no class id or
// without a text value are no items.
std::vector<NewMenuItem> NewMenuItems();

// Loads the server module at the device path `module` (as LoadLibraryW does) and calls its
// DllRegisterServer or DllUnregisterServer; the module is unloaded again when it allows it
// (DllCanUnloadNow). The server's result, or E_FAIL when the module cannot be loaded or lacks
// the entry point.
HRESULT RegisterServerModule(LPCWSTR module);
HRESULT UnregisterServerModule(LPCWSTR module);

// Chooses the item of class `clsid` as the shell does: loads its registered module, creates the
// object through DllGetClassObject and the class factory, calls InitNew and releases the object;
// the module stays loaded only while it says it cannot be unloaded. InitNew's result, else the
// first failure: REGDB_E_CLASSNOTREG when the class has no registered module, E_FAIL when the
// module cannot be loaded or lacks the entry point, or what the server returned.
HRESULT ChooseNewMenuItem(const CLSID& clsid);

}  // namespace platform
