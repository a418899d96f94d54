/*
 * Gives each GDI test a fresh 240×320 framebuffer at scale 1 and one screen context covering it.
 * ScreenDC keeps every further context a test asks for so that TearDown destroys them all. Picture
 * renders a framebuffer area as text through a colour legend.
 */
#include "gdi_fixture.h"


#include <platform/test/screen.h>

namespace platform::gdi::testing {

void GdiTest::SetUp() {
    SetScreenScale(1);
    InitFramebuffer(240, 320);
    dc = CreateScreenDC(POINT{0, 0}, Region(RECT{0, 0, 240, 320}));
}

void GdiTest::TearDown() {
    for (HDC extra : extra_) DestroyScreenDC(extra);
    DestroyScreenDC(dc);
}

HDC GdiTest::ScreenDC(POINT origin, const Region& clip) {
    extra_.push_back(CreateScreenDC(origin, clip));
    return extra_.back();
}

std::string Picture(const RECT& area, const std::map<COLORREF, char>& legend) {
    std::string out;
    for (LONG y = area.top; y < area.bottom; ++y) {
        for (LONG x = area.left; x < area.right; ++x) {
            auto it = legend.find(platform::test::PixelAt(x, y));
            // Colours missing from the legend show as '?', so an unexpected colour fails the
            // comparison visibly.
            out += it == legend.end() ? '?' : it->second;
        }
        out += '\n';
    }
    return out;
}

}  // namespace platform::gdi::testing
