/*
 * Keeps every registered class, the program's and the system's, in one list and answers lookups by
 * name or atom. A lookup for a window tries the calling module's classes, then global ones, then
 * system ones. Registration refuses a duplicate only within the set it could clash with. Records
 * are shared pointers, the same kind a Window holds for its class.
 */
#include "window/window_class.h"

#include "core/casefold.h"

#include <platform/errors.h>

#include <algorithm>
#include <vector>

namespace platform::window {

namespace {

std::vector<std::shared_ptr<WindowClass>>& Classes() {
    static std::vector<std::shared_ptr<WindowClass>> classes;
    return classes;
}

// Atoms start at 0xC000 and each registration takes the next one, so none is handed out twice.
ATOM g_nextAtom = 0xC000;

bool NameMatches(const WindowClass& wc, LPCWSTR name) {
    // An atom passed as a name matches only by atom; a string matches by length and then character
    // by character, ignoring case, so "Edit" finds "EDIT".
    if (IS_INTRESOURCE(name)) return wc.atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
    std::wstring_view other(name);
    if (other.size() != wc.name.size()) return false;
    for (std::size_t i = 0; i < other.size(); ++i)
        if (core::ToUpperChar(other[i]) != core::ToUpperChar(wc.name[i])) return false;
    return true;
}

// A class the module registered itself (not a system class).
std::shared_ptr<WindowClass> FindModuleClass(LPCWSTR name, HINSTANCE instance) {
    for (auto& wc : Classes())
        if (!wc->system && wc->description.hInstance == instance && NameMatches(*wc, name)) return wc;
    return nullptr;
}

std::shared_ptr<WindowClass> FindGlobalClass(LPCWSTR name) {
    for (auto& wc : Classes())
        if (!wc->system && (wc->description.style & CS_GLOBALCLASS) && NameMatches(*wc, name)) return wc;
    return nullptr;
}

std::shared_ptr<WindowClass> FindSystemClass(LPCWSTR name) {
    for (auto& wc : Classes())
        if (wc->system && NameMatches(*wc, name)) return wc;
    return nullptr;
}

ATOM AddClass(const WNDCLASSW& description, bool system) {
    auto wc = std::make_shared<WindowClass>();
    wc->description = description;
    // The name is kept as an owned copy in `name`, and both name pointers are cleared, so the
    // stored description refers to no caller memory.
    wc->description.lpszClassName = nullptr;
    wc->description.lpszMenuName = nullptr;
    wc->name = description.lpszClassName;
    wc->atom = g_nextAtom++;
    wc->system = system;
    Classes().push_back(wc);
    return wc->atom;
}

bool ValidDescription(const WNDCLASSW* wc) {
    // Rejects a null description, a missing procedure, an atom or an empty string as the name, and
    // negative extra byte counts.
    return wc && wc->lpfnWndProc && wc->lpszClassName && !IS_INTRESOURCE(wc->lpszClassName) &&
           wc->lpszClassName[0] && wc->cbClsExtra >= 0 && wc->cbWndExtra >= 0;
}

}  // namespace

std::shared_ptr<WindowClass> FindClassForCreation(LPCWSTR name, HINSTANCE instance) {
    if (!name) return nullptr;
    if (auto wc = FindModuleClass(name, instance)) return wc;
    if (auto wc = FindGlobalClass(name)) return wc;
    return FindSystemClass(name);
}

ATOM RegisterSystemClass(const WNDCLASSW& description) {
    // Only another system class of that name blocks it, and no last error is set when it fails.
    if (!ValidDescription(&description) || FindSystemClass(description.lpszClassName)) return 0;
    return AddClass(description, true);
}

}  // namespace platform::window

using namespace platform::window;

ATOM RegisterClassW(const WNDCLASSW* wc) {
    if (!ValidDescription(wc)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A module cannot register a name twice, and two global classes cannot share a name; a plain
    // class may share the name of another module's global class, which its own module then finds
    // first.
    if (FindModuleClass(wc->lpszClassName, wc->hInstance) ||
        ((wc->style & CS_GLOBALCLASS) && FindGlobalClass(wc->lpszClassName))) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    return AddClass(*wc, false);
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE hInstance) {
    // Only the calling module's own classes are found, so system classes and other modules' global
    // classes cannot be removed here.
    auto wc = className ? FindModuleClass(className, hInstance) : nullptr;
    if (!wc) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    if (wc->windowCount > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    auto& classes = Classes();
    classes.erase(std::find(classes.begin(), classes.end(), wc));
    return TRUE;
}

BOOL GetClassInfoW(HINSTANCE hInstance, LPCWSTR className, WNDCLASSW* out) {
    std::shared_ptr<WindowClass> wc;
    // With a null instance only system classes are looked up.
    if (className) wc = hInstance ? FindClassForCreation(className, hInstance) : FindSystemClass(className);
    if (!wc || !out) {
        SetLastError(wc ? ERROR_INVALID_PARAMETER : ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    *out = wc->description;
    // The stored description has no name pointer, so the caller's own pointer is handed back.
    out->lpszClassName = className;
    return TRUE;
}
