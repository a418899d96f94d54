// Drawing objects, selection into device contexts and memory contexts.
#include "gdi_fixture.h"

namespace platform::gdi::testing {
namespace {

// Each test gets the fixture's fresh white 240×320 framebuffer and the whole-screen context `dc`,
// so the stock defaults checked below are the starting state of a new context.
class ObjectsTest : public GdiTest {};

// SelectObject gives back the previous object of the same kind: white brush and black pen on a new
// context, then the brush and pen selected here. A handle value no creation call returned, or a
// device context handle, selects nothing and gives null.
TEST_F(ObjectsTest, SelectReturnsWhatItReplaces) {
    HBRUSH red = CreateSolidBrush(0x0000FF);
    HPEN pen = CreatePen(PS_SOLID, 2, 0xFF0000);
    EXPECT_EQ(SelectObject(dc, red), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_BRUSH)), red);
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), pen);
    EXPECT_EQ(SelectObject(dc, reinterpret_cast<HGDIOBJ>(0x1234)), nullptr);
    EXPECT_EQ(SelectObject(dc, dc), nullptr);
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_TRUE(DeleteObject(pen));
    // A handle works only once with DeleteObject; the second call finds no object and fails.
    EXPECT_FALSE(DeleteObject(red));  // already gone
    EXPECT_EQ(CreatePen(1, 1, 0), nullptr);  // dashes are not offered
}

// GetCurrentObject answers per object kind; an unknown kind such as 99 gives null, as does the
// bitmap kind on a screen context.
TEST_F(ObjectsTest, TheContextNamesWhatIsSelectedAndAPenDescribesItself) {
    HPEN pen = CreatePen(PS_SOLID, 3, 0x123456);
    SelectObject(dc, pen);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), nullptr) << "a screen context has no bitmap";
    EXPECT_EQ(GetCurrentObject(dc, 99), nullptr);
    struct Case {
        HGDIOBJ pen;
        UINT style;
        LONG width;
        COLORREF color;
    } cases[] = {{pen, PS_SOLID, 3, 0x123456}, {GetStockObject(NULL_PEN), PS_NULL, 1, 0}, {GetStockObject(BLACK_PEN), PS_SOLID, 1, 0}};
    for (const Case& c : cases) {
        LOGPEN description{};
        // GetObjectW returns the number of bytes it wrote, here the whole LOGPEN.
        EXPECT_EQ(GetObjectW(c.pen, sizeof description, &description), static_cast<int>(sizeof description));
        EXPECT_EQ(description.lopnStyle, c.style);
        EXPECT_EQ(description.lopnWidth.x, c.width);
        EXPECT_EQ(description.lopnColor, c.color);
    }
    // The stock pen goes back in first because a selected pen cannot be deleted, as the next test
    // shows.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

// Deletion is refused while the brush is selected, either in the live state or in any state that
// SaveDC pushed, and the refused brush keeps drawing.
TEST_F(ObjectsTest, SelectedObjectCannotBeDeleted) {
    HBRUSH brush = CreateSolidBrush(0x00FF00);
    HGDIOBJ old = SelectObject(dc, brush);
    EXPECT_FALSE(DeleteObject(brush));
    RECT r{0, 0, 2, 2};
    EXPECT_TRUE(FillRect(dc, &r, brush));  // still alive
    SaveDC(dc);
    SelectObject(dc, old);
    EXPECT_FALSE(DeleteObject(brush));  // the saved state still holds it
    // RestoreDC(-1) pops the saved state, which makes the brush selected again, so it must be
    // replaced once more before DeleteObject succeeds.
    RestoreDC(dc, -1);
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(brush));
}

// Deleting a stock object reports success but changes nothing: the same handle comes back and
// still fills; an unknown stock index such as 99 gives null.
TEST_F(ObjectsTest, StockObjectsSurviveDeletion) {
    HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    EXPECT_TRUE(DeleteObject(white));
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), white);
    RECT r{0, 0, 1, 1};
    EXPECT_TRUE(FillRect(dc, &r, static_cast<HBRUSH>(white)));
    EXPECT_EQ(GetStockObject(99), nullptr);
    EXPECT_NE(GetStockObject(SYSTEM_FONT), nullptr);
    EXPECT_NE(GetStockObject(NULL_PEN), GetStockObject(BLACK_PEN));
}

// A memory context draws into the bitmap selected into it, and its clip box is the bitmap's
// extent, here 4×3.
TEST_F(ObjectsTest, MemoryContextDrawsIntoItsBitmap) {
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 3);
    HGDIOBJ original = SelectObject(memory, bitmap);
    ASSERT_NE(original, nullptr);
    // A new bitmap starts at 0, and x = 4 lies just past the last column, so it reads as
    // CLR_INVALID.
    EXPECT_EQ(GetPixel(memory, 3, 2), 0x000000u);  // starts black
    EXPECT_EQ(GetPixel(memory, 4, 0), CLR_INVALID);
    // The oversized rectangle is clipped to the bitmap, so every pixel from (0, 0) to (3, 2) turns
    // blue.
    RECT all{-5, -5, 50, 50};
    HBRUSH blue = CreateSolidBrush(0xFF0000);
    FillRect(memory, &all, blue);
    EXPECT_EQ(GetPixel(memory, 0, 0), 0xFF0000u);
    EXPECT_EQ(GetPixel(memory, 3, 2), 0xFF0000u);
    RECT box;
    EXPECT_EQ(GetClipBox(memory, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 4);
    EXPECT_EQ(box.bottom, 3);

    // One bitmap lives in one context at a time.
    HDC other = CreateCompatibleDC(dc);
    EXPECT_EQ(SelectObject(other, bitmap), nullptr);
    EXPECT_EQ(SelectObject(dc, bitmap), nullptr);  // never into a screen context
    EXPECT_FALSE(DeleteObject(bitmap));
    // Putting the original object back returns the bitmap and frees it for another context.
    EXPECT_EQ(SelectObject(memory, original), bitmap);
    EXPECT_NE(SelectObject(other, bitmap), nullptr);
    // DeleteDC lets go of the bitmap it holds, which is what allows DeleteObject on the next line
    // to succeed.
    EXPECT_TRUE(DeleteDC(other));  // releases the bitmap
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteObject(blue));
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_FALSE(DeleteDC(memory));

    // A zero side, or a side as large as 100000, gives no bitmap.
    EXPECT_EQ(CreateCompatibleBitmap(dc, 0, 5), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(dc, 5, 100000), nullptr);
}

}  // namespace
}  // namespace platform::gdi::testing
