// The log of texts drawn on the screen, which tests read (platform/test/screen.h).
#pragma once

#include <platform/types.h>

#include <string>

namespace platform::gdi {

// Records one line of text drawn on the framebuffer, with its box in screen coordinates.
void LogDrawnText(std::wstring text, const RECT& screenRect, COLORREF color);

}  // namespace platform::gdi
