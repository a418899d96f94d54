/*
 * Checks the device file layer byte for byte, each test on a fresh, empty device folder. CeFile
 * detects a UTF-16LE mark when it may read, enforces its access bits, reads and writes lines in
 * 8-bit or UTF-16 form, and makes folders. CeArchive lays out words, dwords, counts and string
 * lengths in either byte order. CeTextLineFile splits and writes whole lines of any length, and
 * the debug log writes a banner before each run's first entry. Fixtures are written and read on
 * the host, so each expectation compares raw bytes.
 */
#include "device_files.h"

#include <foundation/CeArchive.h>
#include <foundation/CeFile.h>
#include <foundation/CeTextLineFile.h>
#include <foundation/DebugLog.h>

#include <platform/errors.h>
#include <platform/files.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fixtures::ReadBytes;
using fixtures::Utf16;
using fixtures::WriteBytes;

// Each fixture only inherits FreshDeviceTest, so every test starts on its own empty device folder
// with a new debug-log run.
class CeFileTest : public fixtures::FreshDeviceTest {};
class CeArchiveTest : public fixtures::FreshDeviceTest {};
class CeTextLineFileTest : public fixtures::FreshDeviceTest {};
class DebugLogTest : public fixtures::FreshDeviceTest {};

// Collects lines until IsAtEnd, taking each one up to its first null. A line longer than size
// comes back as several entries, and the default of 64 units suits the short fixtures.
std::vector<std::wstring> ReadAllLines(CeFile& file, DWORD size = 64) {
    std::vector<std::wstring> lines;
    std::vector<wchar_t> buffer(size);
    while (!file.IsAtEnd()) {
        file.ReadLine(buffer.data(), size);
        lines.push_back(buffer.data());
    }
    return lines;
}

// --- CeFile ---

TEST_F(CeFileTest, ByteOrderMarkTest) {
    struct Case {
        std::string bytes;
        DWORD access;
        int unicode;
        DWORD position;
    };
    // A leading FF FE is taken as the mark and skipped, leaving the position at 2. The reverse
    // order and a lone byte stay 8-bit at position 0, and a write-only file cannot read its mark
    // at all.
    const Case cases[] = {
        {"\xFF\xFEz\0", GENERIC_READ, 1, 2},
        {"\xFE\xFFz\0", GENERIC_READ, 0, 0},
        {"\xFF", GENERIC_READ, 0, 0},
        {"\xFF\xFEz\0", GENERIC_WRITE, 0, 0},  // the mark cannot be read
    };
    for (const auto& c : cases) {
        WriteBytes("mark.txt", c.bytes);
        CeFile file;
        ASSERT_EQ(file.Open(L"\\mark.txt", c.access, 0, 0), 1);
        EXPECT_EQ(file.IsUnicode(), c.unicode);
        EXPECT_EQ(file.GetPosition(), c.position);
    }
    CeFile missing;
    // Open returns 1 or 0; with last argument 0 a missing file is not made, and the object stays
    // closed.
    EXPECT_EQ(missing.Open(L"\\missing.txt", GENERIC_READ, 0, 0), 0);
    EXPECT_FALSE(missing.IsOpen());
}

TEST_F(CeFileTest, AccessBitsGateReadsAndWrites) {
    WriteBytes("data.bin", "abc");
    CeFile file;
    ASSERT_EQ(file.Open(L"\\data.bin", GENERIC_WRITE, 0, 0), 1);
    char buffer[4];
    // Without GENERIC_READ the read gives 0 bytes although three exist; Close then lets the same
    // object open again.
    EXPECT_EQ(file.Read(buffer, 3), 0u);
    file.Close();
    ASSERT_EQ(file.Open(L"\\data.bin", GENERIC_READ, 0, 0), 1);
    EXPECT_EQ(file.Write("x", 1), 0u);
    EXPECT_EQ(file.WriteLine(L"x", true), 0u);
    EXPECT_EQ(file.Read(buffer, 4), 3u);
    EXPECT_EQ(file.GetSize(), 3u);
}

TEST_F(CeFileTest, WritesLinesInBothEncodings) {
    CeFile file;
    ASSERT_EQ(file.Create(L"\\lines.txt", GENERIC_WRITE, FILE_ATTRIBUTE_NORMAL, 1), 1);
    EXPECT_EQ(file.WriteLine(L"", true), 0u);
    // WriteLine returns the bytes of its text without the CR LF it adds, so an empty line gives 0.
    // The six characters here become six bytes, one of them '?'.
    EXPECT_EQ(file.WriteLine(L"caf\u00E9\u20AC\u4E00", true), 6u);  // '?' for what the code page lacks
    // IsUnicode follows the form of the last WriteLine: true writes 8-bit, false writes UTF-16LE,
    // and switching writes no mark.
    EXPECT_EQ(file.IsUnicode(), 0);
    // In UTF-16 form the next line's é takes 2 bytes and its surrogate pair 4, which gives the 6
    // it returns.
    EXPECT_EQ(file.WriteLine(L"", false), 0u);
    EXPECT_EQ(file.WriteLine(L"\u00E9\U0001F600", false), 6u);  // a surrogate pair
    EXPECT_EQ(file.IsUnicode(), 1);
    file.Close();
    // The length 24 is spelled out because the bytes hold nulls: 2 for the empty line, then 6 of
    // text and 2 for CR LF, then 4 for the empty UTF-16 line, then 6 of text and 4 more.
    EXPECT_EQ(ReadBytes("lines.txt"), std::string("\r\ncaf\xE9\x80?\r\n\r\0\n\0\xE9\0\x3D\xD8\x00\xDE\r\0\n\0", 24));
}

TEST_F(CeFileTest, ReadsLinesInBothEncodings) {
    // In 8-bit text CR LF and a lone CR end a line, but a lone LF stays in it. The last line needs
    // no end, and byte E9 reads as U+00E9.
    WriteBytes("ansi.txt", "first\r\nsecond\rthird\nstill third\r\n\r\ncaf\xE9");
    CeFile ansi;
    ASSERT_EQ(ansi.Open(L"\\ansi.txt", GENERIC_READ, FILE_SHARE_READ, 0), 1);
    EXPECT_EQ(ReadAllLines(ansi), (std::vector<std::wstring>{L"first", L"second", L"third\nstill third", L"", L"caf\u00E9"}));

    WriteBytes("wide.txt", "\xFF\xFE" + Utf16("one\r\ntwo\r\n") + std::string("\x3D\xD8\x00\xDE", 4));
    CeFile wide;
    ASSERT_EQ(wide.Open(L"\\wide.txt", GENERIC_READ, 0, 0), 1);
    EXPECT_EQ(ReadAllLines(wide), (std::vector<std::wstring>{L"one", L"two", L"\U0001F600"}));

    // Without a mark the file opens as 8-bit, yet ReadLineUnicode reads UTF-16 units and returns
    // the line's length.
    WriteBytes("bare.txt", Utf16("x\r\ny"));
    CeFile bare;
    ASSERT_EQ(bare.Open(L"\\bare.txt", GENERIC_READ, 0, 0), 1);
    wchar_t line[8];
    EXPECT_EQ(bare.ReadLineUnicode(line, 8), 1u);  // no mark, read as UTF-16 all the same
    EXPECT_EQ(std::wstring(line), L"x");
    EXPECT_EQ(bare.IsUnicode(), 0);  // and the file is still what its first bytes said
}

TEST_F(CeFileTest, ALongLineComesInPiecesThatFitTheBuffer) {
    std::string line(9000, 'q');
    WriteBytes("long.txt", line + "\r\nend\r\n");
    CeFile file;
    ASSERT_EQ(file.Open(L"\\long.txt", GENERIC_READ, 0, 0), 1);
    // With 4096 units per read the 9000-character line needs three pieces, so four entries come
    // back, counting "end".
    std::vector<std::wstring> pieces = ReadAllLines(file, 4096);
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[0].size() + pieces[1].size() + pieces[2].size(), 9000u);
    EXPECT_EQ(pieces[3], L"end");
}

TEST_F(CeFileTest, OpenAlwaysKeepsContentUntilSetEnd) {
    WriteBytes("keep.txt", "0123456789");
    CeFile file;
    // Last argument 1 opens the existing file without cutting it. Writing "ab" overwrites the
    // first two bytes, and SetEnd cuts the file at the position, leaving "ab".
    ASSERT_EQ(file.Open(L"\\keep.txt", GENERIC_READ | GENERIC_WRITE, 0, 1), 1);
    file.Write("ab", 2);
    EXPECT_EQ(file.SetEnd(), 1);
    file.Close();
    EXPECT_EQ(ReadBytes("keep.txt"), "ab");
    CeFile created;
    ASSERT_EQ(created.Create(L"\\keep.txt", GENERIC_WRITE, FILE_ATTRIBUTE_NORMAL, 0), 0);  // CREATE_NEW
}

TEST_F(CeFileTest, FoldersOfAPath) {
    EXPECT_EQ(FileExists(L"\\"), 1);
    EXPECT_EQ(CreateFolderPath(L"\\f.txt"), 1);  // the root needs nothing
    // CreateFolderPath returns how many folders it made, or 1 when none were needed; "Docs",
    // "Work" and "Old" are all new here, so it returns 3.
    EXPECT_EQ(CreateFolderPath(L"\\Docs\\Work\\Old\\f.txt"), 3);
    EXPECT_EQ(FileExists(L"\\docs\\work\\old"), 1);  // a folder counts
    EXPECT_EQ(CreateFolderPath(L"\\Docs\\Work\\Old\\g.txt"), 1);
    WriteBytes("Docs/Work/Old/x.qif", "");
    EXPECT_EQ(FileExists(L"\\Docs\\Work\\Old\\*.QIF"), 1);
    EXPECT_EQ(FileExists(L"\\Docs\\none.txt"), 0);
}

// --- CeArchive ---

TEST_F(CeArchiveTest, ByteLayoutsInBothByteOrders) {
    struct Case {
        UINT mode;
        std::string bytes;
    };
    // With kNoByteSwap the low byte comes first, with 0 the high byte, so 0x1234 is 34 12 or 12
    // 34. A count of 0xFFFE takes two bytes, while 0x10000 takes FF FF and then four bytes.
    const Case cases[] = {
        {CeArchive::kNoByteSwap, std::string("\x34\x12\x78\x56\x34\x12\xFE\xFF\xFF\xFF\x00\x00\x01\x00", 14)},
        {0, std::string("\x12\x34\x12\x34\x56\x78\xFF\xFE\xFF\xFF\x00\x01\x00\x00", 14)},
    };
    for (const auto& c : cases) {
        CeFile out;
        ASSERT_EQ(out.Create(L"\\typed.bin", GENERIC_WRITE, FILE_ATTRIBUTE_NORMAL, 1), 1);
        {
            // The archive lives in its own block so it is gone before Close; only then are the 14
            // bytes checked.
            CeArchive archive(&out, c.mode, 16, nullptr);
            archive.WriteWord(0x1234).WriteDword(0x12345678);
            archive.WriteCount(0xFFFE);   // 2 bytes
            archive.WriteCount(0x10000);  // marker and 4 bytes
        }
        out.Close();
        EXPECT_EQ(ReadBytes("typed.bin"), c.bytes);

        CeFile in;
        ASSERT_EQ(in.Open(L"\\typed.bin", GENERIC_READ, 0, 0), 1);
        CeArchive archive(&in, CeArchive::kLoad | c.mode, 2048, nullptr);
        WORD w;
        DWORD d;
        archive.ReadWord(&w).ReadDword(&d);
        EXPECT_EQ(w, 0x1234);
        EXPECT_EQ(d, 0x12345678u);
        EXPECT_EQ(archive.ReadCount(), 0xFFFEu);
        EXPECT_EQ(archive.ReadCount(), 0x10000u);
        // All 14 bytes have been read, but EndOfData stays false until a read goes past the end,
        // and that read leaves the dword 0.
        EXPECT_FALSE(archive.EndOfData());
        archive.ReadDword(&d);
        EXPECT_TRUE(archive.EndOfData());
        EXPECT_EQ(d, 0u);
    }
}

TEST_F(CeArchiveTest, StringLengthsAndLargeBlocks) {
    // Without kNoByteSwap the most significant byte comes first. 05 is a length of 5; FF then FFFE
    // gives 0xFFFFFFFF; FF, FFFF, then 00 01 00 00 gives 0x10000.
    WriteBytes("lengths.bin", std::string("\x05\xFF\xFF\xFE\xFF\xFF\xFF\x00\x01\x00\x00", 11));
    CeFile in;
    ASSERT_EQ(in.Open(L"\\lengths.bin", GENERIC_READ, 0, 0), 1);
    CeArchive swapped(&in, CeArchive::kLoad, 128, nullptr);
    EXPECT_EQ(swapped.ReadStringLength(), 5u);
    EXPECT_EQ(swapped.ReadStringLength(), 0xFFFFFFFFu);  // FF, then FFFE most significant first
    EXPECT_EQ(swapped.ReadStringLength(), 0x10000u);

    std::string block(1000, '\0');
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 7);
    CeFile out;
    ASSERT_EQ(out.Create(L"\\block.bin", GENERIC_WRITE, FILE_ATTRIBUTE_NORMAL, 1), 1);
    {
        CeArchive archive(&out, CeArchive::kNoByteSwap, 128, nullptr);
        archive.WriteByte(1);
        archive.Write(block.data(), static_cast<UINT>(block.size()));
    }
    out.Close();
    CeFile back;
    ASSERT_EQ(back.Open(L"\\block.bin", GENERIC_READ, 0, 0), 1);
    CeArchive archive(&back, CeArchive::kLoad | CeArchive::kNoByteSwap, 128, nullptr);
    BYTE first;
    archive.ReadByte(&first);
    std::string read(1200, '\0');
    EXPECT_EQ(archive.Read(read.data(), 1200), 1000u);
    read.resize(1000);
    EXPECT_EQ(read, block);
}

TEST_F(CeArchiveTest, BufferFormOfReadString) {
    WriteBytes("units.bin", Utf16("ab\r\ncd\rxy\n"));
    CeFile in;
    ASSERT_EQ(in.Open(L"\\units.bin", GENERIC_READ, 0, 0), 1);
    CeArchive archive(&in, CeArchive::kLoad | CeArchive::kNoByteSwap, 128, nullptr);
    wchar_t buffer[16];
    // A negative size keeps the line end, with CR LF coming back as a single \n; a positive size
    // drops it.
    EXPECT_EQ(std::wstring(archive.ReadString(buffer, -10)), L"ab\n");
    EXPECT_EQ(std::wstring(archive.ReadString(buffer, 10)), L"cd");  // the unit after CR is read
    // Because the unit after the lone CR was taken, 'x' is gone and a size of 1 reads only 'y'.
    // The LF left over then gives an empty string, and at the end of data the result is nullptr.
    EXPECT_EQ(std::wstring(archive.ReadString(buffer, 1)), L"y");
    EXPECT_EQ(std::wstring(archive.ReadString(buffer, 5)), L"");
    EXPECT_EQ(archive.ReadString(buffer, 5), nullptr);
}

// --- CeTextLineFile ---

std::vector<std::wstring> ReadLines(const std::string& name, bool eightBit) {
    // Opens with last argument 1 and reads through CeTextLineFile until ReadLine fails, which
    // leaves the line empty. It then checks that Close also closed the CeFile.
    CeFile file;
    std::wstring path = L"\\" + std::wstring(name.begin(), name.end());
    EXPECT_EQ(file.Open(path.c_str(), GENERIC_READ, 0, 1), 1);
    CeTextLineFile lines;
    lines.Open(&file, 1, eightBit);
    std::vector<std::wstring> out;
    CeString line;
    while (lines.ReadLine(line)) out.push_back(line.GetText());
    EXPECT_TRUE(line.IsEmpty());
    lines.Close();
    EXPECT_FALSE(file.IsOpen());
    return out;
}

TEST_F(CeTextLineFileTest, EightBitLineEnds) {
    struct Case {
        std::string bytes;
        std::vector<std::wstring> lines;
    };
    // Here a lone LF ends a line too, and a lone CR followed by CR LF leaves an empty line. A
    // final line end adds no line after it, and E9 reads as U+00E9.
    const Case cases[] = {
        {"", {}},
        {"A\r\nB", {L"A", L"B"}},
        {"A\r\r\nB", {L"A", L"", L"B"}},
        {"A\n\n", {L"A", L""}},
        {"A\rB\r\n", {L"A", L"B"}},
        {"\xE9", {L"\u00E9"}},
    };
    for (const auto& c : cases) {
        WriteBytes("qif.txt", c.bytes);
        EXPECT_EQ(ReadLines("qif.txt", true), c.lines);
    }
}

TEST_F(CeTextLineFileTest, LongLinesAcrossTheBufferAreReadWhole) {
    std::string first(4095, 'a');  // its CR LF straddles the 4096-byte buffer
    std::string second(5000, 'b');
    // The 5000-character line is longer than the buffer, yet it comes back whole, unlike CeFile's
    // pieces.
    WriteBytes("long.qif", first + "\r\n" + second + "\r\nend");
    std::vector<std::wstring> lines = ReadLines("long.qif", true);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::wstring(4095, L'a'));
    EXPECT_EQ(lines[1], std::wstring(5000, L'b'));
    EXPECT_EQ(lines[2], L"end");
}

TEST_F(CeTextLineFileTest, WritingFromTheStartReplacesALongerFile) {
    WriteBytes("out.qif", std::string(10000, 'x'));
    CeFile file;
    ASSERT_EQ(file.Open(L"\\out.qif", GENERIC_WRITE, 0, 1), 1);
    CeTextLineFile lines;
    lines.Open(&file, 0, true);
    lines.WriteLine(CeString(L'y', 5000));  // longer than the write buffer
    // WriteLine adds no line end, so the caller writes CR LF as text; Close cuts the old 10000
    // bytes down to what was written.
    lines.WriteLine(CeString(L"\r\n"));
    lines.WriteLine(CeString(L"\u00E9\u20AC"));
    lines.Close();
    // In this 8-bit mode é is E9, but the euro sign becomes '?'.
    EXPECT_EQ(ReadBytes("out.qif"), std::string(5000, 'y') + "\r\n\xE9?");
}

TEST_F(CeTextLineFileTest, WideModeIsLittleEndianBothWays) {
    CeFile out;
    ASSERT_EQ(out.Open(L"\\wide.qif", GENERIC_WRITE, 0, 1), 1);
    CeTextLineFile writer;
    writer.Open(&out, 0, false);
    // A leading U+FEFF in the text is what puts FF FE on disk; reading skips it and ends lines at
    // CR LF or at LF.
    writer.WriteLine(CeString(L"\uFEFFfirst\r\nzweite \u00FC\U0001F600\n"));
    writer.WriteLine(CeString(L"last"));
    writer.Close();
    std::string bytes = ReadBytes("wide.qif");
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFE" "f\0", 4));
    EXPECT_EQ(ReadLines("wide.qif", false), (std::vector<std::wstring>{L"first", L"zweite \u00FC\U0001F600", L"last"}));
}

TEST_F(CeTextLineFileTest, AFirstLineAfterAMarkKeepsEveryCharacter) {
    // The file's own mark, then a mark that starts the first line, which holds the character 0.
    WriteBytes("nul.qif", std::string("\xFF\xFE\xFF\xFE" "a\0\0\0b\0\n\0c\0", 14));
    CeFile file;
    ASSERT_EQ(file.Open(L"\\nul.qif", GENERIC_READ, 0, 0), 1);
    CeTextLineFile lines;
    lines.Open(&file, 1, false);
    CeString line;
    ASSERT_TRUE(lines.ReadLine(line));
    // The length is passed because the line holds a null; the second mark, which starts the line,
    // is not part of it.
    EXPECT_EQ(std::wstring(line.GetText(), static_cast<size_t>(line.GetLength())), std::wstring(L"a\0b", 3));
    ASSERT_TRUE(lines.ReadLine(line));
    EXPECT_EQ(std::wstring(line.GetText()), L"c");
    lines.Close();
}

// --- Debug log ---

TEST_F(DebugLogTest, FirstEntryOfARunFollowsTheBanner) {
    const std::string banner = "               --------First Log----------            \r\n";
    // Each run's first entry is preceded by the banner. The entry text is formatted printf-style
    // and written as 8-bit with CR LF after it, and text already in the log stays.
    StartDebugLogRun();
    WriteBytes("HalvornDebugLog.txt", "earlier\r\n");
    DebugLog(L"Exception");
    DebugLog(L"%s at %s had an internal crash. Now closing program.", L"Main", L"10:00");
    StartDebugLogRun();
    DebugLog(L"caf\u00E9 %d", 7);
    EXPECT_EQ(ReadBytes("HalvornDebugLog.txt"),
              "earlier\r\n" + banner + "Exception\r\nMain at 10:00 had an internal crash. Now closing program.\r\n" +
                  banner + "caf\xE9 7\r\n");
}

TEST_F(DebugLogTest, AnEntryLeavesTheLastErrorAsItWas) {
    StartDebugLogRun();  // the banner is written too
    SetLastError(ERROR_DISK_FULL);
    DebugLog(L"A copy failed (error %u)", GetLastError());
    EXPECT_EQ(GetLastError(), DWORD{ERROR_DISK_FULL});
}

TEST_F(DebugLogTest, CreatesTheLogWhenMissing) {
    StartDebugLogRun();
    WriteBytes("HalvornDebugLog.txt", "");
    AppendLogLine(L"\\other.log", L"line");
    EXPECT_EQ(ReadBytes("other.log"), "line\r\n");
    // The banner of the run's first entry goes to the debug log's own file.
    EXPECT_EQ(ReadBytes("HalvornDebugLog.txt"), "               --------First Log----------            \r\n");
}

}  // namespace
