// Building and changing menus: CreateMenu, CreatePopupMenu, DestroyMenu, AppendMenuW,
// InsertMenuW, DeleteMenu, GetSubMenu, GetMenuItemCount, CheckMenuItem, EnableMenuItem,
// GetMenuItemInfoW, SetMenuItemInfoW.
#include "menu/menu.h"

#include <platform/errors.h>

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace platform::menu {

namespace {

// Owns every live menu, keyed by its handle. A menu counts as existing only while it has an entry
// here, so Lookup returns null for any handle that was never made or has since been erased by
// Destroy.
std::unordered_map<HMENU, std::unique_ptr<Menu>>& Table() {
    static std::unordered_map<HMENU, std::unique_ptr<Menu>> table;
    return table;
}

// The value the next NewMenu hands out. It only grows, so a handle kept after its menu was
// destroyed finds nothing in Table() rather than some newer menu.
ULONG_PTR g_nextHandle = 0x20000;

// Registers an empty menu with no holders. For example, the first call returns 0x20000 and the
// second returns 0x20004.
HMENU NewMenu() {
    auto menu = std::make_unique<Menu>();
    menu->handle = reinterpret_cast<HMENU>(g_nextHandle);
    g_nextHandle += 4;  // handles are never reused
    HMENU handle = menu->handle;
    Table().emplace(handle, std::move(menu));
    return handle;
}

// Does what Lookup does, but also sets ERROR_INVALID_MENU_HANDLE on a miss, so callers only need
// to return their failure value.
Menu* LookupChecked(HMENU handle) {
    Menu* menu = Lookup(handle);
    if (!menu) SetLastError(ERROR_INVALID_MENU_HANDLE);
    return menu;
}

// Declared ahead because Release and Destroy call each other down a menu tree.
void Destroy(HMENU handle);

// Adds one holder for each item that links to `submenu`. Insert and SetMenuItemInfoW call it, and
// Release undoes it.
void Hold(HMENU submenu) {
    if (Menu* menu = Lookup(submenu)) menu->holders++;
}

// An item lets go of its submenu, which goes when nothing holds it any more.
void Release(HMENU submenu) {
    Menu* menu = Lookup(submenu);
    // A handle already erased, for example by DestroyMenu on a submenu that is still held, is not
    // found here, so it is neither counted nor destroyed twice.
    if (menu && --menu->holders <= 0) Destroy(submenu);
}

void Destroy(HMENU handle) {
    auto it = Table().find(handle);
    if (it == Table().end()) return;
    // The menu is taken out of the table before its items are walked. Any Release below that
    // reaches it again through Lookup then finds nothing, while the unique_ptr keeps the items
    // alive until the loop ends.
    std::unique_ptr<Menu> menu = std::move(it->second);
    Table().erase(it);
    // Each submenu loses one holder. A submenu that another menu also holds survives, and one held
    // only here is destroyed in turn, down the whole tree.
    for (const MenuItem& item : menu->items)
        if (item.submenu) Release(item.submenu);
}

// True when `target` is `menu` or lies somewhere below it.
bool Reaches(HMENU menu, HMENU target) {
    // MakeItem and SetMenuItemInfoW refuse any link that would make a menu reach itself, so this
    // walk and FindCommand's always end.
    if (menu == target) return true;
    Menu* m = Lookup(menu);
    if (!m) return false;
    return std::any_of(m->items.begin(), m->items.end(),
                       [target](const MenuItem& item) { return item.submenu && Reaches(item.submenu, target); });
}

// Searches depth first in item order, so among duplicate ids the first one found wins. A popup
// item is searched through and never matched itself, even if SetMenuItemInfoW gave it an id.
// Separators are skipped, so their id of 0 never matches.
std::optional<ItemRef> FindCommand(Menu* menu, UINT id) {
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        MenuItem& item = menu->items[i];
        if (item.submenu) {
            if (Menu* sub = Lookup(item.submenu))
                if (auto found = FindCommand(sub, id)) return found;
        } else if (!item.IsSeparator() && item.id == id) {
            return ItemRef{menu, i};
        }
    }
    return std::nullopt;
}

// An item made from AppendMenuW's or InsertMenuW's arguments; false for a submenu that is no
// menu or would hold `menu` itself.
bool MakeItem(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text, MenuItem& item) {
    // Only these five bits are stored. A separator keeps no text and keeps id 0.
    item.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP);
    if (flags & MF_SEPARATOR) return true;
    item.text = text ? text : L"";
    if (flags & MF_POPUP) {
        auto submenu = reinterpret_cast<HMENU>(id);
        // Refuses a submenu that is `menu` itself or that already contains it. For example, if B
        // is already a popup of A, putting A into B would form a loop.
        if (!Lookup(submenu) || Reaches(submenu, menu)) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return false;
        }
        item.submenu = submenu;
        return true;
    }
    item.id = static_cast<UINT>(id);
    return true;
}

// `at` is clamped to the item count, so SIZE_MAX appends. Hold runs only after MakeItem succeeds,
// so a refused item changes no count.
bool Insert(HMENU handle, std::size_t at, UINT flags, UINT_PTR id, LPCWSTR text) {
    Menu* menu = LookupChecked(handle);
    MenuItem item;
    if (!menu || !MakeItem(handle, flags, id, text, item)) return false;
    if (item.submenu) Hold(item.submenu);
    menu->items.insert(menu->items.begin() + static_cast<std::ptrdiff_t>(std::min(at, menu->items.size())), item);
    return true;
}

// Any cbSize other than these two values makes both info calls fail with ERROR_INVALID_PARAMETER.
bool ValidSize(UINT size) { return size == sizeof(MENUITEMINFOW) || size == 44; }

// The item of GetMenuItemInfoW and SetMenuItemInfoW; none, with the error set, for a missing
// record or one of the wrong size, a menu that is no menu, or an item that is not there.
std::optional<ItemRef> FindForInfo(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOW* info) {
    if (!info || !ValidSize(info->cbSize)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return std::nullopt;
    }
    // The record is checked before the item is looked up. The error then tells apart a missing
    // menu from a missing item.
    std::optional<ItemRef> found = Find(menu, item, byPosition != FALSE);
    if (!found) SetLastError(Lookup(menu) ? ERROR_MENU_ITEM_NOT_FOUND : ERROR_INVALID_MENU_HANDLE);
    return found;
}

}  // namespace

Menu* Lookup(HMENU handle) {
    auto it = Table().find(handle);
    return it == Table().end() ? nullptr : it->second.get();
}

// By position, only this menu's own items count. By command, the returned ItemRef may point into a
// submenu. An ItemRef holds an index, so it goes stale once that menu's items change.
std::optional<ItemRef> Find(HMENU handle, UINT item, bool byPosition) {
    Menu* menu = Lookup(handle);
    if (!menu) return std::nullopt;
    if (byPosition) {
        if (item >= menu->items.size()) return std::nullopt;
        return ItemRef{menu, item};
    }
    return FindCommand(menu, item);
}

bool HasCommand(HMENU handle, UINT id) {
    std::optional<ItemRef> found = Find(handle, id, false);
    // An item that is found but grayed, disabled or a separator still gives false.
    return found && found->Item().IsCommand();
}

// Each submenu is built before its parent item is inserted. The Hold in Insert leaves every child
// with one holder, so destroying the returned menu removes the whole tree. Only the grayed,
// disabled and checked bits from the template are kept.
HMENU BuildMenu(const std::vector<MenuTemplateItem>& items) {
    HMENU menu = NewMenu();
    for (const MenuTemplateItem& item : items) {
        UINT flags = item.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        if (item.IsSeparator()) {
            Insert(menu, SIZE_MAX, MF_SEPARATOR, 0, nullptr);
        } else if (item.IsPopup()) {
            HMENU submenu = BuildMenu(item.items);
            Insert(menu, SIZE_MAX, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), item.text.c_str());
        } else {
            Insert(menu, SIZE_MAX, flags, item.id, item.text.c_str());
        }
    }
    return menu;
}

}  // namespace platform::menu

using namespace platform::menu;

// CreateMenu and CreatePopupMenu make the same kind of menu.
HMENU CreateMenu() { return NewMenu(); }

HMENU CreatePopupMenu() { return NewMenu(); }

// The menu is destroyed even while an item still holds it. That item keeps the dead handle, which
// GetSubMenu and GetMenuItemInfoW then report as null.
BOOL DestroyMenu(HMENU menu) {
    if (!LookupChecked(menu)) return FALSE;
    Destroy(menu);
    return TRUE;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR item) {
    return Insert(menu, SIZE_MAX, flags, id, item) ? TRUE : FALSE;
}

BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCWSTR item) {
    if (!LookupChecked(menu)) return FALSE;
    // A position past the end appends, because Insert clamps it.
    if (flags & MF_BYPOSITION) return Insert(menu, position, flags & ~MF_BYPOSITION, id, item) ? TRUE : FALSE;
    // By command, the new item goes just before the matching item, inside whichever submenu holds
    // that item.
    std::optional<ItemRef> before = Find(menu, position, false);
    if (!before) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    return Insert(before->menu->handle, before->index, flags, id, item) ? TRUE : FALSE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
    std::optional<ItemRef> found = Find(menu, position, (flags & MF_BYPOSITION) != 0);
    if (!found) {
        SetLastError(Lookup(menu) ? ERROR_MENU_ITEM_NOT_FOUND : ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    // The submenu is read before erase invalidates the reference. It is released only after the
    // item is gone.
    HMENU submenu = found->Item().submenu;
    found->menu->items.erase(found->menu->items.begin() + static_cast<std::ptrdiff_t>(found->index));
    if (submenu) Release(submenu);
    return TRUE;
}

HMENU GetSubMenu(HMENU menu, int position) {
    if (position < 0) return nullptr;
    std::optional<ItemRef> found = Find(menu, static_cast<UINT>(position), true);
    return found && Lookup(found->Item().submenu) ? found->Item().submenu : nullptr;
}

int GetMenuItemCount(HMENU menu) {
    Menu* m = LookupChecked(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

// Returns the previous MF_CHECKED bit, or (DWORD)-1 with no error set when the item is missing.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    std::optional<ItemRef> found = Find(menu, item, (flags & MF_BYPOSITION) != 0);
    if (!found) return static_cast<DWORD>(-1);
    MenuItem& target = found->Item();
    DWORD previous = target.flags & MF_CHECKED;
    target.flags = (target.flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return previous;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    std::optional<ItemRef> found = Find(menu, item, (flags & MF_BYPOSITION) != 0);
    if (!found) return -1;
    MenuItem& target = found->Item();
    // The grayed and disabled bits are reported together and replaced together.
    BOOL previous = static_cast<BOOL>(target.flags & (MF_GRAYED | MF_DISABLED));
    target.flags = (target.flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return previous;
}

BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOW info) {
    std::optional<ItemRef> found = FindForInfo(menu, item, byPosition, info);
    if (!found) return FALSE;
    const MenuItem& target = found->Item();
    if (info->fMask & MIIM_ID) info->wID = target.id;
    if (info->fMask & MIIM_STATE)
        info->fState = (target.IsGrayed() ? MFS_GRAYED : 0) | (target.IsChecked() ? MFS_CHECKED : 0);
    if (info->fMask & MIIM_SUBMENU) info->hSubMenu = Lookup(target.submenu) ? target.submenu : nullptr;
    // With a buffer, at most cch-1 characters and a terminator are copied, and cch becomes the
    // count copied. For example, "Open" with cch 3 gives "Op" and cch 2. With no buffer or a cch
    // of 0, cch gets the full length so the caller can size a buffer.
    if (info->fMask & MIIM_TYPE) {
        info->fType = target.IsSeparator() ? MFT_SEPARATOR : MFT_STRING;
        UINT length = static_cast<UINT>(target.text.size());
        if (info->dwTypeData && info->cch > 0 && !target.IsSeparator()) {
            UINT count = std::min(length, info->cch - 1);
            target.text.copy(info->dwTypeData, count);
            info->dwTypeData[count] = 0;
            info->cch = count;
        } else {
            info->cch = target.IsSeparator() ? 0 : length;
        }
    }
    return TRUE;
}

BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOW info) {
    std::optional<ItemRef> found = FindForInfo(menu, item, byPosition, info);
    if (!found) return FALSE;
    MenuItem& target = found->Item();
    if (info->fMask & MIIM_SUBMENU) {
        // A null hSubMenu is allowed and detaches the item's submenu.
        if (info->hSubMenu && (!Lookup(info->hSubMenu) || Reaches(info->hSubMenu, found->menu->handle))) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return FALSE;
        }
        HMENU old = target.submenu;
        target.submenu = info->hSubMenu;
        // Hold comes before Release. Setting an item's own submenu again therefore goes from 1
        // holder to 2 and back to 1, instead of dropping to 0 and destroying it.
        if (target.submenu) Hold(target.submenu);
        if (old) Release(old);
        // MF_POPUP follows whether the item now has a submenu.
        target.flags = target.submenu ? (target.flags | MF_POPUP) : (target.flags & ~MF_POPUP);
    }
    if (info->fMask & MIIM_ID) target.id = info->wID;
    if (info->fMask & MIIM_STATE)
        target.flags = (target.flags & ~(MF_GRAYED | MF_DISABLED | MF_CHECKED)) |
                       (info->fState & (MF_GRAYED | MF_DISABLED | MF_CHECKED));
    if (info->fMask & MIIM_TYPE) {
        // Turning an item into a separator clears its text but keeps its id and submenu.
        if (info->fType & MFT_SEPARATOR) {
            target.flags |= MF_SEPARATOR;
            target.text.clear();
        } else {
            target.flags &= ~MF_SEPARATOR;
            target.text = info->dwTypeData ? info->dwTypeData : L"";
        }
    }
    return TRUE;
}
