#include "framework/DialogTemplateLayout.h"

#include <platform/controls.h>
#include <platform/dialog.h>
#include <platform/gdi.h>
#include <platform/icon.h>
#include <platform/resource.h>
#include <platform/textcase.h>
#include <platform/window.h>

#include <algorithm>

namespace {

constexpr WORD kUnnamed = 0xFFFF;
constexpr WORD kButtonClass = 0x80;
constexpr WORD kStaticClass = 0x82;

bool IsButtonOrStatic(const platform::NameOrOrdinal& className) {
    if (className.isOrdinal) return className.ordinal == kButtonClass || className.ordinal == kStaticClass;
    return _wcsicmp(className.text.c_str(), L"Button") == 0 || _wcsicmp(className.text.c_str(), L"Static") == 0;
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
    HANDLE picture = LoadImageW(instance, MAKEINTRESOURCEW(resource), type, 0, 0,
                                type == IMAGE_ICON ? LR_DEFAULTSIZE : LR_DEFAULTCOLOR);
    if (!picture) return;
    HANDLE replaced =
        reinterpret_cast<HANDLE>(SendMessageW(control, STM_SETIMAGE, type, reinterpret_cast<LPARAM>(picture)));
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
    const bool labelsAmbiguous = unnamed >= 2;

    HDWP positions = BeginDeferWindowPos(static_cast<int>(layout.items.size()));
    for (const platform::DialogItemTemplate& item : layout.items) {
        if (item.id == kUnnamed && labelsAmbiguous) continue;
        HWND control = GetDlgItem(dialog, item.id);
        if (!control) continue;
        RECT place{item.x, item.y, item.x + item.cx, item.y + item.cy};
        MapDialogRect(dialog, &place);
        if (positions)
            positions = DeferWindowPos(positions, control, nullptr, place.left, place.top, place.right - place.left,
                                       place.bottom - place.top, SWP_NOZORDER);
        if (!IsButtonOrStatic(item.className)) continue;
        if (item.title.isOrdinal)
            SetPicture(instance, control, item.style, item.title.ordinal);
        else if (!item.title.IsNone())
            SetWindowTextW(control, item.title.text.c_str());
    }
    if (positions) EndDeferWindowPos(positions);
    return !labelsAmbiguous;
}
