// Test fixtures on the device's file system, written and read on the host side so that the
// bytes are exactly what a test says.
#pragma once

#include <foundation/CeRegStore.h>
#include <foundation/DebugLog.h>

#include <platform/host.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fixtures {

// Tests that keep things on the device (files, the registry, the object store, settings
// stores, the debug log) each start as a new run of the program on an empty device of their
// own, also when the whole executable runs in one process.
class FreshDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const std::filesystem::path base = platform::DeviceFolder().parent_path();
        static int next = 0;
        platform::SetDeviceFolder(base / ("files-device-" + std::to_string(++next)));
        g_RegStoreList.RemoveAll();  // the stores a run leaves listed go at its exit, unsaved
        StartDebugLogRun();
    }
};

// The host path of a file in the device's root folder.
inline std::filesystem::path HostPath(const std::string& name) { return platform::DeviceFolder() / name; }

inline void WriteBytes(const std::string& name, const std::string& bytes) {
    std::ofstream out(HostPath(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::string& name) {
    std::ifstream in(HostPath(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// UTF-16LE bytes of ASCII text, for fixtures.
inline std::string Utf16(const std::string& ascii) {
    std::string out;
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

}  // namespace fixtures
