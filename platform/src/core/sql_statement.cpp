/*
 * Wraps one prepared SQLite statement. The constructor prepares it and keeps the result code, the
 * Bind calls chain by returning *this, and Step and Run execute it. The column readers copy values
 * out of the current row, and the destructor finalizes the statement.
 */
#include "core/sql_statement.h"

namespace platform::core {

SqlStatement::SqlStatement(sqlite3* db, const char* sql) {
    // The code is kept so that Step can report it when preparation failed.
    prepared_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    if (prepared_ != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

SqlStatement::~SqlStatement() { sqlite3_finalize(stmt_); }

SqlStatement& SqlStatement::Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
    return *this;
}

SqlStatement& SqlStatement::BindText(int index, std::string_view utf8) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive the call.
    sqlite3_bind_text(stmt_, index, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    return *this;
}

SqlStatement& SqlStatement::BindBlob(int index, std::string_view bytes) {
    // A zero-length blob is still a blob, not NULL.
    sqlite3_bind_blob(stmt_, index, bytes.empty() ? "" : bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    return *this;
}

// Without a statement, every Step returns the stored preparation error instead of calling SQLite.
int SqlStatement::Step() { return stmt_ ? sqlite3_step(stmt_) : prepared_; }

// A statement that yields a row makes this false.
bool SqlStatement::Run() { return Step() == SQLITE_DONE; }

std::int64_t SqlStatement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string SqlStatement::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // The length is read after the text, so it matches the UTF-8 form; a NULL column gives an
    // empty string.
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

std::string SqlStatement::Blob(int column) const {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
    return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

bool SqlStatement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

}  // namespace platform::core
