// A settings text file as a crash or another program may have left it, UTF-16 after FF FE or
// 8-bit text without: it is loaded, every value read, changed, merged back into the file and
// written, and the written file loaded again. What was changed reads back changed (a value set,
// a value and a key deleted, a key added) and everything else reads back as the file had it.
// Each save syncs the file to the disk, which holds this target to a few hundred inputs a
// second; the settings target reads the same files fast.
#include "support/scratch_device.h"
#include "support/settings_reads.h"

#include <foundation/CeRegStore.h>

#include <optional>
#include <string>

namespace {

const wchar_t* const kAdded = L"HKEY_CURRENT_USER\\SOFTWARE\\Fuzz";
const wchar_t* const kChanged = L"Changed";
const wchar_t* const kNumber = L"Number";

// Names compare as the store compares them; a name that is not there equals none.
bool Is(const wchar_t* a, const wchar_t* b) { return CompareRegNames(a, b) == 0; }
bool Same(const std::optional<std::wstring>& a, const wchar_t* b) { return a && Is(a->c_str(), b); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::wstring path = fuzz::PutDeviceFile(L"settings.txt", data, size);
    CeRegStore before(path.c_str(), 0);
    auto* store = new CeRegStore(path.c_str(), 0);
    fuzz::ReadAllValues(*store);
    // A change in a key the file has and in one it lacks, and deletions, so that the merge has
    // to combine them with the file's own keys.
    std::optional<std::wstring> changedKey, deletedValue, deletedKey;
    if (store->GetKeyCount() > 0) {
        CeRegKeyRecord* first = store->KeyAt(0);
        changedKey = first->name;
        store->SetValue(0, kChanged, reinterpret_cast<ULONG_PTR>(L"text"), REG_SZ);
        for (int v = 0; v < first->values.GetCount() && !deletedValue; ++v)
            if (!Is((*first->values.GetAt(v))->name, kChanged)) deletedValue = (*first->values.GetAt(v))->name;
        if (deletedValue) FUZZ_CHECK(store->DeleteValue(0, deletedValue->c_str()) == S_OK);
    }
    if (store->GetKeyCount() > 1) {
        const wchar_t* second = store->KeyAt(1)->name;
        if (!Same(changedKey, second) && !Is(second, kAdded)) {
            deletedKey = second;
            FUZZ_CHECK(store->DeleteKey(deletedKey->c_str()) == S_OK);
        }
    }
    int index = -1;
    DWORD disposition = 0;
    store->CreateKey(kAdded, &index, &disposition);
    store->SetValue(index, kNumber, 7, REG_DWORD);
    HRESULT result = E_FAIL;
    CeRegStore* merged = store->MergeAndWrite(&result);
    FUZZ_CHECK(merged && result == S_OK);
    delete store;
    delete merged;

    CeRegStore again(path.c_str(), 0);
    fuzz::ReadAllValues(again);
    const CeRegValueRecord* number = fuzz::Lookup(again, kAdded, kNumber);
    FUZZ_CHECK(number && number->type == REG_DWORD && number->data == 7);
    int found = -1;
    if (deletedKey) FUZZ_CHECK(!again.OpenKey(deletedKey->c_str(), &found));
    if (changedKey) {
        const CeRegValueRecord* changed = fuzz::Lookup(again, changedKey->c_str(), kChanged);
        FUZZ_CHECK(changed && changed->type == REG_SZ && std::wstring(changed->Text()) == L"text");
        if (deletedValue && !(Same(changedKey, kAdded) && Same(deletedValue, kNumber)))
            FUZZ_CHECK(!fuzz::Lookup(again, changedKey->c_str(), deletedValue->c_str()));
    }
    fuzz::SameLookups(before, again, [&](const wchar_t* key, const wchar_t* value) {
        return Same(deletedKey, key) || (Same(changedKey, key) && (Same(deletedValue, value) || Is(kChanged, value))) ||
               (Is(kAdded, key) && Is(kNumber, value));
    });
    return 0;
}
