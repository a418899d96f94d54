/*
 * Holds the screen scale, clamped to 1 or 2; it starts at 1.
 */
#include "gdi/screen_scale.h"

namespace platform::gdi {

namespace {
int g_scale = 1;
}

void SetScreenScale(int scale) { g_scale = scale >= 2 ? 2 : 1; }
int ScreenScale() { return g_scale; }

}  // namespace platform::gdi
