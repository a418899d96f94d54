// How the program's compiled resources reach the layer. The resource compiler (pursa-rc, run by
// the build over the `resources/` folder) writes a source file that defines
// `platform::ProgramResources()`; an executable that links such a file has those resources, one
// that links none has an empty table. Nothing but generated code includes this header.
#pragma once

#include <platform/types.h>

#include <cstddef>

namespace platform {

// One resource. A type or name is either an integer id (the text pointer null) or a text in
// upper case (the id 0). `data` is aligned to 4 bytes.
struct ResourceEntry {
    const wchar_t* typeName;
    WORD typeId;
    const wchar_t* name;
    WORD nameId;
    const BYTE* data;
    DWORD size;
};

struct ResourceTable {
    const ResourceEntry* entries;
    std::size_t count;
};

// The program's resources; the layer's default (a weak definition) is the empty table.
const ResourceTable& ProgramResources();

}  // namespace platform
