/*
 * Reads and writes text lines over a caller's CeFile in the mode chosen at Open. Wide mode passes
 * each line to a CeArchive. 8-bit mode reads through buffer_, where count_ bytes are filled and
 * pos_ marks the next one, and writes straight to the file. Open must come first, and Close
 * flushes the archive before closing the file.
 */
#include <foundation/CeTextLineFile.h>

#include <string>

CeTextLineFile::CeTextLineFile() = default;

CeTextLineFile::~CeTextLineFile() { delete archive_; }

void CeTextLineFile::Open(CeFile* file, int load, bool eightBit) {
    file_ = file;
    count_ = pos_ = 0;
    eightBit_ = eightBit;
    // Reopening deletes the previous archive before the new mode is set up.
    delete archive_;
    archive_ = nullptr;
    atStart_ = true;
    // Storing from position 0 cuts the file there, so a shorter text leaves no old tail.
    if (file_ && !load && file_->GetPosition() == 0) file_->SetEnd();
    if (!eightBit_) archive_ = new CeArchive(file_, (load ? CeArchive::kLoad : 0) | CeArchive::kNoByteSwap, 2048, nullptr);
}

int CeTextLineFile::Refill() {
    count_ = file_ ? static_cast<int>(file_->Read(buffer_, sizeof buffer_)) : 0;
    pos_ = 0;
    return count_;
}

bool CeTextLineFile::NextByte(BYTE* byte) {
    if (pos_ >= count_ && Refill() <= 0) return false;
    *byte = buffer_[pos_++];
    return true;
}

bool CeTextLineFile::ReadLine(CeString& line) {
    if (!eightBit_) {
        if (!archive_ || !archive_->ReadString(line)) {
            line.Empty();
            return false;
        }
        // The mark goes by count, not up to a terminator: a line may hold the character 0.
        if (atStart_ && line.GetLength() > 0 && line.GetAt(0) == 0xFEFF)
            line = CeString(line.GetText() + 1, line.GetLength() - 1);
        // Only the first line read after Open can lose a leading U+FEFF.
        atStart_ = false;
        return true;
    }
    BYTE byte;
    if (!NextByte(&byte)) {
        line.Empty();
        return false;
    }
    std::string bytes;
    for (;;) {
        if (byte == 0x0A) break;
        if (byte == 0x0D) {
            BYTE next;
            // After a CR, the next byte is consumed only when it is LF; otherwise pos_ steps back
            // so that byte starts the next line. This also holds across a Refill, because NextByte
            // has just moved pos_ from 0 to 1.
            if (NextByte(&next) && next != 0x0A) --pos_;  // it starts the next line
            break;
        }
        bytes += static_cast<char>(byte);
        // A last line without a line end stops here at end of file and is still returned as true.
        if (!NextByte(&byte)) break;
    }
    line = CeString(bytes.data(), static_cast<int>(bytes.size()));
    return true;
}

void CeTextLineFile::WriteLine(const CeString& text) {
    if (!eightBit_) {
        if (archive_) archive_->WriteString(text.GetText());
        return;
    }
    if (!file_) return;
    int length = text.GetLength();
    for (int done = 0; done < length;) {
        int chunk = 0;
        // Characters are staged in buffer_ up to 4096 at a time, so 5000 characters go out as
        // writes of 4096 and 904.
        for (; chunk < static_cast<int>(sizeof buffer_) && done + chunk < length; ++chunk) {
            wchar_t ch = text.GetAt(done + chunk);
            buffer_[chunk] = ch <= 0xFF ? static_cast<BYTE>(ch) : static_cast<BYTE>('?');
        }
        file_->Write(buffer_, static_cast<DWORD>(chunk));
        done += chunk;
    }
}

void CeTextLineFile::Close() {
    if (archive_) {
        archive_->Close();
        delete archive_;
        archive_ = nullptr;
    }
    if (file_) file_->Close();
    file_ = nullptr;
    count_ = pos_ = 0;
}
