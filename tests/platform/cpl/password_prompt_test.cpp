// The control panel's password prompt as the program reaches it: LoadLibraryW("cplmain.cpl"),
// then its export "PromptForPasswd" with one window handle.
#include <platform/controls.h>
#include <platform/device_password.h>
#include <platform/dialog.h>
#include <platform/errors.h>
#include <platform/messages.h>
#include <platform/registry.h>
#include <platform/process.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>

#include <gtest/gtest.h>

#include "../refused_reads.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

using Prompt = BOOL (*)(HWND);

class PasswordPromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        module_ = LoadLibraryW(L"cplmain.cpl");
        ASSERT_NE(module_, nullptr);
        // The export is looked up by name, as the program does it, and cast through a plain
        // function pointer type to the one-handle signature.
        prompt_ = reinterpret_cast<Prompt>(reinterpret_cast<void (*)()>(GetProcAddressW(module_, L"PromptForPasswd")));
        ASSERT_NE(prompt_, nullptr);
    }
    // Each test loads the module afresh and frees it again, so no state in the module carries
    // over.
    void TearDown() override { FreeLibrary(module_); }

    HMODULE module_ = nullptr;
    Prompt prompt_ = nullptr;
};

TEST_F(PasswordPromptTest, NoPasswordSetSucceedsAtOnce) {
    // With no password stored, the prompt returns TRUE at once and accepts a null owner.
    EXPECT_TRUE(prompt_(nullptr));
    EXPECT_TRUE(platform::test::Dialogs().empty()) << "nothing is asked";
}

// Only a device without a password lets the user in unasked: a stored password that cannot be
// read is no missing one.
TEST_F(PasswordPromptTest, AStoredPasswordThatCannotBeReadLetsNobodyIn) {
    const std::wstring tooLong(1000, L'x');
    const DWORD number = 1;
    // Sizes are in bytes: the long text takes (1000 + 1) * 2 = 2002 with its terminator, and the
    // empty one takes 2.
    struct Case {
        const char* what;
        DWORD type;
        const void* data;
        DWORD size;
        const char* refusedTable;
    } cases[] = {
        {"a value of another type", REG_DWORD, &number, 4, nullptr},
        {"a value too long for a hash", REG_SZ, tooLong.c_str(), static_cast<DWORD>(tooLong.size() + 1) * 2, nullptr},
        {"an empty text", REG_SZ, L"", 2, nullptr},
        {"a store that fails reads", 0, nullptr, 0, "registry_values"},
    };
    // Each case stores a good password first. It then either overwrites its Hash value with
    // something that cannot be used, or leaves it alone and makes reads of the registry_values
    // table fail.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(platform::SetDevicePassword(L"secret"));
        if (c.data) {
            HKEY key = nullptr;
            ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"ControlPanel\\Password", 0, 0, &key), ERROR_SUCCESS);
            ASSERT_EQ(RegSetValueExW(key, L"Hash", 0, c.type, static_cast<const BYTE*>(c.data), c.size), ERROR_SUCCESS);
            RegCloseKey(key);
        }
        // Kept in an optional so that the refusal ends with the iteration, before the next case
        // sets a password again.
        std::optional<RefusedReads> refused;
        if (c.refusedTable) refused.emplace(c.refusedTable);
        // Cleared so that the count below covers only this case; the queued IDOK dismisses the one
        // box the prompt must show.
        platform::test::ClearMessageBoxes();
        platform::test::AnswerMessageBox(IDOK);
        EXPECT_FALSE(prompt_(nullptr));
        EXPECT_TRUE(platform::test::Dialogs().empty()) << "no prompt can be answered";
        ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
        EXPECT_EQ(platform::test::MessageBoxes()[0].text, L"The device password cannot be read.");
        EXPECT_FALSE(platform::CheckDevicePassword(L"secret"));
    }
}

TEST_F(PasswordPromptTest, TheRightPasswordEndsThePrompt) {
    ASSERT_TRUE(platform::SetDevicePassword(L"secret"));
    // The queued answer fills the password field with "secret" and presses OK.
    platform::test::AnswerDialog({{{platform::kDevicePasswordField, L"secret"}}, IDOK});
    EXPECT_TRUE(prompt_(nullptr));
    ASSERT_EQ(platform::test::Dialogs().size(), 1u);
    const auto& asked = platform::test::Dialogs()[0];
    EXPECT_EQ(asked.title, L"Password");
    auto field = std::find_if(asked.controls.begin(), asked.controls.end(),
                              [](const auto& c) { return c.id == platform::kDevicePasswordField; });
    ASSERT_NE(field, asked.controls.end());
    // The field must have the password style, so that what is typed is masked.
    EXPECT_TRUE(field->style & ES_PASSWORD);
    EXPECT_TRUE(platform::test::MessageBoxes().empty());
}

TEST_F(PasswordPromptTest, AWrongPasswordIsToldAndAskedAgain) {
    ASSERT_TRUE(platform::SetDevicePassword(L"secret"));
    // Wrong, then cancelled.
    platform::test::AnswerDialog({{{platform::kDevicePasswordField, L"Secret"}}, IDOK});
    platform::test::AnswerMessageBox(IDOK);
    platform::test::PressKey(VK_ESCAPE);
    EXPECT_FALSE(prompt_(nullptr));
    ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(platform::test::MessageBoxes()[0].text, L"The password is not correct.");

    // Wrong, then the right one typed into the field, which has the focus again.
    platform::test::ClearMessageBoxes();
    platform::test::AnswerDialog({{{platform::kDevicePasswordField, L"wrong"}}, IDOK});
    platform::test::AnswerMessageBox(IDOK);
    // Typing without tapping first works only if the focus is back in the password field after the
    // error box.
    platform::test::Type(L"secret");
    platform::test::PressKey(VK_RETURN);
    EXPECT_TRUE(prompt_(nullptr));
    EXPECT_EQ(platform::test::MessageBoxes().size(), 1u);
    // Searches every text drawn during the run for the password.
    for (const auto& drawn : platform::test::DrawnTexts())
        EXPECT_EQ(drawn.text.find(L"secret"), std::wstring::npos) << "the password is never shown";
}

}  // namespace
