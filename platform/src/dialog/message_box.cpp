// MessageBoxW: a dialog of the "Dialog" class built in code, laid out for its text, with a title
// strip, an icon and a row of buttons.
#include "controls/drawing.h"
#include "dialog/dialog_manager.h"
#include "display/display.h"
#include "harness/modal_answers.h"

#include <platform/controls.h>
#include <platform/display.h>
#include <platform/errors.h>
#include <platform/gdi.h>
#include <platform/input.h>
#include <platform/paint.h>
#include <platform/queue.h>
#include <platform/window.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::dialog {

namespace {

// WM_CTLCOLORSTATIC uses the caption's id to paint only that static on the strip.
constexpr int kCaptionId = 0xFFFE;
constexpr int kTextId = 0xFFFF;
constexpr COLORREF kStrip = RGB(24, 40, 96);

struct Button {
    int id;
    const wchar_t* label;
};

// The buttons of a button set, left to right; empty for an unknown set.
std::vector<Button> ButtonsOf(UINT type) {
    // Any other set makes MessageBoxW fail with ERROR_INVALID_PARAMETER.
    switch (type & MB_TYPEMASK) {
        case MB_OK: return {{IDOK, L"OK"}};
        case MB_OKCANCEL: return {{IDOK, L"OK"}, {IDCANCEL, L"Cancel"}};
        case MB_ABORTRETRYIGNORE: return {{IDABORT, L"Abort"}, {IDRETRY, L"Retry"}, {IDIGNORE, L"Ignore"}};
        case MB_YESNOCANCEL: return {{IDYES, L"Yes"}, {IDNO, L"No"}, {IDCANCEL, L"Cancel"}};
        case MB_YESNO: return {{IDYES, L"Yes"}, {IDNO, L"No"}};
        case MB_RETRYCANCEL: return {{IDRETRY, L"Retry"}, {IDCANCEL, L"Cancel"}};
        default: return {};
    }
}

// What the box knows while it is up.
struct Box {
    UINT type = 0;
    std::vector<Button> buttons;
    // Client rectangles computed by CreateBox and filled by WM_PAINT.
    RECT strip{};
    RECT icon{};
    // Created and deleted by MessageBoxW; the box only borrows them.
    HBRUSH stripBrush = nullptr;
    HFONT captionFont = nullptr;
};

// The boxes that are up (a box may open over another), by window.
std::unordered_map<HWND, Box*>& Boxes() {
    // Values point at the Box on MessageBoxW's stack; each entry lasts from CreateBox until
    // WM_DESTROY, which RunModal brings about before that frame ends.
    static std::unordered_map<HWND, Box*> boxes;
    return boxes;
}

// The answer that changes nothing: Cancel where the box has it, else No, Abort or (a box with
// only OK) OK. What a box returns when nobody can answer it or the program ends under it.
int AnswerThatChangesNothing(const std::vector<Button>& buttons) {
    // Yes/No/Cancel gives IDCANCEL, Yes/No gives IDNO, Abort/Retry/Ignore gives IDABORT, OK gives
    // IDOK.
    for (int id : {IDCANCEL, IDNO, IDABORT})
        for (const Button& b : buttons)
            if (b.id == id) return id;
    return IDOK;
}

const wchar_t* LabelOf(const std::vector<Button>& buttons, int id) {
    for (const Button& b : buttons)
        if (b.id == id) return b.label;
    return L"";
}

bool HasButton(const Box& box, int id) {
    return std::any_of(box.buttons.begin(), box.buttons.end(), [id](const Button& b) { return b.id == id; });
}

// The icon: a disc with a sign in it.
void PaintIcon(HDC dc, const Box& box) {
    UINT icon = box.type & MB_ICONMASK;
    if (!icon) return;
    // Hand is red with X, exclamation amber with !, question blue with ?, any other icon blue with
    // i.
    COLORREF colour = icon == MB_ICONHAND ? RGB(192, 0, 0) : icon == MB_ICONEXCLAMATION ? RGB(224, 160, 0) : RGB(0, 64, 192);
    const wchar_t* sign = icon == MB_ICONHAND ? L"X" : icon == MB_ICONQUESTION ? L"?" : icon == MB_ICONEXCLAMATION ? L"!" : L"i";
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ oldBrush = SelectObject(dc, brush), oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Ellipse(dc, box.icon.left, box.icon.top, box.icon.right, box.icon.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    // The sign uses the bold caption font, white and centred on the disc.
    HGDIOBJ oldFont = SelectObject(dc, box.captionFont);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT rect = box.icon;
    DrawTextW(dc, sign, -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, oldFont);
}

INT_PTR MessageBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    auto found = Boxes().find(box);
    // Before registration in Boxes and after WM_DESTROY erases it, every message returns FALSE.
    if (found == Boxes().end()) return FALSE;
    Box* current = found->second;
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(box, &ps);
            FillRect(dc, &current->strip, current->stripBrush);
            PaintIcon(dc, *current);
            RECT client;
            GetClientRect(box, &client);
            controls::DrawFrame(dc, client, 1, RGB(0, 0, 0));
            EndPaint(box, &ps);
            return TRUE;
        }
        case WM_CTLCOLORSTATIC:
            // Other statics get FALSE and keep the default colours.
            if (GetWindowLongPtrW(reinterpret_cast<HWND>(lParam), GWL_ID) != kCaptionId) return FALSE;
            SetTextColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
            return reinterpret_cast<INT_PTR>(current->stripBrush);
        case WM_DESTROY:
            Boxes().erase(box);
            return FALSE;
        case WM_COMMAND: {
            int id = LOWORD(wParam);
            // Escape, and the task bar's OK button, answer what the box has for them.
            if (id == IDCANCEL && !HasButton(*current, IDCANCEL) && (current->type & MB_TYPEMASK) == MB_OK) id = IDOK;
            if (HasButton(*current, id)) EndDialog(box, id);
            return TRUE;
        }
        default:
            return FALSE;
    }
}

// Builds the box, hidden, with its controls laid out for the text.
HWND CreateBox(HWND owner, const std::wstring& text, const std::wstring& caption, Box& box) {
    int s = DisplayScale();
    RECT work = display::WorkArea();
    // Spans the work area less 8 scaled pixels a side; created 10 tall and resized by SetWindowPos
    // once the text is measured.
    int width = (work.right - work.left) - 16 * s;
    HWND parent = owner;
    HWND hwnd = CreateWindowExW((box.type & MB_TOPMOST) ? WS_EX_TOPMOST : 0, L"Dialog", caption.c_str(), WS_POPUP, 0,
                                0, width, 10, parent, nullptr, nullptr, nullptr);
    if (!hwnd) return nullptr;
    // From here MessageBoxProc finds this Box.
    Boxes()[hwnd] = &box;
    AttachDialog(hwnd, MessageBoxProc, nullptr, false, true);

    HDC dc = GetDC(hwnd);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    int line = metrics.tmHeight;
    int stripHeight = line + 6 * s;
    // At scale 1 with an icon the text starts at 8 + 24 + 8 = 40 pixels and wraps within the width
    // less 48.
    int iconSize = (box.type & MB_ICONMASK) ? 24 * s : 0;
    int textLeft = 8 * s + (iconSize ? iconSize + 8 * s : 0);
    RECT textRect{0, 0, width - textLeft - 8 * s, 0};
    // DT_CALCRECT only measures: bottom becomes the wrapped height, right the width used.
    DrawTextW(dc, text.c_str(), -1, &textRect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    int buttonWidth = 56 * s, buttonHeight = line + 8 * s, gap = 6 * s;
    for (const Button& b : box.buttons) {
        SIZE size{0, 0};
        GetTextExtentPoint32W(dc, b.label, static_cast<int>(wcslen(b.label)), &size);
        // Every button gets the widest label plus 12 scaled pixels, never less than 56.
        buttonWidth = std::max(buttonWidth, static_cast<int>(size.cx) + 12 * s);
    }
    ReleaseDC(hwnd, dc);

    int top = stripHeight + 8 * s;
    int textHeight = std::max<int>(textRect.bottom, line);
    box.strip = RECT{0, 0, width, stripHeight};
    box.icon = RECT{8 * s, top, 8 * s + iconSize, top + iconSize};
    // Buttons sit 10 scaled pixels below the taller of text and icon; a one-line text counts a
    // full line.
    int buttonsTop = top + std::max(textHeight, iconSize) + 10 * s;
    int height = buttonsTop + buttonHeight + 8 * s;
    SetWindowPos(hwnd, nullptr, work.left + 8 * s, (work.top + work.bottom - height) / 2, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);

    auto child = [&](const wchar_t* cls, const wchar_t* label, DWORD style, int x, int y, int w, int h, int id) {
        return CreateWindowExW(0, cls, label, WS_CHILD | WS_VISIBLE | style, x, y, w, h, hwnd,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    };
    HWND title = child(L"Static", caption.c_str(), SS_LEFTNOWORDWRAP | SS_NOPREFIX, 6 * s, 3 * s, width - 12 * s,
                       line, kCaptionId);
    SendMessageW(title, WM_SETFONT, reinterpret_cast<WPARAM>(box.captionFont), FALSE);
    child(L"Static", text.c_str(), SS_LEFT | SS_NOPREFIX, textLeft, top, textRect.right, textHeight, kTextId);

    // MB_DEFBUTTON2 (0x100) gives 1; an index past the last button falls back to 0, so
    // MB_DEFBUTTON3 on Yes/No defaults to Yes.
    UINT defaultIndex = ((box.type & MB_DEFMASK) >> 8) < box.buttons.size() ? (box.type & MB_DEFMASK) >> 8 : 0;
    int rowWidth = static_cast<int>(box.buttons.size()) * (buttonWidth + gap) - gap;
    // Two 56-pixel buttons with a 6-pixel gap make 2 × 62 - 6 = 118, starting at (width - 118) /
    // 2.
    int x = (width - rowWidth) / 2;
    for (std::size_t i = 0; i < box.buttons.size(); ++i) {
        DWORD style = WS_TABSTOP | (i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        HWND button = child(L"Button", box.buttons[i].label, style, x, buttonsTop, buttonWidth, buttonHeight,
                            box.buttons[i].id);
        if (i == defaultIndex) {
            SetFocus(button);
            Info(hwnd)->focus = button;
        }
        x += buttonWidth + gap;
    }
    return hwnd;
}

}  // namespace

}  // namespace platform::dialog

using namespace platform::dialog;

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    Box box;
    box.type = type;
    box.buttons = ButtonsOf(type);
    if (box.buttons.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::wstring body = text ? text : L"";
    std::wstring title = caption ? caption : L"Error";
    std::size_t record = platform::harness::RecordMessageBox({owner, title, body, type, 0, false});
    // A test answer returns as given, without a box or a check against the buttons.
    if (std::optional<int> answer = platform::harness::TakeMessageBoxAnswer()) {
        platform::harness::FinishMessageBox(record, *answer, true);
        return *answer;
    }
    const int changesNothing = AnswerThatChangesNothing(box.buttons);
    const auto sayUnanswered = [&] {
        platform::SayUnanswered(title + L": " + body,
                                box.buttons.size() > 1 ? LabelOf(box.buttons, changesNothing) : nullptr);
    };
    // The box is never built, and the answer that changes nothing is returned.
    if (platform::window::NobodyCanAnswer()) {
        sayUnanswered();
        platform::harness::FinishMessageBox(record, changesNothing, true);
        return changesNothing;
    }

    platform::display::EnsureStarted();
    // Outside the modal scope so they outlast the window RunModal destroys.
    box.stripBrush = CreateSolidBrush(kStrip);
    LOGFONTW bold{};
    bold.lfWeight = FW_BOLD;
    box.captionFont = CreateFontIndirectW(&bold);
    // Stays 0 when the box cannot be built.
    int result = 0;
    {
        platform::window::ModalDisabler disabler(owner);
        HWND hwnd = CreateBox(disabler.Owner(), body, title, box);
        if (hwnd) {
            ReleaseCapture();  // the box takes the stylus wherever it was held
            result = static_cast<int>(RunModal(hwnd, disabler, [&] {
                sayUnanswered();
                EndDialog(hwnd, changesNothing);
            }));
            if (result == 0) result = changesNothing;  // the program ends under it
        }
    }
    DeleteObject(box.captionFont);
    DeleteObject(box.stripBrush);
    // Answered false marks a box that was shown.
    platform::harness::FinishMessageBox(record, result, false);
    return result;
}
