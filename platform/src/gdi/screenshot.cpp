// The screen-reading half of the test harness: pixels and screenshots of the framebuffer.
#include "gdi/framebuffer.h"
#include "gdi/screen_dc.h"

#include <platform/gdi.h>
#include <platform/test/screen.h>

#include <SDL.h>
#include <SDL_image.h>

namespace platform::test {

using gdi::FramebufferView;

// A rectangle with sides of 1 << 20 is cut down to the framebuffer, capturing the whole screen.
Screenshot Screenshot::Capture() { return Capture(RECT{0, 0, 1 << 20, 1 << 20}); }

Screenshot Screenshot::Capture(const RECT& area) {
    gdi::PixelView view = FramebufferView();
    RECT screen{0, 0, view.width, view.height};
    RECT part;
    Screenshot shot;
    // An area off the screen, or a missing framebuffer, gives an empty shot of width and height 0.
    if (!IntersectRect(&part, &area, &screen)) return shot;
    shot.width_ = part.right - part.left;
    shot.height_ = part.bottom - part.top;
    shot.pixels_.reserve(static_cast<size_t>(shot.width_) * shot.height_);
    // Pixels are stored row by row as COLORREF values, so At finds (x, y) at y * width_ + x.
    for (LONG y = part.top; y < part.bottom; ++y)
        for (LONG x = part.left; x < part.right; ++x)
            shot.pixels_.push_back(gdi::ColorOf(view.Row(y)[x]));
    return shot;
}

COLORREF Screenshot::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

std::optional<POINT> Screenshot::FirstDifference(const Screenshot& other) const {
    // Shots of different sizes report (0, 0) as their first difference.
    if (width_ != other.width_ || height_ != other.height_) return POINT{0, 0};
    for (size_t i = 0; i < pixels_.size(); ++i)
        if (pixels_[i] != other.pixels_[i])
            return POINT{static_cast<LONG>(i % width_), static_cast<LONG>(i / width_)};
    return std::nullopt;
}

bool Screenshot::SavePng(const std::filesystem::path& file) const {
    // An empty shot cannot become a surface, so it is never saved.
    if (width_ == 0 || height_ == 0) return false;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_XRGB8888);
    if (!surface) return false;
    for (int y = 0; y < height_; ++y) {
        // pitch is in bytes, so the row address is computed on bytes before the cast to Pixel.
        auto* row = reinterpret_cast<gdi::Pixel*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < width_; ++x) row[x] = gdi::PixelOf(At(x, y));
    }
    bool saved = IMG_SavePNG(surface, file.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

COLORREF PixelAt(int x, int y) {
    gdi::PixelView view = FramebufferView();
    // Reads the framebuffer directly in screen coordinates; a point outside it, or no framebuffer,
    // gives CLR_INVALID.
    return view.Contains(x, y) ? gdi::ColorOf(view.Row(y)[x]) : CLR_INVALID;
}

bool SaveScreenshot(const std::filesystem::path& file) {
    SDL_Surface* fb = gdi::Framebuffer();
    // Saves the whole framebuffer; false when there is none or the PNG cannot be written.
    return fb && IMG_SavePNG(fb, file.c_str()) == 0;
}

}  // namespace platform::test
