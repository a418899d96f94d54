// A store that fails reads: while a RefusedReads lives, the object store's connection refuses
// every statement that reads `table`, as a store that is busy or cannot be read would.
#pragma once

#include "core/store_file.h"

#include <sqlite3.h>

#include <cstring>

class RefusedReads {
public:
    explicit RefusedReads(const char* table) : table_(table) {
        std::lock_guard guard(platform::core::StoreLock());
        sqlite3_set_authorizer(platform::core::ObjectStore(), &Refuse, this);
    }
    ~RefusedReads() {
        std::lock_guard guard(platform::core::StoreLock());
        sqlite3_set_authorizer(platform::core::ObjectStore(), nullptr, nullptr);
    }
    RefusedReads(const RefusedReads&) = delete;
    RefusedReads& operator=(const RefusedReads&) = delete;

private:
    static int Refuse(void* self, int action, const char* table, const char*, const char*, const char*) {
        bool refused = action == SQLITE_READ && table && std::strcmp(table, static_cast<RefusedReads*>(self)->table_) == 0;
        return refused ? SQLITE_DENY : SQLITE_OK;
    }

    const char* table_;
};
