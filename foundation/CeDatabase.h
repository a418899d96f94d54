// CeDatabase: one property database, by handle, object id, name and the volume it lives on.
//
// A database object is closed (handle INVALID_HANDLE_VALUE) after construction, Close,
// DeleteDatabase and a failed open; open after a successful open. The open calls pass the
// object id in and out: an open by name fills in the id, and an open while the id is still
// set (after Create, CreateOnVolume or a failed open) opens that database by id. Closing an
// open database clears the id. The volume is the one of the last open or create call (the
// object store for the calls without a volume), and deleting the database or changing its
// information acts on that volume. Results are 1/0 truth values; seeks give 0 for no record.
#pragma once

#include <foundation/CeRecord.h>

#include <platform/propdb.h>
#include <platform/types.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

class CeDatabase {
public:
    CeDatabase();
    CeDatabase(const CeDatabase&) = delete;
    CeDatabase& operator=(const CeDatabase&) = delete;
    ~CeDatabase();

    // Opens a database of the object store by name (or by the id still held).
    bool Open(const wchar_t* name, CEPROPID sortProperty, DWORD flags, HWND notifyWindow);
    // Opens a database of the object store by object id.
    bool OpenByOid(CEOID oid, CEPROPID sortProperty, DWORD flags, HWND notifyWindow);
    // Opens a database of a volume by name (or by the id still held).
    bool OpenOnVolume(const CEGUID& volume, const wchar_t* name, CEPROPID sortProperty, DWORD flags);
    // Opens a database of a volume by object id.
    bool OpenOnVolumeByOid(const CEGUID& volume, CEOID oid, CEPROPID sortProperty, DWORD flags);
    // Creates a database in the object store; keeps its id (the database is not opened).
    bool Create(const wchar_t* name, DWORD type, WORD sortCount, const SORTORDERSPEC* sortOrders);
    // Creates a database on a volume with the name, the sort orders (at most 4) and the
    // database type passed through; keeps its id (the database is not opened).
    bool CreateOnVolume(const CEGUID& volume, const wchar_t* name, DWORD type, WORD sortCount,
                        const SORTORDERSPEC* sortOrders);
    // Closes the handle when open (clearing the id); nothing when closed.
    void Close();
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    CEOID GetOid() const { return oid_; }
    const wchar_t* GetName() const { return name_; }

    // Closes the database and deletes it from its volume; false without an id.
    bool DeleteDatabase();
    // Changes the database's information on its volume.
    bool SetInfo(const CEDBASEINFO& info);
    // SetInfo with only the last-modified time, the name (31 characters kept) or the type.
    bool SetModifiedTime(const FILETIME& time);
    bool Rename(const wchar_t* name);
    bool SetType(DWORD type);
    // The number of records (0 when the information cannot be read).
    WORD GetRecordCount() const;
    // The name of the database that holds the record, as a new system string (free it with
    // SysFreeString), or null when the id names no record of this volume.
    BSTR GetRecordDatabaseName(CEOID recordOid) const;

    // Moves the position; the object id of the record reached, 0 when none. The forms below
    // seek by object id, from the first or the last record, from the current one, or by the
    // value of the sort key given in a CEPROPVAL.
    CEOID Seek(DWORD seekType, DWORD_PTR value, DWORD* index);
    CEOID SeekToOid(CEOID oid) { return Seek(CEDB_SEEK_CEOID, oid, nullptr); }
    CEOID SeekFromBeginning(DWORD skip) { return Seek(CEDB_SEEK_BEGINNING, skip, nullptr); }
    CEOID SeekFirst() { return Seek(CEDB_SEEK_BEGINNING, 0, nullptr); }
    CEOID SeekFromEnd(DWORD back) { return Seek(CEDB_SEEK_END, back, nullptr); }
    CEOID SeekLast() { return Seek(CEDB_SEEK_END, 0, nullptr); }
    CEOID SeekRelative(LONG steps) { return Seek(CEDB_SEEK_CURRENT, static_cast<DWORD_PTR>(static_cast<DWORD>(steps)), nullptr); }
    CEOID SeekNext() { return SeekRelative(1); }
    CEOID SeekPrevious() { return SeekRelative(-1); }
    CEOID SeekValueSmaller(const CEPROPVAL* key) { return Seek(CEDB_SEEK_VALUESMALLER, reinterpret_cast<DWORD_PTR>(key), nullptr); }
    CEOID SeekValueFirstEqual(const CEPROPVAL* key) { return Seek(CEDB_SEEK_VALUEFIRSTEQUAL, reinterpret_cast<DWORD_PTR>(key), nullptr); }
    CEOID SeekValueGreater(const CEPROPVAL* key) { return Seek(CEDB_SEEK_VALUEGREATER, reinterpret_cast<DWORD_PTR>(key), nullptr); }
    CEOID SeekValueNextEqual(const CEPROPVAL* key) { return Seek(CEDB_SEEK_VALUENEXTEQUAL, reinterpret_cast<DWORD_PTR>(key), nullptr); }

    // Reads the record at the position into the record (count 0 and no list: every property);
    // the record's old block is released first. True when an id, a block and a count came back.
    bool ReadRecord(CeRecord& record, WORD count, const CEPROPID* ids);
    // Reads into the caller's LocalAlloc block, which the record takes over (its own block is
    // released first); no reallocation. False when no id or no block came back.
    bool ReadRecordInto(CeRecord& record, BYTE* buffer, DWORD bufferSize, WORD count, const CEPROPID* ids);
    // Hands every record of the database to `visit`, in the open order and in one pass, each
    // shown in `record` (its object id and properties) only while `visit` runs; the record is
    // empty afterwards. `visit` returns false to stop the walk. The position does not move; a
    // damaged record is passed over. False when the walk failed or met a damaged record.
    bool Walk(CeRecord& record, const std::function<bool(CeRecord&)>& visit);
    // Walk in the order the records were added, whatever order the database is open on: the
    // order the file keeps them in, so the cheapest walk for a caller that sorts for itself.
    bool WalkAsAdded(CeRecord& record, const std::function<bool(CeRecord&)>& visit);
    // Opens the database for a walk apart from this handle and its volume (WalkApart), which
    // may run on another thread while they serve the calling one; CloseHandle closes it. Null
    // when the volume has none to give: inside a bulk write, or for a volume without a file.
    HANDLE OpenApart();
    // Walks a database opened apart (from this database) in the order the records were added,
    // as WalkAsAdded does, seeing what was committed to the file when the walk began. False as
    // Walk.
    bool WalkApart(HANDLE apart, CeRecord& record, const std::function<bool(CeRecord&)>& visit);
    // WalkAsAdded with the records laid out on up to `threads` threads at once: `visit` gets
    // the thread's number (0 to threads - 1), the record's run (runs of consecutive records,
    // numbered in the walk's order, each walked on one thread) and the record, shown in a record
    // of that thread's own only while `visit` runs. Calls on different threads overlap: `visit`
    // must not call the platform, and guards what its threads share.
    bool WalkAsAddedOnThreads(DWORD threads, const std::function<bool(DWORD thread, DWORD run, CeRecord&)>& visit);
    // What the last of the walks above met: the records it handed to `visit`, and the error
    // that ended it early or made it pass over a damaged record (0 when it read every record).
    // Every record the program writes holds properties: one that holds none is what is left of
    // a damaged one, passed over as such (ERROR_FILE_CORRUPT).
    struct WalkResult {
        DWORD records = 0;
        DWORD error = 0;
    };
    const WalkResult& LastWalk() const { return lastWalk_; }
    // The number of records counted in the file (beyond 65535); false, with the last error, when
    // they cannot be counted (a damaged file).
    bool CountRecords(DWORD& count) const;
    // Writes the record's properties as a new record; its new id goes into the record.
    bool WriteNewRecord(CeRecord& record);
    // Writes the record's properties over the stored record of the record's id.
    bool UpdateRecord(CeRecord& record);
    // Deletes the stored record of the object id from this database.
    bool DeleteRecord(CEOID oid);

    // Closes the second handle when it is open.
    void CloseSecondHandle();

private:
    void SetName(const wchar_t* name);
    // Walks through `walk` (CeWalkDatabase or CeWalkDatabaseApart) with the record shown,
    // noting the result.
    bool WalkHandle(HANDLE handle, CeRecord& record, const std::function<bool(CeRecord&)>& visit,
                    BOOL (*walk)(HANDLE, CEDB_WALKPROC, void*) = CeWalkDatabase);
    // Notes a walk's result from the walk's return, the records it handed out and whether it
    // passed over a record without properties.
    bool NoteWalk(BOOL walked, DWORD records, bool passedOver = false);

    HANDLE handle_;
    CEOID oid_;
    CEGUID volume_;
    wchar_t name_[256];
    HANDLE secondHandle_;
    WalkResult lastWalk_;
};

// Walks the database as added on up to `threads` threads (WalkAsAddedOnThreads), each thread
// with a `State` of its own, and returns what `take(state, out, record)` put into each run's
// `Out`, in the walk's order. `take` runs on several threads at once: see there. What was
// taken before a failed walk is returned all the same.
template <class Out, class State, class Take>
std::vector<Out> CollectRunsOnThreads(CeDatabase& database, DWORD threads, Take&& take) {
    // Each thread's state on cache lines of its own (see WalkAsAddedOnThreads).
    struct alignas(64) Thread {
        State state;
        std::vector<std::pair<DWORD, Out>> runs;
    };
    std::vector<Thread> each(std::max<DWORD>(threads, 1));
    database.WalkAsAddedOnThreads(threads, [&](DWORD thread, DWORD run, CeRecord& read) {
        Thread& mine = each[thread];
        if (mine.runs.empty() || mine.runs.back().first != run) mine.runs.emplace_back(run, Out());
        take(mine.state, mine.runs.back().second, read);
        return true;
    });
    std::vector<std::pair<DWORD, Out*>> order;
    for (Thread& thread : each)
        for (auto& [run, out] : thread.runs) order.emplace_back(run, &out);
    std::sort(order.begin(), order.end());
    std::vector<Out> outs;
    outs.reserve(order.size());
    for (auto& [run, out] : order) outs.push_back(std::move(*out));
    return outs;
}
