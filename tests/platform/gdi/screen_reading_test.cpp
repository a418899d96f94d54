// The screen-reading part of the harness: pixels, screenshots compared and saved.
#include "gdi_fixture.h"

#include <platform/imaging.h>
#include <platform/test/screen.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace platform::gdi::testing {
namespace {

using platform::test::Screenshot;

// Adds nothing to GdiTest; it only gives these screen-reading tests their own suite name.
class ScreenReadingTest : public GdiTest {};

// Holds a whole file in memory with a read position for ReadFileBytes; `at` only grows and never
// passes bytes.size().
struct FileBytes {
    std::vector<char> bytes;
    size_t at = 0;
};

// Hands out the next bytes, at most `max` per call, and advances `at`; once everything is handed
// out it returns 0. For example, a 100-byte file read with max 64 gives 64, then 36, then 0.
DWORD ReadFileBytes(LPSTR buffer, DWORD max, LPARAM param) {
    auto* source = reinterpret_cast<FileBytes*>(param);
    DWORD n = static_cast<DWORD>(std::min<size_t>(max, source->bytes.size() - source->at));
    std::memcpy(buffer, source->bytes.data() + source->at, n);
    source->at += n;
    return n;
}

TEST_F(ScreenReadingTest, ScreenshotsCompareByPixel) {
    Screenshot before = Screenshot::Capture();
    EXPECT_EQ(before.Width(), 240);
    EXPECT_EQ(before.Height(), 320);
    // With nothing drawn in between, two captures compare equal pixel for pixel.
    EXPECT_EQ(before, Screenshot::Capture());

    // Only this one pixel changes, so the first difference found must be (17, 3).
    SetPixel(dc, 17, 3, 0x123456);
    Screenshot after = Screenshot::Capture();
    ASSERT_TRUE(after.FirstDifference(before).has_value());
    EXPECT_EQ(after.FirstDifference(before)->x, 17);
    EXPECT_EQ(after.FirstDifference(before)->y, 3);
    EXPECT_EQ(after.At(17, 3), 0x123456u);
    // x = 240 is one past the 240-pixel-wide screen, so At answers CLR_INVALID instead of a
    // colour.
    EXPECT_EQ(after.At(240, 0), CLR_INVALID);

    // A part of the screen, clipped to it.
    Screenshot part = Screenshot::Capture(RECT{10, 0, 300, 5});
    // The asked-for right edge of 300 is clipped to the 240-wide screen, leaving 240 - 10 = 230
    // columns; y 0..5 gives 5 rows.
    EXPECT_EQ(part.Width(), 230);
    EXPECT_EQ(part.Height(), 5);
    // Coordinates in a part are relative to its corner: screen x 17 becomes 17 - 10 = 7.
    EXPECT_EQ(part.At(7, 3), 0x123456u);
    EXPECT_TRUE(Screenshot::Capture(RECT{10, 0, 20, 1}).FirstDifference(part).has_value());  // sizes differ
}

TEST_F(ScreenReadingTest, SavedScreenshotReadsBackAsTheSamePixels) {
    RECT r{100, 200, 140, 210};
    HBRUSH brush = CreateSolidBrush(0x3366CC);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    // The process id in the name keeps test processes running at the same time from sharing one
    // file.
    auto file = std::filesystem::temp_directory_path() / ("pursa-screen-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(platform::test::SaveScreenshot(file));
    std::ifstream in(file, std::ios::binary);
    // The whole PNG is read into memory first, so the file can be removed before decoding.
    FileBytes source{std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())};
    in.close();
    std::filesystem::remove(file);

    HBITMAP bitmap = nullptr;
    DecompressImageInfo info{};
    info.dwSize = sizeof info;
    info.phBM = &bitmap;
    info.lParam = reinterpret_cast<LPARAM>(&source);
    info.pfnGetData = ReadFileBytes;
    info.crTransparentOverride = 0xFFFFFFFF;
    // The decoder pulls the bytes through ReadFileBytes with &source as its parameter, and stores
    // the decoded bitmap in `bitmap`.
    ASSERT_EQ(DecompressImageIndirect(&info), S_OK);
    Screenshot original = Screenshot::Capture();
    // The screen is captured before it is started afresh, so the comparison below holds only if
    // the PNG carried every pixel back.
    InitFramebuffer(240, 320);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(dc, 0, 0, 240, 320, memory, 0, 0, SRCCOPY);
    // The old object goes back into the memory DC before the DC and the bitmap are deleted, so the
    // bitmap is never deleted while selected.
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
    EXPECT_EQ(Screenshot::Capture(), original);

    // Saving into a folder that does not exist must report failure.
    EXPECT_FALSE(platform::test::SaveScreenshot("/nonexistent-folder/shot.png"));
}

}  // namespace
}  // namespace platform::gdi::testing
