/*
 * Serves system error texts from a fixed table of codes and wordings. FormatMessageW accepts only
 * system lookups, finds the text by code (also in its HRESULT form), and writes it with a closing
 * "\r\n" either into the caller's buffer or into a new LocalAlloc block whose address it stores
 * through the buffer argument. The source, language and insert arguments are not read.
 */
#include <platform/errors.h>
#include <platform/runtime.h>

#include <cstring>
#include <cwchar>

namespace {

// Pairs one error code with its wording; the table below is searched in order and the first match
// wins.
struct MessageText {
    DWORD code;
    const wchar_t* text;
};

// The layer's own wording for every error code it reports.
constexpr MessageText kMessages[] = {
    {ERROR_SUCCESS, L"The operation succeeded."},
    {ERROR_INVALID_FUNCTION, L"This function is not valid here."},
    {ERROR_FILE_NOT_FOUND, L"The file was not found."},
    {ERROR_PATH_NOT_FOUND, L"The folder was not found."},
    {ERROR_TOO_MANY_OPEN_FILES, L"Too many files are open."},
    {ERROR_ACCESS_DENIED, L"Access is refused."},
    {ERROR_INVALID_HANDLE, L"The handle is not valid."},
    {ERROR_NOT_ENOUGH_MEMORY, L"There is not enough memory for this operation."},
    {ERROR_BAD_FORMAT, L"The program's format is not valid."},
    {ERROR_INVALID_DATA, L"The data are not valid."},
    {ERROR_OUTOFMEMORY, L"There is not enough memory to finish this operation."},
    {ERROR_NOT_SAME_DEVICE, L"The file cannot be moved to another storage device."},
    {ERROR_NO_MORE_FILES, L"There are no more files."},
    {ERROR_WRITE_PROTECT, L"The storage card is write-protected."},
    {ERROR_NOT_READY, L"The storage is not ready."},
    {ERROR_CRC, L"The data could not be read without errors."},
    {ERROR_SEEK, L"The position in the file could not be reached."},
    {ERROR_WRITE_FAULT, L"The data could not be written."},
    {ERROR_READ_FAULT, L"The data could not be read."},
    {ERROR_SHARING_VIOLATION, L"The file is in use by another program."},
    {ERROR_LOCK_VIOLATION, L"Part of the file is locked by another program."},
    {ERROR_HANDLE_EOF, L"The end of the file was reached."},
    {ERROR_HANDLE_DISK_FULL, L"The storage is full."},
    {ERROR_NOT_SUPPORTED, L"This request is not supported."},
    {ERROR_DUP_NAME, L"The name is already in use."},
    {ERROR_FILE_EXISTS, L"The file already exists."},
    {ERROR_CANNOT_MAKE, L"The file or folder could not be created."},
    {ERROR_INVALID_PARAMETER, L"A parameter is not valid."},
    {ERROR_DISK_FULL, L"There is not enough space in storage."},
    {ERROR_CALL_NOT_IMPLEMENTED, L"This function is not available on this system."},
    {ERROR_INSUFFICIENT_BUFFER, L"The buffer given is too small for the data."},
    {ERROR_INVALID_NAME, L"The file name, folder name or volume label is not valid."},
    {ERROR_MOD_NOT_FOUND, L"The module was not found."},
    {ERROR_PROC_NOT_FOUND, L"The procedure was not found in the module."},
    {ERROR_NEGATIVE_SEEK, L"The file position cannot be moved before the start of the file."},
    {ERROR_DIR_NOT_EMPTY, L"The folder is not empty."},
    {ERROR_BAD_PATHNAME, L"The path is not valid."},
    {ERROR_BUSY, L"The resource is busy."},
    {ERROR_ALREADY_EXISTS, L"The item already exists."},
    {ERROR_BAD_EXE_FORMAT, L"The file is not a program this system can run."},
    {ERROR_FILENAME_EXCED_RANGE, L"The file name is too long."},
    {ERROR_MORE_DATA, L"More data are available than the buffer holds."},
    {ERROR_NO_MORE_ITEMS, L"There are no more items."},
    {ERROR_MR_MID_NOT_FOUND, L"There is no text for this message number."},
    {ERROR_DIRECTORY, L"The folder name is not valid."},
    {ERROR_INVALID_ADDRESS, L"The memory address is not valid."},
    {ERROR_CAN_NOT_COMPLETE, L"The operation could not be completed."},
    {ERROR_INVALID_FLAGS, L"The flags are not valid."},
    {ERROR_BADDB, L"The registry database is damaged."},
    {ERROR_BADKEY, L"The registry key is not valid."},
    {ERROR_CANTOPEN, L"The registry key could not be opened."},
    {ERROR_CANTREAD, L"The registry key could not be read."},
    {ERROR_CANTWRITE, L"The registry key could not be written."},
    {ERROR_KEY_DELETED, L"The registry key has been deleted."},
    {ERROR_NO_UNICODE_TRANSLATION, L"The text holds a character that cannot be converted."},
    {ERROR_NO_ASSOCIATION, L"No program is associated with this file."},
    {ERROR_FILE_CORRUPT, L"The file is damaged and cannot be read."},
    {ERROR_INVALID_WINDOW_HANDLE, L"The window handle is not valid."},
    {ERROR_INVALID_MENU_HANDLE, L"The menu handle is not valid."},
    {ERROR_CLASS_ALREADY_EXISTS, L"The window class already exists."},
    {ERROR_CLASS_DOES_NOT_EXIST, L"The window class does not exist."},
    {ERROR_CLASS_HAS_WINDOWS, L"The window class still has windows."},
    {ERROR_INVALID_INDEX, L"The index is not valid."},
    {ERROR_CLIPBOARD_NOT_OPEN, L"The clipboard is not open."},
    {ERROR_CONTROL_ID_NOT_FOUND, L"The dialog has no control with that id."},
    {ERROR_MENU_ITEM_NOT_FOUND, L"The menu has no such item."},
    {ERROR_TIMEOUT, L"The operation timed out."},
    {ERROR_RESOURCE_DATA_NOT_FOUND, L"The resource data were not found in the module."},
    {ERROR_RESOURCE_TYPE_NOT_FOUND, L"The resource type was not found in the module."},
    {ERROR_RESOURCE_NAME_NOT_FOUND, L"The resource name was not found in the module."},
    {ERROR_DATABASE_FULL, L"The database is full."},
};

// Returns the wording for a code, or null when the table has none.
const wchar_t* FindMessage(DWORD code) {
    // Example: 0x80070005 keeps only its low 16 bits and is looked up as 5; codes with any other
    // high half are searched unchanged.
    if ((code & 0xFFFF0000u) == 0x80070000u) code &= 0xFFFFu;  // the HRESULT form of a code
    for (const MessageText& m : kMessages)
        if (m.code == code) return m.text;
    return nullptr;
}

}  // namespace

DWORD FormatMessageW(DWORD flags, LPCVOID, DWORD messageId, DWORD, LPWSTR buffer, DWORD size, void*) {
    constexpr DWORD kServed = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS;
    // FORMAT_MESSAGE_FROM_SYSTEM is required, any flag outside the three served ones is refused,
    // and a null buffer is refused in both modes.
    if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || (flags & ~kServed) || !buffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // An unknown code fails with ERROR_MR_MID_NOT_FOUND before any buffer is written or allocated.
    const wchar_t* text = FindMessage(messageId);
    if (!text) {
        SetLastError(ERROR_MR_MID_NOT_FOUND);
        return 0;
    }
    // The returned count excludes the terminator: "The file was not found." has 23 characters, so
    // 25 is returned and 26 characters of room are needed.
    const std::size_t length = std::wcslen(text) + 2;  // with the closing "\r\n"
    wchar_t* out;
    // In this mode buffer is the address of the caller's pointer, which receives the new block;
    // the caller releases it with LocalFree.
    if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
        // Here size acts as a minimum allocation in characters; the block is never smaller than
        // the text, "\r\n" and terminator.
        std::size_t chars = length + 1 > size ? length + 1 : size;
        out = static_cast<wchar_t*>(LocalAlloc(LMEM_FIXED, chars * sizeof(wchar_t)));
        // On failure the last error is the one LocalAlloc set.
        if (!out) return 0;
        *reinterpret_cast<LPWSTR*>(buffer) = out;
    } else {
        // Here size is the buffer's capacity in characters, terminator included, and it is checked
        // before anything is written.
        if (size < length + 1) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        out = buffer;
    }
    std::wcscpy(out, text);
    std::wcscat(out, L"\r\n");
    return static_cast<DWORD>(length);
}
