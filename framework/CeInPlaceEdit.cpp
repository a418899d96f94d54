#include "framework/CeInPlaceEdit.h"

#include "framework/CeAppResources.h"
#include "framework/CeElement.h"
#include "framework/CeInputTarget.h"
#include "framework/CeMainWindow.h"

#include <foundation/CeString.h>

#include <platform/controls.h>
#include <platform/input.h>
#include <platform/localeinfo.h>
#include <platform/window.h>

namespace {

// The most characters an edit keeps, and a buffer for them with a blank more and the end.
constexpr int kMostText = 511;
constexpr int kTextBuffer = kMostText + 2;

int LimitOf(const CeElement& element) {
    return element.textLimit > 0 && element.textLimit < kMostText ? element.textLimit : kMostText;
}

// Whether the message may change the control's text: a typed character (backspace included),
// the Delete key, and the Edit menu's paste, cut and clear.
bool MayChangeText(UINT message, WPARAM wParam) {
    switch (message) {
        case WM_CHAR:
        case WM_PASTE:
        case WM_CUT:
        case WM_CLEAR: return true;
        case WM_KEYDOWN: return wParam == VK_DELETE;
        default: return false;
    }
}

// The keyboard's editing commands, which the control carries out rather than types: backspace,
// and control-C, -V, -X and -Z (copy, paste, cut, undo). The numeric filter lets them through,
// so that a number is pasted, copied, cut and undone as a text is.
bool IsEditingKey(wchar_t character) {
    switch (character) {
        case 3:
        case 8:
        case 22:
        case 24:
        case 26: return true;
        default: return false;
    }
}

}  // namespace

bool CeInPlaceEdit::Create(DWORD style, const RECT& rect, CeWnd* parent, UINT controlId) {
    // A system edit control of its own class, bound afterwards: the Edit menu and whoever asks
    // for the focused window's class see an edit control (a superclass would bear another name).
    HWND window = CreateWindowExW(0, L"EDIT", nullptr, style, rect.left, rect.top, rect.right - rect.left,
                                  rect.bottom - rect.top, parent ? parent->GetHandle() : nullptr,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(controlId)), nullptr, nullptr);
    if (!window || !SubclassWindow(window)) {
        if (window) DestroyWindow(window);
        return false;
    }
    creationFont_ = reinterpret_cast<HFONT>(SendMessageW(hwnd_, WM_GETFONT, 0, 0));
    return true;
}

void CeInPlaceEdit::BeginEdit(CeElement* element) {
    EndEdit();
    if (!element) return;
    element_ = element;
    if (element->style) SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(element->style->font), FALSE);
    // An empty text opens as a single blank, which the first change or the end of the edit takes
    // away: room for it until then.
    const int limit = LimitOf(*element) + (element->text.IsEmpty() ? 1 : 0);
    SendMessageW(hwnd_, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
    SetWindowTextW(hwnd_, element->text.IsEmpty() ? L" " : element->text.GetText());
    openingBlank_ = element->text.IsEmpty() ? 1 : 0;
    // An amount or a rate opens selected as a whole, so that the first key, a paste or the
    // minus replaces the number shown, as the calculator's first key does; a text opens with
    // nothing selected, for the user to add to it.
    const bool replace = numeric_ && !openingBlank_;
    SendMessageW(hwnd_, EM_SETSEL, replace ? 0 : static_cast<WPARAM>(-1), replace ? -1 : 0);
    ShowCaret(hwnd_);
    SetFocus(hwnd_);

    RECT place = element->textRect;
    element->MapFromPanel(place, true);
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    SetWindowPos(hwnd_, HWND_TOP, place.left, place.top - area.top, place.right - place.left,
                 place.bottom - place.top, SWP_SHOWWINDOW);
    g_AppResources.ShowInputPanel(true);
}

CeInPlaceEdit::~CeInPlaceEdit() {
    if (shared_ == this) shared_ = nullptr;
}

void CeInPlaceEdit::EndEdit() {
    if (CeElement* edited = element_) {
        // An edit the listener starts while it is told is a new one, and stays.
        element_ = nullptr;
        edited->modified = 1;
        wchar_t buffer[kTextBuffer] = {};
        GetWindowTextW(hwnd_, buffer, kTextBuffer);
        CeString text(buffer);
        text.TrimLeft();
        text.TrimRight();
        text.Truncate(LimitOf(*edited)).TrimRight();
        edited->text = text;
        if (edited->listener) edited->listener->OnActivate(0, 0, 0, edited);
        edited->Invalidate(true);
        if (!element_) SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(creationFont_), FALSE);
    }
    if (!element_) {
        openingBlank_ = 0;
        ShowWindow(hwnd_, SW_HIDE);
    }
}

void CeInPlaceEdit::TakeOpeningBlank() {
    openingBlank_ = 0;
    SetWindowTextW(hwnd_, L"");
    if (element_) SendMessageW(hwnd_, EM_LIMITTEXT, static_cast<WPARAM>(LimitOf(*element_)), 0);
}

void CeInPlaceEdit::BringToFront() {
    if (element_) SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool CeInPlaceEdit::Admits(wchar_t character) const {
    if (character >= L'0' && character <= L'9') return true;
    if (character == L'.' || character == L',') return true;
    for (LCTYPE mark : {LOCALE_SDECIMAL, LOCALE_STHOUSAND}) {
        wchar_t text[8] = {};
        if (GetLocaleInfoW(LOCALE_USER_DEFAULT, mark, text, 8) > 0 && character == text[0]) return true;
    }
    wchar_t text[kTextBuffer] = {};
    GetWindowTextW(hwnd_, text, kTextBuffer);
    if (character == L'-') {
        // The minus replaces what is selected: it takes the front, unless a minus stays after it.
        DWORD start = 0, end = 0;
        SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return start == 0 && text[end] != L'-';
    }
    return false;
}

LRESULT CeInPlaceEdit::Dispatch(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = false;
    // The blank an empty field opens with is no part of the text: it goes before the first
    // change, wherever a tap or a key has put the caret, so that what is typed is all there is.
    if (openingBlank_ && MayChangeText(message, wParam)) TakeOpeningBlank();
    if (numeric_ && !passThrough_ && message == WM_CHAR) {
        const wchar_t character = static_cast<wchar_t>(LOWORD(wParam));
        if (!IsEditingKey(character)) {
            handled = true;
            if (Admits(character)) {
                passThrough_ = 1;
                SendMessageW(hwnd_, WM_CHAR, wParam, lParam);
            }
            return 0;
        }
    }
    passThrough_ = 0;
    LRESULT result = CeWnd::Dispatch(message, wParam, lParam, handled);
    if (!handled && (message == WM_LBUTTONUP || message == WM_SETFOCUS)) {
        result = DefaultProc();
        handled = true;
        if (g_MainWindow) g_MainWindow->UpdateEditMenu();
    }
    return result;
}
