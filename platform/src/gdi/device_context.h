// A device context: where drawing goes (the framebuffer through a window's origin and visible
// region, or the bitmap selected into a memory context), with the selected objects, colours,
// modes, current position and the program's clip region, and a stack of saved states.
#pragma once

#include "gdi/bitmap.h"
#include "gdi/font.h"
#include "gdi/gdi_object.h"
#include "gdi/pen_brush.h"
#include "gdi/pixels.h"
#include "gdi/region.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform::gdi {

class DeviceContext : public GdiObject {
public:
    static constexpr ObjectKind kKind = ObjectKind::DeviceContext;

    struct State {
        std::shared_ptr<Pen> pen;
        std::shared_ptr<Brush> brush;
        std::shared_ptr<Font> font;
        std::shared_ptr<Bitmap> bitmap;  // memory contexts only
        COLORREF background = 0xFFFFFF;
        COLORREF textColor = 0x000000;
        int backgroundMode = OPAQUE;
        POINT position{0, 0};
        std::optional<Region> clip;      // the program's clip, in logical coordinates
    };

    // A context on the framebuffer whose logical (0, 0) is `origin` and whose drawing never
    // leaves `systemClip` (screen coordinates).
    static std::shared_ptr<DeviceContext> ForScreen(POINT origin, const Region& systemClip);
    // A memory context holding the default 1×1 bitmap.
    static std::shared_ptr<DeviceContext> ForMemory();
    ~DeviceContext() override;

    bool IsScreen() const { return screen_; }
    State& Current() { return state_; }

    // The pixels drawing goes to, and where logical (0, 0) lies in them.
    PixelView View() const;
    POINT Origin() const { return origin_; }
    // The pixels that drawing may change, in the coordinates of View(): the target's bounds,
    // the system clip of a screen context and the program's clip region.
    const Region& Clip();
    // Bounds of Clip() in logical coordinates; all zero when nothing is visible.
    RECT ClipBoxLogical();

    void SetGeometry(POINT origin, const Region& systemClip);
    void SetProgramClip(std::optional<Region> clip);

    void Select(std::shared_ptr<Pen> pen) { state_.pen = std::move(pen); }
    void Select(std::shared_ptr<Brush> brush) { state_.brush = std::move(brush); }
    void Select(std::shared_ptr<Font> font) { state_.font = std::move(font); }
    // False for a screen context, or a bitmap selected into another context.
    bool Select(std::shared_ptr<Bitmap> bitmap);

    int Save();
    bool Restore(int level);

private:
    DeviceContext(bool screen, POINT origin, const Region& systemClip);
    // Forgets this context as the holder of `bitmap` once no state refers to it any more.
    void ReleaseIfUnused(const std::shared_ptr<Bitmap>& bitmap);

    bool screen_;
    POINT origin_;
    Region systemClip_;
    State state_;
    std::vector<State> saved_;
    // Clip() is rebuilt when marked dirty or when the target's size changed.
    Region clip_;
    bool clipDirty_ = true;
    int clipWidth_ = -1;
    int clipHeight_ = -1;
};

// The context behind `dc`, or null (last error ERROR_INVALID_HANDLE).
std::shared_ptr<DeviceContext> FindDC(HDC dc);

}  // namespace platform::gdi
