// The screen scale: 1 for the 240×320 screen, 2 for the doubled one. The display sets it when
// it starts; dots per inch and the system font follow it.
#pragma once

namespace platform::gdi {

void SetScreenScale(int scale);
int ScreenScale();

}  // namespace platform::gdi
