// One compiler per kind of resource file; each reads its file and adds what it defines to the
// set, failing with an InputError at the first malformed line.
#pragma once

#include "resource_set.h"

#include <platform/types.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace rc {

// Strings collect over all ".strings" files and become RT_STRING blocks at the end.
class StringTableCompiler {
public:
    void Read(const std::filesystem::path& file);
    void AddTo(ResourceSet& set) const;

private:
    std::map<std::uint16_t, std::string> strings_;
};

void CompileMenus(const std::filesystem::path& file, ResourceSet& set);
void CompileMenuBars(const std::filesystem::path& file, ResourceSet& set);
void CompileDialogs(const std::filesystem::path& file, ResourceSet& set);
void CompileVersion(const std::filesystem::path& file, ResourceSet& set);
// `root` is the resource folder: pictures and data files named in the list must lie inside it.
// `root` as for CompileImages.
void CompileStrip(const std::filesystem::path& file, const std::filesystem::path& root, ResourceSet& set);
void CompileImages(const std::filesystem::path& file, const std::filesystem::path& root, ResourceSet& set);

// Adds the registration script's REGISTRY resource to `set`: the file as written, once the
// registrar's own reader accepts it.
void CompileRegistrationScript(const std::filesystem::path& file, ResourceSet& set);

// What a type library defines, for the C++ code of the server that carries it.
struct LibraryIds {
    struct Type {
        std::string name;
        GUID id;
        bool isClass;
    };
    std::string name;
    GUID id;
    std::vector<Type> types;
};

// Adds the library's TYPELIB resource to `set`, and what it defines to `ids`.
void CompileTypeLibrary(const std::filesystem::path& file, ResourceSet& set, std::vector<LibraryIds>* ids);
// Writes a C++ header that declares, for each library, a namespace of its name holding its id
// (kLibraryId), each dispatch interface as an interface struct and each class as a struct, both
// with their id as the static member kId.
void WriteIdsHeader(std::ostream& out, const std::vector<LibraryIds>& ids);

}  // namespace rc
