/*
 * Tests that dialog, menu and menu-bar templates stored as resources are parsed back into the
 * platform's template structures with every field intact. Each test gets the resource bytes
 * through Resource and passes the pointer and size to ReadDialogTemplate, ReadMenuTemplate or
 * ReadMenuBarTemplate, then checks the structure they fill. One test reads the raw dialog bytes
 * directly to confirm item alignment. The last test feeds every shorter length of each template
 * and expects each read to fail.
 */
#include <platform/resource.h>
#include <platform/resource_templates.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A locked resource's address and its SizeofResource size.
struct Bytes {
    const void* data;
    std::size_t size;
};

// Uses EXPECT rather than ASSERT because ASSERT cannot be used in a function that returns a value.
// On a miss, the null handle makes LoadResource give null and SizeofResource give 0, so the reader
// is then handed empty input.
Bytes Resource(WORD id, LPCWSTR type) {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(id), type);
    EXPECT_NE(found, nullptr) << id;
    return {LockResource(LoadResource(nullptr, found)), SizeofResource(nullptr, found)};
}

TEST(ResourceTemplatesTest, DialogReadsBackAsWritten) {
    Bytes bytes = Resource(300, RT_DIALOG);
    platform::DialogTemplate dialog;
    ASSERT_TRUE(platform::ReadDialogTemplate(bytes.data, bytes.size, &dialog));
    // Besides the font flag, the style holds two bits from the dialog statement; exStyle is
    // checked separately.
    EXPECT_EQ(dialog.style, 0x80000000u | 0x00C00000u | 0x40u);  // the font line adds DS_SETFONT
    EXPECT_EQ(dialog.exStyle, 0x8u);
    EXPECT_EQ(std::vector<SHORT>({dialog.x, dialog.y, dialog.cx, dialog.cy}), std::vector<SHORT>({2, 3, 120, 80}));
    // A menu or class given neither as an ordinal nor as text reads as none.
    EXPECT_TRUE(dialog.menu.IsNone());
    EXPECT_TRUE(dialog.className.IsNone());
    EXPECT_EQ(dialog.caption, L"Fixture dialog");
    EXPECT_EQ(dialog.pointSize, 8);
    EXPECT_EQ(dialog.faceName, L"Tahoma");
    ASSERT_EQ(dialog.items.size(), 3u);

    const platform::DialogItemTemplate& icon = dialog.items[0];
    // The icon item has id 0xFFFF, and its title is the ordinal 128, which names a resource rather
    // than giving text.
    EXPECT_EQ(icon.id, 0xFFFF);
    EXPECT_EQ(icon.style, 0x40000000u | 0x10000000u | 0x3u);  // always a visible child
    EXPECT_TRUE(icon.className.isOrdinal);
    EXPECT_EQ(icon.className.ordinal, 0x82);
    EXPECT_TRUE(icon.title.isOrdinal);
    EXPECT_EQ(icon.title.ordinal, 128);

    const platform::DialogItemTemplate& edit = dialog.items[1];
    EXPECT_EQ(edit.id, 1001);
    // A predefined control class stored as an ordinal rather than by name.
    EXPECT_EQ(edit.className.ordinal, 0x81);
    // A non-ASCII title must come back as the same single UTF-16 character.
    EXPECT_EQ(edit.title.text, L"\u00e4");
    EXPECT_EQ(edit.style, 0x40000000u | 0x10000000u | 0x80u | 0x10000u);
    EXPECT_EQ(std::vector<SHORT>({edit.x, edit.y, edit.cx, edit.cy}), std::vector<SHORT>({5, 30, 100, 12}));

    const platform::DialogItemTemplate& custom = dialog.items[2];
    EXPECT_FALSE(custom.className.isOrdinal);
    EXPECT_EQ(custom.className.text, L"CustomClass");
    EXPECT_TRUE(custom.title.IsNone());
    // Coordinates are signed, so a negative x must survive.
    EXPECT_EQ(custom.x, -1);
    EXPECT_TRUE(custom.creationData.empty());
}

TEST(ResourceTemplatesTest, DialogItemsStartOnFourByteBoundaries) {
    Bytes bytes = Resource(300, RT_DIALOG);
    auto* base = static_cast<const BYTE*>(bytes.data);
    // The first item follows the header, menu, class, caption and font; it must be aligned.
    std::size_t at = sizeof(DLGTEMPLATE) + 2 + 2 + 2 * (14 + 1) + 2 + 2 * (6 + 1);
    // Rounds up to a multiple of 4. The fields before it take sizeof(DLGTEMPLATE) + 2 + 2 + 30 + 2
    // + 14 bytes: 30 is "Fixture dialog" with its terminator and 14 is "Tahoma" with its
    // terminator.
    std::size_t aligned = (at + 3) & ~std::size_t{3};
    DLGITEMTEMPLATE first;
    // Copied out with memcpy rather than cast, so reading the struct does not depend on the
    // buffer's alignment.
    std::memcpy(&first, base + aligned, sizeof first);
    EXPECT_EQ(first.id, 0xFFFF);
    EXPECT_EQ(first.cx, 20);
}

TEST(ResourceTemplatesTest, MenuReadsBackWithNestingAndFlags) {
    Bytes bytes = Resource(200, RT_MENU);
    std::vector<platform::MenuTemplateItem> menu;
    ASSERT_TRUE(platform::ReadMenuTemplate(bytes.data, bytes.size, &menu));
    ASSERT_EQ(menu.size(), 2u);
    const platform::MenuTemplateItem& file = menu[0];
    // The top level has two popups; the first holds an item, a separator, a nested popup and a
    // grayed item.
    EXPECT_TRUE(file.IsPopup());
    EXPECT_EQ(file.text, L"File");
    ASSERT_EQ(file.items.size(), 4u);
    EXPECT_EQ(file.items[0].id, 1);
    EXPECT_EQ(file.items[0].text, L"Open");
    EXPECT_TRUE(file.items[1].IsSeparator());
    EXPECT_TRUE(file.items[2].IsPopup());
    ASSERT_EQ(file.items[2].items.size(), 1u);
    // The 0x80 bit marks the last item at each level, which is how the reader knows where a level
    // ends.
    EXPECT_EQ(file.items[2].items[0].flags, 0x08 | 0x80);  // checked, last of its level
    EXPECT_EQ(file.items[3].flags, 0x01 | 0x80);           // grayed, last
    EXPECT_EQ(file.items[3].id, 3);
    // 0x10 marks a popup, and this popup is also the last top-level item.
    EXPECT_EQ(menu[1].flags, 0x10 | 0x80);
    EXPECT_EQ(menu[1].text, L"");
    // A single space as the text must stay an ordinary item, not be taken as a separator.
    EXPECT_FALSE(menu[1].items[0].IsSeparator());
    EXPECT_EQ(menu[1].items[0].text, L" ");
}

TEST(ResourceTemplatesTest, MenuBarReadsBackItsButtons) {
    Bytes bytes = Resource(200, RT_RCDATA);
    platform::MenuBarTemplate bar;
    ASSERT_TRUE(platform::ReadMenuBarTemplate(bytes.data, bytes.size, &bar));
    // The menu bar is stored as RT_RCDATA under the same id as the menu it names.
    EXPECT_EQ(bar.menuId, 200);
    ASSERT_EQ(bar.buttons.size(), 2u);
    const platform::MenuBarButtonTemplate& menuButton = bar.buttons[0];
    EXPECT_EQ(menuButton.command, 10);
    // The text-sized drop-down button has no image, so the image field holds the kMenuBarNoImage
    // marker.
    EXPECT_EQ(menuButton.image, platform::kMenuBarNoImage);
    EXPECT_EQ(menuButton.state, 4);   // enabled
    EXPECT_EQ(menuButton.style, 24);  // sized to its text, with a drop-down
    EXPECT_EQ(menuButton.label, 100);
    EXPECT_EQ(menuButton.data, 0);
    EXPECT_EQ(menuButton.submenu, 0);
    const platform::MenuBarButtonTemplate& imageButton = bar.buttons[1];
    EXPECT_EQ(imageButton.image, 3);
    EXPECT_EQ(imageButton.state, 8);  // hidden and not enabled
    EXPECT_EQ(imageButton.style, 16);
    EXPECT_EQ(imageButton.data, 11);
    // The image button has no submenu, which is marked with kMenuBarNoSubmenu, while the first
    // button's submenu is 0.
    EXPECT_EQ(imageButton.submenu, platform::kMenuBarNoSubmenu);
}

// Every template cut short anywhere must be refused, never read past its end.
TEST(ResourceTemplatesTest, TruncatedTemplatesAreRefused) {
    Bytes dialog = Resource(300, RT_DIALOG);
    Bytes menu = Resource(200, RT_MENU);
    Bytes bar = Resource(200, RT_RCDATA);
    for (std::size_t size = 0; size < dialog.size; ++size) {
        // Copies exactly size bytes into their own buffer, so any read past the cut falls outside
        // that allocation.
        std::vector<BYTE> copy(static_cast<const BYTE*>(dialog.data), static_cast<const BYTE*>(dialog.data) + size);
        platform::DialogTemplate out;
        EXPECT_FALSE(platform::ReadDialogTemplate(copy.data(), copy.size(), &out)) << size;
    }
    for (std::size_t size = 0; size < menu.size; ++size) {
        std::vector<BYTE> copy(static_cast<const BYTE*>(menu.data), static_cast<const BYTE*>(menu.data) + size);
        std::vector<platform::MenuTemplateItem> out;
        EXPECT_FALSE(platform::ReadMenuTemplate(copy.data(), copy.size(), &out)) << size;
    }
    for (std::size_t size = 0; size < bar.size; ++size) {
        platform::MenuBarTemplate out;
        // The menu bar is not copied; only the given size bounds the read.
        EXPECT_FALSE(platform::ReadMenuBarTemplate(bar.data, size, &out)) << size;
    }
}

}  // namespace
