/*
 * Reads or writes typed values through a single byte block marked by start_, current_ and end_.
 * When loading, the block is read-ahead refilled by FillBuffer and Need. When storing, it is
 * write-behind emptied by Flush. Raw blocks larger than the buffer bypass it in whole multiples of
 * the buffer size. Numbers follow the mode's byte order; text is always UTF-16LE, with surrogate
 * pairs joined and lone surrogates replaced.
 */
#include <foundation/CeArchive.h>

#include <foundation/SystemServices.h>

#include <platform/utf16.h>

#include <cstring>
#include <cwchar>
#include <string>

CeArchive::CeArchive(CeFile* file, UINT mode, int bufferSize, void* buffer)
    : mode_(mode), userBuffer_(false), bufferSize_(bufferSize), file_(file) {
    // A size below 128 also drops the caller's buffer. For example, size 64 with a buffer given
    // gives the archive its own 128-byte block.
    if (bufferSize_ < 128) {
        bufferSize_ = 128;
        buffer = nullptr;
    }
    if (buffer) {
        start_ = static_cast<BYTE*>(buffer);
        userBuffer_ = true;
    } else {
        start_ = new BYTE[bufferSize_];
    }
    end_ = start_ + bufferSize_;
    // A loading archive starts with current_ equal to end_, meaning nothing is buffered, so the
    // first read goes to the file. A storing archive starts with an empty block at start_.
    current_ = IsLoading() ? end_ : start_;
}

CeArchive::~CeArchive() {
    // Close must come before Abort because Abort forgets the file without flushing. Abort then
    // frees the block.
    if (file_ && !(mode_ & kNoFlushOnDelete)) Close();
    Abort();
}

void CeArchive::Abort() {
    file_ = nullptr;
    // Only a block the archive allocated is deleted; a caller's buffer is left to its owner.
    if (!userBuffer_) delete[] start_;
    start_ = current_ = end_ = nullptr;
}

void CeArchive::Close() {
    Flush();
    file_ = nullptr;
}

void CeArchive::Flush() {
    if (!file_ || !start_) return;
    if (IsLoading()) {
        // The file was read ahead of the archive, so seeking back by the unread count puts the
        // file position where the archive's reader actually is.
        if (current_ < end_) file_->SeekRelative(-static_cast<LONG>(end_ - current_));
        current_ = end_;
    } else {
        if (current_ > start_) file_->Write(start_, static_cast<DWORD>(current_ - start_));
        current_ = start_;
    }
}

UINT CeArchive::Read(void* buffer, UINT count) {
    if (!file_ || count == 0) return 0;
    auto* out = static_cast<BYTE*>(buffer);
    UINT delivered = 0;
    // For example, with bufferSize 128, 10 bytes buffered and count 300: 10 bytes come from the
    // buffer, 256 are read straight into the caller's memory, and the last 34 come through a
    // refilled buffer.
    UINT buffered = static_cast<UINT>(end_ - current_);
    UINT first = buffered < count ? buffered : count;
    MoveMemory(out, current_, first);
    current_ += first;
    delivered += first;
    UINT rest = count - first;
    if (rest == 0) return delivered;
    // Whole buffer sizes straight from the file.
    UINT direct = rest - rest % static_cast<UINT>(bufferSize_);
    UINT got = 0;
    while (got < direct) {
        UINT n = file_->Read(out + delivered + got, direct - got);
        if (n == 0) break;
        got += n;
    }
    delivered += got;
    // A short direct read returns what was delivered so far. The buffer is empty at that point,
    // because the first copy took all of it.
    if (got < direct) return delivered;
    rest -= direct;
    if (rest == 0) return delivered;
    // The remainder through the buffer.
    UINT filled = 0;
    while (filled < rest) {
        // The refill reads up to a whole buffer, which is more than `rest`; the surplus stays
        // buffered for the next read.
        UINT n = file_->Read(start_ + filled, static_cast<UINT>(bufferSize_) - filled);
        if (n == 0) break;
        filled += n;
    }
    current_ = start_;
    end_ = start_ + filled;
    UINT last = filled < rest ? filled : rest;
    MoveMemory(out + delivered, current_, last);
    current_ += last;
    return delivered + last;
}

void CeArchive::Write(const void* buffer, UINT count) {
    if (!file_ || count == 0) return;
    auto* in = static_cast<const BYTE*>(buffer);
    UINT room = static_cast<UINT>(end_ - current_);
    // For example, with 20 bytes of room, count 300 and bufferSize 128: 20 bytes fill the buffer,
    // Flush writes it, 256 bytes go straight to the file, and 24 land in the now empty buffer.
    // That remainder is always smaller than the buffer, so it fits.
    UINT first = room < count ? room : count;
    MoveMemory(current_, in, first);
    current_ += first;
    UINT rest = count - first;
    if (rest == 0) return;
    Flush();
    UINT direct = rest - rest % static_cast<UINT>(bufferSize_);
    if (direct) file_->Write(in + first, direct);
    MoveMemory(current_, in + first + direct, rest - direct);
    current_ += rest - direct;
}

void CeArchive::FillBuffer(UINT needed) {
    if (!file_) return;
    UINT unread = static_cast<UINT>(end_ - current_);
    // MoveMemory allows overlap, which happens here because the unread bytes slide toward start_
    // within the same block.
    if (current_ > start_) MoveMemory(start_, current_, unread);
    UINT filled = unread;
    UINT target = unread + needed;
    // Filling stops at the buffer size even when more is needed, so Need of more bytes than the
    // buffer holds fails.
    while (filled < target && filled < static_cast<UINT>(bufferSize_)) {
        UINT n = file_->Read(start_ + filled, static_cast<UINT>(bufferSize_) - filled);
        if (n == 0) break;
        filled += n;
    }
    current_ = start_;
    end_ = start_ + filled;
}

bool CeArchive::Need(UINT bytes) {
    UINT have = static_cast<UINT>(end_ - current_);
    if (have < bytes) FillBuffer(bytes - have);
    if (static_cast<UINT>(end_ - current_) >= bytes) return true;
    // endOfData_ stays set once it is set; nothing in this class clears it.
    endOfData_ = true;
    return false;
}

CeArchive& CeArchive::ReadByte(BYTE* value) {
    *value = Need(1) ? *current_++ : 0;
    return *this;
}

CeArchive& CeArchive::WriteByte(BYTE value) {
    if (current_ + 1 > end_) Flush();
    *current_++ = value;
    return *this;
}

CeArchive& CeArchive::ReadWord(WORD* value) {
    if (!Need(2)) {
        *value = 0;
        return *this;
    }
    *value = Swaps() ? static_cast<WORD>(current_[0] << 8 | current_[1]) : static_cast<WORD>(current_[1] << 8 | current_[0]);
    current_ += 2;
    return *this;
}

CeArchive& CeArchive::WriteWord(WORD value) {
    if (current_ + 2 > end_) Flush();
    BYTE high = static_cast<BYTE>(value >> 8), low = static_cast<BYTE>(value);
    *current_++ = Swaps() ? high : low;
    *current_++ = Swaps() ? low : high;
    return *this;
}

CeArchive& CeArchive::ReadDword(DWORD* value) {
    if (!Need(4)) {
        *value = 0;
        return *this;
    }
    DWORD v = 0;
    for (int i = 0; i < 4; ++i) {
        // When swapping, bytes 0 to 3 are taken most significant first; otherwise the bytes are
        // taken from 3 down to 0.
        int at = Swaps() ? i : 3 - i;
        v = v << 8 | current_[at];
    }
    *value = v;
    current_ += 4;
    return *this;
}

CeArchive& CeArchive::WriteDword(DWORD value) {
    if (current_ + 4 > end_) Flush();
    for (int i = 0; i < 4; ++i) {
        int shift = Swaps() ? 24 - 8 * i : 8 * i;
        *current_++ = static_cast<BYTE>(value >> shift);
    }
    return *this;
}

CeArchive& CeArchive::WriteCount(DWORD count) {
    // 0xFFFF itself is the marker, so it must take the long form: 65535 is written as 0xFFFF
    // followed by the 32-bit value.
    if (count < 0xFFFF) return WriteWord(static_cast<WORD>(count));
    WriteWord(0xFFFF);
    return WriteDword(count);
}

DWORD CeArchive::ReadCount() {
    WORD small = 0;
    ReadWord(&small);
    if (small != 0xFFFF) return small;
    DWORD large = 0;
    ReadDword(&large);
    return large;
}

DWORD CeArchive::ReadStringLength() {
    BYTE byte = 0;
    ReadByte(&byte);
    if (byte < 0xFF) return byte;
    WORD word = 0;
    ReadWord(&word);
    // 0xFFFE is tested before the general check below 0xFFFF, so it gives the marker rather than a
    // length of 65534.
    if (word == 0xFFFE) return 0xFFFFFFFFu;
    if (word < 0xFFFF) return word;
    DWORD length = 0;
    ReadDword(&length);
    return length;
}

CeArchive& CeArchive::WriteString(const wchar_t* text) {
    if (!text) return *this;
    // The text goes out as UTF-16LE bytes whatever the mode's byte order.
    std::string bytes = platform::ToUtf16LE(text);
    Write(bytes.data(), static_cast<UINT>(bytes.size()));
    return *this;
}

bool CeArchive::ReadUnit(WORD* unit) {
    if (!Need(2)) return false;
    *unit = static_cast<WORD>(current_[1] << 8 | current_[0]);
    current_ += 2;
    return true;
}

// One character: a unit, or a surrogate pair made one. A lone surrogate becomes U+FFFD.
bool CeArchive::ReadChar(wchar_t* ch) {
    WORD unit;
    if (!ReadUnit(&unit)) return false;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        WORD low;
        if (ReadUnit(&low)) {
            if (low >= 0xDC00 && low <= 0xDFFF) {
                *ch = static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                return true;
            }
            // The two bytes are still in the block: Need only moves unread bytes to the front, and
            // the unit was read after that move.
            current_ -= 2;  // not a pair: the unit belongs to the next character
        }
        *ch = 0xFFFD;
        return true;
    }
    *ch = (unit >= 0xDC00 && unit <= 0xDFFF) ? static_cast<wchar_t>(0xFFFD) : static_cast<wchar_t>(unit);
    return true;
}

wchar_t* CeArchive::ReadString(wchar_t* buffer, int max) {
    // A negative max keeps the line-ending unit in the buffer; its magnitude is the limit on
    // characters.
    int limit = max < 0 ? -max : max;
    int n = 0;
    bool any = false;
    wchar_t ch;
    while (n < limit && ReadChar(&ch)) {
        any = true;
        if (ch == L'\n') {
            if (max < 0) buffer[n++] = ch;
            break;
        }
        if (ch == L'\r') {
            wchar_t next;
            // After a CR the next unit is consumed whether or not it is a LF, and it is stored
            // only when max is negative.
            if (ReadChar(&next) && max < 0) buffer[n++] = next;
            break;
        }
        buffer[n++] = ch;
    }
    // A line read as empty still returns the buffer, holding an empty string; null means no unit
    // could be read at all.
    if (!any) return nullptr;
    buffer[n] = 0;
    return buffer;
}

// A bare carriage return ends the line like the other line ends: the unit after it starts the
// next line rather than being glued to this one, so no text of the file is moved or lost.
bool CeArchive::ReadString(CeString& text) {
    std::wstring line;
    bool any = false;
    wchar_t ch;
    while (ReadChar(&ch)) {
        any = true;
        if (ch == L'\n') break;
        if (ch == L'\r') {
            WORD next;
            // Only a unit other than LF is put back, so the LF of a CR LF pair is consumed with
            // the line.
            if (ReadUnit(&next) && next != L'\n') current_ -= 2;  // it starts the next line
            break;
        }
        line += ch;
    }
    text = CeString(line.c_str(), static_cast<int>(line.size()));
    // A last line without any line end still returns true. Only a read that finds no character at
    // all returns false.
    return any;
}
