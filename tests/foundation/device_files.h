// Test fixtures on the device's file system, written and read on the host side so that the
// bytes are exactly what a test says.
#pragma once

#include <platform/host.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fixtures {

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
