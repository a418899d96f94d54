// A picture file (GIF, JPEG, BMP or PNG) through the platform's image decoder, delivered in
// small pieces into the caller's buffer and shrunk to the largest bitmap the program makes of
// a picture.
#include "support/scratch_device.h"

#include <framework/CeBitmap.h>

#include <platform/gdi.h>
#include <platform/imaging.h>

#include <algorithm>

namespace {

struct Source {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
};

DWORD Deliver(LPSTR buffer, DWORD bufferMax, LPARAM param) {
    auto* source = reinterpret_cast<Source*>(param);
    std::size_t count = std::min<std::size_t>({bufferMax, source->size - source->at, 509});
    std::copy_n(source->data + source->at, count, buffer);
    source->at += count;
    return static_cast<DWORD>(count);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::UseScratchDevice();
    Source source{data, size, 0};
    BYTE buffer[1024];
    HBITMAP bitmap = nullptr;
    DecompressImageInfo info{};
    info.dwSize = sizeof info;
    info.pbBuffer = buffer;
    info.dwBufferMax = sizeof buffer;
    info.phBM = &bitmap;
    info.iBitDepth = 24;
    info.lParam = reinterpret_cast<LPARAM>(&source);
    info.iMaxWidth = kLargestPictureWidth;
    info.iMaxHeight = kLargestPictureHeight;
    info.pfnGetData = Deliver;
    info.crTransparentOverride = 0xFFFFFFFF;
    HRESULT result = DecompressImageIndirect(&info);
    FUZZ_CHECK((result == S_OK) == (bitmap != nullptr));
    if (bitmap) {
        BITMAP shape{};
        FUZZ_CHECK(GetObjectW(bitmap, sizeof shape, &shape) != 0);
        FUZZ_CHECK(shape.bmWidth >= 1 && shape.bmWidth <= kLargestPictureWidth);
        FUZZ_CHECK(shape.bmHeight >= 1 && shape.bmHeight <= kLargestPictureHeight);
        DeleteObject(bitmap);
    }
    return 0;
}
