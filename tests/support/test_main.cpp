// The main of every test executable: each process gets a device folder of its own in a fresh
// temporary folder and a pinned virtual clock, so tests neither share state nor depend on the
// machine they run on.
#include <platform/host.h>
#include <platform/test/clock.h>
#include <platform/test/locale.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path MakeTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "pursa-test-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    if (!made) std::abort();
    return fs::path(made);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    fs::path temp = MakeTempFolder();
    platform::test::SetTimeZone("UTC");
    platform::test::SetLocale(L"en-US");
    platform::SetDeviceFolder(temp / "device");
    platform::SetProgramFolder(temp / "program");
    fs::create_directories(temp / "program");
    platform::test::SetLocalTime(2026, 12, 14, 10, 0, 0);
    int result = RUN_ALL_TESTS();
    std::error_code ec;
    fs::remove_all(temp, ec);
    return result;
}
