/*
 * Owns the framebuffer as one SDL surface held in a function-local static, and hands out views of
 * its pixels. It also registers screen device contexts as objects and scrolls framebuffer pixels.
 * Until InitFramebuffer runs, FramebufferView returns an empty view. Only contexts whose IsScreen
 * holds are changed or removed by SetScreenDCGeometry and DestroyScreenDC.
 */
#include "gdi/screen_dc.h"

#include "gdi/device_context.h"
#include "gdi/framebuffer.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace platform::gdi {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

std::unique_ptr<SDL_Surface, SurfaceDeleter>& FramebufferSurface() {
    static std::unique_ptr<SDL_Surface, SurfaceDeleter> surface;
    return surface;
}

}  // namespace

void InitFramebuffer(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XRGB8888);
    if (!surface) std::abort();  // the layer cannot draw without its framebuffer
    SDL_FillRect(surface, nullptr, 0xFFFFFF);
    // reset frees any previous surface, so calling this again replaces the framebuffer.
    FramebufferSurface().reset(surface);
}

SDL_Surface* Framebuffer() { return FramebufferSurface().get(); }

PixelView FramebufferView() {
    PixelView view;
    if (SDL_Surface* fb = Framebuffer()) {
        view.top = static_cast<Pixel*>(fb->pixels);
        view.width = fb->w;
        view.height = fb->h;
        // pitch counts bytes per row; dividing by the 4-byte Pixel gives the stride in pixels.
        view.stride = fb->pitch / static_cast<int>(sizeof(Pixel));
    }
    return view;
}

HDC CreateScreenDC(POINT origin, const Region& clip) {
    return static_cast<HDC>(AddObject(DeviceContext::ForScreen(origin, clip)));
}

void SetScreenDCGeometry(HDC dc, POINT origin, const Region& clip) {
    auto context = FindObjectAs<DeviceContext>(dc);
    if (context && context->IsScreen()) context->SetGeometry(origin, clip);
}

bool DestroyScreenDC(HDC dc) {
    return IsScreenDC(dc) && RemoveObject(dc);
}

bool IsScreenDC(HDC dc) {
    auto context = FindObjectAs<DeviceContext>(dc);
    return context && context->IsScreen();
}

void ScrollFramebuffer(const RECT& area, int dx, int dy, const Region& clip) {
    PixelView fb = FramebufferView();
    RECT moved = area;
    OffsetRect(&moved, dx, dy);
    // changed ends up as the destination pixels that lie in area, whose source also lies in area,
    // inside clip and on screen, with the source on screen too.
    Region changed(area);
    changed.Intersect(Region(moved));
    changed.Intersect(clip);
    changed.Intersect(Region(RECT{0, 0, fb.width, fb.height}));
    changed.Intersect(Region(RECT{dx, dy, fb.width + dx, fb.height + dy}));  // source on screen
    if (changed.IsEmpty()) return;

    // Every destination pixel takes its source's old value, whatever order rows are copied in.
    RECT from = changed.Bounds();
    // Moving changed's bounds back by (dx, dy) gives a box around every source pixel, which is
    // copied out before anything is written.
    OffsetRect(&from, -dx, -dy);
    const int width = from.right - from.left;
    std::vector<Pixel> source(static_cast<size_t>(width) * (from.bottom - from.top));
    for (LONG y = from.top; y < from.bottom; ++y)
        std::copy(fb.Row(y) + from.left, fb.Row(y) + from.right,
                  source.begin() + (y - from.top) * width);
    for (const RECT& r : changed.Rects()) {
        for (LONG y = r.top; y < r.bottom; ++y) {
            // Destination (x, y) reads source (x - dx, y - dy) from the copy: with dy -10, row 50
            // takes old row 60.
            const Pixel* old = source.data() + (y - dy - from.top) * width + (r.left - dx - from.left);
            std::copy(old, old + (r.right - r.left), fb.Row(y) + r.left);
        }
    }
}

}  // namespace platform::gdi
