// Shared set-up of the file tests: host-side helpers around the test's device folder.
#pragma once

#include <platform/files.h>
#include <platform/host.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class DeviceFileTest : public ::testing::Test {
protected:
    // Each test starts from an empty device, also when several run in one process.
    void SetUp() override {
        std::filesystem::path root = platform::DeviceFolder();
        platform::SetDeviceFolder(root);  // lets go of the object store before its file goes
        TearDown();
        for (const auto& entry : std::filesystem::directory_iterator(root)) std::filesystem::remove_all(entry.path());
        platform::SetDeviceFolder(root);  // makes the standard folders again
    }

    // Tests make entries read-only; they are made writable again so that the folder can go.
    void TearDown() override {
        namespace fs = std::filesystem;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(platform::DeviceFolder(), ec), end; !ec && it != end; it.increment(ec))
            if (!it->is_symlink()) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }

    std::filesystem::path Host(const std::string& relative) const { return platform::DeviceFolder() / relative; }

    void WriteHost(const std::string& relative, const std::string& content) const {
        std::filesystem::create_directories(Host(relative).parent_path());
        std::ofstream(Host(relative), std::ios::binary) << content;
    }

    std::string ReadHost(const std::string& relative) const {
        std::ifstream in(Host(relative), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    static HANDLE Open(const wchar_t* path, DWORD access, DWORD share = 0, DWORD disposition = OPEN_EXISTING) {
        return CreateFileW(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
};
