// Drawing one line of text: the routine ExtTextOutW and DrawTextW share.
#pragma once

#include "gdi/device_context.h"
#include "gdi/font_face.h"

#include <string_view>

namespace platform::gdi {

// The face of the font selected into the context.
FontFace& FaceOf(DeviceContext& dc);

struct TextLine {
    std::wstring_view text;
    int underline = -1;             // index of the character to underline, -1 none
    const INT* advances = nullptr;  // per-character distances instead of the font's layout
};

// Draws `line` in the context's text colour with its box's top-left corner at (x, y), first
// filling the box with the background colour when `fillBox`; nothing leaves `limit` (logical
// coordinates) when given. Lines drawn visibly on the screen go to the text log. Returns the
// line's width.
int PaintTextLine(DeviceContext& dc, int x, int y, const TextLine& line, const RECT* limit, bool fillBox);

}  // namespace platform::gdi
