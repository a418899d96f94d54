// The resources of a server module: one block that the resource compiler puts into the module
// file's section ".pursa_resources" (see platform/tools/rc/resource_set.h for its form). They are
// read from the file, as the device reads a module's resources without running its code.
#pragma once

#include <platform/resource_table.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform::resources {

class ModuleResources {
public:
    // The resources of the host file `file`, an ELF shared object of this machine's kind; null
    // with the error in *error: ERROR_FILE_NOT_FOUND when it cannot be read,
    // ERROR_RESOURCE_DATA_NOT_FOUND when it has no resource block, ERROR_BAD_EXE_FORMAT when the
    // file or the block is damaged.
    static std::shared_ptr<const ModuleResources> Read(const std::filesystem::path& file, DWORD* error);

    // The resources as the layer's calls search them; valid as long as this object lives.
    const ResourceTable& Table() const { return table_; }

    // Use Read.
    explicit ModuleResources(std::vector<BYTE> block) : block_(std::move(block)) {}

private:
    // Fills the table from the block; false when the block is damaged.
    bool Index();

    std::vector<BYTE> block_;
    std::vector<std::wstring> typeNames_;
    std::vector<ResourceEntry> entries_;
    ResourceTable table_{nullptr, 0};
};

}  // namespace platform::resources
