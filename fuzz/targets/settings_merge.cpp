// A settings text file as a crash or another program may have left it, UTF-16 after FF FE or
// 8-bit text without: it is loaded, every value read, changed, merged back into the file and
// written, and the written file loaded again. Each save syncs the file to the disk, which holds
// this target to a few hundred inputs a second; the settings target reads the same files fast.
#include "support/scratch_device.h"
#include "support/settings_reads.h"

#include <foundation/CeRegStore.h>

namespace {

const wchar_t* const kAdded = L"HKEY_CURRENT_USER\\SOFTWARE\\Fuzz";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::wstring path = fuzz::PutDeviceFile(L"settings.txt", data, size);
    auto* store = new CeRegStore(path.c_str(), 0);
    fuzz::ReadAllValues(*store);
    // A change in a key the file has and in one it lacks, and a deletion, so that the merge
    // has to combine them with the file's own keys.
    int index = -1;
    DWORD disposition = 0;
    if (store->GetKeyCount() > 0) {
        CeRegKeyRecord* first = store->KeyAt(0);
        store->SetValue(0, L"Changed", reinterpret_cast<ULONG_PTR>(L"text"), REG_SZ);
        if (first->values.GetCount() > 0) store->DeleteValue(0, (*first->values.GetAt(0))->name);
    }
    if (store->GetKeyCount() > 1 && CompareRegNames(store->KeyAt(1)->name, kAdded) != 0)
        store->DeleteKey(store->KeyAt(1)->name);
    store->CreateKey(kAdded, &index, &disposition);
    store->SetValue(index, L"Number", 7, REG_DWORD);
    HRESULT result = E_FAIL;
    CeRegStore* merged = store->MergeAndWrite(&result);
    FUZZ_CHECK(merged && result == S_OK);
    delete store;
    delete merged;
    CeRegStore again(path.c_str(), 0);
    fuzz::ReadAllValues(again);
    int fuzzKey = -1;
    ULONG_PTR number = 0;
    FUZZ_CHECK(again.OpenKey(kAdded, &fuzzKey));
    FUZZ_CHECK(again.QueryValue(fuzzKey, L"Number", &number) == S_OK && number == 7);
    return 0;
}
