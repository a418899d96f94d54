/*
 * Tests the module calls. GetModuleHandleW and GetModuleFileNameW answer for the program itself.
 * LoadLibraryW loads built-in modules registered with AddBuiltinModule and shared objects from the
 * program folder. Loads are counted down by FreeLibrary, and GetProcAddress finds exports by
 * case-sensitive name or by ordinal. Other names are refused with error codes. OutputDebugStringW
 * writes to stderr only while PURSA_DEBUG is set.
 */
#include "process/builtin_modules.h"

#include <platform/errors.h>
#include <platform/host.h>
#include <platform/process.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Exports with distinct return values, so a call through GetProcAddress shows which function it
// reached.
INT_PTR Prompt() { return 42; }
INT_PTR Other() { return 7; }

// The string is built from the returned count rather than from a terminator.
std::wstring ModuleFileName(HMODULE module) {
    wchar_t buffer[MAX_PATH];
    DWORD n = GetModuleFileNameW(module, buffer, MAX_PATH);
    return std::wstring(buffer, n);
}

TEST(ModulesTest, TheProgramsOwnModule) {
    HMODULE program = GetModuleHandleW(nullptr);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(GetModuleHandleW(nullptr), program);
    // Its own file name matches regardless of case.
    EXPECT_EQ(GetModuleHandleW(L"orvik pursa.EXE"), program);
    EXPECT_EQ(ModuleFileName(nullptr), L"\\Program Files\\Orvik Pursa\\Orvik Pursa.exe");
    EXPECT_EQ(ModuleFileName(program), L"\\Program Files\\Orvik Pursa\\Orvik Pursa.exe");

    wchar_t small[10];
    // A 10-character buffer gets 9 characters and a terminator. The call returns 10 and sets
    // ERROR_INSUFFICIENT_BUFFER, and "\Program " is those 9 characters.
    EXPECT_EQ(GetModuleFileNameW(nullptr, small, 10), 10u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::wstring(small), L"\\Program ");
    // The program's own module resolves no export by name here.
    EXPECT_EQ(GetProcAddress(program, L"main"), nullptr);
    EXPECT_EQ(GetModuleHandleW(L"tgetfile.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST(ModulesTest, BuiltInModulesLoadByFileName) {
    // A module of the test's own: replacing the layer's "cplmain.cpl" would outlast the test.
    platform::process::AddBuiltinModule(
        {L"testpanel.cpl", {{"PromptForPasswd", 0, &Prompt}, {"Other", 7, &Other}}});
    HMODULE module = LoadLibraryW(L"TESTPANEL.CPL");
    ASSERT_NE(module, nullptr);
    // A \Windows path names the same built-in module, so the load count becomes 2.
    EXPECT_EQ(LoadLibraryW(L"\\Windows\\testpanel.cpl"), module) << "a second load of the same module";
    EXPECT_EQ(GetModuleHandleW(L"testpanel.cpl"), module);
    EXPECT_EQ(ModuleFileName(module), L"\\Windows\\testpanel.cpl");

    FARPROC prompt = GetProcAddress(module, L"PromptForPasswd");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt(), 42);
    // MAKEINTRESOURCEW(7) looks up by ordinal, and finds the entry registered with 7.
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEW(7)), &Other);
    EXPECT_EQ(GetProcAddress(module, L"promptforpasswd"), nullptr) << "export names keep their case";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));

    // Two loads need two frees: after the first, the module is still loaded.
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(GetModuleHandleW(L"testpanel.cpl"), module) << "one load is left";
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(GetModuleHandleW(L"testpanel.cpl"), nullptr);
    // Once the count reaches zero the handle is dead, so freeing it or looking up an export fails.
    EXPECT_FALSE(FreeLibrary(module));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GetProcAddress(module, L"PromptForPasswd"), nullptr);
}

// A shared object in the program folder loads by its full device path, under the host name the
// rule gives ("Math Lib.dll" is "math-lib.so").
TEST(ModulesTest, ModulesFromTheProgramFolder) {
    Dl_info info{};
    // dladdr finds the host file that provides cos, and the test copies it into the program
    // folder.
    ASSERT_NE(::dladdr(reinterpret_cast<void*>(static_cast<double (*)(double)>(&::cos)), &info), 0);
    fs::copy_file(info.dli_fname, platform::ProgramFolder() / "math-lib.so");
    HMODULE module = LoadLibraryW(L"\\Program Files\\Orvik Pursa\\Math Lib.dll");
    ASSERT_NE(module, nullptr);
    // Through void (*)(), the one cast between function types that the compiler takes as intended.
    auto cosine = reinterpret_cast<double (*)(double)>(reinterpret_cast<void (*)()>(GetProcAddress(module, L"cos")));
    ASSERT_NE(cosine, nullptr);
    // cos(0.0) is exactly 1.0, so exact comparison holds.
    EXPECT_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(ModuleFileName(module), L"\\Program Files\\Orvik Pursa\\Math Lib.dll");
    EXPECT_TRUE(FreeLibrary(module));
}

TEST(ModulesTest, RefusedModules) {
    Dl_info info{};
    ASSERT_NE(::dladdr(reinterpret_cast<void*>(static_cast<double (*)(double)>(&::cos)), &info), 0);
    // Copies outside the program folder, which must not load under any name.
    fs::copy_file(info.dli_fname, platform::DeviceFolder() / "My Documents" / "evil.so");
    fs::copy_file(info.dli_fname, platform::DeviceFolder() / "My Documents" / "Evil.dll");
    // A file that is not a shared object gives ERROR_BAD_EXE_FORMAT, not a missing-module error.
    std::ofstream(platform::ProgramFolder() / "junk.so") << "not a module";
    struct Case {
        const wchar_t* name;
        DWORD error;
    } cases[] = {
        {L"tgetfile.dll", ERROR_MOD_NOT_FOUND},  // a bare name the layer does not provide
        {L"libm.so.6", ERROR_MOD_NOT_FOUND},     // never a search path of the host
        {L"\\My Documents\\Evil.dll", ERROR_MOD_NOT_FOUND},
        {L"\\Windows\\Evil.dll", ERROR_MOD_NOT_FOUND},
        {L"\\Program Files\\Orvik Pursa\\..\\..\\My Documents\\Evil.dll", ERROR_MOD_NOT_FOUND},
        {L"\\Program Files\\Orvik Pursa\\Missing.dll", ERROR_MOD_NOT_FOUND},
        {L"\\Program Files\\Orvik Pursa\\Junk.dll", ERROR_BAD_EXE_FORMAT},
        {L"", ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        EXPECT_EQ(LoadLibraryW(c.name), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST(ModulesTest, DebugOutputGoesToStandardErrorWhenAsked) {
    ::unsetenv("PURSA_DEBUG");
    testing::internal::CaptureStderr();
    OutputDebugStringW(L"hidden");
    // With PURSA_DEBUG unset, nothing is written.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ::setenv("PURSA_DEBUG", "1", 1);
    testing::internal::CaptureStderr();
    OutputDebugStringW(L"Exception \u00e9");
    OutputDebugStringW(L"\n");
    // The UTF-16 é is written to stderr as its UTF-8 bytes, and the lone newline is passed
    // through.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Exception \xc3\xa9\n");
    ::unsetenv("PURSA_DEBUG");
}

}  // namespace
