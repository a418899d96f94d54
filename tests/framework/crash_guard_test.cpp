// Faults while a framework window handles a message: an exception ends in the crash box and the
// quit message, a fatal signal in the log line and the end of the process.
#include "framework/CeDialog.h"
#include "framework/CeWnd.h"

#include <foundation/DebugLog.h>

#include <platform/test/clock.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>

#include <platform/display.h>
#include <platform/host.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

// Starts the debug log afresh, as at the start of a run.
void FreshLog() {
    // Removing the file first means ReadLog sees only what this run writes. Clearing the recorded
    // message boxes makes the crash box index 0.
    std::filesystem::remove(platform::DeviceFolder() / "HalvornDebugLog.txt");
    StartDebugLogRun();
    platform::test::ClearMessageBoxes();
}

std::string ReadLog() {
    // The file is read in binary mode so its "\r\n" line ends reach the comparisons unchanged.
    std::ifstream file(platform::DeviceFolder() / "HalvornDebugLog.txt", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Key 'S' raises SIGSEGV and key 'T' throws. Any other key does nothing.
class FaultingWnd : public CeWnd {
public:
    void OnKeyDown(WPARAM key, UINT, UINT, bool&) override {
        if (key == 'S') std::raise(SIGSEGV);
        if (key == 'T') throw std::runtime_error("broken handler");
    }
    // Unbound by then: the crash box has no window to name.
    void OnDetach(HWND, int) override { throw std::runtime_error("broken detach"); }
};

class FaultingDialog : public CeDialog {
public:
    FaultingDialog() : CeDialog(100) {}
    // handled is set before the throw, so DialogProc still reports the command as processed
    // (TRUE), as checked in the dialog test.
    LRESULT OnCommand(WPARAM, LPARAM, bool& handled) override {
        handled = true;
        throw std::runtime_error("broken command");
    }
};

// The quit message posted so far, taken from the queue.
bool TakeQuit(WPARAM* code) {
    // Removes every message in the queue, throwing away the ones that are not WM_QUIT, and stops
    // at the first quit. It returns false once the queue is empty without finding one.
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message == WM_QUIT) {
            *code = msg.wParam;
            return true;
        }
    return false;
}

}  // namespace

TEST(CrashGuardTest, AnExceptionInAHandlerShowsTheCrashBoxLogsAndQuits) {
    ASSERT_TRUE(platform::StartDisplay({1, true, 0}));
    FreshLog();
    platform::test::SetLocalTime(2026, 12, 14, 15, 30, 0);
    FaultingWnd wnd;
    // The 300-character title lets the test check that the crash box keeps only its first 255
    // characters.
    ASSERT_TRUE(wnd.CreateAt(nullptr, nullptr, 0, 30, 40, 40, std::wstring(300, L'W').c_str(), WS_POPUP, 0, 0));
    // The answer is queued before the send, so the crash box is answered instead of blocking the
    // test.
    platform::test::AnswerMessageBox(IDOK);
    // The exception does not leave SendMessageW: the call returns 0 after the crash box.
    EXPECT_EQ(SendMessageW(wnd.GetHandle(), WM_KEYDOWN, 'T', 0), 0);

    ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
    const platform::test::MessageBoxRecord& box = platform::test::MessageBoxes()[0];
    // The hour is written in 24-hour form with an AM/PM suffix added, so 15:30 gives "15:30:00 PM"
    // and 10:00 gives "10:00:00 AM".
    const std::wstring text = std::wstring(255, L'W') + L" at 15:30:00 PM had an internal crash. Now closing program.";
    EXPECT_EQ(box.caption, L"Software Error");
    EXPECT_EQ(box.text, text) << "the title's first 255 characters and the 24-hour time";
    EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONHAND));
    EXPECT_EQ(box.owner, nullptr);
    WPARAM code = 99;
    EXPECT_TRUE(TakeQuit(&code));
    EXPECT_EQ(code, 0u);
    const std::string log = ReadLog();
    // For a window, the log line is "Exception " with a trailing space, then the same crash text
    // narrowed character by character (all ASCII here), each part ended by "\r\n".
    EXPECT_NE(log.find("Exception \r\n" + std::string(text.begin(), text.end()) + "\r\n"), std::string::npos) << log;
    EXPECT_TRUE(IsWindow(wnd.GetHandle())) << "nothing else is attempted";

    platform::test::AnswerMessageBox(IDOK);
    // Destroying the window runs OnDetach, which throws a second time. That needs a second
    // answered box and posts another quit.
    DestroyWindow(wnd.GetHandle());
    ASSERT_EQ(platform::test::MessageBoxes().size(), 2u);
    EXPECT_EQ(platform::test::MessageBoxes()[1].text, L"No Window at 15:30:00 PM had an internal crash. Now closing program.");
    EXPECT_TRUE(TakeQuit(&code));
}

TEST(CrashGuardTest, AnExceptionInADialogHandlerLogsOnlyTheWordAndEndsTheDialog) {
    ASSERT_TRUE(platform::StartDisplay({1, true, 0}));
    FreshLog();
    platform::test::SetLocalTime(2026, 12, 14, 10, 0, 0);
    FaultingDialog dialog;
    platform::test::AnswerMessageBox(IDOK);
    // DialogProc is called through platform::test::Call with the dialog's handle, so the throw
    // happens inside the framework's dialog path.
    platform::test::Call([&] {
        EXPECT_EQ(CeDialog::DialogProc(dialog.GetHandle(), WM_COMMAND, 1234, 0), TRUE)
            << "the handler had claimed the command before it failed";
    });
    EXPECT_EQ(dialog.DoModal(), 0) << "the quit message ends the dialog's loop";
    ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(platform::test::MessageBoxes()[0].text, L"About at 10:00:00 AM had an internal crash. Now closing program.");
    WPARAM code = 99;
    // A quit message can still be taken from the queue after DoModal has returned.
    EXPECT_TRUE(TakeQuit(&code));
    const std::string log = ReadLog();
    // The dialog path writes "Exception" with no trailing space, unlike the window path's
    // "Exception ".
    EXPECT_NE(log.find("Exception\r\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("had an internal crash"), std::string::npos) << "the dialog logs no crash text";
}

TEST(CrashGuardTest, AFatalSignalInAHandlerWritesTheLogLineAndEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "fast");  // the child shares the device folder
    ASSERT_TRUE(platform::StartDisplay({1, true, 0}));
    // The log is reset before the fork, so after the child dies the file holds only the line the
    // child wrote.
    FreshLog();
    EXPECT_EXIT(
        {
            FaultingWnd wnd;
            wnd.CreateAt(nullptr, nullptr, 0, 30, 40, 40, L"Faulty", WS_POPUP, 0, 0);
            SendMessageW(wnd.GetHandle(), WM_KEYDOWN, 'S', 0);
            std::exit(0);  // not reached
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    // Exact equality means the child wrote nothing but this one line before the signal ended it.
    EXPECT_EQ(ReadLog(), "Exception \r\n") << "written by the child as it ended";
}
