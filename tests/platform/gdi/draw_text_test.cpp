// DrawTextW against our own measurement: wrapping, alignment, ellipsis, prefixes, clipping and
// DT_CALCRECT.
#include "gdi_fixture.h"

#include <platform/test/screen.h>

#include <cwchar>

namespace platform::gdi::testing {
namespace {

using platform::test::ClearDrawnTexts;
using platform::test::DrawnText;
using platform::test::DrawnTexts;
using platform::test::PixelAt;

class DrawTextTest : public GdiTest {
protected:
    // Selects a 13-pixel font and a transparent background, then records that font's line height.
    // Width and lineHeight therefore measure with the same font DrawTextW uses. Emptying the
    // drawn-text log lets each test start with nothing logged.
    void SetUp() override {
        GdiTest::SetUp();
        LOGFONTW lf{};
        lf.lfHeight = -13;
        lf.lfWeight = FW_NORMAL;
        font_ = CreateFontIndirectW(&lf);
        SelectObject(dc, font_);
        SetBkMode(dc, TRANSPARENT);
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        lineHeight = tm.tmHeight;
        ClearDrawnTexts();
    }
    void TearDown() override {
        // The system font is selected first so the context never holds the fixture font once it is
        // deleted.
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font_);
        GdiTest::TearDown();
    }
    // Pixel width of text in the selected font, the measure that the wrapping, alignment and
    // ellipsis checks compare against.
    int Width(const wchar_t* text) {
        SIZE size{};
        GetTextExtentPoint32W(dc, text, static_cast<int>(std::wcslen(text)), &size);
        return size.cx;
    }
    // Just the strings from the drawn-text log, in drawing order, so tests can compare what each
    // line showed.
    std::vector<std::wstring> Logged() {
        std::vector<std::wstring> out;
        for (const DrawnText& t : DrawnTexts()) out.push_back(t.text);
        return out;
    }

    int lineHeight = 0;

private:
    HFONT font_ = nullptr;
};

TEST_F(DrawTextTest, CalcRectMeasuresWhatIsDrawn) {
    // The starting rectangle is 1×1: DT_CALCRECT keeps left and top and moves right and bottom to
    // fit the text.
    RECT r{10, 20, 11, 21};
    int height = DrawTextW(dc, L"Cash 12.50", -1, &r, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(height, lineHeight);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right - r.left, Width(L"Cash 12.50"));
    EXPECT_EQ(r.bottom - r.top, lineHeight);
    EXPECT_TRUE(DrawnTexts().empty());  // nothing drawn
    EXPECT_EQ(PixelAt(12, 25), 0xFFFFFFu);

    // Line ends make lines; the widest one sets the width.
    RECT two{0, 0, 1, 1};
    // Both \r\n and a lone \n end a line, giving three lines, so the height is 3 × lineHeight.
    EXPECT_EQ(DrawTextW(dc, L"Cash\r\nSavings account\nx", -1, &two, DT_CALCRECT), 3 * lineHeight);
    EXPECT_EQ(two.right, Width(L"Savings account"));
    EXPECT_EQ(two.bottom, 3 * lineHeight);

    RECT empty{5, 5, 50, 50};
    // An empty text collapses the rectangle to its top-left corner and returns 0; a null text
    // returns 0 too.
    EXPECT_EQ(DrawTextW(dc, L"", -1, &empty, DT_CALCRECT), 0);
    EXPECT_EQ(empty.right, 5);
    EXPECT_EQ(empty.bottom, 5);
    EXPECT_EQ(DrawTextW(dc, nullptr, -1, &empty, 0), 0);
}

TEST_F(DrawTextTest, WordBreakWrapsBetweenWordsWhereTheLineGetsTooWide) {
    // w fits "Opening balance" exactly, so the first case breaks after it. One pixel less pushes
    // "balance" onto the next line, where "balance for the" fits.
    const int w = Width(L"Opening balance");
    struct Case {
        const wchar_t* text;
        int width;
        std::vector<std::wstring> lines;
    } cases[] = {
        {L"Opening balance for the account", w, {L"Opening balance", L"for the account"}},
        {L"Opening balance for the account", w - 1, {L"Opening", L"balance for the", L"account"}},
        {L"Opening balance   ", w, {L"Opening balance"}},  // spaces at the break are dropped
        {L"Supercalifragilistic word", 10, {L"Supercalifragilistic", L"word"}},  // never inside a word
        {L"Line one\nLine two", 1000, {L"Line one", L"Line two"}},
    };
    for (const Case& c : cases) {
        // Each case draws, so the screen and the log are reset between cases.
        InitFramebuffer(240, 320);
        ClearDrawnTexts();
        RECT r{0, 0, c.width, 300};
        int height = DrawTextW(dc, c.text, -1, &r, DT_WORDBREAK | DT_NOPREFIX);
        EXPECT_EQ(Logged(), c.lines) << std::wstring(c.text).c_str();
        EXPECT_EQ(height, lineHeight * static_cast<int>(c.lines.size()));
        for (size_t i = 0; i < DrawnTexts().size(); ++i)
            EXPECT_EQ(DrawnTexts()[i].rect.top, static_cast<LONG>(i) * lineHeight);
        RECT calc{0, 0, c.width, 300};
        // DT_CALCRECT must return the same height as drawing, which holds only if measuring takes
        // the same breaks.
        EXPECT_EQ(DrawTextW(dc, c.text, -1, &calc, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT), height);
    }
}

TEST_F(DrawTextTest, AlignmentPlacesEachLine) {
    // The box is 100 wide and 40 high at (10, 20). For DT_CENTER a 30-pixel text starts at 10 + 70
    // / 2 = 45. The returned height runs from the box top to the line's bottom, e.g. 40 for
    // DT_BOTTOM. DT_VCENTER without DT_SINGLELINE stays at the top.
    const RECT box{10, 20, 110, 60};
    const int tw = Width(L"12.50");
    struct Case {
        UINT format;
        LONG left;
        LONG top;
    } cases[] = {
        {DT_SINGLELINE, 10, 20},
        {DT_SINGLELINE | DT_RIGHT, 110 - tw, 20},
        {DT_SINGLELINE | DT_CENTER, 10 + (100 - tw) / 2, 20},
        {DT_SINGLELINE | DT_VCENTER, 10, 20 + (40 - lineHeight) / 2},
        {DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, 110 - tw, 60 - lineHeight},
        {DT_VCENTER, 10, 20},  // vertical placement only for a single line
    };
    for (const Case& c : cases) {
        ClearDrawnTexts();
        RECT r = box;
        int height = DrawTextW(dc, L"12.50", -1, &r, c.format);
        ASSERT_EQ(DrawnTexts().size(), 1u);
        EXPECT_EQ(DrawnTexts()[0].rect.left, c.left) << c.format;
        EXPECT_EQ(DrawnTexts()[0].rect.top, c.top) << c.format;
        EXPECT_EQ(height, c.top - 20 + lineHeight) << c.format;
    }
}

TEST_F(DrawTextTest, EndEllipsisKeepsTheLongestBeginningThatFits) {
    const wchar_t* text = L"Groceries and household";
    // Widths at the edges: exactly "Groceries...", one pixel more, one less than "Gr...", and 3
    // pixels. In each, the shown text must be a prefix of the text plus "..." and fit when
    // anything is kept, and one more kept character must not fit.
    for (int width : {Width(L"Groceries..."), Width(L"Groceries...") + 1, Width(L"Gr...") - 1, 3}) {
        ClearDrawnTexts();
        RECT r{0, 0, width, 20};
        DrawTextW(dc, text, -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS);
        ASSERT_EQ(DrawnTexts().size(), 1u);
        std::wstring shown = DrawnTexts()[0].text;
        ASSERT_GE(shown.size(), 3u);
        EXPECT_EQ(shown.substr(shown.size() - 3), L"...");
        std::wstring kept = shown.substr(0, shown.size() - 3);
        EXPECT_EQ(std::wstring(text).substr(0, kept.size()), kept);
        // With nothing kept, the bare "..." may be wider than the rectangle, so only a nonempty
        // prefix is held to the width.
        if (!kept.empty()) {
            EXPECT_LE(Width(shown.c_str()), width) << width;
        }
        std::wstring longer = std::wstring(text).substr(0, kept.size() + 1) + L"...";
        EXPECT_GT(Width(longer.c_str()), width) << width;
    }
    // A text that fits is left alone.
    ClearDrawnTexts();
    RECT wide{0, 0, 500, 20};
    DrawTextW(dc, text, -1, &wide, DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_EQ(Logged(), std::vector<std::wstring>{text});
}

TEST_F(DrawTextTest, AmpersandPrefixes) {
    // A single & is dropped and && shows as one &; a trailing & is dropped with nothing to mark,
    // and DT_NOPREFIX leaves the text as given.
    struct Case {
        const wchar_t* text;
        UINT format;
        const wchar_t* shown;
    } cases[] = {
        {L"&File", DT_SINGLELINE, L"File"},
        {L"Save && close", DT_SINGLELINE, L"Save & close"},
        {L"Cash &", DT_SINGLELINE, L"Cash "},
        {L"&File", DT_SINGLELINE | DT_NOPREFIX, L"&File"},
        {L"A&&B &C", DT_SINGLELINE | DT_NOPREFIX, L"A&&B &C"},
    };
    for (const Case& c : cases) {
        ClearDrawnTexts();
        RECT r{0, 0, 200, 20};
        DrawTextW(dc, c.text, -1, &r, c.format);
        EXPECT_EQ(Logged(), std::vector<std::wstring>{c.shown});
    }
    // The prefixed character is underlined just below the baseline, under that character only.
    InitFramebuffer(240, 320);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    RECT r{0, 0, 200, 20};
    DrawTextW(dc, L"Fi&le", -1, &r, DT_SINGLELINE);
    // The underline row is one below the ascent. Pixels from the width of "Fi" to that of "Fil"
    // lie under the "l" and must be black, while x 0 under the "F" must not be.
    const int row = tm.tmAscent + 1;
    const int from = Width(L"Fi"), to = Width(L"Fil");
    for (int x = from; x < to; ++x) EXPECT_EQ(PixelAt(x, row), 0u) << x;
    EXPECT_NE(PixelAt(0, row), 0u);
}

TEST_F(DrawTextTest, DrawingStaysInTheRectangleUnlessNoClip) {
    // OPAQUE mode paints the green background box. Without DT_NOCLIP it stops at the right edge
    // 30; with it, the green runs past.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, 0x00FF00);
    RECT r{10, 10, 30, 40};
    DrawTextW(dc, L"Wide text here", -1, &r, DT_SINGLELINE);
    EXPECT_EQ(PixelAt(29, 10), 0x00FF00u);  // the opaque box, cut at the rectangle
    EXPECT_EQ(PixelAt(30, 10), 0xFFFFFFu);
    RECT loose{10, 60, 30, 90};
    DrawTextW(dc, L"Wide text here", -1, &loose, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_EQ(PixelAt(30, 60), 0x00FF00u);
}

TEST_F(DrawTextTest, NoFontSelectedDrawsWithTheSystemFont) {
    // A new screen context has no font selected, so DT_CALCRECT must match the metrics and extent
    // this context reports.
    HDC fresh = ScreenDC(POINT{0, 0}, Region(RECT{0, 0, 240, 320}));
    TEXTMETRICW tm{};
    GetTextMetricsW(fresh, &tm);
    RECT r{0, 0, 1, 1};
    EXPECT_EQ(DrawTextW(fresh, L"Label", -1, &r, DT_CALCRECT), tm.tmHeight);
    SIZE size{};
    GetTextExtentPoint32W(fresh, L"Label", 5, &size);
    EXPECT_EQ(r.right, size.cx);
    EXPECT_LT(r.right, Width(L"Label"));  // smaller than the 13-pixel font of the fixture
}

}  // namespace
}  // namespace platform::gdi::testing
