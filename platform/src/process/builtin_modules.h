// The modules the layer provides itself (for example the control panel's "cplmain.cpl"), which
// LoadLibraryW finds by file name.
#pragma once

#include <platform/process.h>

#include <string>
#include <vector>

namespace platform::process {

struct BuiltinExport {
    std::string name;
    WORD ordinal;  // 0 when the export has none
    FARPROC proc;
};

struct BuiltinModule {
    std::wstring fileName;  // "cplmain.cpl"
    std::vector<BuiltinExport> exports;
};

// The built-in module of that file name (without regard to case), or null.
const BuiltinModule* FindBuiltinModule(std::wstring_view fileName);

// Adds a module to the built-in ones (replacing one of the same file name). Code of the layer
// that provides a module adds it before the program can ask for it; tests add their own.
void AddBuiltinModule(BuiltinModule module);

}  // namespace platform::process
