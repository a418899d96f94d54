// The table of an executable that links no compiled resources. Generated resource code gives
// the strong definition, which the linker prefers.
#include <platform/resource_table.h>

namespace platform {

__attribute__((weak)) const ResourceTable& ProgramResources() {
    static constexpr ResourceTable empty{nullptr, 0};
    return empty;
}

}  // namespace platform
