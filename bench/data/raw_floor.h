// The floors of the data benchmarks: what the plain SQLite C API takes for the same work on the
// same volume file, with no layer above it.
#pragma once

#include <filesystem>

// Copies every row of the volume file `from` into a new file `to` (made with the same tables
// and the layer's journal, core::kStoreJournal) in one transaction.
// Returns the milliseconds taken, or a negative number when SQLite failed.
double RawCopyMs(const std::filesystem::path& from, const std::filesystem::path& to);

// Reads the bytes of the file `from` and writes them into a new file `to`, put on disk: what
// any copy of the file that must survive a power loss does. Returns the milliseconds taken, or
// a negative number when a call failed.
double FileCopyMs(const std::filesystem::path& from, const std::filesystem::path& to);
