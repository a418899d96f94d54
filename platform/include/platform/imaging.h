// The image decoder: a picture (GIF, JPEG, BMP or PNG) pulled in through a read callback and
// decoded into a device bitmap that BitBlt can copy from.
#pragma once

#include <platform/types.h>

// Fills `buffer` with at most `bufferMax` further bytes of the picture and returns how many it
// delivered; 0 at the end.
using GetImageDataProc = DWORD (*)(LPSTR buffer, DWORD bufferMax, LPARAM param);
// Told once when the picture is decoded (`render` is always null: no renderer is offered).
using ImageProgressProc = void (*)(void* render, BOOL complete, LPARAM param);

struct DecompressImageInfo {
    DWORD dwSize;           // sizeof(DecompressImageInfo); 60, the device's size, is accepted too
    LPBYTE pbBuffer;        // work buffer the read callback fills (null: the decoder's own)
    DWORD dwBufferMax;      // its size in bytes
    DWORD dwBufferCurrent;  // bytes the last read delivered
    HBITMAP* phBM;          // receives the bitmap, or NULL when the picture cannot be decoded
    void** ppImageRender;   // no renderer is offered: receives null when given
    int iBitDepth;          // depth of the target device (the bitmap is always full colour)
    LPARAM lParam;          // handed to both callbacks
    HDC hdc;                // the device the bitmap is meant for
    int iScale;             // size in per cent of the picture's own (0 or less: 100)
    int iMaxWidth;          // a larger picture is shrunk to fit, keeping its proportions
    int iMaxHeight;         // (0 or less: no limit)
    GetImageDataProc pfnGetData;
    ImageProgressProc pfnImageProgress;  // may be null
    COLORREF crTransparentOverride;      // colour behind transparent pixels; 0xFFFFFFFF: white
};

// Decodes the picture the read callback delivers into a new bitmap in *phBM, which the caller
// deletes with DeleteObject. The bytes are never trusted: a picture that is damaged, truncated,
// of another format, larger than 4096 pixels a side (or 8 million pixels in all) or delivered
// in more than 4 MB gives no bitmap (*phBM = NULL) and E_FAIL; a record without phBM or read
// callback gives E_INVALIDARG.
HRESULT DecompressImageIndirect(DecompressImageInfo* info);
