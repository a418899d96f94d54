// Test helpers for the framework: an off-screen canvas to draw on and read pixels from, and
// pictures made by the test itself.
#pragma once

#include <platform/gdi.h>

#include <functional>
#include <string>
#include <vector>

namespace framework_test {

// A memory device context over a white bitmap of width × height.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return dc_; }
    COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
    // The pixels of the area as rows of characters: `mark` for pixels of `color`, '.' for
    // others; each row ends in '\n'.
    std::string Picture(const RECT& area, COLORREF color, char mark = '#') const;

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
};

using Bytes = std::vector<unsigned char>;

// A 24-bit BMP file whose pixel (x, y) has color(x, y).
Bytes MakeBmp(int width, int height, const std::function<COLORREF(int, int)>& color);

}  // namespace framework_test
