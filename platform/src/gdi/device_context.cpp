/*
 * Keeps the drawing state behind an HDC for the flat API functions below, each of which finds its
 * context through FindDC. The live state is state_. Save pushes a copy onto saved_, and Restore
 * goes back to a chosen level and drops everything above it. The effective clip is cached and
 * rebuilt lazily by Clip() whenever a setter marks it dirty or the target's size changes. A
 * non-stock bitmap records the one context holding it, and Select, Restore and the destructor keep
 * that mark in step with the states that still refer to the bitmap.
 */
#include "gdi/device_context.h"

#include "gdi/framebuffer.h"
#include "gdi/screen_dc.h"
#include "gdi/screen_scale.h"
#include "gdi/stock_objects.h"

#include <platform/errors.h>
#include <platform/gdi.h>

#include <SDL.h>

namespace platform::gdi {

// Every context starts with the black pen, white brush and system font. Only memory contexts get a
// bitmap, because View() dereferences it for them, while screen contexts draw to the framebuffer.
DeviceContext::DeviceContext(bool screen, POINT origin, const Region& systemClip)
    : GdiObject(kKind), screen_(screen), origin_(origin), systemClip_(systemClip) {
    state_.pen = StockPen(BLACK_PEN);
    state_.brush = StockBrush(WHITE_BRUSH);
    state_.font = SystemFont();
    if (!screen) state_.bitmap = DefaultBitmap();
}

// Uses new rather than std::make_shared because the constructor is private.
std::shared_ptr<DeviceContext> DeviceContext::ForScreen(POINT origin, const Region& systemClip) {
    return std::shared_ptr<DeviceContext>(new DeviceContext(true, origin, systemClip));
}

std::shared_ptr<DeviceContext> DeviceContext::ForMemory() {
    return std::shared_ptr<DeviceContext>(new DeviceContext(false, POINT{0, 0}, Region()));
}

// Clears the holder mark of each bitmap this context holds in its current or saved states, so the
// bitmap can be selected elsewhere afterwards. Bitmaps held by another context are left untouched.
DeviceContext::~DeviceContext() {
    auto release = [this](const std::shared_ptr<Bitmap>& b) {
        if (b && b->Holder() == this) b->SetHolder(nullptr);
    };
    release(state_.bitmap);
    for (const State& s : saved_) release(s.bitmap);
}

PixelView DeviceContext::View() const {
    // A memory context always has a bitmap here: the constructor sets one, Select dereferences its
    // argument, and Restore takes states that had one.
    return screen_ ? FramebufferView() : state_.bitmap->View();
}

const Region& DeviceContext::Clip() {
    PixelView view = View();
    // The size check catches a resized framebuffer or bitmap even when no setter marked the clip
    // dirty.
    if (clipDirty_ || view.width != clipWidth_ || view.height != clipHeight_) {
        Region clip(RECT{0, 0, view.width, view.height});
        // The system clip applies only to screen contexts.
        if (screen_) clip.Intersect(systemClip_);
        if (state_.clip) {
            // The program clip is stored in logical coordinates. With origin (100, 50), a program
            // rectangle (0, 0, 10, 10) becomes (100, 50, 110, 60) in the target.
            Region program = *state_.clip;
            program.Offset(origin_.x, origin_.y);
            clip.Intersect(program);
        }
        clip_ = std::move(clip);
        clipDirty_ = false;
        clipWidth_ = view.width;
        clipHeight_ = view.height;
    }
    return clip_;
}

RECT DeviceContext::ClipBoxLogical() {
    RECT box = Clip().Bounds();
    // Skipping the shift for an empty box keeps it all zero, instead of moving it to minus the
    // origin.
    if (!IsRectEmpty(&box)) OffsetRect(&box, -origin_.x, -origin_.y);
    return box;
}

void DeviceContext::SetGeometry(POINT origin, const Region& systemClip) {
    origin_ = origin;
    systemClip_ = systemClip;
    // A new origin moves where the program clip lands and a new system clip changes the visible
    // area, so the cached clip must be rebuilt.
    clipDirty_ = true;
}

void DeviceContext::SetProgramClip(std::optional<Region> clip) {
    state_.clip = std::move(clip);
    clipDirty_ = true;
}

bool DeviceContext::Select(std::shared_ptr<Bitmap> bitmap) {
    if (screen_) return false;
    // Stock bitmaps can sit in many contexts at once, so they carry no holder. Reselecting a
    // bitmap this context already holds is allowed.
    if (!bitmap->IsStock()) {
        if (bitmap->Holder() && bitmap->Holder() != this) return false;
        bitmap->SetHolder(this);
    }
    std::shared_ptr<Bitmap> old = std::move(state_.bitmap);
    state_.bitmap = std::move(bitmap);
    // The old bitmap keeps its holder mark while a saved state still uses it, so a later Restore
    // cannot leave it shared with another context.
    ReleaseIfUnused(old);
    // The new bitmap may have a different size, so the clip must be rebuilt.
    clipDirty_ = true;
    return true;
}

void DeviceContext::ReleaseIfUnused(const std::shared_ptr<Bitmap>& bitmap) {
    // A bitmap stays held while the current state or any saved state refers to it. Null bitmaps
    // and bitmaps held by other contexts are ignored.
    if (!bitmap || bitmap->Holder() != this || state_.bitmap == bitmap) return;
    for (const State& s : saved_)
        if (s.bitmap == bitmap) return;
    bitmap->SetHolder(nullptr);
}

int DeviceContext::Save() {
    saved_.push_back(state_);
    // Returns the new depth, which is the level Restore takes to come back to this state; the
    // first Save returns 1.
    return static_cast<int>(saved_.size());
}

bool DeviceContext::Restore(int level) {
    int depth = static_cast<int>(saved_.size());
    // Negative levels count back from the top. At depth 3, a level of -1 becomes 3 (the latest
    // save) and -3 becomes 1.
    if (level < 0) level += depth + 1;
    if (level < 1 || level > depth) return false;
    State current = std::move(state_);
    // Restoring level L takes saved_[L-1] and removes it along with every entry above. For
    // example, at depth 3 a restore to level 2 leaves one saved entry.
    state_ = std::move(saved_[level - 1]);
    std::vector<State> dropped(std::make_move_iterator(saved_.begin() + level - 1),
                               std::make_move_iterator(saved_.end()));
    saved_.resize(level - 1);
    // Releasing happens only after state_ is replaced and saved_ has shrunk, so ReleaseIfUnused
    // checks the final set of states. The moved-from entry in dropped has a null bitmap and is
    // skipped.
    ReleaseIfUnused(current.bitmap);
    for (const State& s : dropped) ReleaseIfUnused(s.bitmap);
    clipDirty_ = true;
    return true;
}

std::shared_ptr<DeviceContext> FindDC(HDC dc) {
    auto context = FindObjectAs<DeviceContext>(dc);
    if (!context) SetLastError(ERROR_INVALID_HANDLE);
    return context;
}

}  // namespace platform::gdi

using namespace platform::gdi;

HDC CreateCompatibleDC(HDC dc) {
    // A null dc is accepted, but a non-null one must name a live context. The new context is the
    // same either way.
    if (dc && !FindDC(dc)) return nullptr;
    return static_cast<HDC>(AddObject(DeviceContext::ForMemory()));
}

BOOL DeleteDC(HDC dc) {
    auto context = FindDC(dc);
    // Screen contexts cannot be deleted through this call.
    if (!context || context->IsScreen()) return FALSE;
    return RemoveObject(dc) ? TRUE : FALSE;
}

int SaveDC(HDC dc) {
    auto context = FindDC(dc);
    // Returns 0 on failure, which never clashes with a successful Save because that returns at
    // least 1.
    return context ? context->Save() : 0;
}

BOOL RestoreDC(HDC dc, int saved) {
    auto context = FindDC(dc);
    return context && context->Restore(saved) ? TRUE : FALSE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    auto context = FindDC(dc);
    std::shared_ptr<GdiObject> found = FindObject(object);
    if (!context || !found) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // The old handles are read from this reference before Select replaces the pointer.
    DeviceContext::State& state = context->Current();
    switch (found->Kind()) {
        case ObjectKind::Pen: {
            HGDIOBJ old = state.pen->Handle();
            context->Select(std::static_pointer_cast<Pen>(found));
            return old;
        }
        case ObjectKind::Brush: {
            HGDIOBJ old = state.brush->Handle();
            context->Select(std::static_pointer_cast<Brush>(found));
            return old;
        }
        case ObjectKind::Font: {
            HGDIOBJ old = state.font->Handle();
            context->Select(std::static_pointer_cast<Font>(found));
            return old;
        }
        case ObjectKind::Bitmap: {
            // Select fails for a screen context, so selecting a bitmap there returns null.
            HGDIOBJ old = context->IsScreen() ? nullptr : state.bitmap->Handle();
            return context->Select(std::static_pointer_cast<Bitmap>(found)) ? old : nullptr;
        }
        case ObjectKind::Region: {
            // A region is copied as the clip rather than held. The result is its complexity code
            // cast into a handle, or HGDI_ERROR.
            int result = SelectClipRgn(dc, static_cast<HRGN>(object));
            return result == RGN_ERROR ? HGDI_ERROR
                                       : reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(result));
        }
        // Selecting one context into another falls through to the invalid-handle error.
        case ObjectKind::DeviceContext: break;
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
    auto context = FindDC(dc);
    if (!context) return CLR_INVALID;
    COLORREF old = context->Current().background;
    // Only the low 24 bits are stored, so the top byte is always cleared.
    context->Current().background = color & 0xFFFFFF;
    return old;
}

COLORREF GetBkColor(HDC dc) {
    auto context = FindDC(dc);
    return context ? context->Current().background : CLR_INVALID;
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
    auto context = FindDC(dc);
    if (!context) return CLR_INVALID;
    COLORREF old = context->Current().textColor;
    context->Current().textColor = color & 0xFFFFFF;
    return old;
}

COLORREF GetTextColor(HDC dc) {
    auto context = FindDC(dc);
    return context ? context->Current().textColor : CLR_INVALID;
}

int SetBkMode(HDC dc, int mode) {
    auto context = FindDC(dc);
    // Other modes are rejected with 0, which is also GetBkMode's failure value.
    if (!context || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int old = context->Current().backgroundMode;
    context->Current().backgroundMode = mode;
    return old;
}

int GetBkMode(HDC dc) {
    auto context = FindDC(dc);
    return context ? context->Current().backgroundMode : 0;
}

int GetDeviceCaps(HDC dc, int index) {
    if (!FindDC(dc)) return 0;
    int scale = ScreenScale();
    // Before a framebuffer exists, the sizes fall back to fixed values multiplied by the screen
    // scale. Dots per inch follow the same scale.
    SDL_Surface* fb = Framebuffer();
    switch (index) {
        case HORZRES: return fb ? fb->w : 240 * scale;
        case VERTRES: return fb ? fb->h : 320 * scale;
        case BITSPIXEL: return 16;
        case PLANES: return 1;
        case LOGPIXELSX:
        case LOGPIXELSY: return 96 * scale;
        default: return 0;
    }
}
