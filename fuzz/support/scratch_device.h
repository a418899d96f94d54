// What every fuzz target needs around the reader it drives: a device of its own to put the
// input on, and a check that stops the run when a reader breaks a promise without crashing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Moves the platform to a new device folder in a temporary folder the first time it is called
// in the process (removed at exit), so that no input touches a real device.
void UseScratchDevice();

// Writes the input as the file `name` in the device's root folder, replacing any file of that
// name, and returns its device path.
std::wstring PutDeviceFile(const std::wstring& name, const std::uint8_t* data, std::size_t size);

// Removes the file of that name from the device's root folder, with the side files SQLite
// keeps beside a database ("-wal", "-shm", "-journal").
void RemoveDeviceFile(const std::wstring& name);

// Reports the broken promise and aborts, which the fuzzer records as a crash with its input.
[[noreturn]] void Fail(const char* what, const char* file, int line);

}  // namespace fuzz

#define FUZZ_CHECK(condition) \
    do { \
        if (!(condition)) ::fuzz::Fail(#condition, __FILE__, __LINE__); \
    } while (0)
