// The line reader of the exchange files over hostile bytes, in both modes. The first byte
// chooses the mode (bit 0: wide); every line is read to the end of the file.
#include "support/scratch_device.h"

#include <foundation/CeFile.h>
#include <foundation/CeTextLineFile.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const bool eightBit = (data[0] & 1) == 0;
    std::wstring path = fuzz::PutDeviceFile(L"lines.txt", data + 1, size - 1);
    CeFile file;
    FUZZ_CHECK(file.Open(path.c_str(), GENERIC_READ, FILE_SHARE_READ, 0));
    CeTextLineFile lines;
    lines.Open(&file, 1, eightBit);
    CeString line;
    std::size_t characters = 0, count = 0;
    while (lines.ReadLine(line)) {
        characters += static_cast<std::size_t>(line.GetLength());
        ++count;
        // Every line takes at least one byte (a line end or a character), and no line holds
        // more characters than the file has bytes.
        FUZZ_CHECK(count <= size - 1);
        FUZZ_CHECK(characters <= size - 1);
    }
    FUZZ_CHECK(line.IsEmpty());
    lines.Close();
    return 0;
}
