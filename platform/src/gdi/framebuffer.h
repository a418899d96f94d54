// The framebuffer's pixels as the drawing engine addresses them (empty before InitFramebuffer).
#pragma once

#include "gdi/pixels.h"

namespace platform::gdi {

PixelView FramebufferView();

}  // namespace platform::gdi
