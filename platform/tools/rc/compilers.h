// One compiler per kind of resource file; each reads its file and adds what it defines to the
// set, failing with an InputError at the first malformed line.
#pragma once

#include "resource_set.h"

#include <filesystem>
#include <map>
#include <string>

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

}  // namespace rc
