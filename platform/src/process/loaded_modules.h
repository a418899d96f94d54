// What the layer keeps of a loaded module besides its code.
#pragma once

#include "resources/module_resources.h"

#include <platform/types.h>

#include <memory>

namespace platform::process {

// The resources of a server module loaded by LoadLibraryW, as its file held them when it was
// loaded; null for any other handle (the program's resources are not kept here) and for a
// module without resources.
std::shared_ptr<const resources::ModuleResources> ResourcesOfModule(HMODULE module);

}  // namespace platform::process
