// Pictures decoded into device bitmaps from memory, resources and files, drawn whole, stretched
// and in part; the font set at both display scales.
#include "canvas.h"

#include "framework/CeAppResources.h"
#include "framework/CeBitmap.h"
#include "framework/CeFontSet.h"

#include <context/DisplayState.h>

#include <platform/display.h>
#include <platform/files.h>
#include <platform/handle.h>

#include <gtest/gtest.h>

using framework_test::Bytes;
using framework_test::Canvas;
using framework_test::MakeBmp;

namespace {

// Left half red, right half blue.
COLORREF Halves(int x, int) { return x < 2 ? RGB(255, 0, 0) : RGB(0, 0, 255); }

}  // namespace

TEST(CeBitmapTest, APictureLargerThanTheDecodeBufferDecodesCompletely) {
    // 120 × 100 pixels of 24 bits: 36,054 bytes, more than the 30,000-byte work buffer.
    Bytes bmp = MakeBmp(120, 100, [](int x, int y) { return RGB(x * 2, y * 2, 7); });
    ASSERT_GT(bmp.size(), kImageDecodeBufferSize);
    Canvas canvas(120, 100);
    CeBitmap bitmap;
    // The block form passes the size and the bytes together; the other tests use the two-argument
    // overload.
    ASSERT_TRUE(bitmap.LoadFromMemory(canvas.dc(), CeImageBlock{static_cast<DWORD>(bmp.size()), bmp.data()}));
    EXPECT_EQ(bitmap.GetWidth(), 120);
    EXPECT_EQ(bitmap.GetHeight(), 100);
    bitmap.Draw(canvas.dc(), 0, 0);
    // The expected colour follows the generator: 119 × 2 = 238 red, 99 × 2 = 198 green, and the
    // fixed 7 blue.
    EXPECT_EQ(canvas.At(119, 99), RGB(238, 198, 7));  // the last row came through
    DeleteObject(bitmap.GetHandle());
}

TEST(CeBitmapTest, DrawCopiesAtNaturalSizeOrStretchesAndDrawPartCopiesAPiece) {
    // Halves makes columns 0 and 1 red and columns 2 and 3 blue in both rows.
    Bytes bmp = MakeBmp(4, 2, Halves);
    Canvas canvas(16, 8);
    CeBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadFromMemory(canvas.dc(), static_cast<DWORD>(bmp.size()), bmp.data()));

    bitmap.Draw(canvas.dc(), 1, 1);  // natural size
    EXPECT_EQ(canvas.Picture({0, 0, 8, 4}, RGB(255, 0, 0), 'r'),
              "........\n"
              ".rr.....\n"
              ".rr.....\n"
              "........\n");
    // Drawn at (1, 1), the blue half covers x 3 and 4, and x 5 lies past the picture and stays
    // white.
    EXPECT_EQ(canvas.At(3, 1), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(5, 1), RGB(255, 255, 255));

    // Stretched to 8 × 4 at x 8, the blue half fills canvas columns 12 to 15.
    bitmap.Draw(canvas.dc(), 8, 0, 8, 4);  // stretched to twice the size
    EXPECT_EQ(canvas.Picture({8, 0, 16, 4}, RGB(0, 0, 255), 'b'),
              "....bbbb\n"
              "....bbbb\n"
              "....bbbb\n"
              "....bbbb\n");

    // Source columns 1 and 2, red then blue, arrive at canvas x 0 and 1 in rows 6 and 7. x 2 stays
    // white, so only two columns were copied.
    bitmap.DrawPart(canvas.dc(), 1, 0, 0, 6, 2, 2);  // the middle two columns
    EXPECT_EQ(canvas.At(0, 6), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(1, 7), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(2, 6), RGB(255, 255, 255));
    DeleteObject(bitmap.GetHandle());
}

TEST(CeBitmapTest, ASecondLoadReplacesTheFirstAndFreesItsHandle) {
    Bytes first = MakeBmp(4, 2, Halves);
    Bytes second = MakeBmp(3, 5, [](int, int) { return RGB(0, 128, 0); });
    Canvas canvas(8, 8);
    CeBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadFromMemory(canvas.dc(), static_cast<DWORD>(first.size()), first.data()));
    HBITMAP old = bitmap.GetHandle();
    CeBitmap shared = bitmap;  // copies share the handle
    EXPECT_EQ(shared.GetHandle(), old);

    // Reloading takes the second picture's size, 3 × 5, and deletes the first handle, which
    // DeleteObject then rejects.
    ASSERT_TRUE(bitmap.LoadFromMemory(canvas.dc(), static_cast<DWORD>(second.size()), second.data()));
    EXPECT_EQ(bitmap.GetWidth(), 3);
    EXPECT_EQ(bitmap.GetHeight(), 5);
    EXPECT_FALSE(DeleteObject(old)) << "the first picture's bitmap was deleted by the second load";
    DeleteObject(bitmap.GetHandle());
}

TEST(CeBitmapTest, BadSourcesLeaveTheObjectEmptyAndDrawNothing) {
    Canvas canvas(8, 8);
    Bytes bmp = MakeBmp(4, 4, Halves);
    // The 54 header bytes plus 6 of the 48 pixel bytes (four rows of 12), so the pixel data is cut
    // short.
    Bytes truncated(bmp.begin(), bmp.begin() + 60);
    // Five hundred identical bytes that form no picture header.
    Bytes garbage(500, 0x5A);
    CeBitmap bitmap;
    EXPECT_FALSE(bitmap.LoadFromMemory(canvas.dc(), static_cast<DWORD>(truncated.size()), truncated.data()));
    EXPECT_FALSE(bitmap.LoadFromMemory(canvas.dc(), static_cast<DWORD>(garbage.size()), garbage.data()));
    // An empty block, a missing file and an unknown resource id each fail and leave the object
    // empty.
    EXPECT_FALSE(bitmap.LoadFromMemory(canvas.dc(), 0, nullptr));
    EXPECT_FALSE(bitmap.LoadFromFile(canvas.dc(), L"\\My Documents\\missing.gif"));
    EXPECT_FALSE(bitmap.LoadFromResource(canvas.dc(), 9999));
    EXPECT_TRUE(bitmap.IsEmpty());
    EXPECT_EQ(bitmap.GetWidth(), 0);
    // Drawing an empty picture still answers true and leaves the canvas white.
    EXPECT_TRUE(bitmap.Draw(canvas.dc(), 0, 0));
    EXPECT_TRUE(bitmap.DrawPart(canvas.dc(), 0, 0, 0, 0, 8, 8));
    EXPECT_EQ(canvas.At(0, 0), RGB(255, 255, 255));
}

TEST(CeBitmapTest, LoadsAFileAndTheProgramsPictures) {
    Bytes bmp = MakeBmp(4, 2, Halves);
    HANDLE file = CreateFileW(L"\\My Documents\\icon.bmp", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    // The picture is written to a real file first so that LoadFromFile has something to decode.
    WriteFile(file, bmp.data(), static_cast<DWORD>(bmp.size()), &written, nullptr);
    CloseHandle(file);

    Canvas canvas(8, 8);
    CeBitmap icon;
    ASSERT_TRUE(icon.LoadFromFile(canvas.dc(), L"\\My Documents\\icon.bmp"));
    EXPECT_EQ(icon.GetWidth(), 4);
    // The file was closed after decoding: it can be deleted now.
    EXPECT_TRUE(DeleteFileW(L"\\My Documents\\icon.bmp"));
    DeleteObject(icon.GetHandle());

    struct Picture {
        UINT id;
        int width;
        int height;
    };
    // Every picture of the application's image table in both layouts; the background covers
    // the doubled work area upright and on its side.
    const Picture pictures[] = {{150, 640, 640}, {152, 232, 18}, {163, 464, 36}, {153, 360, 30}, {164, 720, 60},
                                {154, 360, 30},  {165, 720, 60}, {155, 48, 20},  {166, 96, 40},  {156, 48, 20},
                                {167, 96, 40},   {157, 304, 16}, {168, 608, 32}, {158, 232, 18}, {169, 464, 36},
                                {159, 232, 18},  {170, 464, 36}, {176, 16, 16},  {177, 32, 32}};
    // Each resource id must load with exactly the listed width and height.
    for (const Picture& p : pictures) {
        CeBitmap picture;
        ASSERT_TRUE(picture.LoadFromResource(canvas.dc(), p.id)) << p.id;
        EXPECT_EQ(picture.GetWidth(), p.width) << p.id;
        EXPECT_EQ(picture.GetHeight(), p.height) << p.id;
        DeleteObject(picture.GetHandle());
    }
}

TEST(CeFontSetTest, CreatesElevenFontsAtTheScreensScale) {
    struct Expected {
        int index;
        LONG height;  // at scale 1; doubled at scale 2
        LONG weight;
    };
    const Expected fonts[] = {{0, -10, 0},  {1, -11, 0},  {2, -13, 0},  {3, -16, 0},  {4, -10, 700}, {5, -11, 700},
                              {6, -13, 700}, {7, -16, 700}, {8, -40, 0}, {9, -9, 0}, {10, -9, 700}};
    for (int scale : {1, 2}) {
        // The display is started at each scale before CreateFonts, so the heights follow the
        // scale: they double at scale 2, apart from index 10.
        ASSERT_TRUE(platform::StartDisplay({scale, true, 0}));
        CeFontSet set;
        // Before CreateFonts the set holds no fonts.
        EXPECT_EQ(set.GetFont(0), nullptr);
        set.CreateFonts();
        for (const Expected& e : fonts) {
            LOGFONTW description{};
            ASSERT_NE(set.GetFont(e.index), nullptr);
            GetObjectW(set.GetFont(e.index), sizeof(description), &description);
            // 6.8 points at 192 dots per inch give -18, not twice -9.
            LONG height = scale == 2 && e.index == 10 ? -18 : e.height * scale;
            EXPECT_EQ(description.lfHeight, height) << e.index << " at scale " << scale;
            // Weight 0 is the default weight and 700 is bold.
            EXPECT_EQ(description.lfWeight, e.weight) << e.index;
            EXPECT_EQ(std::wstring(description.lfFaceName), L"Tahoma");
        }
        // Only indexes 0 to 10 exist; 11 and -1 give null.
        EXPECT_EQ(set.GetFont(11), nullptr);
        EXPECT_EQ(set.GetFont(-1), nullptr);
    }
}

TEST(CeFontSetTest, ImageNamesByIndex) {
    // GetImageName is static and answers for indexes 0 to 10 only, giving null outside that range.
    EXPECT_STREQ(CeFontSet::GetImageName(0), L"btncmds.gif");
    EXPECT_STREQ(CeFontSet::GetImageName(6), L"droparrow.gif");
    EXPECT_STREQ(CeFontSet::GetImageName(10), L"background.gif");
    EXPECT_EQ(CeFontSet::GetImageName(-1), nullptr);
    EXPECT_EQ(CeFontSet::GetImageName(11), nullptr);
}

TEST(CeBitmapTest, APictureWiderThanTheDecodersLimitIsShrunkToIt) {
    Bytes wide = MakeBmp(2000, 10, [](int x, int) { return x < 1000 ? RGB(255, 0, 0) : RGB(0, 0, 255); });
    Canvas canvas(4, 4);
    CeBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadFromMemory(canvas.dc(), static_cast<DWORD>(wide.size()), wide.data()));
    // The width is cut from 2000 to 1480, a factor of 0.74, and the height follows: 10 × 0.74 =
    // 7.4 becomes 7.
    EXPECT_EQ(bitmap.GetWidth(), 1480);
    EXPECT_EQ(bitmap.GetHeight(), 7);
    DeleteObject(bitmap.GetHandle());
}

TEST(ApplicationImagesTest, NamesGiveTheirPicturesAtEitherScaleAndTheCacheKeepsThem) {
    struct Case {
        const wchar_t* name;
        UINT normal;
        UINT doubled;
    };
    // Unknown names and a name in another case give 0, so the lookup is case-sensitive.
    const Case cases[] = {{L"background.gif", 150, 150}, {L"btncmds.gif", 153, 164}, {L"droparrow.gif", 157, 168},
                          {L"check.gif", 176, 177},       {L"unknown.gif", 0, 0},     {L"DropArrow.gif", 0, 0}};
    for (int scale : {1, 2}) {
        // The resource id depends on the work-area size, so each scale sets a matching work area
        // before asking.
        g_WorkAreaWidth = 240 * scale;
        g_WorkAreaHeight = 320 * scale;
        for (const Case& c : cases)
            EXPECT_EQ(CeAppResources::GetImageResourceId(c.name), scale == 2 ? c.doubled : c.normal) << scale;
    }
    // The work area is restored to its scale-1 size for the tests that run later.
    g_WorkAreaWidth = 240;
    g_WorkAreaHeight = 320;

    g_AppResources.ForgetImages();  // what earlier tests of the process cached
    // The cache is keyed by name: this call loads id 159, and the next call asks for id 170 under
    // the same name.
    CeBitmap first = g_AppResources.GetImage(159, L"topinfobar.gif");
    ASSERT_FALSE(first.IsEmpty());
    EXPECT_EQ(first.GetWidth(), 232);
    CeBitmap again = g_AppResources.GetImage(170, L"topinfobar.gif");
    EXPECT_EQ(again.GetHandle(), first.GetHandle()) << "the first picture loaded under a name stays";
    // Loading id 0 fails and returns an empty picture.
    EXPECT_TRUE(g_AppResources.GetImage(0, L"never-cached.gif").IsEmpty());
    EXPECT_FALSE(g_AppResources.GetImage(170, L"never-cached.gif").IsEmpty()) << "nothing was cached for the failure";
}

TEST(CeFontSetTest, TheApplicationsFontsLiveUntilTheProgramEnds) {
    // Created in the program-wide object, they are given back by its destructor at exit, after
    // every test of the process has run.
    g_AppResources.GetFontSet().CreateFonts();
    EXPECT_NE(g_AppResources.GetFontSet().GetFont(10), nullptr);
    EXPECT_FALSE(g_AppResources.GetImage(150, L"background.gif").IsEmpty());
}
