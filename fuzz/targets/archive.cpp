// Typed reads over a file of hostile bytes, in either byte order. The first byte chooses the
// byte order and the buffer; after it, each byte read picks the next read, so that the fuzzer
// writes the sequence of reads along with the data they meet.
#include "support/scratch_device.h"

#include <foundation/CeArchive.h>
#include <foundation/CeFile.h>

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    std::wstring path = fuzz::PutDeviceFile(L"archive.bin", data + 1, size - 1);
    const UINT order = (data[0] & 1) ? CeArchive::kNoByteSwap : 0;
    const int bufferSizes[] = {0, 128, 131, 4096};
    const int bufferSize = bufferSizes[(data[0] >> 1) & 3];
    std::vector<BYTE> callerBuffer(static_cast<size_t>(bufferSize));
    void* buffer = (data[0] & 8) ? callerBuffer.data() : nullptr;

    CeFile file;
    FUZZ_CHECK(file.Open(path.c_str(), GENERIC_READ, FILE_SHARE_READ, 0));
    {
        CeArchive archive(&file, CeArchive::kLoad | order, bufferSize, buffer);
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
    return 0;
}
