// The image decoder on pictures the test makes itself: good ones, truncated ones and hostile
// ones. A bad picture must give no bitmap and never a read past a buffer.
#include "gdi_fixture.h"

#include "gdi/picture_format.h"

#include <platform/imaging.h>
#include <platform/test/screen.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace platform::gdi::testing {
namespace {

using Bytes = std::vector<unsigned char>;

void Put16LE(Bytes& b, unsigned v) { b.insert(b.end(), {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)}); }
void Put32LE(Bytes& b, unsigned v) {
    Put16LE(b, v & 0xFFFF);
    Put16LE(b, v >> 16);
}

// A 24-bit BMP whose pixel (x, y) has colour(x, y) (COLORREF); rows stored bottom-up.
template <class F>
Bytes MakeBmp(int width, int height, F color) {
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    Bytes b = {'B', 'M'};
    Put32LE(b, 54 + rowBytes * height);
    Put32LE(b, 0);
    Put32LE(b, 54);
    Put32LE(b, 40);
    Put32LE(b, width);
    Put32LE(b, height);
    Put16LE(b, 1);
    Put16LE(b, 24);
    for (int i = 0; i < 6; ++i) Put32LE(b, 0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            COLORREF c = color(x, y);
            b.insert(b.end(), {static_cast<unsigned char>(c >> 16), static_cast<unsigned char>(c >> 8),
                               static_cast<unsigned char>(c)});
        }
        b.resize(b.size() + (rowBytes - width * 3), 0);
    }
    return b;
}

// A GIF whose image data is `codes`, each three bits wide (minimum code size 2: codes 0-3
// colours, 4 clear, 5 end), with a four-colour palette; index `transparent` (when 0..3) is
// marked transparent; `imageFlags` 0x40 marks the rows interlaced.
Bytes MakeGifOfCodes(int width, int height, const std::vector<int>& codes, const COLORREF palette[4],
                     int transparent = -1, int screenWidth = 0, int screenHeight = 0, unsigned char imageFlags = 0) {
    Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
    Put16LE(b, screenWidth ? screenWidth : width);
    Put16LE(b, screenHeight ? screenHeight : height);
    b.insert(b.end(), {0x81, 0, 0});  // global table of 4 entries
    for (int i = 0; i < 4; ++i)
        b.insert(b.end(), {static_cast<unsigned char>(palette[i]), static_cast<unsigned char>(palette[i] >> 8),
                           static_cast<unsigned char>(palette[i] >> 16)});
    if (transparent >= 0)
        b.insert(b.end(), {0x21, 0xF9, 4, 0x01, 0, 0, static_cast<unsigned char>(transparent), 0});
    b.push_back(0x2C);
    Put16LE(b, 0);
    Put16LE(b, 0);
    Put16LE(b, width);
    Put16LE(b, height);
    b.push_back(imageFlags);
    b.push_back(2);  // minimum code size
    Bytes data;
    unsigned bits = 0, count = 0;
    for (int code : codes) {
        bits |= static_cast<unsigned>(code) << count;
        count += 3;
        while (count >= 8) {
            data.push_back(static_cast<unsigned char>(bits));
            bits >>= 8;
            count -= 8;
        }
    }
    if (count) data.push_back(static_cast<unsigned char>(bits));
    for (size_t at = 0; at < data.size(); at += 255) {
        size_t n = std::min<size_t>(255, data.size() - at);
        b.push_back(static_cast<unsigned char>(n));
        b.insert(b.end(), data.begin() + at, data.begin() + at + n);
    }
    b.push_back(0);
    b.push_back(0x3B);
    return b;
}

// A GIF of `indexes` (width × height palette indexes). The data starts over with a clear code
// every two pixels, so every code stays three bits wide.
Bytes MakeGif(int width, int height, const std::vector<int>& indexes, const COLORREF palette[4],
              int transparent = -1, int screenWidth = 0, int screenHeight = 0, unsigned char imageFlags = 0) {
    std::vector<int> codes;
    for (size_t i = 0; i < indexes.size(); ++i) {
        if (i % 2 == 0) codes.push_back(4);
        codes.push_back(indexes[i]);
    }
    codes.push_back(5);
    return MakeGifOfCodes(width, height, codes, palette, transparent, screenWidth, screenHeight, imageFlags);
}

// A baseline JPEG of one grey component, width × height, every block flat mid-grey: one
// Huffman code "0" for a DC difference of 0 and one code "0" for the end of block.
Bytes MakeGreyJpeg(int width, int height) {
    Bytes b = {0xFF, 0xD8};
    b.insert(b.end(), {0xFF, 0xDB, 0, 67, 0});  // quantisation table 0, all ones
    b.resize(b.size() + 64, 1);
    b.insert(b.end(), {0xFF, 0xC0, 0, 11, 8, static_cast<unsigned char>(height >> 8), static_cast<unsigned char>(height),
                       static_cast<unsigned char>(width >> 8), static_cast<unsigned char>(width), 1, 1, 0x11, 0});
    for (unsigned char table : {0x00, 0x10}) {  // DC table 0, AC table 0: one code of length 1
        b.insert(b.end(), {0xFF, 0xC4, 0, 20, table, 1});
        b.resize(b.size() + 15, 0);
        b.push_back(0);  // the symbol: difference category 0 / end of block
    }
    b.insert(b.end(), {0xFF, 0xDA, 0, 8, 1, 1, 0x00, 0, 63, 0});
    const int blocks = ((width + 7) / 8) * ((height + 7) / 8);
    unsigned bits = 0, count = 0;  // two zero bits per block
    for (int i = 0; i < blocks * 2; ++i) {
        if (++count == 8) {
            b.push_back(static_cast<unsigned char>(bits));
            bits = count = 0;
        }
    }
    if (count) b.push_back(static_cast<unsigned char>(0xFF >> count));
    b.insert(b.end(), {0xFF, 0xD9});
    return b;
}

struct MemorySource {
    Bytes bytes;
    size_t at = 0;
    bool overclaims = false;  // a hostile source that claims more bytes than asked for
    bool endless = false;     // a hostile source that never ends
};

DWORD ReadMemory(LPSTR buffer, DWORD max, LPARAM param) {
    auto* source = reinterpret_cast<MemorySource*>(param);
    if (source->endless) {
        std::memset(buffer, 'x', max);
        return max;
    }
    DWORD n = static_cast<DWORD>(std::min<size_t>(max, source->bytes.size() - source->at));
    if (n) std::memcpy(buffer, source->bytes.data() + source->at, n);
    source->at += n;
    return source->overclaims ? max + 1 : n;
}

int g_progressCalls = 0;
void CountProgress(void*, BOOL, LPARAM) { ++g_progressCalls; }

class PictureDecoderTest : public GdiTest {
protected:
    // Decodes through a 30000-byte work buffer with the device's parameters.
    HBITMAP Decode(MemorySource source, int maxWidth = 1480, int maxHeight = 1024, int scale = 100,
                   COLORREF transparent = 0xFFFFFFFF, HRESULT* result = nullptr) {
        static BYTE buffer[30000];
        HBITMAP bitmap = reinterpret_cast<HBITMAP>(1);
        DecompressImageInfo info{};
        info.dwSize = 60;
        info.pbBuffer = buffer;
        info.dwBufferMax = sizeof buffer;
        info.phBM = &bitmap;
        info.iBitDepth = GetDeviceCaps(dc, BITSPIXEL);
        info.lParam = reinterpret_cast<LPARAM>(&source);
        info.hdc = dc;
        info.iScale = scale;
        info.iMaxWidth = maxWidth;
        info.iMaxHeight = maxHeight;
        info.pfnGetData = ReadMemory;
        info.pfnImageProgress = CountProgress;
        info.crTransparentOverride = transparent;
        HRESULT hr = DecompressImageIndirect(&info);
        if (result) *result = hr;
        EXPECT_EQ(SUCCEEDED(hr), bitmap != nullptr);
        if (bitmap) decoded_.push_back(bitmap);
        return bitmap;
    }
    static SIZE SizeOf(HBITMAP bitmap) {
        BITMAP b{};
        GetObjectW(bitmap, sizeof b, &b);
        return SIZE{b.bmWidth, b.bmHeight};
    }
    // The bitmap's pixels as BitBlt puts them on the screen at (0, 0).
    COLORREF Shown(HBITMAP bitmap, int x, int y) {
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, bitmap);
        SIZE size = SizeOf(bitmap);
        BitBlt(dc, 0, 0, size.cx, size.cy, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
        return platform::test::PixelAt(x, y);
    }
    void TearDown() override {
        for (HBITMAP b : decoded_) DeleteObject(b);
        GdiTest::TearDown();
    }

private:
    std::vector<HBITMAP> decoded_;
};

const COLORREF kPalette[4] = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000};

TEST_F(PictureDecoderTest, BmpDecodesExactlyEvenAcrossManyReads) {
    // 120 × 100 × 3 bytes: more than the 30000-byte work buffer, so it arrives in pieces.
    auto color = [](int x, int y) { return RGB(x * 2, y * 2, (x + y) % 256); };
    Bytes bmp = MakeBmp(120, 100, color);
    ASSERT_GT(bmp.size(), 30000u);
    g_progressCalls = 0;
    HBITMAP bitmap = Decode({bmp});
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(g_progressCalls, 1);
    SIZE size = SizeOf(bitmap);
    EXPECT_EQ(size.cx, 120);
    EXPECT_EQ(size.cy, 100);
    for (auto [x, y] : {std::pair{0, 0}, {119, 0}, {0, 99}, {119, 99}, {57, 31}})
        EXPECT_EQ(Shown(bitmap, x, y), color(x, y)) << x << "," << y;
}

TEST_F(PictureDecoderTest, GifDecodesWithTransparencyOverTheOverrideColour) {
    std::vector<int> indexes = {0, 1, 2, 3, 3, 2};  // 3 × 2
    HBITMAP plain = Decode({MakeGif(3, 2, indexes, kPalette)});
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(SizeOf(plain).cx, 3);
    EXPECT_EQ(SizeOf(plain).cy, 2);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Shown(plain, i % 3, i / 3), kPalette[indexes[i]]) << i;

    // Transparent pixels show white, or the override colour.
    HBITMAP white = Decode({MakeGif(3, 2, indexes, kPalette, 2)});
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(Shown(white, 2, 0), 0xFFFFFFu);
    EXPECT_EQ(Shown(white, 1, 0), kPalette[1]);
    HBITMAP grey = Decode({MakeGif(3, 2, indexes, kPalette, 2)}, 1480, 1024, 100, 0x808080);
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(Shown(grey, 2, 0), 0x808080u);
    EXPECT_EQ(Shown(grey, 2, 1), 0x808080u);
}

TEST_F(PictureDecoderTest, GifDataIsReadThroughTheTableItBuildsAndInterlacedRowsLandInPlace) {
    // 2, 3, then code 6 (the string 2 3 the table learnt): 2 3 2 3.
    HBITMAP table = Decode({MakeGifOfCodes(4, 1, {4, 2, 3, 6, 5}, kPalette)});
    ASSERT_NE(table, nullptr);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Shown(table, x, 0), kPalette[x % 2 == 0 ? 2 : 3]) << x;
    // 1, then code 6 while it is being defined (1 1), then 1: 1 1 1 1.
    HBITMAP repeated = Decode({MakeGifOfCodes(4, 1, {4, 1, 6, 1}, kPalette)});
    ASSERT_NE(repeated, nullptr);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Shown(repeated, x, 0), kPalette[1]) << x;

    // Stored rows 0 1 2 3 4 of an interlaced picture of five rows are rows 0 4 2 1 3.
    HBITMAP interlaced = Decode({MakeGif(1, 5, {0, 1, 2, 3, 0}, kPalette, -1, 0, 0, 0x40)});
    ASSERT_NE(interlaced, nullptr);
    const int shownIndex[5] = {0, 3, 2, 0, 1};
    for (int y = 0; y < 5; ++y) EXPECT_EQ(Shown(interlaced, 0, y), kPalette[shownIndex[y]]) << y;

    // Data that ends early leaves the rest transparent.
    HBITMAP early = Decode({MakeGifOfCodes(3, 2, {4, 1}, kPalette)}, 1480, 1024, 100, 0x808080);
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(Shown(early, 0, 0), kPalette[1]);
    EXPECT_EQ(Shown(early, 2, 1), 0x808080u);
}

TEST_F(PictureDecoderTest, GifDataThatBreaksTheFormatGivesNoBitmap) {
    struct Case {
        const char* name;
        std::vector<int> codes;
    } cases[] = {
        {"a code the table does not hold yet", {4, 1, 7, 5}},
        {"a first code that is no colour", {4, 6, 5}},
    };
    for (const Case& c : cases) {
        HRESULT hr = S_OK;
        EXPECT_EQ(Decode({MakeGifOfCodes(3, 1, c.codes, kPalette)}, 1480, 1024, 100, 0xFFFFFFFF, &hr), nullptr) << c.name;
        EXPECT_EQ(hr, E_FAIL) << c.name;
    }
}

TEST_F(PictureDecoderTest, JpegAndPngDecode) {
    HBITMAP jpeg = Decode({MakeGreyJpeg(16, 8)});
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(SizeOf(jpeg).cx, 16);
    EXPECT_EQ(SizeOf(jpeg).cy, 8);
    COLORREF grey = Shown(jpeg, 9, 4);
    EXPECT_NEAR(GetRValue(grey), 128, 2);
    EXPECT_EQ(GetRValue(grey), GetBValue(grey));

    // A PNG written by the screenshot routine reads back pixel for pixel.
    InitFramebuffer(240, 320);
    RECT mark{2, 1, 4, 3};
    HBRUSH red = CreateSolidBrush(0x0000FF);
    FillRect(dc, &mark, red);
    DeleteObject(red);
    auto file = std::filesystem::temp_directory_path() / ("pursa-shot-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(platform::test::Screenshot::Capture(RECT{0, 0, 6, 5}).SavePng(file));
    std::ifstream in(file, std::ios::binary);
    Bytes png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    InitFramebuffer(240, 320);
    HBITMAP back = Decode({png});
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(SizeOf(back).cx, 6);
    EXPECT_EQ(Shown(back, 2, 1), 0x0000FFu);
    EXPECT_EQ(Shown(back, 3, 2), 0x0000FFu);
    EXPECT_EQ(Shown(back, 4, 2), 0xFFFFFFu);
}

TEST_F(PictureDecoderTest, LargePicturesShrinkToTheMaximumKeepingProportions) {
    auto stripes = [](int x, int) { return x < 1000 ? RGB(255, 0, 0) : RGB(0, 0, 255); };
    HBITMAP wide = Decode({MakeBmp(2000, 10, stripes)});
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(SizeOf(wide).cx, 1480);
    EXPECT_EQ(SizeOf(wide).cy, 7);
    HBITMAP tall = Decode({MakeBmp(10, 2048, stripes)});
    ASSERT_NE(tall, nullptr);
    EXPECT_EQ(SizeOf(tall).cx, 5);
    EXPECT_EQ(SizeOf(tall).cy, 1024);
    HBITMAP half = Decode({MakeBmp(40, 20, stripes)}, 1480, 1024, 50);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(SizeOf(half).cx, 20);
    EXPECT_EQ(SizeOf(half).cy, 10);
}

TEST_F(PictureDecoderTest, DamagedAndHostilePicturesGiveNoBitmap) {
    auto grey = [](int, int) { return RGB(128, 128, 128); };
    Bytes bmp = MakeBmp(20, 20, grey);
    Bytes gif = MakeGif(3, 2, {0, 1, 2, 3, 3, 2}, kPalette);
    Bytes jpeg = MakeGreyJpeg(16, 16);
    auto cut = [](Bytes b, size_t keep) {
        b.resize(keep);
        return b;
    };
    Bytes hugeGif = MakeGif(3, 2, {0, 1, 2, 3, 3, 2}, kPalette, -1, 65535, 65535);
    Bytes hugeFrame = gif;
    ASSERT_EQ(hugeFrame[25], 0x2C);  // the image descriptor after header and palette
    hugeFrame[30] = hugeFrame[31] = 0xFF;  // a frame 65535 wide in a 3 × 2 screen
    Bytes bmpBadOffset = bmp;
    bmpBadOffset[10] = 0xFF;
    bmpBadOffset[11] = 0xFF;
    Bytes bmpHuge = MakeBmp(1, 1, grey);
    bmpHuge[18] = 0xFF, bmpHuge[19] = 0xFF, bmpHuge[20] = 0xFF, bmpHuge[21] = 0x7F;  // 2^31 - 1 wide
    Bytes jpegTooManyPixels = MakeGreyJpeg(4096, 4096);  // sides allowed, area not
    Bytes jpegTwoFrames = jpeg;  // a frame header of 12000 × 12000 before the real one
    ASSERT_EQ(jpegTwoFrames[71], 0xFF);
    ASSERT_EQ(jpegTwoFrames[72], 0xC0);
    jpegTwoFrames.insert(jpegTwoFrames.begin() + 71, {0xFF, 0xC0, 0, 11, 8, 0x2E, 0xE0, 0x2E, 0xE0, 1, 1, 0x11, 0});
    // Refused by the check, before the decoder allocates for the first frame's 144 million pixels.
    EXPECT_FALSE(platform::gdi::InspectPicture(jpegTwoFrames.data(), jpegTwoFrames.size()));
    Bytes jpegBadLength = jpeg;
    jpegBadLength[4] = 0xFF;  // the first segment claims 65 KB
    Bytes notAPicture = {'P', 'K', 3, 4, 0, 0, 0, 0};

    struct Case {
        const char* name;
        MemorySource source;
    } cases[] = {
        {"empty source", {{}}},
        {"not a picture", {notAPicture}},
        {"truncated BMP", {cut(bmp, bmp.size() - 7)}},
        {"BMP pixels beyond the end", {bmpBadOffset}},
        {"BMP two billion pixels wide", {bmpHuge}},
        {"truncated GIF", {cut(gif, gif.size() - 4)}},
        {"GIF header only", {cut(gif, 13)}},
        {"GIF screen of 65535 × 65535", {hugeGif}},
        {"GIF frame 65535 wide", {hugeFrame}},
        {"truncated JPEG", {cut(jpeg, jpeg.size() - 3)}},
        {"JPEG segment longer than the file", {jpegBadLength}},
        {"JPEG of 16 million pixels", {jpegTooManyPixels}},
        {"JPEG whose first frame is 12000 × 12000 and the last 16 × 16", {jpegTwoFrames}},
        {"source claims more than the buffer", {bmp, 0, true}},
        {"source never ends", {{}, 0, false, true}},
    };
    for (Case& c : cases) {
        HRESULT hr = S_OK;
        EXPECT_EQ(Decode(c.source, 1480, 1024, 100, 0xFFFFFFFF, &hr), nullptr) << c.name;
        EXPECT_EQ(hr, E_FAIL) << c.name;
    }
}

TEST_F(PictureDecoderTest, BadParameterBlocksAreRefused) {
    HBITMAP bitmap = nullptr;
    DecompressImageInfo info{};
    info.dwSize = 61;
    info.phBM = &bitmap;
    info.pfnGetData = ReadMemory;
    EXPECT_EQ(DecompressImageIndirect(&info), E_INVALIDARG);
    info.dwSize = sizeof info;
    info.pfnGetData = nullptr;
    EXPECT_EQ(DecompressImageIndirect(&info), E_INVALIDARG);
    EXPECT_EQ(DecompressImageIndirect(nullptr), E_INVALIDARG);
    // Our own record size works as well as the device's, and without a work buffer.
    MemorySource source{MakeBmp(2, 2, [](int, int) { return RGB(1, 2, 3); })};
    info.pfnGetData = ReadMemory;
    info.lParam = reinterpret_cast<LPARAM>(&source);
    EXPECT_EQ(DecompressImageIndirect(&info), S_OK);
    ASSERT_NE(bitmap, nullptr);
    DeleteObject(bitmap);
}

}  // namespace
}  // namespace platform::gdi::testing
