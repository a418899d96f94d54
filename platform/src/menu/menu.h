// Menus as the layer keeps them: a table of menus behind HMENU, each a list of items. A submenu
// counts the items that hold it, so that it lives while any menu holds it.
#pragma once

#include <platform/menu.h>
#include <platform/resource_templates.h>

#include <optional>
#include <string>
#include <vector>

namespace platform::menu {

struct MenuItem {
    UINT flags = 0;  // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR, MF_POPUP
    UINT id = 0;     // the command id; 0 for separators and (unless set) for items with a submenu
    std::wstring text;
    HMENU submenu = nullptr;

    bool IsSeparator() const { return (flags & MF_SEPARATOR) != 0; }
    bool IsGrayed() const { return (flags & (MF_GRAYED | MF_DISABLED)) != 0; }
    bool IsChecked() const { return (flags & MF_CHECKED) != 0; }
    // An item a tap can choose: a text item without a submenu that is not grayed.
    bool IsCommand() const { return !IsSeparator() && !submenu && !IsGrayed(); }
};

struct Menu {
    HMENU handle = nullptr;
    std::vector<MenuItem> items;
    int holders = 0;  // items of other menus that have it as their submenu
};

// The menu behind a handle, null when it is none (or destroyed).
Menu* Lookup(HMENU menu);

// An item found by position or by command id (depth first through the submenus).
struct ItemRef {
    Menu* menu;
    std::size_t index;
    MenuItem& Item() const { return menu->items[index]; }
};
std::optional<ItemRef> Find(HMENU menu, UINT item, bool byPosition);

// True when the enabled command `id` can be chosen in `menu` or one of its submenus.
bool HasCommand(HMENU menu, UINT id);

// Builds the menus of a menu template's items: one popup menu for each item with a submenu.
HMENU BuildMenu(const std::vector<MenuTemplateItem>& items);

}  // namespace platform::menu
