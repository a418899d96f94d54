// Reading the screen in tests: pixels of the framebuffer, screenshots to compare or save as
// PNG, and the log of the texts drawn on the screen.
#pragma once

#include <platform/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::test {

// A copy of framebuffer pixels, taken at one moment.
class Screenshot {
public:
    // The whole framebuffer.
    static Screenshot Capture();
    // The part of the framebuffer inside `area` (screen coordinates; clipped to the screen).
    static Screenshot Capture(const RECT& area);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // The colour at (x, y) of the shot; CLR_INVALID outside it.
    COLORREF At(int x, int y) const;

    // Same size and the same colour at every pixel.
    bool operator==(const Screenshot& other) const { return !FirstDifference(other); }
    // The first pixel, row by row, whose colour differs; (0, 0) when the sizes differ; nothing
    // when the shots are equal.
    std::optional<POINT> FirstDifference(const Screenshot& other) const;

    // Writes the shot as a PNG file; false when it cannot be written.
    bool SavePng(const std::filesystem::path& file) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<COLORREF> pixels_;
};

// The colour of the framebuffer pixel at (x, y) in screen coordinates; CLR_INVALID outside.
COLORREF PixelAt(int x, int y);

// Writes the whole framebuffer as a PNG file; false when it cannot be written.
bool SaveScreenshot(const std::filesystem::path& file);

// One line of text drawn on the screen (by ExtTextOutW or one line of DrawTextW): the text as
// shown (after '&' prefixes and ellipsis), its box in screen coordinates and its colour. Text
// drawn into memory contexts or entirely outside the visible part is not logged.
struct DrawnText {
    std::wstring text;
    RECT rect;
    COLORREF color;
};

// Every line drawn since the start or the last ClearDrawnTexts, oldest first.
const std::vector<DrawnText>& DrawnTexts();
void ClearDrawnTexts();
// The texts whose box's centre lies inside `area` (screen coordinates), oldest first.
std::vector<std::wstring> TextsIn(const RECT& area);
// A copy of the latest entry showing exactly `text`, or none. A copy, because the log grows
// with every paint and a reference into it would not outlive the next one.
std::optional<DrawnText> FindDrawnText(std::wstring_view text);

}  // namespace platform::test
