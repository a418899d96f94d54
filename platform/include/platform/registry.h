// The registry: keys under four predefined roots, each with named values of a type.
//
// It lives in the object store, so every process on the same device folder sees the same keys;
// a change is durable once its call returns. Key and value names match without regard to case
// ("SOFTWARE\ORVIK\PURSA" and "Software\Orvik\Pursa" are one key); a key or value keeps the
// spelling it was created with. Key paths separate their components with '\'.
//
// Value data are bytes. For the text types (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ) the program's
// buffers hold wchar_t text while sizes count the bytes of that text in UTF-16 (2 per 16-bit
// unit), as the device counts them: a REG_SZ of "abc" with its terminator is 8 bytes. A query
// buffer of 4 bytes or fewer may be a number rather than text: it takes a text only when the
// text's wchar_t characters fit in it (else ERROR_MORE_DATA). Calls return ERROR_SUCCESS or an
// error code (they do not set the last error).
//
// A call the object store cannot serve fails with why, never as a missing key or value:
// ERROR_SHARING_VIOLATION while another process holds the store's write lock for longer than the
// layer waits (every write, and a process's first call, which readies the registry's tables),
// ERROR_FILE_CORRUPT, ERROR_DISK_FULL, ERROR_ACCESS_DENIED, or ERROR_CANTREAD / ERROR_CANTWRITE.
#pragma once

#include <platform/handle.h>
#include <platform/types.h>

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000002u)))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000003u)))

using PHKEY = HKEY*;
using REGSAM = DWORD;

#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u
#define REG_BINARY 3u
#define REG_DWORD 4u
#define REG_MULTI_SZ 7u

#define REG_CREATED_NEW_KEY 1u
#define REG_OPENED_EXISTING_KEY 2u

#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_READ 0x20019u
#define KEY_WRITE 0x20006u
#define KEY_ALL_ACCESS 0xF003Fu

// Opens `subKey` below `key`, creating it and every missing key on the way; *disposition (when
// given) gets REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY. A null or empty `subKey` opens `key`
// itself again. The access mask, class and options are accepted and not enforced (the device
// does not either). ERROR_KEY_DELETED when `key` was deleted meanwhile. A key that is there is
// opened without a write, so without a wait for another process that writes to the store.
LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM access,
                     SECURITY_ATTRIBUTES* security, PHKEY result, LPDWORD disposition);

// Opens an existing key; ERROR_FILE_NOT_FOUND when it is missing.
LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result);

// Closes a key opened by the two calls above (closing a root does nothing);
// ERROR_INVALID_HANDLE for anything else.
LONG RegCloseKey(HKEY key);

// Values are durable as soon as they are written, so this only checks the handle.
LONG RegFlushKey(HKEY key);

// Reads a value (a null or empty name is the key's unnamed value). ERROR_FILE_NOT_FOUND when it
// is missing. *type gets its type when `type` is given. With `data` null, *size gets the size.
// With `data`, *size is the buffer's size in bytes (UTF-16 bytes for text, see above): when the
// value is larger the call copies nothing and returns ERROR_MORE_DATA with the size needed in
// *size; otherwise it copies the value and sets *size to its size. `data` without `size` is
// ERROR_INVALID_PARAMETER.
LONG RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);

// Writes a value of `size` bytes (UTF-16 bytes for the text types: `data` then points to
// wchar_t text of that many UTF-16 units), replacing any value of that name.
// ERROR_INVALID_PARAMETER for data null with a size.
LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);

// Deletes a value; ERROR_FILE_NOT_FOUND when it is missing.
LONG RegDeleteValueW(HKEY key, LPCWSTR name);

// Deletes `subKey` below `key` with all its subkeys and values; ERROR_FILE_NOT_FOUND when it is
// missing, ERROR_ACCESS_DENIED for a root. Handles still open on deleted keys fail from then on
// with ERROR_KEY_DELETED.
LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey);

// Counts of a key: subkeys, the longest subkey name (characters), values, the longest value name
// (characters) and the largest value (bytes). Every pointer may be null. The key has no class:
// *classLength becomes 0 and `keyClass` an empty text. *lastWrite gets 0.
LONG RegQueryInfoKeyW(HKEY key, LPWSTR keyClass, LPDWORD classLength, LPDWORD reserved, LPDWORD subKeys,
                      LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values, LPDWORD maxValueNameLength,
                      LPDWORD maxValueLength, LPDWORD securityDescriptor, LPFILETIME lastWrite);

// The name of the subkey at `index` (in the order the subkeys were created). *nameLength is the
// buffer's capacity in characters and gets the name's length without terminator; a name that does
// not fit gives ERROR_MORE_DATA and nothing copied. ERROR_NO_MORE_ITEMS past the last subkey.
LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD reserved, LPWSTR keyClass,
                   LPDWORD classLength, LPFILETIME lastWrite);

// The value at `index` (in the order the values were created): its name as RegEnumKeyExW, and
// its type and data as RegQueryValueExW. ERROR_NO_MORE_ITEMS past the last value.
LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD reserved, LPDWORD type,
                   LPBYTE data, LPDWORD dataSize);
