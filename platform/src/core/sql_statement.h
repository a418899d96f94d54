// A prepared SQLite statement that finalizes itself, with the bindings and columns the layer uses.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::core {

class SqlStatement {
public:
    // Prepares `sql` on `db`; ok() tells whether that worked.
    SqlStatement(sqlite3* db, const char* sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    bool ok() const { return stmt_ != nullptr; }

    // Bindings by 1-based index; texts and blobs are copied.
    SqlStatement& Bind(int index, std::int64_t value);
    SqlStatement& BindText(int index, std::string_view utf8);
    SqlStatement& BindBlob(int index, std::string_view bytes);

    // SQLITE_ROW, SQLITE_DONE or an error code (the preparation's, when it failed: a schema that
    // could not be read while another connection held the file, say).
    int Step();
    // Runs a statement that returns no rows: true when it completed.
    bool Run();

    std::int64_t Int(int column) const;
    std::string Text(int column) const;
    std::string Blob(int column) const;
    bool IsNull(int column) const;

private:
    sqlite3_stmt* stmt_ = nullptr;
    int prepared_ = SQLITE_OK;
};

}  // namespace platform::core
