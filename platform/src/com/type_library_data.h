// A type library resource as data: the library and the types it describes.
#pragma once

#include <platform/oleauto.h>

#include <cstddef>
#include <string>
#include <vector>

namespace platform::com {

struct ImplementedInterface {
    WORD type;   // its index in the library
    WORD flags;  // IMPLTYPEFLAG_*
};

struct TypeData {
    TYPEKIND kind;
    WORD flags;  // TYPEFLAG_*
    GUID guid;
    std::vector<ImplementedInterface> implemented;  // a class's interfaces
    std::wstring name, help;
};

struct LibraryData {
    GUID guid;
    WORD major, minor;
    std::wstring name, help;
    std::vector<TypeData> types;
};

// Reads a "TYPELIB" resource in the layer's form (written by the resource compiler from a
// .typelib text; see platform/tools/rc/type_library_compiler.cpp). False, with *library
// unspecified, when the bytes are damaged: short, of another form, of an unknown kind, with a
// class that names no interface of the library, or with a text without its terminator.
bool ReadTypeLibrary(const BYTE* data, std::size_t size, LibraryData* library);

}  // namespace platform::com
