// Moving a database handle's position.
#include "propdb/database_handle.h"

#include <platform/errors.h>

#include <optional>

using namespace platform;
using namespace platform::propdb;

namespace {

// The store's ids run from 1 to 4294967294, so this value never matches a real record.
constexpr CEOID kAfterEveryOid = 0xFFFFFFFF;  // no record has it: (key, it) follows every entry of key

// The seeks that start a walk or a look-up see what other processes have changed since; the
// stepping ones keep the view the walk started with, so that a walk costs no look at the file.
bool StartsAfresh(DWORD type, DWORD_PTR value) {
    // CEDB_SEEK_BEGINNING with 0 starts a walk and refreshes; with n > 0 it steps within the walk
    // and does not.
    switch (type) {
    case CEDB_SEEK_BEGINNING:
        return value == 0;
    case CEDB_SEEK_CURRENT:
    case CEDB_SEEK_VALUENEXTEQUAL:
        return false;
    default:
        return true;
    }
}

bool IsValueSeek(DWORD type) {
    return type == CEDB_SEEK_VALUESMALLER || type == CEDB_SEEK_VALUEFIRSTEQUAL || type == CEDB_SEEK_VALUEGREATER ||
           type == CEDB_SEEK_VALUENEXTEQUAL;
}

// An out-of-range position gives no target. With size 5, both 5 and -1 give nullopt.
std::optional<std::size_t> InRange(std::int64_t position, std::size_t size) {
    if (position < 0 || static_cast<std::uint64_t>(position) >= size) return std::nullopt;
    return static_cast<std::size_t>(position);
}

std::optional<std::size_t> SeekByValue(DWORD type, const SortKey& key, const OrderIndex& index,
                                       const DatabaseHandle::Place& here) {
    std::size_t size = index.Size();
    auto keyAt = [&](std::size_t p) -> const SortKey& { return index.At(p).key; };
    switch (type) {
    case CEDB_SEEK_VALUEFIRSTEQUAL: {
        // LowerBound with oid 0 finds the first entry whose key is not below the value, so the
        // match is the first record of the equal run.
        std::size_t p = index.LowerBound(key, 0);
        if (p < size && CompareKeys(keyAt(p), key) == 0) return p;
        return std::nullopt;
    }
    case CEDB_SEEK_VALUENEXTEQUAL: {
        // Only the entry right after the current one is checked, so repeated calls walk an equal
        // run and fail at its end.
        std::size_t p = here.onRecord ? here.position + 1 : here.position;
        if (p < size && CompareKeys(keyAt(p), key) == 0) return p;
        return std::nullopt;
    }
    case CEDB_SEEK_VALUEGREATER: {
        // With the highest oid, LowerBound skips the whole equal run. A keyless entry found there
        // means no record has a greater key.
        std::size_t p = index.LowerBound(key, kAfterEveryOid);
        if (p < size && keyAt(p).present) return p;
        return std::nullopt;
    }
    default: {  // CEDB_SEEK_VALUESMALLER: the first record of the run just below the value
        // p is the first entry at or above the value, so p - 1 is the last entry below it. With
        // keys 1,1,2,2,3 and value 3, p is 4, keyAt(3) is 2, and the result is 2.
        std::size_t p = index.LowerBound(key, 0);
        // Nothing sorts below the value.
        if (p == 0) return std::nullopt;
        return index.LowerBound(keyAt(p - 1), 0);
    }
    }
}

}  // namespace

CEOID CeSeekDatabase(HANDLE hDatabase, DWORD dwSeekType, DWORD_PTR dwValue, LPDWORD lpdwIndex) {
    HandleAccess handle(hDatabase);
    if (!handle) return 0;
    // The refresh must come before Table, so that a cache dropped for a change made elsewhere is
    // loaded again.
    if (StartsAfresh(dwSeekType, dwValue)) handle.GetVolume().Refresh();
    TableCache* table = handle.Table();
    if (!table) return 0;

    SortKey valueKey;
    if (IsValueSeek(dwSeekType)) {
        // In the order of addition OrderOf is null, so every value seek on such a handle fails.
        const SORTORDERSPEC* order = table->OrderOf(handle->SortProperty());
        const auto* value = reinterpret_cast<const CEPROPVAL*>(dwValue);
        if (!order || !value || !KeyOfValue(*value, *order, valueKey)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
    }

    const OrderIndex& index = table->Index(handle->SortProperty());
    std::size_t size = index.Size();
    // The same DWORD is read as an object id, a count, or below as a signed step.
    auto count = static_cast<DWORD>(dwValue);
    std::optional<std::size_t> target;
    switch (dwSeekType) {
    case CEDB_SEEK_CEOID:
        // Searching with the record's own key and oid lands on that record's entry. An id this
        // table does not hold gives no target.
        if (const std::string* data = table->Find(count))
            target = index.LowerBound(table->KeyOf(*data, handle->SortProperty()), count);
        break;
    case CEDB_SEEK_BEGINNING:
        target = InRange(count, size);
        break;
    case CEDB_SEEK_END:
        // A count of 0 gives the last record. With size 5 and count 1 the target is 3.
        target = InRange(static_cast<std::int64_t>(size) - 1 - count, size);
        break;
    case CEDB_SEEK_CURRENT: {
        // The DWORD is reinterpreted as signed, so 0xFFFFFFFF steps back by one.
        auto step = static_cast<LONG>(count);
        DatabaseHandle::Place here = handle->Locate(*table, index);
        auto from = static_cast<std::int64_t>(here.position);
        // From a gap before position p, a step of -1 goes to p - 1 and a step of 0 finds nothing.
        if (here.onRecord)
            target = InRange(from + step, size);
        else if (step != 0)  // from a gap, one step forward is the record after it
            target = InRange(step > 0 ? from + step - 1 : from + step, size);
        break;
    }
    case CEDB_SEEK_VALUESMALLER:
    case CEDB_SEEK_VALUEFIRSTEQUAL:
    case CEDB_SEEK_VALUEGREATER:
    case CEDB_SEEK_VALUENEXTEQUAL:
        target = SeekByValue(dwSeekType, valueKey, index, handle->Locate(*table, index));
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }

    // Every failed seek leaves the handle at the end, with ERROR_SEEK set.
    if (!target) {
        handle->MoveToEnd();
        SetLastError(ERROR_SEEK);
        return 0;
    }
    // The index reported is the target's position in the handle's sort order.
    if (lpdwIndex) *lpdwIndex = static_cast<DWORD>(*target);
    return handle->MoveTo(index, *target);
}
