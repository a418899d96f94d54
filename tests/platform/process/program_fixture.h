// Host programs for the process tests: system tools copied into the program folder under the
// host names that device program paths map to.
#pragma once

#include <platform/host.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class ProgramTest : public ::testing::Test {
protected:
    // Copies the host tool `tool` (e.g. "touch") into the program folder as `hostName`.
    static void InstallProgram(const std::string& tool, const std::string& hostName) {
        namespace fs = std::filesystem;
        fs::path source;
        for (const char* folder : {"/usr/bin", "/bin"})
            if (fs::exists(fs::path(folder) / tool)) source = fs::path(folder) / tool;
        ASSERT_FALSE(source.empty()) << tool << " is not on this host";
        fs::copy_file(source, platform::ProgramFolder() / hostName, fs::copy_options::overwrite_existing);
        fs::permissions(platform::ProgramFolder() / hostName, fs::perms::owner_all);
    }
};
