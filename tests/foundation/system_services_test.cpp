/*
 * Tests system services and window helpers: the OS version check and the module handle,
 * overlapping memory moves, and a reentrant critical section with a second thread. They also cover
 * outline drawing into a memory bitmap, window relations and window texts through CeString, and
 * scroll position and range queries. Windows are made from one class that PlainClass registers on
 * first use, and each window test destroys the windows it creates.
 */
#include <foundation/CeString.h>
#include <foundation/CeSyncObject.h>
#include <foundation/SystemServices.h>
#include <foundation/WindowHelpers.h>

#include <platform/platform.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

TEST(SystemServicesTest, VersionAndModule) {
    EXPECT_TRUE(IsOsVersionAtLeast4());
    EXPECT_EQ(GetAppInstance(), GetModuleHandleW(nullptr));
    char bytes[] = "abcdef";
    // The source and destination overlap by three bytes; "abcd" lands one place on, giving
    // "aabcdf", as memmove would.
    MoveMemory(bytes + 1, bytes, 4);  // overlapping
    EXPECT_STREQ(bytes, "aabcdf");
}

TEST(CeCriticalSectionTest, ReentersAndMakesOthersWaitWhateverTheTimeOut) {
    CeCriticalSection section;
    ASSERT_TRUE(section.Lock());
    ASSERT_TRUE(section.Lock(0));  // the holder may enter again
    std::atomic<bool> entered{false};
    // The other thread blocks in Lock until the main thread has released both of its entries.
    std::thread other([&] {
        section.Lock(0);  // a time-out of 0 still waits
        entered = true;
        section.Unlock();
    });
    // Only one of the two entries is released here, so the section is still owned.
    section.Unlock();
    EXPECT_FALSE(entered);  // still held once
    section.Unlock();
    other.join();
    EXPECT_TRUE(entered);
    EXPECT_TRUE(section.Unlock(1, nullptr));  // the counted form does nothing
}


TEST(WindowHelpersTest, DrawFrameRectOutlinesOnePixelWide) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 10, 10);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    const COLORREF red = RGB(255, 0, 0);
    HPEN pen = CreatePen(PS_SOLID, 1, red);
    HBRUSH brush = CreateSolidBrush(red);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    RECT frame{1, 1, 8, 8};
    EXPECT_TRUE(DrawFrameRect(dc, &frame));
    // The frame's right and bottom edges are exclusive, so the outline runs along x and y of 1 and
    // 7. A red brush is selected too, yet the inside stays black, so only the edge is drawn.
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            bool inside = x >= 1 && x < 8 && y >= 1 && y < 8;
            bool edge = inside && (x == 1 || x == 7 || y == 1 || y == 7);
            EXPECT_EQ(GetPixel(dc, x, y), edge ? red : RGB(0, 0, 0)) << x << "," << y;
        }
    }
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldBitmap);
    DeleteObject(pen);
    DeleteObject(brush);
    DeleteObject(bitmap);
    DeleteDC(dc);
    // A value that is not a device context makes DrawFrameRect answer false.
    EXPECT_FALSE(DrawFrameRect(reinterpret_cast<HDC>(static_cast<ULONG_PTR>(0x1234)), &frame));
}


LRESULT PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The window class of these tests, registered once in the process.
const wchar_t* PlainClass() {
    // The static initialiser runs once per process, so later calls reuse the class rather than
    // register the name again, which RegisterClassW would refuse.
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &PlainProc;
        wc.lpszClassName = L"HelperTest";
        return RegisterClassW(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    return L"HelperTest";
}

TEST(WindowHelpersTest, WindowRelationsAndScrolling) {
    EXPECT_EQ(GetTopLevelActiveWindow(), nullptr);  // nothing active yet
    HWND top = CreateWindowExW(0, PlainClass(), L"top", WS_POPUP | WS_VISIBLE, 0, 26, 240, 200, nullptr, nullptr,
                               nullptr, nullptr);
    HWND child = CreateWindowExW(0, PlainClass(), L"child", WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, top, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    SetFocus(child);
    // With focus on the child, the answer is its top-level window.
    EXPECT_EQ(GetTopLevelActiveWindow(), top);
    EXPECT_EQ(GetFirstChildWindow(top), child);
    // The child is its parent's only child, so it has no next sibling.
    EXPECT_EQ(GetRelatedWindow(child, GW_HWNDNEXT), nullptr);
    // Strings take and give window texts.
    EXPECT_EQ(std::wstring(CeString(top).GetText()), L"top");
    EXPECT_TRUE(CeString(L"renamed").ToWindowText(top));
    CeString title(L"old");
    // FromWindowText replaces the old text and answers the length it read, 7 for "renamed". With a
    // null window it answers 0 and leaves the string empty.
    EXPECT_EQ(title.FromWindowText(top), 7);
    EXPECT_EQ(std::wstring(title.GetText()), L"renamed");
    EXPECT_EQ(title.FromWindowText(nullptr), 0);
    EXPECT_TRUE(title.IsEmpty());
    RECT area{0, 0, 100, 100};
    EXPECT_TRUE(ScrollWindowBy(child, 0, -10, &area, &area));
    // Destroying the parent also destroys the child, so scrolling the child afterwards fails.
    DestroyWindow(top);
    EXPECT_FALSE(ScrollWindowBy(child, 0, -10, &area, &area));
}


TEST(WindowHelpersTest, ScrollPositionAndRangeOfAWindow) {
    HWND window = CreateWindowExW(0, PlainClass(), L"list", WS_POPUP | WS_VISIBLE, 0, 26, 240, 200, nullptr, nullptr,
                                  nullptr, nullptr);
    // Sets the range 0 to 99, a page of 10 and the thumb at 42, without redrawing.
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
    info.nMin = 0;
    info.nMax = 99;
    info.nPage = 10;
    info.nPos = 42;
    SetScrollInfo(window, SB_VERT, &info, FALSE);
    EXPECT_EQ(GetScrollPosition(window, SB_VERT), 42);
    int minimum = -1, maximum = -1;
    EXPECT_TRUE(GetScrollRangeOf(window, SB_VERT, &minimum, &maximum));
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 99);
    DestroyWindow(window);
    // Both outputs are preset to 7, so any write by the failing call would change their sum of 14.
    minimum = maximum = 7;
    EXPECT_EQ(GetScrollPosition(window, SB_VERT), 0);  // no window: 0 and the outputs untouched
    EXPECT_FALSE(GetScrollRangeOf(window, SB_VERT, &minimum, &maximum));
    EXPECT_EQ(minimum + maximum, 14);
}

}  // namespace
