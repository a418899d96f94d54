// A settings text file as a crash or another program may have left it, UTF-16 after FF FE or
// 8-bit text without: it is loaded and every value read by its name, which changes nothing.
// The store is then written and the written file loaded again: every lookup the program can
// make gives the same answer from both, but for what the format does not carry (a key without
// values, a value without a name, a name or a text beyond the written line's limits). The save
// that merges with the file on disk has its own target, settings_merge.
#include "support/scratch_device.h"
#include "support/settings_reads.h"

#include <foundation/CeRegStore.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::wstring path = fuzz::PutDeviceFile(L"settings.txt", data, size);
    CeRegStore store(path.c_str(), 0);
    fuzz::ReadAllValues(store);
    FUZZ_CHECK(!store.IsDirty());  // reading changes nothing that a save would write

    FUZZ_CHECK(store.Write() == S_OK);
    CeRegStore again(path.c_str(), 0);
    fuzz::ReadAllValues(again);
    fuzz::SameLookups(store, again, [](const wchar_t*, const wchar_t*) { return false; });
    return 0;
}
