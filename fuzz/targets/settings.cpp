// A settings text file as a crash or another program may have left it, UTF-16 after FF FE or
// 8-bit text without: it is loaded and every value read by its name. The save path has its own
// target, settings_merge.
#include "support/scratch_device.h"
#include "support/settings_reads.h"

#include <foundation/CeRegStore.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::wstring path = fuzz::PutDeviceFile(L"settings.txt", data, size);
    CeRegStore store(path.c_str(), 0);
    fuzz::ReadAllValues(store);
    FUZZ_CHECK(!store.IsDirty());  // reading changes nothing that a save would write
    return 0;
}
