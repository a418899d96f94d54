/*
 * Implements the Canvas test surface and the BMP builder. The constructor selects a fresh bitmap
 * into a memory device context and paints it white, and the destructor undoes those steps in
 * reverse. MakeBmp writes a 24-bit BMP header followed by padded rows of pixels.
 */
#include "canvas.h"

namespace framework_test {

Canvas::Canvas(int width, int height) {
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateCompatibleBitmap(dc_, width, height);
    // The previous object is kept so that the destructor can select it back.
    previous_ = SelectObject(dc_, bitmap_);
    RECT all{0, 0, width, height};
    // Painted white so that untouched pixels read as RGB(255, 255, 255).
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

Canvas::~Canvas() {
    // The bitmap is selected out first, because GDI does not delete a bitmap that is still
    // selected into a device context.
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

std::string Canvas::Picture(const RECT& area, COLORREF color, char mark) const {
    std::string rows;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) rows += At(x, y) == color ? mark : '.';
        rows += '\n';
    }
    return rows;
}

namespace {

// Little-endian: the low byte goes first.
void Put16(Bytes& b, unsigned v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}

void Put32(Bytes& b, unsigned v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

}  // namespace

Bytes MakeBmp(int width, int height, const std::function<COLORREF(int, int)>& color) {
    // Each row is padded to a multiple of 4 bytes: width 3 gives 9 bytes, rounded up to 12, while
    // width 120 gives exactly 360.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    Bytes b = {'B', 'M'};
    // Writes the file size and two reserved words, then the pixel offset 54: the 14-byte file
    // header plus the 40-byte info header.
    Put32(b, 54 + rowBytes * height);
    Put32(b, 0);
    Put32(b, 54);
    Put32(b, 40);
    Put32(b, width);
    Put32(b, height);
    Put16(b, 1);
    Put16(b, 24);
    // Compression, image size, the two resolutions and the two colour counts, all zero.
    for (int i = 0; i < 6; ++i) Put32(b, 0);
    // Rows are written bottom-up, which is the order a positive height means in BMP. Each pixel's
    // bytes are blue, green, red, taken from COLORREF's 0x00BBGGRR layout.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            COLORREF c = color(x, y);
            b.push_back(static_cast<unsigned char>(c >> 16));
            b.push_back(static_cast<unsigned char>(c >> 8));
            b.push_back(static_cast<unsigned char>(c));
        }
        b.resize(b.size() + (rowBytes - width * 3), 0);
    }
    return b;
}

}  // namespace framework_test
