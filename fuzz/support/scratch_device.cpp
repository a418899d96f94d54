#include "support/scratch_device.h"

#include <platform/host.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace fuzz {

namespace {

fs::path g_scratch;

void RemoveScratch() {
    std::error_code ec;
    fs::remove_all(g_scratch, ec);
}

}  // namespace

void UseScratchDevice() {
    if (!g_scratch.empty()) return;
    // A folder in memory where the system has one: every commit of a location syncs its files,
    // which on a disk holds the targets that write to a few inputs a second.
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "pursa-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) Fail("mkdtemp", __FILE__, __LINE__);
    g_scratch = pattern;
    std::atexit(RemoveScratch);
    platform::SetDeviceFolder(g_scratch / "device");
    platform::SetProgramFolder(g_scratch / "program");
    fs::create_directories(g_scratch / "program");
}

std::wstring PutDeviceFile(const std::wstring& name, const std::uint8_t* data, std::size_t size) {
    UseScratchDevice();
    std::ofstream out(platform::DeviceFolder() / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out.flush()) Fail("writing the input file", __FILE__, __LINE__);
    return L"\\" + name;
}

void RemoveDeviceFile(const std::wstring& name) {
    std::error_code ec;
    for (const wchar_t* suffix : {L"", L"-wal", L"-shm", L"-journal"})
        fs::remove(platform::DeviceFolder() / (name + suffix), ec);
}

void Fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
    std::fflush(stderr);
    RemoveScratch();  // the fuzzer keeps the input; abort runs no exit handler
    std::abort();
}

}  // namespace fuzz
