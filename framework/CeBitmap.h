// CeBitmap: a picture (GIF, JPEG or BMP) decoded by the platform's image decoder into a device
// bitmap, drawn whole, stretched or in part.
//
// Copies share the bitmap handle and the destructor never deletes it: the pictures the program
// shows belong to the application context's image cache, and elements hold copies. Loading
// into an object that holds a handle deletes that handle first, so a holder of a shared handle
// calls Clear before it loads something else.
#pragma once

#include <platform/types.h>

// A block of picture bytes.
struct CeImageBlock {
    DWORD size;
    const BYTE* data;
};

// The largest bitmap a picture becomes: a larger picture is shrunk to fit, keeping its
// proportions.
inline constexpr int kLargestPictureWidth = 1480;
inline constexpr int kLargestPictureHeight = 1024;

// The work buffer every load hands to the decoder.
inline constexpr DWORD kImageDecodeBufferSize = 30000;
extern BYTE g_ImageDecodeBuffer[kImageDecodeBufferSize];

class CeBitmap {
public:
    CeBitmap() = default;
    CeBitmap(const CeBitmap&) = default;
    CeBitmap& operator=(const CeBitmap&) = default;
    virtual ~CeBitmap() = default;

    // Decodes the block; the decoder pulls the bytes in pieces of at most its buffer size, so
    // a block larger than the buffer decodes completely. True when a bitmap came out; false
    // leaves the object empty.
    bool LoadFromMemory(HDC dc, const CeImageBlock& block);
    bool LoadFromMemory(HDC dc, DWORD size, const void* bytes);
    // The program's resource of type "JPG" with the id.
    bool LoadFromResource(HDC dc, UINT resourceId);
    // A file at a device path, opened for reading with read sharing; a file that cannot be
    // opened gives false without decoding anything.
    bool LoadFromFile(HDC dc, const wchar_t* path);

    // With width and height both -1 copies the bitmap at its natural size to (x, y); otherwise
    // stretches the whole bitmap onto the rectangle. An empty bitmap draws nothing. True.
    bool Draw(HDC dc, int x, int y, int width = -1, int height = -1) const;
    // Copies width × height pixels from (srcX, srcY) of the bitmap to (x, y). True.
    bool DrawPart(HDC dc, int srcX, int srcY, int x, int y, int width, int height) const;

    bool IsEmpty() const { return handle_ == nullptr; }
    bool HasBitmap() const { return handle_ != nullptr; }
    // Forgets width, height and handle without deleting the handle.
    void Clear();

    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    HBITMAP GetHandle() const { return handle_; }

private:
    bool Decode(HDC dc, DWORD (*read)(LPSTR, DWORD, LPARAM), LPARAM source);

    int width_ = 0;
    int height_ = 0;
    HBITMAP handle_ = nullptr;
};
