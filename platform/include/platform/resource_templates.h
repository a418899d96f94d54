// The binary forms of dialogs, menus and menu bars as the resource store hands them out, and
// readers that turn them into plain structures for the dialog manager, the menu code and the
// menu bar.
//
// All three forms are little-endian and carry text as NUL-terminated UTF-16 (16-bit units, not
// wchar_t). A "name or ordinal" field is either a single 0x0000 (none), 0xFFFF followed by a
// 16-bit ordinal, or a terminated UTF-16 text.
//
// Dialog template (what DialogBoxIndirectParamW and CreateDialogIndirectParamW take; aligned
// to 4 bytes):
//   DLGTEMPLATE; menu (name or ordinal); class (name or ordinal); caption (text);
//   when DS_SETFONT is in the style: a 16-bit point size and the face name (text);
//   then `cdit` items, each starting on a 4-byte boundary from the template's start:
//   DLGITEMTEMPLATE; class (name or ordinal: 0x80 button, 0x81 edit, 0x82 static, 0x83 list box,
//   0x84 scroll bar, 0x85 combo box); title (name or ordinal, e.g. an icon id for SS_ICON);
//   a 16-bit count of creation-data bytes and those bytes.
//   Coordinates are dialog units.
//
// Menu template (RT_MENU): MENUITEMTEMPLATEHEADER (version 0, offset 0), then the items of the
// top level: each a 16-bit flags word; items without MF_POPUP add a 16-bit command id; then the
// text. A popup's items follow it directly. MF_END marks the last item of each level. A
// separator is an item with id 0 and an empty text (or MF_SEPARATOR).
//
// Menu-bar data (RT_RCDATA with the id of the menu bar): 16-bit words: the id of its menu
// (RT_MENU), the number of buttons, then seven words per button: image index (0xFFFE = none),
// command id, state (TBSTATE_*), style (TBSTYLE_*), label string id (0 = none), the button's
// data word (0 or its command id), and the index of the menu's top-level entry that the button
// opens (0xFFFF = none).
#pragma once

#include <platform/types.h>

#include <cstddef>
#include <string>
#include <vector>

#pragma pack(push, 2)
struct DLGTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    WORD cdit;
    SHORT x;
    SHORT y;
    SHORT cx;
    SHORT cy;
};
struct DLGITEMTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    SHORT x;
    SHORT y;
    SHORT cx;
    SHORT cy;
    WORD id;
};
struct MENUITEMTEMPLATEHEADER {
    WORD versionNumber;
    WORD offset;
};
#pragma pack(pop)
using LPCDLGTEMPLATEW = const DLGTEMPLATE*;
using LPCDLGTEMPLATE = const DLGTEMPLATE*;

namespace platform {

// A "name or ordinal" field.
struct NameOrOrdinal {
    bool isOrdinal = false;
    WORD ordinal = 0;
    std::wstring text;  // empty with isOrdinal false: none

    bool IsNone() const { return !isOrdinal && text.empty(); }
};

struct DialogItemTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    SHORT x = 0, y = 0, cx = 0, cy = 0;
    WORD id = 0;
    NameOrOrdinal className;
    NameOrOrdinal title;
    std::vector<BYTE> creationData;
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    SHORT x = 0, y = 0, cx = 0, cy = 0;
    NameOrOrdinal menu;
    NameOrOrdinal className;
    std::wstring caption;
    WORD pointSize = 0;        // 0 unless DS_SETFONT
    std::wstring faceName;     // empty unless DS_SETFONT
    std::vector<DialogItemTemplate> items;
};

// Reads the dialog template at `data`, of at most `size` bytes. False, leaving `out` unspecified,
// when the bytes end early or a text is not terminated within them.
bool ReadDialogTemplate(const void* data, std::size_t size, DialogTemplate* out);

struct MenuTemplateItem {
    WORD flags = 0;  // MF_POPUP 0x10, MF_GRAYED 0x01, MF_CHECKED 0x08, MF_END 0x80 ...
    WORD id = 0;     // 0 for popups
    std::wstring text;
    std::vector<MenuTemplateItem> items;  // a popup's items

    bool IsPopup() const { return (flags & 0x10) != 0; }
    bool IsSeparator() const { return !IsPopup() && ((flags & 0x800) != 0 || (id == 0 && text.empty())); }
};

// Reads the menu template at `data` into its top-level items. False when the bytes end early,
// a level has no MF_END, or the header is not version 0.
bool ReadMenuTemplate(const void* data, std::size_t size, std::vector<MenuTemplateItem>* out);

inline constexpr WORD kMenuBarNoImage = 0xFFFE;
inline constexpr WORD kMenuBarNoSubmenu = 0xFFFF;

struct MenuBarButtonTemplate {
    WORD image = kMenuBarNoImage;
    WORD command = 0;
    WORD state = 0;
    WORD style = 0;
    WORD label = 0;
    WORD data = 0;  // the button's data word
    WORD submenu = kMenuBarNoSubmenu;
};

struct MenuBarTemplate {
    WORD menuId = 0;
    std::vector<MenuBarButtonTemplate> buttons;
};

// Reads menu-bar data. False when the bytes end before the last button.
bool ReadMenuBarTemplate(const void* data, std::size_t size, MenuBarTemplate* out);

// How many bytes of resource data lie from `data` to the end of the program resource that
// contains it; 0 when `data` is not inside one. Lets a caller that was handed only a pointer
// (DialogBoxIndirectParamW) read it within bounds.
std::size_t ResourceBytesFrom(const void* data);

// Reads a dialog template handed over as a pointer (as DialogBoxIndirectParamW takes one): no
// further than its resource reaches when it lies in one; a template the program built in memory
// is trusted to be well formed within 1 MiB. False, leaving `out` unspecified, for a null
// pointer or a template that cannot be read.
bool ReadHandedOverDialogTemplate(LPCDLGTEMPLATE dialogTemplate, DialogTemplate* out);

}  // namespace platform
