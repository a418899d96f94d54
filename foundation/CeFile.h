// CeFile: the owner of one platform file handle, with byte reads and writes, seeking, the
// file's information record, the test for the UTF-16 byte-order mark and text lines in UTF-16
// or the device's 8-bit ANSI code page.
//
// Reads need GENERIC_READ and writes GENERIC_WRITE in the access given at opening: without it
// they do nothing and report 0 bytes. A file object is closed after construction, Close and a
// failed open; opening again closes the previous file first. The destructor flushes a file
// opened for writing and closes it; Close alone does not flush.
#pragma once

#include <platform/files.h>
#include <platform/types.h>

#include <string>

class CeFile {
public:
    CeFile();
    CeFile(const CeFile&) = delete;
    CeFile& operator=(const CeFile&) = delete;
    ~CeFile();

    // Opens an existing file (with `openAlways`, creates a missing one; an existing file keeps
    // its content). With read access the first two bytes are tested: FF FE marks a UTF-16 file
    // and the position stays after them; otherwise the position goes back to 0. 1 when a
    // handle was obtained.
    int Open(const wchar_t* path, DWORD access, DWORD share, int openAlways);
    // Creates a file, not shared (with `createAlways` an existing one is emptied, else it is
    // refused). No mark test. 1 when a handle was obtained.
    int Create(const wchar_t* path, DWORD access, DWORD attributes, int createAlways);
    // Closes the handle and forgets access, information, the Unicode flag and line buffers.
    void Close();

    // Move the position (to an offset from the start, to the start, to the end, by an offset
    // from where it is) and return the new one; GetPosition leaves it where it is.
    DWORD Seek(LONG offset);
    DWORD SeekToBegin();
    DWORD SeekToEnd();
    DWORD GetPosition();
    DWORD SeekRelative(LONG offset);
    // The low 32 bits of the size.
    DWORD GetSize();

    // The bytes read; 0 at the end or without read access.
    DWORD Read(void* buffer, DWORD count);
    // The bytes written; 0 without write access.
    DWORD Write(const void* buffer, DWORD count);
    // Writes FF FE at the start of the file and marks it Unicode; the bytes written.
    DWORD WriteByteOrderMark();
    // 1 when the file was found to start with the mark, or the mark or a UTF-16 line was
    // written since; 0 after an 8-bit line.
    int IsUnicode() const { return unicode_ ? 1 : 0; }

    // Writes the text and a line end: with `ansi` in the ANSI code page and CR LF (the file
    // then counts as not Unicode), else in UTF-16LE and 0D 00 0A 00 (it then counts as
    // Unicode). Returns the bytes of the text alone; 0 without write access or for null.
    DWORD WriteLine(const wchar_t* text, bool ansi);
    // Reads the next line of the file's text into the buffer of `size` characters: up to a
    // carriage return (and the line feed after it), or as many characters as fit; the rest of
    // a longer line comes with the next call. Always terminated. The number of characters
    // stored: 0 both for an empty line and at the end. A Unicode file is read as UTF-16LE.
    DWORD ReadLine(wchar_t* buffer, DWORD size);
    // The same reading the file's text as UTF-16LE whatever the file was found to be.
    DWORD ReadLineUnicode(wchar_t* buffer, DWORD size);
    // The rest of the file from the current position as text: UTF-16LE when `wide`, else in
    // the ANSI code page, or UTF-8 when the file begins with the UTF-8 mark (read from the
    // start, the mark is left out). Empty without read access or at the end.
    std::wstring ReadText(bool wide);
    // 0 while read text is buffered; otherwise 1 when no byte is left to read.
    int IsAtEnd();
    // Makes the file end at the current position.
    int SetEnd();
    int IsOpen() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    // Reads the information record of the open file; 0 when closed or on failure.
    int RefreshInfo();
    DWORD GetAttributes();
    FILETIME* GetCreationTime(FILETIME* out);
    FILETIME* GetLastAccessTime(FILETIME* out);
    FILETIME* GetLastWriteTime(FILETIME* out);
    // Writes the file's data through when it has write access.
    void Flush();

private:
    bool CanRead() const { return (access_ & GENERIC_READ) != 0; }
    bool CanWrite() const { return (access_ & GENERIC_WRITE) != 0; }
    DWORD NextLine(wchar_t* buffer, DWORD size, bool wide);

    bool unicode_;
    HANDLE handle_;
    DWORD access_;
    BY_HANDLE_FILE_INFORMATION info_;
    size_t linePos_;
    std::wstring lineText_;
};

// 1 when a file or folder matches the path (wildcards honoured), else 0.
int FileExists(const wchar_t* path);

// Creates every folder along the folder part of a file's path, from the root down, ignoring
// failures of single folders. 1 when the folder part already exists, else the number of
// folder components.
int CreateFolderPath(const wchar_t* filePath);
