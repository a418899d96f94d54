/*
 * Wraps one property database on a volume, keeping its handle, oid, name and volume for the info
 * calls that follow. Each Open variant closes first and then opens by name or by oid. Reads and
 * writes move properties through CeRecord. Every walk shows each record's properties in a CeRecord
 * only during its visit, then stores the count and the error in lastWalk_ through NoteWalk.
 */
#include <foundation/CeDatabase.h>

#include <foundation/StringUtils.h>

#include <platform/platform.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cwchar>

namespace {

const CEGUID kObjectStore = {0, 0, 0, 0};

}  // namespace

CeDatabase::CeDatabase()
    : handle_(INVALID_HANDLE_VALUE), oid_(0), volume_(kObjectStore), secondHandle_(INVALID_HANDLE_VALUE) {
    // The name stays empty until Open, Create or a rename sets it.
    name_[0] = 0;
}

CeDatabase::~CeDatabase() { Close(); }

void CeDatabase::SetName(const wchar_t* name) { CopyTextN(name_, 256, name, -1); }

bool CeDatabase::Open(const wchar_t* name, CEPROPID sortProperty, DWORD flags, HWND notifyWindow) {
    // Closing first releases any handle from an earlier open before the handle is replaced.
    Close();
    SetName(name);
    volume_ = kObjectStore;
    handle_ = CeOpenDatabase(&oid_, name_, sortProperty, flags, notifyWindow);
    return IsOpen();
}

bool CeDatabase::OpenByOid(CEOID oid, CEPROPID sortProperty, DWORD flags, HWND notifyWindow) {
    Close();
    // Opening by oid leaves name_ as it was, and CeOpenDatabase receives that name_ buffer.
    oid_ = oid;
    volume_ = kObjectStore;
    handle_ = CeOpenDatabase(&oid_, name_, sortProperty, flags, notifyWindow);
    return IsOpen();
}

bool CeDatabase::OpenOnVolume(const CEGUID& volume, const wchar_t* name, CEPROPID sortProperty, DWORD flags) {
    Close();
    SetName(name);
    volume_ = volume;
    handle_ = CeOpenDatabaseEx(&volume_, &oid_, name_, sortProperty, flags, nullptr);
    return IsOpen();
}

bool CeDatabase::OpenOnVolumeByOid(const CEGUID& volume, CEOID oid, CEPROPID sortProperty, DWORD flags) {
    Close();
    oid_ = oid;
    volume_ = volume;
    handle_ = CeOpenDatabaseEx(&volume_, &oid_, name_, sortProperty, flags, nullptr);
    return IsOpen();
}

bool CeDatabase::Create(const wchar_t* name, DWORD type, WORD sortCount, const SORTORDERSPEC* sortOrders) {
    volume_ = kObjectStore;
    // Create only sets the oid; it neither opens a handle nor closes one that is already open.
    oid_ = CeCreateDatabase(name, type, sortCount, sortOrders);
    SetName(name);
    return oid_ != 0;
}

bool CeDatabase::CreateOnVolume(const CEGUID& volume, const wchar_t* name, DWORD type, WORD sortCount,
                                const SORTORDERSPEC* sortOrders) {
    CEDBASEINFO info;
    std::memset(&info, 0, sizeof info);
    info.dwFlags = CEDB_VALIDNAME | CEDB_VALIDSORTSPEC | CEDB_VALIDDBFLAGS;
    CopyTextN(info.szDbaseName, CEDB_MAXDBASENAMELEN, name, -1);
    info.dwDbaseType = type;
    info.wNumSortOrder = sortCount;
    // At most CEDB_MAXSORTORDER specs are copied, and none when sortOrders is null.
    int copied = sortCount < CEDB_MAXSORTORDER ? sortCount : CEDB_MAXSORTORDER;
    for (int i = 0; i < copied && sortOrders; ++i) info.rgSortSpecs[i] = sortOrders[i];
    volume_ = volume;
    oid_ = CeCreateDatabaseEx(&volume_, &info);
    SetName(name);
    return oid_ != 0;
}

void CeDatabase::Close() {
    if (!IsOpen()) return;
    oid_ = 0;
    CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
}

bool CeDatabase::DeleteDatabase() {
    if (oid_ == 0) return false;
    // The oid is saved first because Close sets oid_ to 0.
    CEOID oid = oid_;
    Close();
    return CeDeleteDatabaseEx(&volume_, oid) != 0;
}

// SetInfo is shared by the setters below, which zero the structure and name in dwFlags only the
// field they change.
bool CeDatabase::SetInfo(const CEDBASEINFO& info) { return CeSetDatabaseInfoEx(&volume_, oid_, &info) != 0; }

bool CeDatabase::SetModifiedTime(const FILETIME& time) {
    CEDBASEINFO info;
    std::memset(&info, 0, sizeof info);
    info.dwFlags = CEDB_VALIDMODTIME;
    info.ftLastModified = time;
    return SetInfo(info);
}

bool CeDatabase::Rename(const wchar_t* name) {
    CEDBASEINFO info;
    std::memset(&info, 0, sizeof info);
    info.dwFlags = CEDB_VALIDNAME;
    CopyTextN(info.szDbaseName, CEDB_MAXDBASENAMELEN, name, -1);
    // The stored name changes only after the database accepted the new name.
    if (!SetInfo(info)) return false;
    SetName(name);
    return true;
}

bool CeDatabase::SetType(DWORD type) {
    CEDBASEINFO info;
    std::memset(&info, 0, sizeof info);
    info.dwFlags = CEDB_VALIDTYPE;
    info.dwDbaseType = type;
    return SetInfo(info);
}

WORD CeDatabase::GetRecordCount() const {
    CEOIDINFO info;
    // The count is 0 both on failure and when the oid is not a database.
    if (!CeOidGetInfoEx(&volume_, oid_, &info) || info.wObjType != OBJTYPE_DATABASE) return 0;
    return info.infDatabase.wNumRecords;
}

BSTR CeDatabase::GetRecordDatabaseName(CEOID recordOid) const {
    CEOIDINFO info;
    // The database name is found in two steps, from the record to its parent and then from the
    // parent's info; null is returned when either object is not of the expected type.
    if (!CeOidGetInfoEx(&volume_, recordOid, &info) || info.wObjType != OBJTYPE_RECORD) return nullptr;
    CEOID parent = info.infRecord.oidParent;
    if (!CeOidGetInfoEx(&volume_, parent, &info) || info.wObjType != OBJTYPE_DATABASE) return nullptr;
    return AllocBstr(info.infDatabase.szDbaseName);
}

CEOID CeDatabase::Seek(DWORD seekType, DWORD_PTR value, DWORD* index) {
    return CeSeekDatabase(handle_, seekType, value, index);
}

bool CeDatabase::ReadRecord(CeRecord& record, WORD count, const CEPROPID* ids) {
    record.TakeReadBuffer(nullptr, 0, count);
    BYTE* buffer = nullptr;
    DWORD size = 0;
    WORD got = count;
    // CEDB_ALLOWREALLOC lets the read supply its own buffer. That buffer passes to the record
    // together with the number of properties actually read.
    CEOID oid = CeReadRecordProps(handle_, CEDB_ALLOWREALLOC, &got, ids, &buffer, &size);
    record.TakeReadBuffer(buffer, size, got);
    record.oid_ = oid;
    return oid != 0 && buffer != nullptr && got != 0;
}

bool CeDatabase::ReadRecordInto(CeRecord& record, BYTE* buffer, DWORD bufferSize, WORD count, const CEPROPID* ids) {
    record.TakeReadBuffer(buffer, bufferSize, count);
    WORD got = count;
    DWORD size = bufferSize;
    // With flags 0 the read must fit in the caller's buffer. Success needs an oid, a buffer and at
    // least one property.
    CEOID oid = CeReadRecordProps(handle_, 0, &got, ids, &record.buffer_, &size);
    record.count_ = got;
    record.oid_ = oid;
    if (oid == 0 || !record.buffer_) return false;
    return got != 0;
}

bool CeDatabase::WalkHandle(HANDLE handle, CeRecord& record, const std::function<bool(CeRecord&)>& visit,
                            BOOL (*walk)(HANDLE, CEDB_WALKPROC, void*)) {
    struct Context {
        CeRecord& record;
        const std::function<bool(CeRecord&)>& visit;
        DWORD records = 0;
        bool passedOver = false;
    } context{record, visit};
    // The C callback reaches the record and the visitor through the void* context.
    auto each = [](CEOID oid, const CEPROPVAL* props, WORD count, void* c) -> BOOL {
        auto& walk = *static_cast<Context*>(c);
        // A record without properties is counted as passed over and is not visited; the walk
        // continues.
        if (count == 0) {
            walk.passedOver = true;
            return TRUE;
        }
        ++walk.records;
        walk.record.ViewProperties(oid, props, count);
        bool goOn = walk.visit(walk.record);
        // The view is cleared after each visit, and before the walk starts, so the record never
        // keeps pointing at property memory that belongs to the walk.
        walk.record.ViewProperties(0, nullptr, 0);
        return goOn ? TRUE : FALSE;
    };
    record.ViewProperties(0, nullptr, 0);
    BOOL walked = walk(handle, each, &context);
    return NoteWalk(walked, context.records, context.passedOver);
}

bool CeDatabase::NoteWalk(BOOL walked, DWORD records, bool passedOver) {
    // A walk that passed over a record without properties ends as one that passed over a
    // damaged record.
    if (walked && passedOver) {
        SetLastError(ERROR_FILE_CORRUPT);
        walked = FALSE;
    }
    // Success stores error 0.
    lastWalk_ = {records, walked ? 0 : GetLastError()};
    // A failure without an error code gets ERROR_CAN_NOT_COMPLETE, so every failed walk leaves a
    // nonzero error.
    if (!walked && lastWalk_.error == 0) lastWalk_.error = ERROR_CAN_NOT_COMPLETE;
    return walked != FALSE;
}

bool CeDatabase::CountRecords(DWORD& count) const { return CeCountDatabaseRecords(handle_, &count) != FALSE; }

bool CeDatabase::Walk(CeRecord& record, const std::function<bool(CeRecord&)>& visit) {
    return WalkHandle(handle_, record, visit);
}

bool CeDatabase::WalkAsAdded(CeRecord& record, const std::function<bool(CeRecord&)>& visit) {
    CEOID oid = oid_;
    // A second handle is opened with sort property 0 and closed after the walk. If it cannot be
    // opened, the failure is noted with no records.
    HANDLE asAdded = CeOpenDatabaseEx(&volume_, &oid, nullptr, 0, 0, nullptr);
    if (asAdded == INVALID_HANDLE_VALUE) return NoteWalk(FALSE, 0);
    bool walked = WalkHandle(asAdded, record, visit);
    CloseHandle(asAdded);
    return walked;
}

HANDLE CeDatabase::OpenApart() {
    HANDLE apart = CeOpenDatabaseApart(handle_);
    // The invalid handle is turned into nullptr for the caller.
    return apart == INVALID_HANDLE_VALUE ? nullptr : apart;
}

bool CeDatabase::WalkApart(HANDLE apart, CeRecord& record, const std::function<bool(CeRecord&)>& visit) {
    return WalkHandle(apart, record, visit, CeWalkDatabaseApart);
}

bool CeDatabase::WalkAsAddedOnThreads(DWORD threads,
                                      const std::function<bool(DWORD thread, DWORD run, CeRecord&)>& visit) {
    // Each thread's record on cache lines of its own, so that threads showing records side by
    // side do not slow each other down.
    struct alignas(64) ThreadRecord {
        CeRecord record;
    };
    struct Context {
        std::vector<ThreadRecord> records;
        const std::function<bool(DWORD, DWORD, CeRecord&)>& visit;
        std::atomic<DWORD> handedOut{0};
        std::atomic<bool> passedOver{false};
    } context{std::vector<ThreadRecord>(std::max<DWORD>(threads, 1)), visit};
    auto each = [](DWORD thread, DWORD run, CEOID oid, const CEPROPVAL* props, WORD count, void* c) -> BOOL {
        auto& walk = *static_cast<Context*>(c);
        if (count == 0) {
            walk.passedOver.store(true, std::memory_order_relaxed);
            return TRUE;
        }
        // The counters are atomic because the callback runs on several threads. Relaxed order
        // suffices because they are loaded only after the walk call returns.
        walk.handedOut.fetch_add(1, std::memory_order_relaxed);
        CeRecord& record = walk.records[thread].record;
        record.ViewProperties(oid, props, count);
        bool goOn = walk.visit(thread, run, record);
        record.ViewProperties(0, nullptr, 0);
        return goOn ? TRUE : FALSE;
    };
    // The walk on threads takes the records as added, whatever order the handle is open on.
    BOOL walked = CeWalkDatabaseOnThreads(handle_, threads, each, &context);
    return NoteWalk(walked, context.handedOut.load(), context.passedOver.load());
}

bool CeDatabase::WriteNewRecord(CeRecord& record) {
    // Oid 0 asks for a new record, and the oid it receives is stored in the record.
    record.oid_ = CeWriteRecordProps(handle_, 0, record.count_, record.Entries());
    return record.oid_ != 0;
}

bool CeDatabase::UpdateRecord(CeRecord& record) {
    CEOID oid = CeWriteRecordProps(handle_, record.oid_, record.count_, record.Entries());
    // The update counts as successful only when the write returns the record's own oid.
    return oid != 0 && oid == record.oid_;
}

bool CeDatabase::DeleteRecord(CEOID oid) { return CeDeleteRecord(handle_, oid) != 0; }

void CeDatabase::CloseSecondHandle() {
    if (secondHandle_ != INVALID_HANDLE_VALUE) CloseHandle(secondHandle_);
    // The handle is reset to invalid, so a second call closes nothing.
    secondHandle_ = INVALID_HANDLE_VALUE;
}
