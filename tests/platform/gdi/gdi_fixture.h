// A fresh 240×320 framebuffer at scale 1 and a screen device context over all of it, and a way
// to look at pixels as text so that a test can state a whole shape as a picture.
#pragma once

#include "gdi/screen_dc.h"
#include "gdi/screen_scale.h"

#include <platform/gdi.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace platform::gdi::testing {

class GdiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A screen context with its origin at `origin` limited to `clip` (screen coordinates);
    // released at the end of the test.
    HDC ScreenDC(POINT origin, const Region& clip);

    HDC dc = nullptr;  // the whole screen, origin (0, 0)

private:
    std::vector<HDC> extra_;
};

// The framebuffer pixels inside `area` (screen coordinates) as lines of characters, one per
// row, each ending in '\n': a pixel becomes the character `legend` gives its colour, '?' when
// the colour is not in the legend.
std::string Picture(const RECT& area, const std::map<COLORREF, char>& legend);

}  // namespace platform::gdi::testing
