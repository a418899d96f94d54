// Help as the user asks for it with the menu bar's Help: the help viewer is started on the
// program's help file, and when the desktop has nothing to show it with, the user is told.
#include "lists_fixture.h"

#include <platform/dialog.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>
#include <platform/test/process.h>

namespace {

using HelpTest = lists_test::ListsTest;

constexpr UINT kHelp = 32896;

TEST_F(HelpTest, HelpTheDesktopCannotShowIsSaidSo) {
    const struct {
        const char* what;
        DWORD viewerExit;  // what the desktop's opener ends with
        std::vector<std::wstring> told;
    } cases[] = {
        {"shown", 0, {}},
        {"nothing to show it with", 3, {L"The help cannot be shown: no viewer for it could be started."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::test::RecordStartedProcesses(true);
        platform::test::SetRecordedExitCode(c.viewerExit);
        platform::test::ClearMessageBoxes();
        if (!c.told.empty()) Answer(IDOK);
        Command(kHelp);
        platform::test::Hold(1000);
        platform::test::PumpUntilIdle();
        const auto started = platform::test::StartedProcesses();
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0].application, L"peghelp.exe");
        EXPECT_EQ(started[0].commandLine, L"file:OrvikPursa.htm#Main_Contents");
        EXPECT_EQ(MessageTexts(), c.told);
    }
    platform::test::RecordStartedProcesses(false);
}

}  // namespace
