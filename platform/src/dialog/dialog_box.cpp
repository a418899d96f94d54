// Building dialogs from templates and running them: DialogBoxParamW, DialogBoxIndirectParamW,
// CreateDialogIndirectParamW, EndDialog.
#include "dialog/dialog_manager.h"
#include "display/display.h"
#include "harness/modal_answers.h"
#include "window/window.h"

#include <platform/controls.h>
#include <platform/display.h>
#include <platform/errors.h>
#include <platform/gdi.h>
#include <platform/input.h>
#include <platform/queue.h>
#include <platform/resource.h>
#include <platform/window.h>

#include <algorithm>
#include <string>

namespace platform::dialog {

namespace {

// Reads a template handed over as a pointer; false with ERROR_INVALID_DATA when it cannot be read.
bool ReadHandedOver(LPCDLGTEMPLATE dialogTemplate, DialogTemplate& t) {
    if (ReadHandedOverDialogTemplate(dialogTemplate, &t)) return true;
    SetLastError(ERROR_INVALID_DATA);
    return false;
}

// A named class passes through; the six ordinals 0x80 to 0x85 map to the standard control classes,
// and any other ordinal gives an empty name.
std::wstring ClassNameOf(const NameOrOrdinal& name) {
    if (!name.isOrdinal) return name.text;
    switch (name.ordinal) {
        case kButtonOrdinal: return L"Button";
        case kEditOrdinal: return L"Edit";
        case kStaticOrdinal: return L"Static";
        case 0x83: return L"ListBox";
        case 0x84: return L"ScrollBar";
        case 0x85: return L"ComboBox";
        default: return L"";
    }
}

// A control's title as CreateWindowExW takes it: a resource ordinal comes as 0xFFFF and the id.
std::wstring TitleOf(const NameOrOrdinal& title) {
    // For example resource id 5 becomes the two characters 0xFFFF, 5; a text title is passed
    // unchanged.
    if (title.isOrdinal) return std::wstring{static_cast<wchar_t>(0xFFFF), static_cast<wchar_t>(title.ordinal)};
    return title.text;
}

HFONT FontOf(const DialogTemplate& t) {
    // Without DS_SETFONT, or with a zero point size, the dialog keeps the system font and nothing
    // is created that needs deleting.
    if (!(t.style & DS_SETFONT) || t.pointSize == 0) return nullptr;
    LOGFONTW description{};
    // Points at 96 dots per inch times the screen scale, rounded.
    description.lfHeight = -((t.pointSize * 96 * DisplayScale() + 36) / 72);
    // The height above, worked for 8 points at scale 1: (8 × 96 + 36) / 72 = 804 / 72 = 11, so
    // lfHeight is -11.
    description.lfWeight = FW_NORMAL;
    description.lfCharSet = DEFAULT_CHARSET;
    // The face is cut to LF_FACESIZE - 1 characters and copy writes no terminator, so the zeroed
    // LOGFONTW keeps a terminating null.
    std::wstring face = t.faceName.substr(0, LF_FACESIZE - 1);
    face.copy(description.lfFaceName, face.size());
    return CreateFontIndirectW(&description);
}

// Where the dialog goes on the screen (or in its parent, for a child dialog).
RECT Placement(const DialogTemplate& t, SIZE units, HWND owner) {
    RECT rect = UnitsToPixels(RECT{t.x, t.y, t.x + t.cx, t.y + t.cy}, units);
    // A child dialog keeps the converted template rectangle, neither moved nor clamped.
    if (t.style & WS_CHILD) return rect;
    RECT work = display::WorkArea();
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    // DS_CENTER ignores the template's x and y and centres the size in the work area; otherwise,
    // without DS_ABSALIGN, x and y count from the owner's client origin.
    if (t.style & DS_CENTER) {
        rect.left = (work.left + work.right - width) / 2;
        rect.top = (work.top + work.bottom - height) / 2;
    } else if (!(t.style & DS_ABSALIGN) && owner) {
        POINT origin{0, 0};
        ClientToScreen(owner, &origin);
        rect.left += origin.x;
        rect.top += origin.y;
    }
    // Kept on the screen below the task bar.
    rect.left = std::max(work.left, std::min(rect.left, static_cast<LONG>(work.right - width)));
    rect.top = std::max(work.top, std::min(rect.top, static_cast<LONG>(work.bottom - height)));
    return RECT{rect.left, rect.top, rect.left + width, rect.top + height};
}

// Stops at the first control that cannot be created and returns false, leaving the controls made
// so far for the caller to destroy with the dialog.
bool CreateControls(HWND dialog, HINSTANCE instance, const DialogTemplate& t, HFONT font) {
    for (const DialogItemTemplate& item : t.items) {
        RECT rect{item.x, item.y, item.x + item.cx, item.y + item.cy};
        // MapDialogRect reads the base units AttachDialog stored, so this runs only after the
        // dialog is attached.
        MapDialogRect(dialog, &rect);
        std::wstring title = TitleOf(item.title);
        std::wstring className = ClassNameOf(item.className);
        // The creation data reach the control as they stand in the template: a byte count first.
        std::vector<BYTE> data;
        // For 6 bytes of creation data the buffer holds the WORD 6 and then the 6 bytes; with
        // none, the control gets a null pointer.
        if (!item.creationData.empty()) {
            WORD count = static_cast<WORD>(item.creationData.size());
            data.resize(sizeof count);
            std::copy_n(reinterpret_cast<const BYTE*>(&count), sizeof count, data.begin());
            data.insert(data.end(), item.creationData.begin(), item.creationData.end());
        }
        HWND control = CreateWindowExW(item.exStyle, className.c_str(), title.c_str(), item.style | WS_CHILD,
                                       rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, dialog,
                                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), instance,
                                       data.empty() ? nullptr : data.data());
        if (!control) return false;
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    return true;
}

// Texts are cut at 511 characters and class names at 63 by the fixed buffers; children are listed
// in z-order.
test::DialogRecord RecordOf(HWND dialog) {
    test::DialogRecord record;
    wchar_t text[512];
    GetWindowTextW(dialog, text, 512);
    record.title = text;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        test::DialogControlRecord control;
        wchar_t name[64];
        GetClassNameW(child, name, 64);
        control.className = name;
        control.id = static_cast<int>(GetWindowLongPtrW(child, GWL_ID));
        GetWindowTextW(child, text, 512);
        control.text = text;
        control.style = static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE));
        GetWindowRect(child, &control.rect);
        // GetWindowRect is in screen coordinates; subtracting the dialog's client origin gives
        // client coordinates.
        POINT origin{0, 0};
        ClientToScreen(dialog, &origin);
        OffsetRect(&control.rect, -origin.x, -origin.y);
        record.controls.push_back(std::move(control));
    }
    return record;
}

// What a dialog says: its title and the texts of its static controls.
std::wstring TextOf(const test::DialogRecord& record) {
    // A dialog titled "Save" with one static "Replace?" gives "Save: Replace?"; other classes and
    // empty statics add nothing.
    std::wstring text = record.title + L":";
    for (const test::DialogControlRecord& control : record.controls)
        if (control.className == L"Static" && !control.text.empty()) text += L" " + control.text;
    return text;
}

// A window without dialog info, such as one already destroyed, counts as ended, so a modal loop
// over it stops.
bool Ended(HWND dialog) {
    DialogInfo* info = Info(dialog);
    return !info || info->ended;
}

}  // namespace

DialogItemTemplate ControlItem(WORD classOrdinal, int id, DWORD style, const wchar_t* title, const wchar_t* className) {
    DialogItemTemplate item;
    item.style = WS_CHILD | WS_VISIBLE | style;
    // The id is cut to 16 bits.
    item.id = static_cast<WORD>(id);
    if (className) {
        item.className.text = className;
    } else {
        item.className.isOrdinal = true;
        item.className.ordinal = classOrdinal;
    }
    item.title.text = title;
    item.cx = item.cy = 10;
    return item;
}

HWND CreateFromTemplate(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param,
                        bool modal) {
    display::EnsureStarted();
    std::wstring className = t.className.IsNone() ? L"Dialog" : ClassNameOf(t.className);
    // A dialog is a pop-up owned by the top-level window holding its owner, unless it is a child.
    HWND parent = owner;
    // WS_VISIBLE is held back until the controls exist and WM_INITDIALOG has run; only a modeless
    // dialog honours it below, RunModal shows a modal one.
    DWORD style = t.style & ~WS_VISIBLE;
    if (!(style & WS_CHILD)) {
        style |= WS_POPUP;
        // An owner unknown to the window layer leaves the pop-up with no owner, and Placement then
        // adds no owner offset.
        window::Window* top = window::TopLevelOf(window::Lookup(owner));
        parent = top ? top->handle : nullptr;
    }
    HFONT font = FontOf(t);
    RECT rect = Placement(t, BaseUnitsOf(font), parent);
    HWND dialog = CreateWindowExW(t.exStyle, className.c_str(), t.caption.c_str(), style, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, parent, nullptr, instance, nullptr);
    if (!dialog) {
        // The font is not attached yet, so it is deleted here; after AttachDialog the dialog owns
        // it.
        if (font) DeleteObject(font);
        return nullptr;
    }
    AttachDialog(dialog, proc, font, font != nullptr, modal);
    if (font) SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The error of the failed control is kept across DestroyWindow for the caller.
    if (!CreateControls(dialog, instance, t, font)) {
        DWORD error = GetLastError();
        DestroyWindow(dialog);
        SetLastError(error);
        return nullptr;
    }
    // The first tab stop is WM_INITDIALOG's wParam; a nonzero answer gives it the focus and
    // records it for reactivation.
    HWND first = NextTabStop(dialog, nullptr, false);
    LRESULT focusDefault = SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    // The dialog procedure may destroy the dialog in WM_INITDIALOG, so the handle is checked
    // first.
    if (!IsWindow(dialog)) return nullptr;
    if (focusDefault && first && IsWindow(first)) {
        SetFocus(first);
        if (DialogInfo* info = Info(dialog)) info->focus = first;
    }
    if (!modal && (t.style & WS_VISIBLE)) ShowWindow(dialog, SW_SHOW);
    return dialog;
}

INT_PTR RunModal(HWND dialog, window::ModalDisabler& disabler, const std::function<void()>& unanswered) {
    // Stored so EndDialog re-enables the owner at once; a dialog ended already, by WM_INITDIALOG
    // or a test answer, is never shown.
    if (DialogInfo* info = Info(dialog)) info->disabler = &disabler;
    if (!Ended(dialog)) ShowWindow(dialog, SW_SHOW);
    const window::ModalEnd end =
        window::RunModalLoop([dialog] { return Ended(dialog); },
                             [dialog](MSG& msg) { return IsDialogMessageW(dialog, &msg) != FALSE; });
    if (end == window::ModalEnd::kUnanswered) unanswered();
    DialogInfo* info = Info(dialog);
    // WM_QUIT gives 0, a dialog destroyed during the loop gives -1, otherwise the value passed to
    // EndDialog.
    INT_PTR result = end == window::ModalEnd::kQuit ? 0 : info ? info->result : -1;
    if (info) info->disabler = nullptr;
    disabler.Restore();  // first, so that the owner takes the activation back
    DestroyWindow(dialog);
    return result;
}

INT_PTR DialogBox(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param) {
    // The owner is disabled before creation, through WM_INITDIALOG; every exit path enables it
    // again.
    window::ModalDisabler disabler(owner);
    HWND dialog = CreateFromTemplate(instance, t, owner, proc, param, true);
    if (!dialog) {
        DWORD error = GetLastError();
        disabler.Restore();
        SetLastError(error);
        return -1;
    }
    // Recorded as it stands after WM_INITDIALOG, before an answer changes its texts.
    std::size_t record = harness::RecordDialog(RecordOf(dialog));
    bool answered = false;
    // Cancelled as a tap on its Cancel button would, or ended so when it has none.
    const auto cancel = [dialog] {
        SayUnanswered(TextOf(RecordOf(dialog)), L"Cancel");
        PressButton(dialog, IDCANCEL);
        if (!Ended(dialog)) EndDialog(dialog, IDCANCEL);
    };
    // If the answer's press does not end the dialog, the loop still runs and may end in cancel.
    if (std::optional<test::DialogAnswer> answer = harness::TakeDialogAnswer()) {
        answered = true;
        for (const auto& [id, text] : answer->texts) SetDlgItemTextW(dialog, id, text.c_str());
        PressButton(dialog, answer->press);
    } else if (window::NobodyCanAnswer()) {
        answered = true;
        cancel();
    }
    INT_PTR result = RunModal(dialog, disabler, cancel);
    harness::FinishDialog(record, result, answered);
    return result;
}

}  // namespace platform::dialog

using namespace platform::dialog;

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC proc, LPARAM param) {
    HRSRC resource = FindResourceW(instance, name, RT_DIALOG);
    // A resource that cannot be found, loaded or parsed returns -1 with nothing created.
    if (!resource) return -1;
    const void* data = LockResource(LoadResource(instance, resource));
    platform::DialogTemplate t;
    if (!data || !platform::ReadDialogTemplate(data, SizeofResource(instance, resource), &t)) {
        SetLastError(ERROR_INVALID_DATA);
        return -1;
    }
    return DialogBox(instance, t, owner, proc, param);
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND owner, DLGPROC proc,
                                LPARAM param) {
    platform::DialogTemplate t;
    if (!ReadHandedOver(dialogTemplate, t)) return -1;
    return DialogBox(instance, t, owner, proc, param);
}

HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND parent, DLGPROC proc,
                                LPARAM param) {
    platform::DialogTemplate t;
    if (!ReadHandedOver(dialogTemplate, t)) return nullptr;
    // Modeless: no disabler, no harness record and no loop of its own.
    return CreateFromTemplate(instance, t, parent, proc, param, false);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    DialogInfo* info = Info(dialog);
    // Only a modal dialog can be ended; any other window returns FALSE untouched.
    if (!info || !info->modal) return FALSE;
    info->ended = true;
    info->result = result;
    // The owner is enabled and the dialog hidden at once; RunModal destroys it after its loop
    // returns.
    if (info->disabler) info->disabler->Restore();
    ShowWindow(dialog, SW_HIDE);
    // Wakes a modal loop waiting for messages so it checks Ended again.
    PostMessageW(dialog, WM_NULL, 0, 0);
    return TRUE;
}
