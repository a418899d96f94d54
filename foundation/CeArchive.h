// CeArchive: a buffered reader or writer of typed values over an open file object: bytes,
// 16-bit and 32-bit numbers, counts and string lengths in a compact form, raw blocks, and lines
// of UTF-16 text.
//
// Numbers are stored little-endian with kNoByteSwap in the mode, else big-endian (most
// significant byte first). Texts are UTF-16LE whatever the mode: characters above U+FFFF
// become surrogate pairs and pairs become one character again. An archive is bound to its file
// from construction until Close or Abort; it must be closed before the file, since only the
// flush writes the last buffered bytes.
#pragma once

#include <foundation/CeFile.h>
#include <foundation/CeString.h>

#include <platform/types.h>

class CeArchive {
public:
    // Mode bits.
    static constexpr UINT kLoad = 1;         // reading (else writing)
    static constexpr UINT kNoFlushOnDelete = 2;
    static constexpr UINT kNoByteSwap = 4;   // numbers little-endian

    // A buffer of `bufferSize` bytes (at least 128; below that the caller's buffer is not used
    // and one of 128 bytes is made), the caller's when given.
    CeArchive(CeFile* file, UINT mode, int bufferSize, void* buffer);
    CeArchive(const CeArchive&) = delete;
    CeArchive& operator=(const CeArchive&) = delete;
    // Closes (flushing) unless kNoFlushOnDelete, then releases the buffer.
    ~CeArchive();

    // Forgets the file without flushing and frees the archive's own buffer.
    void Abort();
    // Flushes, then forgets the file.
    void Close();
    // Loading: gives unread buffered bytes back to the file (its position moves back) and
    // empties the buffer. Storing: writes the buffered bytes.
    void Flush();
    bool IsLoading() const { return (mode_ & kLoad) != 0; }
    bool IsStoring() const { return !IsLoading(); }
    // True once a typed read found fewer bytes than it needed (its value is then 0).
    bool EndOfData() const { return endOfData_; }

    // Delivers up to `count` bytes; fewer at the end of the file.
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);
    // Moves the unread bytes to the front and reads until `needed` more are there, the buffer
    // is full or the file has no more.
    void FillBuffer(UINT needed);

    // Typed values, in the archive's byte order; each returns the archive, so calls chain. A
    // read past the end of the data gives 0 and sets EndOfData.
    CeArchive& ReadByte(BYTE* value);
    CeArchive& WriteByte(BYTE value);
    CeArchive& ReadWord(WORD* value);
    CeArchive& WriteWord(WORD value);
    CeArchive& ReadDword(DWORD* value);
    CeArchive& WriteDword(DWORD value);
    // Below 0xFFFF a 16-bit number; else the marker 0xFFFF and a 32-bit number.
    CeArchive& WriteCount(DWORD count);
    // The same form read back.
    DWORD ReadCount();
    // A byte below 0xFF is the length; else a 16-bit number: 0xFFFE gives 0xFFFFFFFF (the
    // wide-string marker), 0xFFFF says a 32-bit length follows, any other is the length.
    DWORD ReadStringLength();
    // The text's characters as UTF-16LE units, without terminator.
    CeArchive& WriteString(const wchar_t* text);
    // Reads units into the buffer (which holds |max| + 1 characters) until |max| characters,
    // a line feed or a carriage return (after which one more unit is read); with a negative
    // max that last unit is stored at the end. Null when the data ended before any unit.
    wchar_t* ReadString(wchar_t* buffer, int max);
    // Reads one line of any length: CR LF, LF or a bare CR end it and are not part of it.
    // False at the end of the data (the string then empty).
    bool ReadString(CeString& text);

private:
    bool Swaps() const { return (mode_ & kNoByteSwap) == 0; }
    bool Need(UINT bytes);
    bool ReadUnit(WORD* unit);
    bool ReadChar(wchar_t* ch);

    UINT mode_;
    bool userBuffer_;
    int bufferSize_;
    CeFile* file_;
    BYTE* current_;
    BYTE* end_;
    BYTE* start_;
    bool endOfData_ = false;
};
