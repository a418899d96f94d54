// Fonts, measuring and drawing single lines: what is measured is what is drawn.
#include "gdi_fixture.h"

#include <platform/test/screen.h>

#include <cwchar>

namespace platform::gdi::testing {
namespace {

using platform::test::ClearDrawnTexts;
using platform::test::DrawnTexts;
using platform::test::PixelAt;

// Builds a Tahoma font. A negative height asks for that character height without internal leading,
// and a positive one asks for the whole cell, as the tests below check.
HFONT MakeFont(LONG height, LONG weight = FW_NORMAL, BYTE italic = 0) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    std::wcscpy(lf.lfFaceName, L"Tahoma");
    return CreateFontIndirectW(&lf);
}

SIZE Extent(HDC dc, const wchar_t* text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text, static_cast<int>(std::wcslen(text)), &size);
    return size;
}

// The smallest rectangle around every pixel that is not white, in `area`.
RECT InkBox(const RECT& area) {
    // The box starts inverted, left at area.right and right at area.left, so the first ink pixel
    // sets all four sides. If there is no ink it stays inverted: an area of 0,0,120,40 gives
    // 120,40,0,0.
    RECT box{area.right, area.bottom, area.left, area.top};
    for (LONG y = area.top; y < area.bottom; ++y)
        for (LONG x = area.left; x < area.right; ++x)
            if (PixelAt(x, y) != 0xFFFFFF) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                // Right and bottom are exclusive, hence x + 1 and y + 1.
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}

class TextTest : public GdiTest {};

TEST_F(TextTest, NegativeHeightIsTheCharacterHeight) {
    for (LONG em : {10, 13, 22, 40}) {
        HFONT font = MakeFont(-em);
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICW tm{};
        ASSERT_TRUE(GetTextMetricsW(dc, &tm));
        // Asking for -13 must give a character height of 13, that is the cell height minus its
        // internal leading.
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, em);
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        EXPECT_GT(tm.tmMaxCharWidth, tm.tmAveCharWidth);
        // The measured height is the whole cell, leading included, not the character height.
        EXPECT_EQ(Extent(dc, L"Cash").cy, tm.tmHeight);
        SelectObject(dc, old);
        DeleteObject(font);
    }
    // A positive height asks for the whole line.
    HFONT cell = MakeFont(20);
    SelectObject(dc, cell);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    // The cell may come out one pixel off the 20 asked for.
    EXPECT_NEAR(tm.tmHeight, 20, 1);
}

TEST_F(TextTest, WeightAndSlantChangeTheFace) {
    HFONT normal = MakeFont(-13), bold = MakeFont(-13, FW_BOLD), italic = MakeFont(-13, FW_NORMAL, 1);
    SelectObject(dc, normal);
    LONG normalWidth = Extent(dc, L"Balance 1,234.56").cx;
    SelectObject(dc, bold);
    EXPECT_GT(Extent(dc, L"Balance 1,234.56").cx, normalWidth);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);

    // The slanted face draws other pixels than the upright one.
    SelectObject(dc, normal);
    SetBkMode(dc, TRANSPARENT);
    // The same text is drawn twice, upright at y 0 and slanted at y 20, and each copy is compared
    // within a 20x16 box.
    ExtTextOutW(dc, 0, 0, 0, nullptr, L"Il", 2, nullptr);
    SelectObject(dc, italic);
    ExtTextOutW(dc, 0, 20, 0, nullptr, L"Il", 2, nullptr);
    EXPECT_NE(platform::test::Screenshot::Capture(RECT{0, 0, 20, 16}),
              platform::test::Screenshot::Capture(RECT{0, 20, 20, 36}));

    LOGFONTW back{};
    // GetObjectW returns the number of bytes it wrote, so a full LOGFONTW answers sizeof back.
    ASSERT_EQ(GetObjectW(bold, sizeof back, &back), static_cast<int>(sizeof back));
    EXPECT_EQ(back.lfWeight, FW_BOLD);
    EXPECT_EQ(back.lfHeight, -13);
    EXPECT_EQ(std::wstring(back.lfFaceName), L"Tahoma");
    // The stock font is selected back, so none of the test's fonts is still selected when it is
    // deleted.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(normal);
    DeleteObject(bold);
    DeleteObject(italic);
}

TEST_F(TextTest, SystemFontFollowsTheScale) {
    TEXTMETRICW small{}, large{};
    GetTextMetricsW(dc, &small);  // no font selected: the system font
    // At scale 1 the system font's character height is 10.
    EXPECT_EQ(small.tmHeight - small.tmInternalLeading, 10);
    SetScreenScale(2);
    InitFramebuffer(480, 640);
    GetTextMetricsW(dc, &large);
    // At scale 2 it is 21, not 2 × 10.
    EXPECT_EQ(large.tmHeight - large.tmInternalLeading, 21);
    // The program's own fonts come from the dots per inch: 8.5 points at 192 dpi.
    HFONT font = MakeFont(-(GetDeviceCaps(dc, LOGPIXELSY) * 85 / 720));
    SelectObject(dc, font);
    TEXTMETRICW scaled{};
    GetTextMetricsW(dc, &scaled);
    EXPECT_EQ(scaled.tmHeight - scaled.tmInternalLeading, 22);
    SIZE wide = Extent(dc, L"Transactions");
    SetScreenScale(1);
    // 11 is the same 8.5-point formula at 96 dpi: 96 * 85 / 720 = 11.
    HFONT normal = MakeFont(-11);
    SelectObject(dc, normal);
    SIZE narrow = Extent(dc, L"Transactions");
    // The text measured at double scale must be about twice as wide, allowing a fifth of the
    // narrow width either way.
    EXPECT_NEAR(wide.cx, 2 * narrow.cx, narrow.cx / 5);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    DeleteObject(normal);
}

TEST_F(TextTest, PrefixWidthsAndFitAgreeWithTheWholeWidth) {
    HFONT font = MakeFont(-13);
    SelectObject(dc, font);
    const wchar_t* text = L"Cash 12.50";
    const int n = static_cast<int>(std::wcslen(text));
    // There is room for up to 32 prefix widths; the text has n = 10 characters.
    INT extents[32];
    INT fit = -1;
    SIZE size{};
    // A limit of 1000 is wider than the text, so all n characters fit, and extents[i] is the width
    // of the first i + 1 characters.
    ASSERT_TRUE(GetTextExtentExPointW(dc, text, n, 1000, &fit, extents, &size));
    EXPECT_EQ(fit, n);
    EXPECT_EQ(extents[n - 1], size.cx);
    // Every added character widens the prefix, so the widths must strictly increase.
    for (int i = 1; i < n; ++i) EXPECT_GT(extents[i], extents[i - 1]) << i;
    // Exactly the width of the first four characters fits four of them.
    ASSERT_TRUE(GetTextExtentExPointW(dc, text, n, extents[3], &fit, nullptr, nullptr));
    // The limit is inclusive: a limit of exactly extents[3] fits 4 characters, and one pixel less
    // fits only 3.
    EXPECT_EQ(fit, 4);
    ASSERT_TRUE(GetTextExtentExPointW(dc, text, n, extents[3] - 1, &fit, nullptr, nullptr));
    EXPECT_EQ(fit, 3);
    // A count of zero fits nothing and measures a width of 0.
    ASSERT_TRUE(GetTextExtentExPointW(dc, text, 0, 10, &fit, nullptr, &size));
    EXPECT_EQ(fit, 0);
    EXPECT_EQ(size.cx, 0);
    EXPECT_FALSE(GetTextExtentPoint32W(dc, nullptr, 3, &size));
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST_F(TextTest, InkStaysInsideTheMeasuredBox) {
    HFONT font = MakeFont(-13);
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    // The texts include descenders (j, y), a wide glyph and brackets, which test the box at
    // several of its sides.
    for (const wchar_t* text : {L"Cash 12.50", L"jury", L"Tj", L"W", L"(Total)"}) {
        // Each text gets a fresh screen, so ink left by the previous text does not count.
        InitFramebuffer(240, 320);
        SIZE size = Extent(dc, text);
        ExtTextOutW(dc, 20, 10, 0, nullptr, text, static_cast<UINT>(std::wcslen(text)), nullptr);
        RECT ink = InkBox(RECT{0, 0, 120, 40});
        EXPECT_GE(ink.left, 20) << text;
        EXPECT_LE(ink.right, 20 + size.cx) << text;
        EXPECT_GE(ink.top, 10) << text;
        EXPECT_LE(ink.bottom, 10 + size.cy) << text;
        // For example, a width of 60 drawn at x 20 needs ink ending no earlier than the exclusive
        // right edge 78.
        EXPECT_GE(ink.right, 20 + size.cx - 2) << text;  // the box is tight
    }
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST_F(TextTest, BackgroundFillsAndClipping) {
    // In COLORREF's 0x00BBGGRR order, 0xFF0000 is blue.
    const COLORREF grey = 0x808080, blue = 0xFF0000;
    SetBkColor(dc, grey);
    SetTextColor(dc, blue);
    SIZE size = Extent(dc, L"Hi");

    // Opaque mode fills the text's box, no more.
    ExtTextOutW(dc, 10, 10, 0, nullptr, L"Hi", 2, nullptr);
    EXPECT_EQ(PixelAt(10, 10), grey);
    // The filled box covers x 10..10+cx-1 and y 10..10+cy-1. The next column and the next row must
    // stay white.
    EXPECT_EQ(PixelAt(10 + size.cx - 1, 10 + size.cy - 1), grey);
    EXPECT_EQ(PixelAt(10 + size.cx, 10), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(10, 10 + size.cy), 0xFFFFFFu);

    // ETO_OPAQUE fills the rectangle even without text: FillSolidRect is built on it.
    RECT band{0, 50, 30, 55};
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &band, nullptr, 0, nullptr);
    EXPECT_EQ(PixelAt(0, 50), grey);
    // The band's right and bottom are exclusive: (29,54) is filled, while x 30 and y 55 are not.
    EXPECT_EQ(PixelAt(29, 54), grey);
    EXPECT_EQ(PixelAt(30, 54), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(29, 55), 0xFFFFFFu);

    // ETO_CLIPPED keeps text and background inside the rectangle.
    SetBkMode(dc, TRANSPARENT);
    // This 4-pixel-wide band is far narrower than "WWW", so clipping must cut the text off.
    RECT narrow{100, 100, 104, 120};
    ExtTextOutW(dc, 100, 100, ETO_CLIPPED, &narrow, L"WWW", 3, nullptr);
    RECT ink = InkBox(RECT{90, 90, 150, 130});
    EXPECT_GE(ink.left, 100);
    // Ink right is exclusive, so nothing may be drawn past column 103.
    EXPECT_LE(ink.right, 104);
    EXPECT_LT(ink.left, ink.right);  // something was drawn
}

TEST_F(TextTest, ScreenTextGoesToTheLogWithItsScreenBox) {
    Region visible(RECT{20, 40, 120, 60});
    // Drawing at (5,2) in this DC lands at screen (25,42), as the checks below show. The region
    // limits what is visible to the screen rectangle 20..120 by 40..60.
    HDC window = ScreenDC(POINT{20, 40}, visible);
    SetTextColor(window, 0x0000FF);
    // The log is emptied first, so only the texts drawn here are counted.
    ClearDrawnTexts();
    ExtTextOutW(window, 5, 2, 0, nullptr, L"Cash 12.50", 10, nullptr);
    ExtTextOutW(window, 5, 200, 0, nullptr, L"hidden", 6, nullptr);  // below the window
    HDC memory = CreateCompatibleDC(window);
    HBITMAP bitmap = CreateCompatibleBitmap(window, 50, 20);
    SelectObject(memory, bitmap);
    // Text drawn into a memory bitmap never reaches the screen, so it must not be logged.
    ExtTextOutW(memory, 0, 0, 0, nullptr, L"offscreen", 9, nullptr);
    DeleteDC(memory);
    DeleteObject(bitmap);

    // Only the visible screen text is logged: "hidden" falls outside the region, and "offscreen"
    // went into memory.
    ASSERT_EQ(DrawnTexts().size(), 1u);
    const auto& entry = DrawnTexts()[0];
    SIZE size = Extent(window, L"Cash 12.50");
    EXPECT_EQ(entry.text, L"Cash 12.50");
    // The logged box is in screen coordinates: 20 + 5 and 40 + 2.
    EXPECT_EQ(entry.rect.left, 25);
    EXPECT_EQ(entry.rect.top, 42);
    EXPECT_EQ(entry.rect.right, 25 + size.cx);
    EXPECT_EQ(entry.rect.bottom, 42 + size.cy);
    EXPECT_EQ(entry.color, 0x0000FFu);
    EXPECT_EQ(platform::test::TextsIn(RECT{20, 40, 240, 60}), std::vector<std::wstring>{L"Cash 12.50"});
    // This rectangle ends where the window begins, and its edges are exclusive, so it contains no
    // text.
    EXPECT_TRUE(platform::test::TextsIn(RECT{0, 0, 20, 40}).empty());
    const auto found = platform::test::FindDrawnText(L"Cash 12.50");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->rect.left, entry.rect.left);
    EXPECT_EQ(found->rect.bottom, entry.rect.bottom);
    EXPECT_EQ(found->color, entry.color);
    // Text outside the visible region cannot be found either.
    EXPECT_FALSE(platform::test::FindDrawnText(L"hidden"));
    ClearDrawnTexts();
    EXPECT_TRUE(DrawnTexts().empty());
}

}  // namespace
}  // namespace platform::gdi::testing
