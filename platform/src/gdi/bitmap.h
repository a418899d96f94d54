// Bitmaps: pixel arrays that memory device contexts draw into and blits copy from. Device
// bitmaps run top-down; a DIB section may run bottom-up and hands its pixel memory to the
// program.
#pragma once

#include "gdi/gdi_object.h"
#include "gdi/pixels.h"

#include <vector>

namespace platform::gdi {

class DeviceContext;

class Bitmap : public GdiObject {
public:
    static constexpr ObjectKind kKind = ObjectKind::Bitmap;
    // A bitmap of width × height pixels (both at least 1), all black: a device bitmap, or a
    // DIB section (`dib`) whose rows run bottom-up in memory when `bottomUp`.
    Bitmap(int width, int height, bool dib = false, bool bottomUp = false);

    int Width() const { return width_; }
    int Height() const { return height_; }
    PixelView View();
    bool IsDib() const { return dib_; }
    // The pixel memory a DIB section hands out (its first row in memory).
    void* Bits() { return pixels_.data(); }

    // The device context the bitmap is selected into, if any; a bitmap lives in one at most.
    DeviceContext* Holder() const { return holder_; }
    void SetHolder(DeviceContext* dc) { holder_ = dc; }

    // The largest side a bitmap may have; larger requests fail instead of exhausting memory.
    static constexpr int kMaxSide = 16384;

private:
    int width_;
    int height_;
    bool dib_;
    bool bottomUp_;
    std::vector<Pixel> pixels_;
    DeviceContext* holder_ = nullptr;
};

}  // namespace platform::gdi
