/*
 * Decodes pictures through the platform decoder, which pulls its bytes from a callback: memory
 * blocks and resources are served by ReadMemory over a MemorySource, files by ReadFileSource over
 * an open handle. Decode does the shared setup and reads the result's size from the bitmap, and
 * drawing borrows a memory device context that holds the bitmap only for the copy.
 */
#include "framework/CeBitmap.h"

#include <platform/files.h>
#include <platform/gdi.h>
#include <platform/handle.h>
#include <platform/imaging.h>
#include <platform/resource.h>

#include <algorithm>
#include <cstring>

BYTE g_ImageDecodeBuffer[kImageDecodeBufferSize];

namespace {

// A block of bytes handed out in consecutive pieces.
struct MemorySource {
    const BYTE* data;
    DWORD size;
    DWORD offset;
};

// Hands out min(bufferMax, remaining) bytes and advances; 0 ends the stream. Example: a 70000-byte
// block read with a 30000-byte buffer yields 30000, 30000, 10000, then 0.
DWORD ReadMemory(LPSTR buffer, DWORD bufferMax, LPARAM param) {
    auto* source = reinterpret_cast<MemorySource*>(param);
    DWORD count = std::min(bufferMax, source->size - source->offset);
    if (count == 0) return 0;
    std::memcpy(buffer, source->data + source->offset, count);
    source->offset += count;
    return count;
}

DWORD ReadFileSource(LPSTR buffer, DWORD bufferMax, LPARAM param) {
    HANDLE file = reinterpret_cast<HANDLE>(param);
    // A missing handle or a failed read ends the stream the same way as end of file.
    if (file == INVALID_HANDLE_VALUE || file == nullptr) return 0;
    DWORD read = 0;
    if (!ReadFile(file, buffer, bufferMax, &read, nullptr)) return 0;
    return read;
}

void IgnoreProgress(void*, BOOL, LPARAM) {}

// A memory device context for `dc` into which the bitmap is selected for the copy.
class BitmapSourceDC {
public:
    BitmapSourceDC(HDC target, HBITMAP bitmap) : dc_(CreateCompatibleDC(target)) {
        // The previous object is kept so the destructor can select it back before deleting the
        // context, leaving the bitmap free to be selected elsewhere.
        previous_ = SelectObject(dc_, bitmap);
    }
    ~BitmapSourceDC() {
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
    }
    HDC Get() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

}  // namespace

bool CeBitmap::LoadFromMemory(HDC dc, const CeImageBlock& block) {
    // A null block gets size 0, so the first read already ends the stream.
    MemorySource source{block.data, block.data ? block.size : 0, 0};
    return Decode(dc, &ReadMemory, reinterpret_cast<LPARAM>(&source));
}

bool CeBitmap::LoadFromMemory(HDC dc, DWORD size, const void* bytes) {
    return LoadFromMemory(dc, CeImageBlock{size, static_cast<const BYTE*>(bytes)});
}

bool CeBitmap::LoadFromResource(HDC dc, UINT resourceId) {
    MemorySource source{nullptr, 0, 0};
    // When the resource is missing or cannot be locked, the decoder still runs, over an empty
    // source.
    if (HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(resourceId), L"JPG")) {
        source.data = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
        if (source.data) source.size = SizeofResource(nullptr, found);
    }
    return Decode(dc, &ReadMemory, reinterpret_cast<LPARAM>(&source));
}

bool CeBitmap::LoadFromFile(HDC dc, const wchar_t* path) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool loaded = Decode(dc, &ReadFileSource, reinterpret_cast<LPARAM>(file));
    CloseHandle(file);
    return loaded;
}

bool CeBitmap::Decode(HDC dc, DWORD (*read)(LPSTR, DWORD, LPARAM), LPARAM source) {
    if (handle_) DeleteObject(handle_);
    Clear();

    HDC decodeDC = CreateCompatibleDC(dc);
    DecompressImageInfo info{};
    info.dwSize = 60;
    info.pbBuffer = g_ImageDecodeBuffer;
    info.dwBufferMax = kImageDecodeBufferSize;
    info.dwBufferCurrent = 0;
    info.phBM = &handle_;
    info.ppImageRender = nullptr;
    // The bitmap's bit depth follows the target device, not the decode context.
    info.iBitDepth = GetDeviceCaps(dc, BITSPIXEL);
    info.lParam = source;
    info.hdc = decodeDC;
    info.iScale = 100;
    info.iMaxWidth = kLargestPictureWidth;
    info.iMaxHeight = kLargestPictureHeight;
    info.pfnGetData = read;
    info.pfnImageProgress = &IgnoreProgress;
    info.crTransparentOverride = 0xFFFFFFFF;
    DecompressImageIndirect(&info);  // the bitmap tells whether it worked
    DeleteDC(decodeDC);

    // Width and height stay 0 from Clear when no bitmap came out.
    if (!handle_) return false;
    BITMAP description{};
    GetObjectW(handle_, sizeof(description), &description);
    width_ = description.bmWidth;
    height_ = description.bmHeight;
    return true;
}

bool CeBitmap::Draw(HDC dc, int x, int y, int width, int height) const {
    if (!handle_) return true;
    BitmapSourceDC source(dc, handle_);
    if (width == -1 && height == -1)
        BitBlt(dc, x, y, width_, height_, source.Get(), 0, 0, SRCCOPY);
    else
        StretchBlt(dc, x, y, width, height, source.Get(), 0, 0, width_, height_, SRCCOPY);
    return true;
}

bool CeBitmap::DrawPart(HDC dc, int srcX, int srcY, int x, int y, int width, int height) const {
    if (!handle_) return true;
    BitmapSourceDC source(dc, handle_);
    BitBlt(dc, x, y, width, height, source.Get(), srcX, srcY, SRCCOPY);
    return true;
}

void CeBitmap::Clear() {
    width_ = 0;
    height_ = 0;
    handle_ = nullptr;
}
