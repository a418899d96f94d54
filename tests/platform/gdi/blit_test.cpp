// Blits: BitBlt, StretchBlt and TransparentImage between memory bitmaps, DIB sections and the
// screen.
#include "gdi_fixture.h"

#include <platform/test/screen.h>

#include <cstdint>

namespace platform::gdi::testing {
namespace {

using platform::test::PixelAt;

// A memory context holding a width × height bitmap whose pixel (x, y) has the colour
// 0x010000 * (y + 1) + (x + 1), so every pixel says where it came from.
class BlitTest : public GdiTest {
protected:
    // Releases any earlier source first, so a test may call it again with a new size. Each pixel
    // is set to its Mark, and the bitmap stays selected in source until ReleaseSource.
    HDC MakeSource(int width, int height) {
        ReleaseSource();
        source = CreateCompatibleDC(dc);
        bitmap = CreateCompatibleBitmap(dc, width, height);
        // original keeps the context's first bitmap so ReleaseSource can select it back before the
        // context and the bitmap are deleted.
        original = SelectObject(source, bitmap);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) SetPixel(source, x, y, Mark(x, y));
        return source;
    }
    // Example: Mark(2, 1) is 0x010000 * 2 + 3 = 0x020003.
    static COLORREF Mark(int x, int y) { return 0x010000u * (y + 1) + (x + 1); }
    // Returns at once when no source is live, so TearDown may call it after a test has already
    // released the source, as the pattern-brush test does.
    void ReleaseSource() {
        if (!source) return;
        SelectObject(source, original);
        DeleteDC(source);
        DeleteObject(bitmap);
        source = nullptr;
    }
    void TearDown() override {
        ReleaseSource();
        GdiTest::TearDown();
    }

    // source, bitmap and original are set together by MakeSource; ReleaseSource checks only source
    // to decide whether the other two need freeing.
    HDC source = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ original = nullptr;
};

TEST_F(BlitTest, BitBltCopiesThroughTheDestinationClip) {
    MakeSource(4, 3);
    // The clip covers screen columns 10 to 12, so only three of the four source columns land;
    // column 13 keeps the framebuffer's white.
    HDC window = ScreenDC(POINT{10, 10}, Region(RECT{10, 10, 13, 20}));  // 3 columns visible
    ASSERT_TRUE(BitBlt(window, 0, 0, 4, 3, source, 0, 0, SRCCOPY));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) EXPECT_EQ(PixelAt(10 + x, 10 + y), Mark(x, y)) << x << "," << y;
        EXPECT_EQ(PixelAt(13, 10 + y), 0xFFFFFFu);
    }
    // A part of the source rectangle outside the bitmap leaves the destination alone.
    ASSERT_TRUE(BitBlt(dc, 50, 50, 3, 3, source, 2, 1, SRCCOPY));
    // Source origin (2, 1) with size 3×3 runs past the 4×3 bitmap, so only the 2×2 block at (2..3,
    // 1..2) exists. It lands at (50..51, 50..51), and row 52 and column 52 stay white.
    EXPECT_EQ(PixelAt(50, 50), Mark(2, 1));
    EXPECT_EQ(PixelAt(51, 51), Mark(3, 2));
    EXPECT_EQ(PixelAt(52, 50), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(50, 52), 0xFFFFFFu);
    EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, source, 0, 0, 0x00FF0062));  // other raster operations
    // A source raster operation with a null source context fails.
    EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
}

TEST_F(BlitTest, CopyOntoItselfReadsBeforeWriting) {
    MakeSource(6, 6);
    // Source and destination overlap. Mark(x - 1, y - 1) at every shifted pixel shows each was
    // read before an earlier write replaced it: (2, 2) receives the original (1, 1), not the
    // already copied (0, 0).
    ASSERT_TRUE(BitBlt(source, 1, 1, 5, 5, source, 0, 0, SRCCOPY));  // down and right by one
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            COLORREF expected = x == 0 || y == 0 ? Mark(x, y) : Mark(x - 1, y - 1);
            EXPECT_EQ(GetPixel(source, x, y), expected) << x << "," << y;
        }
    }
    // The same on the screen, up and left.
    ASSERT_TRUE(BitBlt(dc, 0, 0, 6, 6, source, 0, 0, SRCCOPY));
    // Up and left by one: (4, 4) takes what was at (5, 5), which after the shift above is Mark(4,
    // 4). Row and column 5 lie outside the 5×5 destination and keep their copy.
    ASSERT_TRUE(BitBlt(dc, 0, 0, 5, 5, dc, 1, 1, SRCCOPY));
    EXPECT_EQ(PixelAt(0, 0), Mark(0, 0));
    EXPECT_EQ(PixelAt(4, 4), Mark(4, 4));
    EXPECT_EQ(PixelAt(5, 5), Mark(4, 4));
}

TEST_F(BlitTest, StretchTakesTheNearestPixel) {
    MakeSource(2, 2);
    // Scaling 2×2 to 4×6 makes each source column two pixels wide and each row three high, so
    // destination (3, 5) takes source (1, 1).
    ASSERT_TRUE(StretchBlt(dc, 0, 0, 4, 6, source, 0, 0, 2, 2, SRCCOPY));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelAt(x, y), Mark(x / 2, y / 3)) << x << "," << y;
    // Shrinking keeps every other pixel; an empty rectangle draws nothing.
    MakeSource(4, 4);
    // Each destination pixel covers two source pixels and takes the second of them: (0, 0) covers
    // source 0..1 and gets Mark(1, 1).
    ASSERT_TRUE(StretchBlt(dc, 100, 100, 2, 2, source, 0, 0, 4, 4, SRCCOPY));
    EXPECT_EQ(PixelAt(100, 100), Mark(1, 1));
    EXPECT_EQ(PixelAt(101, 101), Mark(3, 3));
    // A zero width succeeds but writes nothing, while a negative destination width is refused.
    EXPECT_TRUE(StretchBlt(dc, 120, 120, 0, 5, source, 0, 0, 4, 4, SRCCOPY));
    EXPECT_EQ(PixelAt(120, 120), 0xFFFFFFu);
    EXPECT_FALSE(StretchBlt(dc, 0, 0, -2, 2, source, 0, 0, 2, 2, SRCCOPY));
}

TEST_F(BlitTest, TransparentImageLeavesTheKeyColourOut) {
    MakeSource(3, 1);
    // Only the middle pixel carries the key colour, so only there should the green fill show
    // through.
    SetPixel(source, 1, 0, 0xFF00FF);
    RECT fill{0, 0, 10, 10};
    HBRUSH green = CreateSolidBrush(0x00FF00);
    FillRect(dc, &fill, green);
    // From the context...
    ASSERT_TRUE(TransparentImage(dc, 0, 0, 3, 1, source, 0, 0, 3, 1, 0xFF00FF));
    EXPECT_EQ(PixelAt(0, 0), Mark(0, 0));
    EXPECT_EQ(PixelAt(1, 0), 0x00FF00u);
    EXPECT_EQ(PixelAt(2, 0), Mark(2, 0));
    // ... or straight from the bitmap, stretched.
    ASSERT_TRUE(TransparentImage(dc, 0, 2, 6, 1, bitmap, 0, 0, 3, 1, 0xFF00FF));
    EXPECT_EQ(PixelAt(1, 2), Mark(0, 0));
    EXPECT_EQ(PixelAt(2, 2), 0x00FF00u);
    EXPECT_EQ(PixelAt(3, 2), 0x00FF00u);
    EXPECT_EQ(PixelAt(4, 2), Mark(2, 0));
    DeleteObject(green);
}

TEST_F(BlitTest, APatternBrushTilesFromTheContextsOriginAndPatBltCombinesItWithWhatIsThere) {
    // A 2×2 pattern: red and blue over green and white.
    MakeSource(2, 2);
    SetPixel(source, 0, 0, 0x0000FF);
    SetPixel(source, 1, 0, 0xFF0000);
    SetPixel(source, 0, 1, 0x00FF00);
    SetPixel(source, 1, 1, 0xFFFFFF);
    HBRUSH pattern = CreatePatternBrush(bitmap);
    ASSERT_TRUE(pattern);
    ReleaseSource();  // the brush keeps its own copy
    const std::map<COLORREF, char> legend{{0x0000FF, 'r'}, {0xFF0000, 'b'}, {0x00FF00, 'g'}, {0xFFFFFF, '.'},
                                          {0x000000, 'k'}, {0xFFFF00, 'c'}, {0xFF00FF, 'm'}, {0x00FFFF, 'y'}};
    // The window's origin is screen (10, 10), and its clip covers screen columns 10 to 13 and rows
    // 10 to 12.
    HDC window = ScreenDC(POINT{10, 10}, Region(RECT{10, 10, 14, 13}));
    HGDIOBJ old = SelectObject(window, pattern);

    // The tile is anchored at the window's origin, not at the rectangle's corner, so window column
    // 1 shows pattern column 1 (blue). Screen column 14 is outside the clip and column 10 outside
    // the rectangle, so both stay white.
    ASSERT_TRUE(PatBlt(window, 1, 0, 5, 3, PATCOPY));
    EXPECT_EQ(Picture(RECT{10, 10, 15, 13}, legend),
              ".brb.\n"
              "..g..\n"
              ".brb.\n")
        << "tiled from the window's (0, 0), inside its clip";
    // Back from (4, 3), the rectangle covers window x 0 to 3 and y 0 to 2, the whole clip.
    // PATINVERT XORs the pattern with the screen: white XOR red gives cyan, blue XOR blue gives
    // black.
    ASSERT_TRUE(PatBlt(window, 4, 3, -4, -3, PATINVERT));  // negative sizes reach back
    EXPECT_EQ(Picture(RECT{10, 10, 14, 13}, legend),
              "ckkk\n"
              "mkkk\n"
              "ckkk\n");
    ASSERT_TRUE(PatBlt(window, 0, 0, 4, 3, PATINVERT));
    EXPECT_EQ(Picture(RECT{10, 10, 14, 13}, legend),
              ".brb\n"
              "..g.\n"
              ".brb\n")
        << "twice restores";
    const RECT filled{0, 0, 4, 1};
    FillRect(window, &filled, pattern);
    EXPECT_EQ(Picture(RECT{10, 10, 14, 11}, legend), "rbrb\n") << "FillRect tiles it too";

    struct Case {
        DWORD rop;
        const char* row;
    } cases[] = {{DSTINVERT, "cycy\n"}, {BLACKNESS, "kkkk\n"}, {WHITENESS, "....\n"}};
    // The cases run in turn on the row FillRect left. DSTINVERT flips red to cyan and blue to
    // yellow; BLACKNESS and WHITENESS ignore both the pattern and the screen.
    for (const Case& c : cases) {
        ASSERT_TRUE(PatBlt(window, 0, 0, 4, 1, c.rop));
        EXPECT_EQ(Picture(RECT{10, 10, 14, 11}, legend), c.row) << c.rop;
    }
    HGDIOBJ oldPen = SelectObject(window, GetStockObject(NULL_PEN));
    // With the null pen, Rectangle(0, 0, 3, 2) fills only x 0 and 1 of that row, tiled with the
    // selected pattern, over the white WHITENESS left.
    Rectangle(window, 0, 0, 3, 2);
    EXPECT_EQ(Picture(RECT{10, 10, 14, 11}, legend), "rb..\n") << "so do the shapes";
    SelectObject(window, oldPen);
    EXPECT_FALSE(PatBlt(window, 0, 0, 4, 1, SRCCOPY)) << "not an operation of the pattern";
    SelectObject(window, old);
    EXPECT_TRUE(DeleteObject(pattern));
    // After DeleteObject the handle no longer names anything, so passing it back as a bitmap makes
    // CreatePatternBrush return null.
    EXPECT_EQ(CreatePatternBrush(reinterpret_cast<HBITMAP>(pattern)), nullptr);
}

TEST_F(BlitTest, DibSectionRowsRunAsItsHeightSays) {
    // With a positive height, GetPixel and SetPixel must address rows bottom-up; with a negative
    // height, top-down. GetObjectW reports the height as positive either way.
    for (LONG height : {2, -2}) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = 2;
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(dib, nullptr);
        ASSERT_NE(bits, nullptr);
        // Bytes blue, green, red, unused: the first row in memory is red, the second blue.
        auto* words = static_cast<std::uint32_t*>(bits);
        words[0] = words[1] = 0x00FF0000;
        words[2] = words[3] = 0x000000FF;
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, dib);
        const COLORREF red = 0x0000FF, blue = 0xFF0000;
        // With height 2, the first row in memory is the bottom one, so row 0 reads the blue second
        // row; with -2 it reads red.
        EXPECT_EQ(GetPixel(memory, 0, 0), height > 0 ? blue : red);
        EXPECT_EQ(GetPixel(memory, 1, 1), height > 0 ? red : blue);
        // Drawing lands in the same memory.
        SetPixel(memory, 0, height > 0 ? 1 : 0, 0x00FF00);
        EXPECT_EQ(words[0], 0x0000FF00u);
        BITMAP described{};
        ASSERT_EQ(GetObjectW(dib, sizeof described, &described), static_cast<int>(sizeof described));
        EXPECT_EQ(described.bmWidth, 2);
        EXPECT_EQ(described.bmHeight, 2);
        EXPECT_EQ(described.bmBits, bits);
        SelectObject(memory, old);
        DeleteDC(memory);
        DeleteObject(dib);
    }
    // This header is refused: 24 bits deep, with biSize, biPlanes and biCompression left at zero.
    // bits starts non-null so the test can see it is reset to null.
    BITMAPINFO deep{};
    deep.bmiHeader.biWidth = 2;
    deep.bmiHeader.biHeight = 2;
    deep.bmiHeader.biBitCount = 24;
    void* bits = reinterpret_cast<void*>(1);
    EXPECT_EQ(CreateDIBSection(dc, &deep, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
}

}  // namespace
}  // namespace platform::gdi::testing
