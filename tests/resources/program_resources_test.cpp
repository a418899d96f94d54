// The program's own resources hang together: what the start-up, the menu bar and the About box
// read is there and consistent.
#include <platform/gdi.h>
#include <platform/process.h>
#include <platform/icon.h>
#include <platform/resource.h>
#include <platform/resource_templates.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Loads string `id` from the program's own module; the 101-character buffer holds at most 100
// characters and the terminator, so longer strings come back cut to 100 characters.
std::wstring String(UINT id) {
    wchar_t buffer[101];
    LoadStringW(nullptr, id, buffer, 101);
    return buffer;
}

// Finds the resource of that id and type in the program's module and hands its locked bytes and
// size to `reader`, which fills `out`. When the resource is missing, the `&&` returns false before
// `reader` is called.
template <class Reader, class Out>
bool Read(WORD id, LPCWSTR type, Reader reader, Out* out) {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(id), type);
    return found && reader(LockResource(LoadResource(nullptr, found)), SizeofResource(nullptr, found), out);
}

TEST(ProgramResourcesTest, MainWindowNamesComeFromTheStringTable) {
    EXPECT_EQ(String(33211), L"CeWnd:Orvik Pursa");
    EXPECT_EQ(String(32820), L"Orvik Pursa");
    EXPECT_EQ(String(32884), L"Orvik Pursa");
}

TEST(ProgramResourcesTest, MenuBarButtonsOpenExistingMenusAndHaveTheirTexts) {
    platform::MenuBarTemplate bar;
    // The menu resource is not named here: it is read through the id the bar template itself
    // holds, so the test follows the bar's own reference.
    ASSERT_TRUE(Read(131, RT_RCDATA, platform::ReadMenuBarTemplate, &bar));
    std::vector<platform::MenuTemplateItem> menu;
    ASSERT_TRUE(Read(bar.menuId, RT_MENU, platform::ReadMenuTemplate, &menu));
    EXPECT_EQ(bar.buttons.size(), 29u);
    EXPECT_EQ(menu.size(), 6u);
    for (const platform::MenuBarButtonTemplate& button : bar.buttons) {
        if (button.submenu != platform::kMenuBarNoSubmenu) {
            // ASSERT rather than EXPECT, so an out-of-range submenu index stops the test before
            // `menu[button.submenu]` is read.
            ASSERT_LT(button.submenu, menu.size()) << button.command;
            EXPECT_TRUE(menu[button.submenu].IsPopup()) << button.command;
        }
        // A button without an image maps to 0 and passes; any other image index must be under 25,
        // the number of images each toolbar strip is checked to hold below.
        EXPECT_LT(button.image == platform::kMenuBarNoImage ? 0 : button.image, 25) << button.command;
    }
    // Each position's tooltip string: 32826 + i up to 7, 32826 + i - 1 from 8 on.
    const wchar_t* tooltips[] = {L"Save", L"Cancel", L"New", L"", L"4", L"", L"6", L"Edit Item", L"Edit Item", L"8",
                                 L"New Item", L"Net Worth", L"Account Balance", L"333", L"Income vs Expense Trend",
                                 L"Income vs Expense", L"Pie Graph", L"By Account", L"By Category", L"By Payee",
                                 L"Bar Graph", L"Delete", L"Duplicate", L"Info", L"Open", L"Select All",
                                 L"Transactions", L"Delete All", L"Help", L"25"};
    // Positions 7 and 8 read the same string: 32826 + 7 = 32833 and 32826 + 8 - 1 = 32833, which
    // is why "Edit Item" appears twice in the table.
    for (UINT i = 0; i < 30; ++i) EXPECT_EQ(String(i <= 7 ? 32826 + i : 32826 + i - 1), tooltips[i]) << i;
    // The program menu's "Flip screen" entry is the item at position 6.
    ASSERT_GE(menu[4].items.size(), 7u);
    EXPECT_EQ(menu[4].items[6].text, L"Flip screen");
}

TEST(ProgramResourcesTest, AboutDialogHasItsVersionLineAndTheVersionIsThere) {
    platform::DialogTemplate about;
    ASSERT_TRUE(Read(100, RT_DIALOG, platform::ReadDialogTemplate, &about));
    EXPECT_EQ(about.cx, 138);
    EXPECT_EQ(about.cy, 101);
    // The count is asserted before items 0 and 2 are indexed.
    ASSERT_EQ(about.items.size(), 4u);
    EXPECT_EQ(about.items[0].title.ordinal, 128);
    EXPECT_EQ(about.items[2].id, 1002);

    wchar_t program[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, program, MAX_PATH), 0u);
    // The size is 0 when the program has no version resource; the empty block then fails the next
    // assert before GetFileVersionInfoW is called.
    std::vector<BYTE> block(GetFileVersionInfoSizeW(program, nullptr));
    ASSERT_FALSE(block.empty());
    ASSERT_TRUE(GetFileVersionInfoW(program, 0, static_cast<DWORD>(block.size()), block.data()));
    LPVOID value;
    UINT length;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\StringFileInfo\\040904b0\\FileVersion", &value, &length));
    EXPECT_STREQ(static_cast<const wchar_t*>(value), L"2, 1, 0, 0");
}

TEST(ProgramResourcesTest, ToolbarStripsHoldTwentyFiveImagesAndTheIconLoads) {
    // A memory DC compatible with the screen lets each strip be selected into it so GetPixel can
    // probe its size.
    HDC dc = CreateCompatibleDC(nullptr);
    for (auto [id, size] : {std::pair{135, 16}, {136, 32}, {137, 16}}) {
        HBITMAP strip = LoadBitmapW(nullptr, MAKEINTRESOURCEW(id));
        ASSERT_NE(strip, nullptr) << id;
        HGDIOBJ old = SelectObject(dc, strip);
        // The three probes fix the strip's size exactly. For size 16, pixel (399, 15) must exist,
        // while (400, 0) just right of the strip and (0, 16) just below it return CLR_INVALID. The
        // strip is therefore 25 images wide and one image tall.
        EXPECT_NE(GetPixel(dc, 25 * size - 1, size - 1), CLR_INVALID) << id;
        EXPECT_EQ(GetPixel(dc, 25 * size, 0), CLR_INVALID) << id;
        EXPECT_EQ(GetPixel(dc, 0, size), CLR_INVALID) << id;
        // The previous bitmap is put back first, since a bitmap still selected into a DC cannot be
        // deleted.
        SelectObject(dc, old);
        DeleteObject(strip);
    }
    DeleteDC(dc);
    for (int size : {16, 32}) {
        // Each size is asked for explicitly, so the icon must load at both 16 and 32 pixels.
        auto icon = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(128), IMAGE_ICON, size, size, 0));
        EXPECT_NE(icon, nullptr) << size;
        DestroyIcon(icon);
    }
    EXPECT_NE(LoadIconW(nullptr, MAKEINTRESOURCEW(128)), nullptr);
}

}  // namespace
