// The line reader of the exchange files over hostile bytes, in both modes. The first byte
// chooses the mode (bit 0: wide); every line is read to the end of the file. No character of
// the file may be lost, moved or invented: the lines read, each followed by a line feed, are
// the file's text with every line end (CR LF, LF, a bare CR) made a line feed, a line feed
// added when the last line has no end of its own. The text is the bytes after the file's mark
// widened one for one (8-bit), or decoded from UTF-16LE as the platform decodes it, a mark at
// the start of the first line left out (wide).
#include "support/scratch_device.h"

#include <foundation/CeFile.h>
#include <foundation/CeTextLineFile.h>

#include <platform/utf16.h>

#include <string>
#include <string_view>

namespace {

// The text the lines must make up. The file object, opened for reading, has passed over a
// leading FF FE already.
std::wstring Expected(const std::uint8_t* data, std::size_t size, bool eightBit) {
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
        data += 2;
        size -= 2;
    }
    const std::wstring text = eightBit ? std::wstring(data, data + size) : platform::FromUtf16LE(data, size);
    std::wstring lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') continue;
        lines += text[i] == L'\r' ? L'\n' : text[i];
    }
    if (!lines.empty() && lines.back() != L'\n') lines += L'\n';
    // A mark that starts the first line is taken off it (a line of the mark alone stays, empty).
    if (!eightBit && !lines.empty() && lines[0] == 0xFEFF) lines.erase(0, 1);
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const bool eightBit = (data[0] & 1) == 0;
    std::wstring path = fuzz::PutDeviceFile(L"lines.txt", data + 1, size - 1);
    CeFile file;
    FUZZ_CHECK(file.Open(path.c_str(), GENERIC_READ, FILE_SHARE_READ, 0));
    CeTextLineFile lines;
    lines.Open(&file, 1, eightBit);
    CeString line;
    std::wstring read;
    while (lines.ReadLine(line)) {
        const std::wstring_view text(line.GetText(), static_cast<std::size_t>(line.GetLength()));
        FUZZ_CHECK(text.find_first_of(L"\r\n") == std::wstring_view::npos);  // a line end ends the line
        read += text;
        read += L'\n';
    }
    FUZZ_CHECK(line.IsEmpty());
    FUZZ_CHECK(read == Expected(data + 1, size - 1, eightBit));
    lines.Close();
    return 0;
}
