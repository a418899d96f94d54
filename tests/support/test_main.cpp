// The main of every test executable. Each test starts from the same platform state, whatever
// ran before it in the process: a device and program folder of its own, the time zone UTC, the
// locale en-US, a pinned virtual clock, and no input, answers, records or messages left over.
// So tests pass alone, in one process, and shuffled.
#include <platform/display.h>
#include <platform/host.h>
#include <platform/test/clock.h>
#include <platform/test/input.h>
#include <platform/test/instances.h>
#include <platform/test/locale.h>
#include <platform/test/modal.h>
#include <platform/test/process.h>
#include <platform/test/screen.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kFolderVariable = "PURSA_TEST_FOLDER";

// The folder the tests work in, made by the process that runs them and removed by it at the
// end. A death test's child runs this main again; it works in a folder of its own inside its
// parent's, so that nothing it leaves behind outlives the parent's removal. `own` tells whether
// this process made the folder.
fs::path TestFolder(bool& own) {
    if (const char* parent = std::getenv(kFolderVariable)) {
        own = false;
        fs::path child = fs::path(parent) / ("child-" + std::to_string(::getpid()));
        fs::create_directories(child);
        return child;
    }
    std::string pattern = (fs::temp_directory_path() / "pursa-test-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    if (!made) std::abort();
    own = true;
    ::setenv(kFolderVariable, made, 1);
    return fs::path(made);
}

class FreshPlatformState : public ::testing::EmptyTestEventListener {
public:
    explicit FreshPlatformState(fs::path temp) : temp_(std::move(temp)) {}

    void OnTestStart(const ::testing::TestInfo&) override { Reset(); }

    void Reset() {
        std::string number = std::to_string(resets_++);
        platform::SetDeviceFolder(temp_ / ("device-" + number));
        fs::path program = temp_ / ("program-" + number);
        fs::create_directories(program);
        platform::SetProgramFolder(program);
        platform::test::SetTimeZone("UTC");
        platform::test::SetLocale(L"en-US");
        platform::test::SetLocalTime(2026, 12, 14, 10, 0, 0);
        platform::test::SetPeerReplyTimeout(10000);
        // A display left at another scale, or as a real window, goes back to the headless one.
        if (platform::DisplayScale() != 1 || !platform::DisplayIsHeadless()) platform::StartDisplay({1, true, 0});
        platform::test::ResetInput();
        platform::test::ResetBeepCount();
        platform::test::ClearDrawnTexts();
        platform::test::ClearAnswers();
        platform::test::ClearMessageBoxes();
        platform::test::ClearPopupMenus();
        platform::test::ClearDialogs();
        platform::test::RecordStartedProcesses(false);
        platform::test::ClearStartedProcesses();
        platform::test::DropPostedMessages();
    }

private:
    fs::path temp_;
    int resets_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    bool own = false;
    fs::path temp = TestFolder(own);
    auto* fresh = new FreshPlatformState(temp);
    // Once before anything runs: a death test's child process hears no test events.
    fresh->Reset();
    ::testing::UnitTest::GetInstance()->listeners().Append(fresh);
    int result = RUN_ALL_TESTS();
    std::error_code ec;
    if (own) fs::remove_all(temp, ec);
    return result;
}
