/*
 * Measures what SQLite alone, or the file system alone, takes for the same work on a volume file.
 * RawCopyMs copies the pdb_ tables into a new database, and FileCopyMs copies the file's bytes.
 * RawReadChild, run in a child process, reads two tables into memory and prints its figures. Each
 * one times with the steady clock and reports failure as -1 or as exit code 1.
 */
#include "raw_floor.h"
#include "child_run.h"
#include "finance_location.h"

#include "core/store_file.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

bool Exec(sqlite3* db, const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }

}  // namespace

double RawCopyMs(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ignored;
    // The target and its WAL and shared-memory files are removed before timing, so the copy starts
    // from an empty database.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(to.string() + suffix, ignored);
    auto start = Clock::now();
    sqlite3* db = nullptr;
    // The journal setting is applied before any table exists, then the source is attached under
    // the name source; each later step runs only while every step before it succeeded.
    bool ok = sqlite3_open_v2(to.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
              Exec(db, platform::core::kStoreJournal) &&
              Exec(db, "ATTACH DATABASE '" + from.string() + "' AS source");
    std::vector<std::string> tables;
    sqlite3_stmt* st = nullptr;
    if (ok && sqlite3_prepare_v2(db, "SELECT name, sql FROM source.sqlite_master WHERE type = 'table' AND name LIKE 'pdb_%'",
                                 -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            // Each table is created in main from the source's own CREATE statement.
            ok = ok && Exec(db, reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        }
    }
    sqlite3_finalize(st);
    // Finding no pdb_ tables counts as failure; the rows go in one transaction, so a single commit
    // writes them.
    ok = ok && !tables.empty() && Exec(db, "BEGIN");
    for (const std::string& table : tables) ok = ok && Exec(db, "INSERT INTO main." + table + " SELECT * FROM source." + table);
    ok = ok && Exec(db, "COMMIT") && Exec(db, "DETACH DATABASE source");
    sqlite3_close(db);
    return ok ? MsSince(start) : -1.0;
}

double FileCopyMs(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ignored;
    std::filesystem::remove(to, ignored);
    auto start = Clock::now();
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    // O_EXCL after the removal requires the target to be new.
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    bool ok = in >= 0 && out >= 0;
    std::vector<char> buffer(1 << 20);
    while (ok) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        // read returns 0 at the end, which is the only clean exit; a negative return or a short
        // write fails the copy.
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        ok = ::write(out, buffer.data(), static_cast<std::size_t>(got)) == got;
    }
    // fsync puts the bytes on disk before the time is taken, and a failed close also fails the
    // copy.
    ok = ok && ::fsync(out) == 0;
    if (in >= 0) ::close(in);
    if (out >= 0) ok = ::close(out) == 0 && ok;
    return ok ? MsSince(start) : -1.0;
}

int RawReadChild(const char* volumeFile) {
    auto start = Clock::now();
    const double cpuStart = ProcessCpuMs();
    sqlite3* db = nullptr;
    long rows = 0;
    // Every record's bytes land in memory, as any reader that keeps the data must have them:
    // one buffer for all (the file's size bounds them), and where each record ends.
    std::string held;
    std::vector<std::size_t> ends;
    std::error_code unknown;
    // One reserve of the file's size, so appending rarely reallocates during the timed reads.
    held.reserve(static_cast<std::size_t>(std::filesystem::file_size(volumeFile, unknown)));
    int rc = sqlite3_open_v2(volumeFile, &db, SQLITE_OPEN_READONLY, nullptr);
    for (const char* sql : {"SELECT oid, name, type, flags, modified, sort_orders FROM pdb_databases",
                            "SELECT oid, parent, data FROM pdb_objects"}) {
        sqlite3_stmt* st = nullptr;
        // rc carries the first failure of the open or a prepare; after it nothing more is prepared
        // or stepped.
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        const int columns = st ? sqlite3_column_count(st) : 0;
        while (rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
            ++rows;
            // Each column as what it holds: a number asked for as bytes would be turned into
            // text first, which is no part of reading the file.
            for (int c = 0; c < columns; ++c) {
                if (sqlite3_column_type(st, c) == SQLITE_INTEGER) {
                    const sqlite3_int64 number = sqlite3_column_int64(st, c);
                    // An integer goes in as its eight raw bytes.
                    held.append(reinterpret_cast<const char*>(&number), sizeof number);
                    continue;
                }
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(st, c));
                // A NULL column gives no pointer and zero bytes, so nothing is appended.
                held.append(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(st, c)));
            }
            // ends[k] is the offset just past row k in held.
            ends.push_back(held.size());
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    // DoNotOptimize keeps both buffers observed, so the copies into them can't be dropped.
    benchmark::DoNotOptimize(held.data());
    benchmark::DoNotOptimize(ends.data());
    std::printf("%.3f %.3f %.0f %ld\n", MsSince(start), ProcessCpuMs() - cpuStart, PeakResidentMegabytes() * 1024.0,
                rows);
    // Exit 0 needs the open and both prepares to have succeeded and at least one row to have been
    // read.
    return rc == SQLITE_OK && rows > 0 ? 0 : 1;
}
