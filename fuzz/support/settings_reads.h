// Reading a whole settings store back, as the program's settings calls do, for the targets
// that load settings text files.
#pragma once

#include "support/scratch_device.h"

#include <foundation/CeRegStore.h>

#include <platform/registry.h>

namespace fuzz {

// Reads every value of every key by its name. Of keys or values of one name (the file may
// repeat a name) the first answers, so a later key of a repeated name is passed over.
inline void ReadAllValues(CeRegStore& store) {
    for (int k = 0; k < store.GetKeyCount(); ++k) {
        CeRegKeyRecord* key = store.KeyAt(k);
        int index = -1;
        FUZZ_CHECK(store.OpenKey(key->name, &index) && index <= k);
        if (index != k) continue;
        for (int v = 0; v < key->values.GetCount(); ++v) {
            CeRegValueRecord* value = *key->values.GetAt(v);
            ULONG_PTR data = 0;
            DWORD type = 0;
            FUZZ_CHECK(store.QueryValue(index, value->name, &data) == S_OK);
            FUZZ_CHECK(store.QueryType(index, value->name, &type) == S_OK);
            FUZZ_CHECK(type == REG_SZ || type == REG_DWORD);
        }
    }
}

}  // namespace fuzz
