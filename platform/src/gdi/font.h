// Fonts as objects: the logical description a program asked for. Which face file and pixel
// size it is drawn with is decided by the text engine (font_face.h).
#pragma once

#include "gdi/gdi_object.h"

#include <platform/gdi.h>

namespace platform::gdi {

class Font : public GdiObject {
public:
    static constexpr ObjectKind kKind = ObjectKind::Font;
    // `system` marks the stock system font, whose size follows the screen scale.
    Font(const LOGFONTW& description, bool system)
        : GdiObject(kKind), description_(description), system_(system) {}

    const LOGFONTW& Description() const { return description_; }
    bool IsSystem() const { return system_; }

private:
    LOGFONTW description_;
    bool system_;
};

}  // namespace platform::gdi
