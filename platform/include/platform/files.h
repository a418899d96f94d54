// The device's file system: files, folders and searches on device paths ("\My Documents\x.qif").
//
// A device path is resolved one component at a time without regard to case and never leaves the
// device folder (see host.h): ".." and links give ERROR_ACCESS_DENIED. Paths of MAX_PATH
// characters or more give ERROR_FILENAME_EXCED_RANGE. Every call that fails sets the last error.
#pragma once

#include <platform/create_disposition.h>
#include <platform/handle.h>
#include <platform/types.h>

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u

#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100u
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu

#define FILE_BEGIN 0u
#define FILE_CURRENT 1u
#define FILE_END 2u
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu
#define INVALID_FILE_SIZE 0xFFFFFFFFu

// The information record of an open file (the handheld's form, with the object id last).
struct BY_HANDLE_FILE_INFORMATION {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD dwVolumeSerialNumber;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD nNumberOfLinks;
    DWORD nFileIndexHigh;
    DWORD nFileIndexLow;
    DWORD dwOID;
};
using LPBY_HANDLE_FILE_INFORMATION = BY_HANDLE_FILE_INFORMATION*;

// One entry found by FindFirstFileW/FindNextFileW (the handheld's form).
struct WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwOID;
    WCHAR cFileName[MAX_PATH];
};
using LPWIN32_FIND_DATAW = WIN32_FIND_DATAW*;

// Opens or creates a file. `access` is a mix of GENERIC_READ and GENERIC_WRITE (0 opens for
// queries only); `share` says what later opens of the same file may do (FILE_SHARE_READ,
// FILE_SHARE_WRITE); an open that conflicts with one already open fails with
// ERROR_SHARING_VIOLATION, as does one that would write or empty a file in use as a database
// volume (see DeleteFileW). `disposition`:
//   CREATE_NEW         creates; ERROR_FILE_EXISTS when the file is there.
//   CREATE_ALWAYS      creates or empties; last error ERROR_ALREADY_EXISTS when it was there.
//   OPEN_EXISTING      opens; ERROR_FILE_NOT_FOUND when missing.
//   OPEN_ALWAYS        opens or creates; last error ERROR_ALREADY_EXISTS when it was there.
//   TRUNCATE_EXISTING  opens and empties (needs GENERIC_WRITE); ERROR_FILE_NOT_FOUND when missing.
// A folder cannot be opened (ERROR_ACCESS_DENIED), nor a read-only file for writing. The
// position starts at 0. `security`, `flags` beyond the attributes and `templateFile` are ignored;
// a file created with FILE_ATTRIBUTE_READONLY is read-only afterwards. Returns
// INVALID_HANDLE_VALUE on failure; the handle is closed with CloseHandle.
HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD share, SECURITY_ATTRIBUTES* security, DWORD disposition,
                   DWORD flagsAndAttributes, HANDLE templateFile);

// Reads up to `count` bytes at the file position and moves it on; *read gets the number read,
// 0 at the end of the file (which is no error). Needs GENERIC_READ (else ERROR_ACCESS_DENIED).
// `overlapped` must be null.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD read, void* overlapped);

// Writes `count` bytes at the file position and moves it on; *written gets the number written.
// Needs GENERIC_WRITE. A full disk fails with ERROR_DISK_FULL (the bytes that fitted are
// counted in *written).
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD written, void* overlapped);

// Moves the file position by `distance` (with *distanceHigh as the high 32 bits when given, else
// `distance` alone, signed) from FILE_BEGIN, FILE_CURRENT or FILE_END. Returns the low 32 bits of
// the new position (the high ones into *distanceHigh) and sets the last error to 0; on failure
// INVALID_SET_FILE_POINTER and ERROR_NEGATIVE_SEEK (before the start) or ERROR_INVALID_PARAMETER.
// A position past the end is allowed; a write there fills the gap with zeros.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method);

// The size of the file: low 32 bits returned, high 32 bits into *sizeHigh when given.
// INVALID_FILE_SIZE and a last error on failure.
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);

// Makes the file end at the current position (shortening or lengthening it). Needs GENERIC_WRITE.
BOOL SetEndOfFile(HANDLE file);

// Writes the file's data through to the disk. Needs GENERIC_WRITE.
BOOL FlushFileBuffers(HANDLE file);

// Attributes, times, size, link count and index of an open file.
BOOL GetFileInformationByHandle(HANDLE file, LPBY_HANDLE_FILE_INFORMATION info);

// Attributes of a file or folder: FILE_ATTRIBUTE_DIRECTORY for a folder, FILE_ATTRIBUTE_ARCHIVE for
// a file, FILE_ATTRIBUTE_READONLY when it cannot be written. INVALID_FILE_ATTRIBUTES and
// ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND when it is not there.
DWORD GetFileAttributesW(LPCWSTR path);

// Deletes a file. ERROR_FILE_NOT_FOUND when missing; ERROR_ACCESS_DENIED for a folder or a
// read-only file; ERROR_SHARING_VIOLATION while this program has it open. A file is open while a
// handle has it, and while it is in use as a database volume: the object store's file, a mounted
// volume's, or the log or index beside one; the same holds for the moves and copies below.
BOOL DeleteFileW(LPCWSTR path);

// Moves or renames a file or folder. ERROR_FILE_NOT_FOUND when `from` is missing,
// ERROR_ALREADY_EXISTS when `to` exists (a change of letter case alone is allowed),
// ERROR_SHARING_VIOLATION while this program has the file open.
BOOL MoveFileW(LPCWSTR from, LPCWSTR to);

// MoveFileW; with MOVEFILE_REPLACE_EXISTING a file may take the name of an existing file, which
// it replaces in one step: whatever happens, `to` names either the old file or the new one,
// whole. Then both must be files of one folder's file system (else ERROR_NOT_SAME_DEVICE), and
// `to` neither read-only nor open in this program. With MOVEFILE_WRITE_THROUGH the call returns
// once the new name is on disk, so that a power loss cannot take it back (FALSE, the file moved
// all the same, when that cannot be made sure of).
#define MOVEFILE_REPLACE_EXISTING 0x00000001u
#define MOVEFILE_WRITE_THROUGH 0x00000008u
BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags);

// Copies a file with its content and last write time. With `failIfExists` an existing `to` gives
// ERROR_FILE_EXISTS; otherwise it is replaced. The copy appears whole or not at all: a failure
// (a full disk) leaves `to` as it was.
BOOL CopyFileW(LPCWSTR from, LPCWSTR to, BOOL failIfExists);

// Creates one folder. ERROR_ALREADY_EXISTS when something of that name exists,
// ERROR_PATH_NOT_FOUND when the folder above it is missing.
BOOL CreateDirectoryW(LPCWSTR path, SECURITY_ATTRIBUTES* security);

// Removes an empty folder. ERROR_DIR_NOT_EMPTY when it holds anything, ERROR_DIRECTORY when the
// path names a file, ERROR_ACCESS_DENIED for the device's root and the program folder.
BOOL RemoveDirectoryW(LPCWSTR path);

// Starts a search. The last component of `pattern` may hold the wildcards '*' (any run of
// characters) and '?' (one character), matched without regard to case ("*.*" matches every
// name); the folders before it may not. A pattern that ends in '\' (or is "\") finds the folder
// itself. Entries come in name order, without "." and "..". Returns a search handle and the first
// entry, or INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND (nothing matches) or
// ERROR_PATH_NOT_FOUND (the folder is missing).
HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW found);

// The next entry of a search; FALSE and ERROR_NO_MORE_FILES after the last.
BOOL FindNextFileW(HANDLE search, LPWIN32_FIND_DATAW found);

// Ends a search.
BOOL FindClose(HANDLE search);
