// The control panel's password prompt as the program reaches it: LoadLibraryW("cplmain.cpl"),
// then its export "PromptForPasswd" with one window handle.
#include <platform/controls.h>
#include <platform/device_password.h>
#include <platform/dialog.h>
#include <platform/errors.h>
#include <platform/messages.h>
#include <platform/process.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Prompt = BOOL (*)(HWND);

class PasswordPromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        module_ = LoadLibraryW(L"cplmain.cpl");
        ASSERT_NE(module_, nullptr);
        prompt_ = reinterpret_cast<Prompt>(reinterpret_cast<void (*)()>(GetProcAddressW(module_, L"PromptForPasswd")));
        ASSERT_NE(prompt_, nullptr);
    }
    void TearDown() override { FreeLibrary(module_); }

    HMODULE module_ = nullptr;
    Prompt prompt_ = nullptr;
};

TEST_F(PasswordPromptTest, NoPasswordSetSucceedsAtOnce) {
    EXPECT_TRUE(prompt_(nullptr));
    EXPECT_TRUE(platform::test::Dialogs().empty()) << "nothing is asked";
}

TEST_F(PasswordPromptTest, TheRightPasswordEndsThePrompt) {
    ASSERT_TRUE(platform::SetDevicePassword(L"secret"));
    platform::test::AnswerDialog({{{platform::kDevicePasswordField, L"secret"}}, IDOK});
    EXPECT_TRUE(prompt_(nullptr));
    ASSERT_EQ(platform::test::Dialogs().size(), 1u);
    const auto& asked = platform::test::Dialogs()[0];
    EXPECT_EQ(asked.title, L"Password");
    auto field = std::find_if(asked.controls.begin(), asked.controls.end(),
                              [](const auto& c) { return c.id == platform::kDevicePasswordField; });
    ASSERT_NE(field, asked.controls.end());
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
    platform::test::Type(L"secret");
    platform::test::PressKey(VK_RETURN);
    EXPECT_TRUE(prompt_(nullptr));
    EXPECT_EQ(platform::test::MessageBoxes().size(), 1u);
    for (const auto& drawn : platform::test::DrawnTexts())
        EXPECT_EQ(drawn.text.find(L"secret"), std::wstring::npos) << "the password is never shown";
}

}  // namespace
