// Walking a database's records in one pass.
#include "propdb/database_handle.h"
#include "propdb/properties.h"

#include <platform/errors.h>

#include <functional>
#include <vector>

using namespace platform;
using namespace platform::propdb;

namespace {

// Lays out one stored record and hands it to the walk's callback.
class WalkVisit {
public:
    WalkVisit(CEDB_WALKPROC proc, void* context) : proc_(proc), context_(context) {}

    // False when the walk ends here: the callback said so, or the record is damaged (error_).
    bool operator()(CEOID oid, std::string_view data) {
        if (!layout_.Plan(data, nullptr, 0)) {
            error_ = ERROR_FILE_CORRUPT;
            return false;
        }
        buffer_.resize((layout_.Size() + sizeof(CEPROPVAL) - 1) / sizeof(CEPROPVAL));
        if (layout_.Size() > 0) layout_.Fill(reinterpret_cast<BYTE*>(buffer_.data()));
        return proc_(oid, buffer_.data(), layout_.Count(), context_) != FALSE;
    }
    DWORD Error() const { return error_; }

private:
    CEDB_WALKPROC proc_;
    void* context_;
    ReadLayout layout_;
    std::vector<CEPROPVAL> buffer_;  // CEPROPVAL-aligned room for the entries and their data
    DWORD error_ = 0;
};

BOOL Done(DWORD error) {
    if (error == 0) return TRUE;
    SetLastError(error);
    return FALSE;
}

}  // namespace

BOOL CeWalkDatabase(HANDLE hDatabase, CEDB_WALKPROC proc, void* context) {
    if (!proc) return Done(ERROR_INVALID_PARAMETER);
    HandleAccess handle(hDatabase);
    if (!handle) return FALSE;
    Volume& volume = handle.GetVolume();
    volume.Refresh();
    WalkVisit visit(proc, context);

    if (handle->SortProperty() == 0) {
        // The order of addition is the order of object ids, the order the file keeps them in.
        DatabaseInfo info;
        DWORD error = volume.Store().GetDatabase(handle->Database(), info);
        if (error) return Done(error == ERROR_FILE_NOT_FOUND ? ERROR_INVALID_HANDLE : error);
        error = volume.Store().WalkRecords(handle->Database(), std::ref(visit));
        return Done(visit.Error() ? visit.Error() : error);
    }

    // A sort order: its index over the cached records, taken as it stands now; a record the
    // callback removes is passed over.
    TableCache* table = handle.Table();
    if (!table) return FALSE;
    const OrderIndex& index = table->Index(handle->SortProperty());
    std::vector<CEOID> order;
    order.reserve(index.Size());
    for (std::size_t i = 0; i < index.Size(); ++i) order.push_back(index.At(i).oid);
    for (CEOID oid : order) {
        DWORD error = 0;
        table = volume.Table(handle->Database(), error);  // the callback's changes may have dropped it
        if (!table) return Done(error);
        const std::string* data = table->Find(oid);
        if (data && !visit(oid, *data)) break;
    }
    return Done(visit.Error());
}
