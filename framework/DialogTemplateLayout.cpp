/*
 * Reads a second dialog template and moves each control it names into the template's rectangle,
 * batched through one deferred-position handle. Class checks accept the predefined classes by
 * ordinal or by name. Picture loading picks an icon or a bitmap from the style and destroys
 * whichever image ends up with no owner. List and combo selections are set again only after the
 * batch of moves ends.
 */
#include "framework/DialogTemplateLayout.h"

#include <platform/controls.h>
#include <platform/dialog.h>
#include <platform/gdi.h>
#include <platform/icon.h>
#include <platform/resource.h>
#include <platform/textcase.h>
#include <platform/window.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr WORD kUnnamed = 0xFFFF;

// A predefined class, as a template names it by its ordinal or by its name.
struct PredefinedClass {
    WORD ordinal;
    const wchar_t* name;
};
constexpr PredefinedClass kButton{0x80, L"Button"};
constexpr PredefinedClass kStatic{0x82, L"Static"};
constexpr PredefinedClass kListBox{0x83, L"ListBox"};
constexpr PredefinedClass kComboBox{0x85, L"ComboBox"};

// An ordinal class matches only by ordinal and a named class only by case-insensitive name, so
// "listbox" matches kListBox.
bool IsClass(const platform::NameOrOrdinal& className, const PredefinedClass& predefined) {
    if (className.isOrdinal) return className.ordinal == predefined.ordinal;
    return _wcsicmp(className.text.c_str(), predefined.name) == 0;
}

// A list box's or a combo box's messages that read and set its current selection.
struct SelectionMessages {
    UINT get;
    UINT set;
};

// Gives no messages for any class other than a list box or a combo box.
std::optional<SelectionMessages> SelectionMessagesOf(const platform::NameOrOrdinal& className) {
    if (IsClass(className, kListBox)) return SelectionMessages{LB_GETCURSEL, LB_SETCURSEL};
    if (IsClass(className, kComboBox)) return SelectionMessages{CB_GETCURSEL, CB_SETCURSEL};
    return std::nullopt;
}

void DestroyPicture(HANDLE picture, UINT type) {
    if (!picture) return;
    if (type == IMAGE_ICON)
        DestroyIcon(static_cast<HICON>(picture));
    else
        DeleteObject(picture);
}

// The picture kind a control with an ordinal title shows, or none. A bitmap static's style
// has a low bit set too, so its type is looked at first.
bool PictureType(DWORD style, UINT* type) {
    // SS_BITMAP & 0x3 is nonzero, so testing SS_BITMAP after the icon test would read a bitmap
    // static as an icon; a style of 0x4 falls through to the last test and gives a bitmap.
    if ((style & 0x1F) == SS_BITMAP) {
        *type = IMAGE_BITMAP;
        return true;
    }
    if (style & 0x3) {
        *type = IMAGE_ICON;
        return true;
    }
    if (style & 0xE) {
        *type = IMAGE_BITMAP;
        return true;
    }
    return false;
}

void SetPicture(HINSTANCE instance, HWND control, DWORD style, WORD resource) {
    UINT type = IMAGE_ICON;
    if (!PictureType(style, &type)) return;
    // With zero sizes, LR_DEFAULTSIZE loads an icon at the system's default size, and a bitmap is
    // loaded at its own size.
    HANDLE picture = LoadImageW(instance, MAKEINTRESOURCEW(resource), type, 0, 0,
                                type == IMAGE_ICON ? LR_DEFAULTSIZE : LR_DEFAULTCOLOR);
    if (!picture) return;
    HANDLE replaced =
        reinterpret_cast<HANDLE>(SendMessageW(control, STM_SETIMAGE, type, reinterpret_cast<LPARAM>(picture)));
    // STM_SETIMAGE returns the picture shown before, which is destroyed unless it is the same
    // handle; reading the image back tells whether the control kept the new picture, and one it
    // did not keep is destroyed because nothing else holds it.
    if (replaced != picture) DestroyPicture(replaced, type);
    if (reinterpret_cast<HANDLE>(SendMessageW(control, STM_GETIMAGE, type, 0)) != picture)
        DestroyPicture(picture, type);
}

}  // namespace

bool ApplyDialogTemplateLayout(HINSTANCE instance, HWND dialog, LPCDLGTEMPLATE otherTemplate) {
    platform::DialogTemplate layout;
    if (!platform::ReadHandedOverDialogTemplate(otherTemplate, &layout)) return false;
    const auto unnamed = std::count_if(layout.items.begin(), layout.items.end(),
                                       [](const platform::DialogItemTemplate& item) { return item.id == kUnnamed; });
    // A single unnamed item is applied like any other; only two or more make them ambiguous.
    const bool labelsAmbiguous = unnamed >= 2;

    // The item count only sizes the batch; skipped items leave it partly unused.
    HDWP positions = BeginDeferWindowPos(static_cast<int>(layout.items.size()));
    std::vector<std::pair<HWND, SelectionMessages>> lists;
    for (const platform::DialogItemTemplate& item : layout.items) {
        if (item.id == kUnnamed && labelsAmbiguous) continue;
        HWND control = GetDlgItem(dialog, item.id);
        if (!control) continue;
        RECT place{item.x, item.y, item.x + item.cx, item.y + item.cy};
        MapDialogRect(dialog, &place);
        // A null handle, from BeginDeferWindowPos or a failed DeferWindowPos, moves no further
        // control and skips EndDeferWindowPos.
        if (positions)
            positions = DeferWindowPos(positions, control, nullptr, place.left, place.top, place.right - place.left,
                                       place.bottom - place.top, SWP_NOZORDER);
        // Lists are recorded before the button and static filter, which they never pass.
        if (std::optional<SelectionMessages> selection = SelectionMessagesOf(item.className))
            lists.emplace_back(control, *selection);
        if (!IsClass(item.className, kButton) && !IsClass(item.className, kStatic)) continue;
        // A title that is neither an ordinal nor text, judged by IsNone, leaves the control as it
        // is.
        if (item.title.isOrdinal)
            SetPicture(instance, control, item.style, item.title.ordinal);
        else if (!item.title.IsNone())
            SetWindowTextW(control, item.title.text.c_str());
    }
    if (positions) EndDeferWindowPos(positions);
    // Re-selected in their new places, so that a list made shorter scrolls its selection into view.
    for (const auto& [control, selection] : lists)
        SendMessageW(control, selection.set, static_cast<WPARAM>(SendMessageW(control, selection.get, 0, 0)), 0);
    // True also when some items were skipped for lacking a control.
    return !labelsAmbiguous;
}
