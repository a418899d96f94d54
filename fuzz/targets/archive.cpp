// The archive over hostile bytes and in a round trip. The first byte chooses the byte order
// (bit 0: little-endian), the buffer sizes (bits 1-2 for writing and hostile reading, bits 4-5
// for reading back) and whether the caller gives the buffers (bit 3).
//
// Hostile reading: the rest of the input is the file; each byte read picks the next read, so
// that the fuzzer writes the sequence of reads along with the data they meet.
//
// Round trip: the rest of the input is also a script of typed writes (numbers, counts, blocks,
// lines of text) with flushes between them. What the archive wrote, an archive reading the file
// gives back equal, value for value, whatever the buffers, with a reader that gives its unread
// bytes back or fills its buffer between two reads; and after the last value the data ends.
#include "support/scratch_device.h"

#include <foundation/CeArchive.h>
#include <foundation/CeFile.h>

#include <string>
#include <variant>
#include <vector>

namespace {

constexpr int kBufferSizes[] = {0, 128, 131, 4096};

// The buffer an archive is given: the caller's when asked for, else none (the archive's own).
struct Buffer {
    Buffer(int size, bool callers) : bytes(static_cast<size_t>(size)), given(callers) {}
    void* Get() { return given ? bytes.data() : nullptr; }
    std::vector<BYTE> bytes;
    bool given;
};

void ReadHostile(const std::wstring& path, UINT order, int bufferSize, Buffer& buffer) {
    CeFile file;
    FUZZ_CHECK(file.Open(path.c_str(), GENERIC_READ, FILE_SHARE_READ, 0));
    {
        CeArchive archive(&file, CeArchive::kLoad | order, bufferSize, buffer.Get());
        std::vector<wchar_t> text(300);
        std::vector<BYTE> block(1 << 16);
        CeString line;
        for (int step = 0; step < 10000 && !archive.EndOfData(); ++step) {
            BYTE op = 0;
            archive.ReadByte(&op);
            WORD word;
            DWORD dword;
            switch (op & 15) {
                case 0: archive.ReadWord(&word); break;
                case 1: archive.ReadDword(&dword); break;
                case 2: archive.ReadCount(); break;
                case 3: {  // a length as a stored string announces it, then that many bytes
                    DWORD length = archive.ReadStringLength();
                    UINT want = length == 0xFFFFFFFFu ? 0 : static_cast<UINT>(length % block.size());
                    FUZZ_CHECK(archive.Read(block.data(), want) <= want);
                    break;
                }
                case 4: {
                    int max = ((op >> 4) & 7) * 32 + 1;
                    if (op & 0x80) max = -max;  // the line end is kept
                    archive.ReadString(text.data(), max);
                    break;
                }
                case 5:
                    if (!archive.ReadString(line)) FUZZ_CHECK(line.IsEmpty());
                    break;
                case 6: archive.FillBuffer(op >> 4); break;
                case 7: archive.Flush(); break;  // gives the unread bytes back to the file
                default: {
                    UINT want = (op >> 4) * 37u + 1;
                    FUZZ_CHECK(archive.Read(block.data(), want) <= want);
                }
            }
        }
        archive.Close();
    }
    file.Close();
}

// The input read as a script: each call takes the next byte (0 past the end).
struct Script {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool More() const { return at < size; }
    BYTE Byte() { return at < size ? data[at++] : 0; }
    WORD Word() { return static_cast<WORD>(Byte() | Byte() << 8); }
    DWORD Dword() { return Word() | static_cast<DWORD>(Word()) << 16; }
};

// A line of text and how it is read back: its line end and which of the two reads takes it
// (the buffer form with its limit, or 0 for the form of any length).
struct Line {
    std::wstring text;
    std::wstring end;
    int max;
};
struct Block {
    std::string bytes;
};
struct Count {
    DWORD value;
};
using Value = std::variant<BYTE, WORD, DWORD, Count, Line, Block>;

// A character of the text: any Unicode scalar value but the line ends and NUL (which end the
// written text), above U+FFFF too; a code point that is no scalar value is written as U+FFFD
// and comes back so.
wchar_t TextChar(Script& script, bool astral) {
    DWORD c = script.Word();
    if (astral) c = 0x10000 + (c | (script.Byte() & 0xFu) << 16);
    if (c == 0 || c == L'\r' || c == L'\n') c = L' ';
    return static_cast<wchar_t>(c);
}

wchar_t AsWritten(wchar_t c) {
    return (c >= 0xD800 && c <= 0xDFFF) ? static_cast<wchar_t>(0xFFFD) : c;
}

// Writes the script's values and returns them in order.
std::vector<Value> WriteScript(Script& script, CeArchive& archive) {
    std::vector<Value> written;
    std::size_t blockBytes = 0;  // large blocks, but not so many that the run slows down
    while (script.More() && written.size() < 2000) {
        const BYTE op = script.Byte();
        switch (op & 7) {
            case 0: {
                BYTE value = script.Byte();
                archive.WriteByte(value);
                written.emplace_back(value);
                break;
            }
            case 1: {
                WORD value = script.Word();
                archive.WriteWord(value);
                written.emplace_back(value);
                break;
            }
            case 2: {
                DWORD value = script.Dword();
                archive.WriteDword(value);
                written.emplace_back(value);
                break;
            }
            case 3: {  // both forms of a count, and the marker's neighbours
                DWORD value = (op & 8) ? script.Dword() : script.Word();
                archive.WriteCount(value);
                written.emplace_back(Count{value});
                break;
            }
            case 4:
            case 5: {
                Line line;
                const int length = script.Byte() % 40;
                for (int i = 0; i < length; ++i) line.text += TextChar(script, (op & 8) != 0);
                // A bare CR ends only the last line: a line feed after it would join the two.
                line.end = (op & 16) ? L"\r\n" : (op & 32) && !script.More() ? L"\r" : L"\n";
                // The buffer form reads a line shorter than its limit, its end kept with a
                // negative limit.
                line.max = (op & 7) == 5 ? length + 1 + (op >> 6) : 0;
                if ((op & 7) == 5 && (op & 64)) line.max = -line.max;
                archive.WriteString((line.text + line.end).c_str());
                written.emplace_back(std::move(line));
                break;
            }
            case 6: {
                Block block;
                const size_t size = blockBytes < (1u << 16) ? script.Byte() * ((op & 8) ? 23u : 1u) : 0;
                blockBytes += size;
                for (size_t i = 0; i < size; ++i) block.bytes += static_cast<char>(script.data[i % script.size] ^ i);
                archive.Write(block.bytes.data(), static_cast<UINT>(block.bytes.size()));
                written.emplace_back(std::move(block));
                break;
            }
            default: archive.Flush();
        }
    }
    return written;
}

void ReadBack(CeArchive& archive, const Value& value, BYTE between) {
    if (between & 1) archive.Flush();
    if (between & 2) archive.FillBuffer(between >> 2);
    if (const auto* byte = std::get_if<BYTE>(&value)) {
        BYTE back = 0;
        archive.ReadByte(&back);
        FUZZ_CHECK(back == *byte);
    } else if (const auto* word = std::get_if<WORD>(&value)) {
        WORD back = 0;
        archive.ReadWord(&back);
        FUZZ_CHECK(back == *word);
    } else if (const auto* dword = std::get_if<DWORD>(&value)) {
        DWORD back = 0;
        archive.ReadDword(&back);
        FUZZ_CHECK(back == *dword);
    } else if (const auto* count = std::get_if<Count>(&value)) {
        FUZZ_CHECK(archive.ReadCount() == count->value);
    } else if (const auto* line = std::get_if<Line>(&value)) {
        std::wstring expected;
        for (wchar_t c : line->text) expected += AsWritten(c);
        if (line->max == 0) {
            CeString back;
            FUZZ_CHECK(archive.ReadString(back));
            FUZZ_CHECK(expected == back.GetText());
        } else {
            std::vector<wchar_t> back(static_cast<size_t>(line->max < 0 ? -line->max : line->max) + 1);
            if (line->max < 0 && line->end != L"\r") expected += L'\n';  // what followed the line end
            FUZZ_CHECK(archive.ReadString(back.data(), line->max) == back.data());
            FUZZ_CHECK(expected == back.data());
        }
    } else {
        const std::string& bytes = std::get<Block>(value).bytes;
        std::string back(bytes.size(), '\0');
        FUZZ_CHECK(archive.Read(back.data(), static_cast<UINT>(bytes.size())) == bytes.size());
        FUZZ_CHECK(back == bytes);
    }
    // Only a line that ends the data with a bare CR looks past it for a line feed.
    const auto* line = std::get_if<Line>(&value);
    FUZZ_CHECK(!archive.EndOfData() || (line && line->end == L"\r"));
}

void RoundTrip(const std::uint8_t* data, std::size_t size, UINT order, int writeSize, int readSize, bool callers) {
    Script script{data, size};
    std::vector<Value> written;
    {
        CeFile file;
        FUZZ_CHECK(file.Create(L"\\written.bin", GENERIC_WRITE, FILE_ATTRIBUTE_NORMAL, 1));
        Buffer buffer(writeSize, callers);
        CeArchive archive(&file, order, writeSize, buffer.Get());
        written = WriteScript(script, archive);
        archive.Close();
        file.Close();
    }
    CeFile file;
    FUZZ_CHECK(file.Open(L"\\written.bin", GENERIC_READ, FILE_SHARE_READ, 0));
    // Opening passes over a leading FF FE as a text mark; here it is the data written.
    file.SeekToBegin();
    Buffer buffer(readSize, callers);
    CeArchive archive(&file, CeArchive::kLoad | order, readSize, buffer.Get());
    for (size_t i = 0; i < written.size(); ++i) ReadBack(archive, written[i], data[i % size]);
    BYTE beyond = 0xAA;
    archive.ReadByte(&beyond);
    FUZZ_CHECK(archive.EndOfData() && beyond == 0);
    archive.Close();
    file.Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const BYTE control = data[0];
    const UINT order = (control & 1) ? CeArchive::kNoByteSwap : 0;
    const int bufferSize = kBufferSizes[(control >> 1) & 3];
    const int readBackSize = kBufferSizes[(control >> 4) & 3];
    const bool callers = (control & 8) != 0;

    Buffer buffer(bufferSize, callers);
    ReadHostile(fuzz::PutDeviceFile(L"archive.bin", data + 1, size - 1), order, bufferSize, buffer);
    if (size > 1) RoundTrip(data + 1, size - 1, order, bufferSize, readBackSize, callers);
    return 0;
}
