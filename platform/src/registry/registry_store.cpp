/*
 * Keeps registry keys and values in two SQLite tables, where each key row points at its parent
 * row. Every name is stored twice, as written and in folded form, and UNIQUE(parent, folded) and
 * UNIQUE(key, folded) make look-ups by the folded form find at most one row. Reads treat
 * SQLITE_DONE as "no such row" and any other step result as ERROR_CANTREAD. Writes run inside a
 * core::StoreTransaction and report failures through core::WriteErrorOf. Enumeration walks rows in
 * id order with OFFSET, so entries come back in creation order.
 */
#include "registry/registry_store.h"

#include "core/casefold.h"
#include "core/sql_statement.h"
#include "core/store_file.h"
#include "core/store_transaction.h"

#include <platform/errors.h>
#include <platform/utf16.h>

namespace platform::registry {

namespace {

using core::SqlStatement;

// Ids are never reused (AUTOINCREMENT), so a handle on a deleted key can never reach another.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS registry_keys(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    parent INTEGER,
    name TEXT NOT NULL,
    folded TEXT NOT NULL,
    UNIQUE(parent, folded));
INSERT OR IGNORE INTO registry_keys(id, parent, name, folded) VALUES
    (1, NULL, 'HKEY_CLASSES_ROOT', 'HKEY_CLASSES_ROOT'),
    (2, NULL, 'HKEY_CURRENT_USER', 'HKEY_CURRENT_USER'),
    (3, NULL, 'HKEY_LOCAL_MACHINE', 'HKEY_LOCAL_MACHINE'),
    (4, NULL, 'HKEY_USERS', 'HKEY_USERS');
CREATE TABLE IF NOT EXISTS registry_values(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    key INTEGER NOT NULL,
    name TEXT NOT NULL,
    folded TEXT NOT NULL,
    type INTEGER NOT NULL,
    data BLOB NOT NULL,
    UNIQUE(key, folded));
)sql";

// The result of a step that gave no row: the end of the rows is `missing`, anything else a failed
// read.
DWORD NoRow(int step, DWORD missing) { return step == SQLITE_DONE ? missing : ERROR_CANTREAD; }

// A look-up of `key`'s rows that found none: `missing` while the key is there.
DWORD NoRowOf(sqlite3* db, int step, KeyId key, DWORD missing) {
    // This is reached only after a look-up by `key` found no row. It then checks whether the key
    // itself still exists, so a deleted key reports ERROR_KEY_DELETED instead of `missing`. For
    // example, ReadValueAt on a key deleted through another handle gives ERROR_KEY_DELETED, not
    // ERROR_NO_MORE_ITEMS.
    if (step != SQLITE_DONE) return ERROR_CANTREAD;
    DWORD error = CheckKey(db, key);
    return error ? error : missing;
}

DWORD FindChild(sqlite3* db, KeyId parent, const std::wstring& name, KeyId& child) {
    // The match is on the folded name, so two spellings that fold alike find the same single
    // child.
    SqlStatement find(db, "SELECT id FROM registry_keys WHERE parent = ? AND folded = ?");
    int step = find.Bind(1, parent).BindText(2, FoldedName(name)).Step();
    if (step != SQLITE_ROW) return NoRow(step, ERROR_FILE_NOT_FOUND);
    child = find.Int(0);
    return ERROR_SUCCESS;
}

// The column order name, type, data must match the SELECT in both ReadValue and ReadValueAt.
void ReadValueRow(const SqlStatement& row, StoredValue& out) {
    out.name = FromUtf8(row.Text(0));
    out.type = static_cast<DWORD>(row.Int(1));
    out.data = row.Blob(2);
}

}  // namespace

sqlite3* RegistryStore() { return core::ObjectStoreWithSchema(kSchema); }

std::vector<std::wstring> SplitKeyPath(const wchar_t* path) {
    std::vector<std::wstring> parts;
    std::wstring current;
    // A null path gives no parts. Repeated, leading and trailing backslashes add no empty parts,
    // so "\A\\B\" splits into {"A", "B"}.
    for (const wchar_t* p = path; p && *p; ++p) {
        if (*p == L'\\') {
            if (!current.empty()) parts.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(*p);
        }
    }
    if (!current.empty()) parts.push_back(std::move(current));
    return parts;
}

std::string FoldedName(std::wstring_view name) {
    std::wstring folded(name);
    // Each wchar_t is folded on its own by core::ToUpperChar and then encoded as UTF-8. This is
    // the form stored in the folded columns and bound in every look-up.
    for (wchar_t& c : folded) c = core::ToUpperChar(c);
    return ToUtf8(folded);
}

DWORD CheckKey(sqlite3* db, KeyId key) {
    SqlStatement find(db, "SELECT 1 FROM registry_keys WHERE id = ?");
    int step = find.Bind(1, key).Step();
    // Only the existence of the row is checked. A failed step gives ERROR_CANTREAD rather than a
    // deleted key.
    return step == SQLITE_ROW ? ERROR_SUCCESS : NoRow(step, ERROR_KEY_DELETED);
}

DWORD FindKey(sqlite3* db, KeyId parent, const std::vector<std::wstring>& path, KeyId& out) {
    // The walk goes one component at a time from `parent`, and an empty path yields `parent`
    // itself. Whether `parent` exists is not checked here, so callers run CheckKey first.
    KeyId key = parent;
    for (const auto& part : path)
        if (DWORD error = FindChild(db, key, part, key)) return error;
    out = key;
    return ERROR_SUCCESS;
}

DWORD CreateKey(sqlite3* db, KeyId parent, const std::vector<std::wstring>& path, KeyId* out, bool* created) {
    // A key that is there is opened without the store's write lock, which another process may
    // hold a while: opening the settings to read them waits for no writer.
    KeyId found = 0;
    // CheckKey comes first because FindKey on an empty path would report a deleted parent as
    // found.
    if (CheckKey(db, parent) == ERROR_SUCCESS && FindKey(db, parent, path, found) == ERROR_SUCCESS) {
        *created = false;
        *out = found;
        return ERROR_SUCCESS;
    }
    core::StoreTransaction transaction(db);
    if (!transaction.ok()) return core::WriteErrorOf(db);
    // The parent is checked again under the transaction, because it may have been deleted between
    // the read above and the start of the write.
    if (DWORD error = CheckKey(db, parent)) return error;
    KeyId key = parent;
    *created = false;
    for (const auto& part : path) {
        KeyId child = 0;
        DWORD error = FindChild(db, key, part, child);
        // Only a missing child leads to an insert. A failed read ends the whole creation with its
        // error.
        if (error && error != ERROR_FILE_NOT_FOUND) return error;
        *created = error == ERROR_FILE_NOT_FOUND;
        if (*created) {
            SqlStatement insert(db, "INSERT INTO registry_keys(parent, name, folded) VALUES (?, ?, ?)");
            if (!insert.Bind(1, key).BindText(2, ToUtf8(part)).BindText(3, FoldedName(part)).Run()) return core::WriteErrorOf(db);
            // The new row's id becomes the parent of the next component.
            child = sqlite3_last_insert_rowid(db);
        }
        key = child;
    }
    if (!transaction.Commit()) return core::WriteErrorOf(db);
    *out = key;
    return ERROR_SUCCESS;
}

DWORD DeleteKeyTree(sqlite3* db, KeyId key) {
    core::StoreTransaction transaction(db);
    if (!transaction.ok()) return core::WriteErrorOf(db);
    // The recursive query gathers `key` and every key below it by following parent links. Both
    // statements compute this tree from registry_keys, so values are deleted first. If keys went
    // first, the values of descendants could no longer be reached.
    constexpr const char* kTree =
        "WITH RECURSIVE tree(id) AS (SELECT ? UNION ALL SELECT k.id FROM registry_keys k JOIN tree ON k.parent = tree.id) ";
    SqlStatement values(db, (std::string(kTree) + "DELETE FROM registry_values WHERE key IN (SELECT id FROM tree)").c_str());
    SqlStatement keys(db, (std::string(kTree) + "DELETE FROM registry_keys WHERE id IN (SELECT id FROM tree)").c_str());
    if (!values.Bind(1, key).Run() || !keys.Bind(1, key).Run()) return core::WriteErrorOf(db);
    return transaction.Commit() ? ERROR_SUCCESS : core::WriteErrorOf(db);
}

DWORD ReadValue(sqlite3* db, KeyId key, std::wstring_view name, StoredValue& out) {
    // The returned name is the stored spelling, which may differ in case from the name asked for.
    SqlStatement find(db, "SELECT name, type, data FROM registry_values WHERE key = ? AND folded = ?");
    int step = find.Bind(1, key).BindText(2, FoldedName(name)).Step();
    if (step != SQLITE_ROW) return NoRowOf(db, step, key, ERROR_FILE_NOT_FOUND);
    ReadValueRow(find, out);
    return ERROR_SUCCESS;
}

DWORD ReadValueAt(sqlite3* db, KeyId key, DWORD index, StoredValue& out) {
    // For example, index 2 gives the third value created. Updating a value keeps its id and so its
    // place, while deleting one moves each later value down one index.
    SqlStatement find(db, "SELECT name, type, data FROM registry_values WHERE key = ? ORDER BY id LIMIT 1 OFFSET ?");
    int step = find.Bind(1, key).Bind(2, index).Step();
    if (step != SQLITE_ROW) return NoRowOf(db, step, key, ERROR_NO_MORE_ITEMS);
    ReadValueRow(find, out);
    return ERROR_SUCCESS;
}

DWORD WriteValue(sqlite3* db, KeyId key, std::wstring_view name, DWORD type, std::string_view data) {
    core::StoreTransaction transaction(db);
    if (!transaction.ok()) return core::WriteErrorOf(db);
    // The key is checked inside the transaction so that no value is attached to a key that has
    // gone.
    if (DWORD error = CheckKey(db, key)) return error;
    // An existing value keeps its place in the enumeration order and its spelling.
    SqlStatement write(db,
                       "INSERT INTO registry_values(key, name, folded, type, data) VALUES (?, ?, ?, ?, ?) "
                       "ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, data = excluded.data");
    write.Bind(1, key).BindText(2, ToUtf8(name)).BindText(3, FoldedName(name)).Bind(4, type).BindBlob(5, data);
    if (!write.Run()) return core::WriteErrorOf(db);
    return transaction.Commit() ? ERROR_SUCCESS : core::WriteErrorOf(db);
}

DWORD DeleteValue(sqlite3* db, KeyId key, std::wstring_view name) {
    core::StoreTransaction transaction(db);
    if (!transaction.ok()) return core::WriteErrorOf(db);
    SqlStatement remove(db, "DELETE FROM registry_values WHERE key = ? AND folded = ?");
    if (!remove.Bind(1, key).BindText(2, FoldedName(name)).Run()) return core::WriteErrorOf(db);
    // A count of zero changes means no value of that name was deleted. NoRowOf then tells a
    // missing value from a deleted key.
    if (sqlite3_changes(db) == 0) return NoRowOf(db, SQLITE_DONE, key, ERROR_FILE_NOT_FOUND);
    return transaction.Commit() ? ERROR_SUCCESS : core::WriteErrorOf(db);
}

DWORD ReadSubkeyNameAt(sqlite3* db, KeyId key, DWORD index, std::wstring& name) {
    SqlStatement find(db, "SELECT name FROM registry_keys WHERE parent = ? ORDER BY id LIMIT 1 OFFSET ?");
    int step = find.Bind(1, key).Bind(2, index).Step();
    if (step != SQLITE_ROW) return NoRowOf(db, step, key, ERROR_NO_MORE_ITEMS);
    name = FromUtf8(find.Text(0));
    return ERROR_SUCCESS;
}

DWORD CountKey(sqlite3* db, KeyId key, KeyCounts& out) {
    if (DWORD error = CheckKey(db, key)) return error;
    // SQLite's length() counts characters for TEXT and bytes for a BLOB. coalesce turns the NULL
    // max() of an empty set into 0.
    SqlStatement keys(db, "SELECT count(*), coalesce(max(length(name)), 0) FROM registry_keys WHERE parent = ?");
    SqlStatement values(db,
                        "SELECT count(*), coalesce(max(length(name)), 0), coalesce(max(length(data)), 0) "
                        "FROM registry_values WHERE key = ?");
    // An aggregate query always yields one row, so any other step result is a read failure.
    if (keys.Bind(1, key).Step() != SQLITE_ROW || values.Bind(1, key).Step() != SQLITE_ROW) return ERROR_CANTREAD;
    out.subkeys = static_cast<DWORD>(keys.Int(0));
    out.maxSubkeyName = static_cast<DWORD>(keys.Int(1));
    out.values = static_cast<DWORD>(values.Int(0));
    out.maxValueName = static_cast<DWORD>(values.Int(1));
    out.maxValueData = static_cast<DWORD>(values.Int(2));
    return ERROR_SUCCESS;
}

}  // namespace platform::registry
