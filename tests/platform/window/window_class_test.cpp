// The class table and window longs.
#include "window_fixture.h"

#include "window/window_class.h"

#include <platform/errors.h>

namespace platform::window::testing {

namespace {

// Tests of class registration, lookup, removal and window longs, on top of the window fixture.
class WindowClasses : public WindowTest {
protected:
    // Builds the smallest description registration accepts; every other field stays zero.
    static WNDCLASSW Description(const wchar_t* name, WNDPROC proc = DefWindowProcW, int extra = 0) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = proc;
        wc.cbWndExtra = extra;
        wc.lpszClassName = name;
        return wc;
    }
};

TEST_F(WindowClasses, NamesAreUniquePerModuleWithoutRegardToCase) {
    // The handle value is used only as a key, to tell this module's classes from those of a null
    // module.
    HINSTANCE module = reinterpret_cast<HINSTANCE>(0x400000);
    WNDCLASSW wc = Description(L"CeWnd:GENERIC");
    wc.hInstance = module;
    ATOM atom = RegisterClassW(&wc);
    EXPECT_NE(atom, 0);
    WNDCLASSW same = Description(L"cewnd:generic");
    same.hInstance = module;
    SetLastError(0);
    // The name differs only in case from one already registered for the same module, so it is
    // refused.
    EXPECT_EQ(RegisterClassW(&same), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    same.hInstance = nullptr;  // another module may use the name
    EXPECT_NE(RegisterClassW(&same), 0);

    // Lookup by name ignores case, and lookup by atom finds the same class.
    HWND byName = CreateWindowExW(0, L"CEWND:GENERIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, module, nullptr);
    HWND byAtom = CreateWindowExW(0, MAKEINTATOM(atom), L"", 0, 0, 0, 1, 1, nullptr, nullptr, module, nullptr);
    ASSERT_TRUE(byName && byAtom);
    wchar_t name[64];
    // The count excludes the terminator; "CeWnd:GENERIC" has 13 characters.
    EXPECT_EQ(GetClassNameW(byAtom, name, 64), 13);
    EXPECT_STREQ(name, L"CeWnd:GENERIC") << "the name as registered";
    // A 6-character buffer holds 5 characters and the terminator, and the truncated count is
    // returned.
    EXPECT_EQ(GetClassNameW(byAtom, name, 6), 5);
    EXPECT_STREQ(name, L"CeWnd");
}

// Each description lacks one required part: a procedure, a name, a non-empty name, or a
// non-negative count of extra bytes.
TEST_F(WindowClasses, RegistrationRefusesIncompleteDescriptions) {
    WNDCLASSW noProc = Description(L"NoProc", nullptr);
    WNDCLASSW noName = Description(nullptr);
    WNDCLASSW emptyName = Description(L"");
    WNDCLASSW negative = Description(L"Negative", DefWindowProcW, -4);
    for (WNDCLASSW* wc : {&noProc, &noName, &emptyName, &negative}) {
        // Clearing the error first ensures the code checked afterwards comes from this
        // registration.
        SetLastError(0);
        EXPECT_EQ(RegisterClassW(wc), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
}

TEST_F(WindowClasses, UnregisteringFailsWhileWindowsOfTheClassExist) {
    WNDCLASSW wc = Description(L"Transient");
    ASSERT_NE(RegisterClassW(&wc), 0);
    HWND hwnd = CreateWindowExW(0, L"Transient", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    SetLastError(0);
    EXPECT_FALSE(UnregisterClassW(L"Transient", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
    EXPECT_FALSE(RegisterClassW(&wc)) << "the registration in place stays";
    DestroyWindow(hwnd);
    EXPECT_TRUE(UnregisterClassW(L"Transient", nullptr));
    SetLastError(0);
    // After a successful removal the name is unknown, both for removal and for creating windows.
    EXPECT_FALSE(UnregisterClassW(L"Transient", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
    EXPECT_EQ(CreateWindowExW(0, L"Transient", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
}

// A system control's own procedure: it keeps a count of the messages it handled.
int g_systemCalls = 0;
// Counts every message that reaches it, so a test can tell whether a superclass forwarded one.
LRESULT SystemControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ++g_systemCalls;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Holds the system procedure taken from GetClassInfoW; SuperclassProc forwards to whatever it
// holds.
WNDPROC g_superProcedure = nullptr;
LRESULT SuperclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcW(g_superProcedure, hwnd, message, wParam, lParam);
}

TEST_F(WindowClasses, SystemClassesCanBeSuperclassedButNotRemoved) {
    WNDCLASSW system = Description(L"SYSCONTROL", SystemControlProc, 8);
    system.style = CS_GLOBALCLASS | CS_DBLCLKS;
    ASSERT_NE(RegisterSystemClass(system), 0);

    WNDCLASSW found{};
    // A null module and a name in another case still find the system class. lpszClassName gives
    // back the name as asked for, unlike GetClassNameW.
    ASSERT_TRUE(GetClassInfoW(nullptr, L"SysControl", &found));
    EXPECT_EQ(found.lpfnWndProc, SystemControlProc);
    EXPECT_EQ(found.cbWndExtra, 8);
    EXPECT_STREQ(found.lpszClassName, L"SysControl");
    EXPECT_FALSE(GetClassInfoW(nullptr, kRecorder, &found)) << "a NULL module finds only the system's classes";
    EXPECT_FALSE(UnregisterClassW(L"SYSCONTROL", nullptr));

    // The superclass copies the system description, including its 8 extra bytes. It takes a new
    // procedure, the module, a new name, and drops CS_GLOBALCLASS.
    g_superProcedure = found.lpfnWndProc;
    HINSTANCE module = reinterpret_cast<HINSTANCE>(0x400000);
    found.lpfnWndProc = SuperclassProc;
    found.hInstance = module;
    found.style &= ~CS_GLOBALCLASS;
    found.lpszClassName = L"CeWnd:SysControl";
    ASSERT_NE(RegisterClassW(&found), 0);
    HWND first = CreateWindowExW(0, L"CeWnd:SysControl", L"", 0, 0, 0, 1, 1, nullptr, nullptr, module, nullptr);
    // Removal and re-registration both fail while `first` exists.
    EXPECT_FALSE(UnregisterClassW(L"CeWnd:SysControl", module));
    EXPECT_FALSE(RegisterClassW(&found));
    HWND second = CreateWindowExW(0, L"CeWnd:SysControl", L"", 0, 0, 0, 1, 1, nullptr, nullptr, module, nullptr);
    ASSERT_TRUE(first && second);
    int before = g_systemCalls;
    SendMessageW(second, WM_USER, 0, 0);
    EXPECT_EQ(g_systemCalls, before + 1) << "the superclass passes messages on to the system's procedure";
    // The 8 extra bytes inherited from the system class start zeroed.
    EXPECT_EQ(GetWindowLongPtrW(second, 0), 0) << "the system class's extra bytes came along";
}

TEST_F(WindowClasses, WindowLongsReadAndWriteEachSlot) {
    // The class has 12 extra bytes. Offsets 0..12 are valid for reads and writes that fit entirely
    // inside them.
    WNDCLASSW wc = Description(L"WithExtra", RecorderProc, 12);
    ASSERT_NE(RegisterClassW(&wc), 0);
    HWND parent = Create(0, At(0, 26, 100, 100));
    HWND hwnd = CreateWindowExW(WS_EX_TOPMOST, L"WithExtra", L"", WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, parent,
                                reinterpret_cast<HMENU>(42), nullptr, nullptr);
    ASSERT_TRUE(hwnd);

    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWL_USERDATA), 0) << "the program's slot starts empty";
    EXPECT_EQ(GetWindowLongW(hwnd, GWL_ID), 42);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)), static_cast<DWORD>(WS_CHILD | WS_VISIBLE));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE)), static_cast<DWORD>(WS_EX_TOPMOST));
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(RecorderProc));

    LONG_PTR pointer = reinterpret_cast<LONG_PTR>(&wc);
    EXPECT_EQ(SetWindowLongPtrW(hwnd, GWL_USERDATA, pointer), 0);
    EXPECT_EQ(GetLastError(), 0u) << "a previous value of 0 is told from a failure by the last error";
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWL_USERDATA), pointer);
    // The narrow setter returns the previous value cut to a LONG, and -5 reads back sign-extended
    // through the wide getter.
    EXPECT_EQ(SetWindowLongW(hwnd, GWL_USERDATA, -5), static_cast<LONG>(pointer));
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWL_USERDATA), -5);

    // Extra bytes: 32-bit and pointer-sized values at any offset that fits.
    EXPECT_EQ(SetWindowLongPtrW(hwnd, 4, pointer), 0);
    EXPECT_EQ(GetWindowLongPtrW(hwnd, 4), pointer);
    EXPECT_EQ(SetWindowLongW(hwnd, 0, 7), 0);
    EXPECT_EQ(GetWindowLongW(hwnd, 0), 7);
    // The pointer written at 4 spans bytes 4 to 12, so the 32-bit slot at 8 holds its high half.
    EXPECT_EQ(GetWindowLongW(hwnd, 8), static_cast<LONG>(pointer >> 32));

    struct Refused {
        int index;
        bool narrow;
        DWORD error;
    };
    // 5 with a pointer-wide read needs bytes up to 13, and 9 with a narrow read also needs up to
    // 13; both exceed 12. -100 is no index. GWL_WNDPROC and GWL_HINSTANCE are refused through the
    // 32-bit getter.
    for (Refused r : {Refused{5, false, ERROR_INVALID_INDEX}, Refused{9, true, ERROR_INVALID_INDEX},
                      Refused{-100, false, ERROR_INVALID_INDEX}, Refused{GWL_WNDPROC, true, ERROR_INVALID_INDEX},
                      Refused{GWL_HINSTANCE, true, ERROR_INVALID_INDEX}}) {
        SetLastError(0);
        LONG_PTR value = r.narrow ? GetWindowLongW(hwnd, r.index) : GetWindowLongPtrW(hwnd, r.index);
        EXPECT_EQ(value, 0) << r.index;
        EXPECT_EQ(GetLastError(), r.error) << r.index;
    }
    SetLastError(0);
    // The previous procedure is not returned here: the null procedure is refused with
    // ERROR_INVALID_PARAMETER.
    EXPECT_EQ(SetWindowLongPtrW(hwnd, GWL_WNDPROC, 0), 0) << "a window keeps a procedure";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // A handle that names no window gives 0 and ERROR_INVALID_WINDOW_HANDLE.
    EXPECT_EQ(GetWindowLongW(reinterpret_cast<HWND>(0x1234), GWL_STYLE), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

WNDPROC g_subclassed = nullptr;
std::vector<UINT> g_seenBySubclass;
// Records each message it sees, then forwards it to the procedure that SetWindowLongPtrW replaced.
LRESULT SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    g_seenBySubclass.push_back(message);
    return CallWindowProcW(g_subclassed, hwnd, message, wParam, lParam);
}

TEST_F(WindowClasses, SubclassingReplacesTheProcedureOfOneWindow) {
    HWND hwnd = Create(0, At(0, 26, 10, 10));
    HWND other = Create(0, At(0, 26, 10, 10));
    // The setter returns the old procedure, which the subclass must keep in order to forward.
    g_subclassed = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
    EXPECT_EQ(g_subclassed, RecorderProc);
    ClearLog();
    SendMessageW(hwnd, WM_USER + 1, 2, 3);
    SendMessageW(other, WM_USER + 2, 0, 0);
    // `other` has the same class but was not subclassed, so only hwnd's message passed through
    // SubclassProc.
    EXPECT_EQ(g_seenBySubclass, std::vector<UINT>{WM_USER + 1});
    // Both messages still reached RecorderProc, the forwarded one counting as sent.
    EXPECT_TRUE(Sequence(nullptr, {{WM_USER + 1, sent | wparam | lparam, 2, 3}, {WM_USER + 2, sent}}));
}

}  // namespace

}  // namespace platform::window::testing
