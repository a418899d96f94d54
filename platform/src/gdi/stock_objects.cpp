/*
 * Builds the shared pens, brushes, system font and default bitmap the first time each is asked
 * for, then hands the same object to every later caller. Each one is made through MakeStock, which
 * also enters it into the object table through AddObject.
 */
#include "gdi/stock_objects.h"

#include <platform/gdi.h>

namespace platform::gdi {

namespace {

// The arguments are taken by value and passed on as copies to the object's constructor. The object
// is added with AddObject before it is returned, so every stock object is in the table by the time
// any caller sees it.
template <class T, class... Args>
std::shared_ptr<T> MakeStock(Args... args) {
    auto object = std::make_shared<T>(args...);
    AddObject(object, true);
    return object;
}

}  // namespace

// The three pens are function-local statics, all built together on the first call whatever the id,
// and the same pointers come back after that. An id other than the three below gives null.
std::shared_ptr<Pen> StockPen(int id) {
    static const auto white = MakeStock<Pen>(PS_SOLID, 1, COLORREF{0xFFFFFF});
    static const auto black = MakeStock<Pen>(PS_SOLID, 1, COLORREF{0});
    static const auto null = MakeStock<Pen>(PS_NULL, 1, COLORREF{0});
    switch (id) {
        case WHITE_PEN: return white;
        case BLACK_PEN: return black;
        case NULL_PEN: return null;
        default: return nullptr;
    }
}

std::shared_ptr<Brush> StockBrush(int id) {
    static const auto white = MakeStock<Brush>(COLORREF{0xFFFFFF}, false);
    static const auto black = MakeStock<Brush>(COLORREF{0}, false);
    static const auto null = MakeStock<Brush>(COLORREF{0}, true);
    switch (id) {
        case WHITE_BRUSH: return white;
        case BLACK_BRUSH: return black;
        case NULL_BRUSH: return null;
        default: return nullptr;
    }
}

std::shared_ptr<Font> SystemFont() {
    // The description starts zeroed, so every field not set below is 0. The face name also stays
    // terminated, because its six characters are copied without a terminator into a longer array
    // that already holds zeros.
    static const auto font = [] {
        LOGFONTW description{};
        description.lfWeight = FW_NORMAL;
        description.lfCharSet = DEFAULT_CHARSET;
        std::wstring_view face = L"Tahoma";
        face.copy(description.lfFaceName, face.size());
        return MakeStock<Font>(description, true);
    }();
    return font;
}

std::shared_ptr<Bitmap> DefaultBitmap() {
    // A 1×1 bitmap, built on the first call and shared by every caller after that.
    static const auto bitmap = MakeStock<Bitmap>(1, 1);
    return bitmap;
}

}  // namespace platform::gdi
