// CeTextLineFile: the line reader and writer of the QIF exchange, over a file object the
// caller has opened, in one of two modes:
// - 8-bit: lines of any length are read through a 4096-byte buffer and widened byte for byte
//   (no code page); written texts become one byte a character, a character above U+00FF
//   becoming '?'. CR LF, LF and a bare CR end a line.
// - wide: UTF-16LE text through an archive; a leading FF FE is skipped.
// The writer adds no line ends: callers write their own. Writing a file from its start
// empties it first, so no old tail survives a shorter text.
#pragma once

#include <foundation/CeArchive.h>
#include <foundation/CeFile.h>
#include <foundation/CeString.h>

#include <platform/types.h>

class CeTextLineFile {
public:
    CeTextLineFile();
    CeTextLineFile(const CeTextLineFile&) = delete;
    CeTextLineFile& operator=(const CeTextLineFile&) = delete;
    // Does not close the file.
    virtual ~CeTextLineFile();

    // Binds the open file object for loading (`load` 1) or storing (0) in the given mode.
    void Open(CeFile* file, int load, bool eightBit);
    // The next line into the string: true when a line was read (also an empty one, or a last
    // line without line end), false at the end (the string then empty).
    bool ReadLine(CeString& line);
    // Writes the text as it is (no line end).
    void WriteLine(const CeString& text);
    // Reads the next bytes into the buffer; their number (0 or less: nothing more).
    int Refill();
    // Flushes and drops the archive (wide mode), then closes the file object and forgets it.
    void Close();

private:
    bool NextByte(BYTE* byte);

    BYTE buffer_[4096];
    CeArchive* archive_ = nullptr;
    bool eightBit_ = true;
    int count_ = 0;
    int pos_ = 0;
    CeFile* file_ = nullptr;
    bool atStart_ = false;
};
