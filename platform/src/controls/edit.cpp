// The edit control: typing, the caret, selecting with the stylus and the keys, undo, the
// clipboard, and drawing its lines. The rules of the text itself live in EditText.
#include "controls/caret.h"
#include "controls/control_classes.h"
#include "controls/control_states.h"
#include "controls/control_style.h"
#include "controls/drawing.h"
#include "controls/edit_lines.h"
#include "controls/edit_text.h"
#include "controls/notify_parent.h"
#include "window/window_class.h"

#include <platform/clipboard.h>
#include <platform/controls.h>
#include <platform/display.h>
#include <platform/gdi.h>
#include <platform/input.h>
#include <platform/paint.h>
#include <platform/queue.h>
#include <platform/runtime.h>
#include <platform/window.h>

#include <algorithm>
#include <cstring>

namespace platform::controls {

namespace {

// Implements the edit window class on top of EditText, keeping one Edit state per window in a
// table that EditProc fills on WM_CREATE and empties on WM_DESTROY. Each message looks up that
// state and works through it. Every measurement or drawing step builds a short-lived EditView,
// which selects the font, breaks the text into lines and releases its device context when it goes
// out of scope. After a change to the text or selection, Refresh scrolls the caret into view,
// moves the system caret and invalidates the window. Text changes also send EN_CHANGE to the
// parent through Changed.
constexpr std::size_t kDefaultLimit = 32767;
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kGrayText = RGB(128, 128, 128);
constexpr COLORREF kHighlight = RGB(0, 0, 128);
constexpr COLORREF kHighlightText = RGB(255, 255, 255);

// Per-window state: the text model plus the font, the length limit and the scroll position that
// EditView reads and ScrollToCaret writes.
struct Edit {
    EditText text;
    HFONT font = nullptr;
    std::size_t limit = kDefaultLimit;
    std::size_t firstLine = 0;  // the top line shown (multi-line)
    int xOffset = 0;            // pixels scrolled sideways
    bool selecting = false;     // the stylus drags a selection
};

// A function-local static, so the table exists before its first use and is shared by every edit
// window.
ControlStates<Edit>& Edits() {
    static ControlStates<Edit> edits;
    return edits;
}

// Measuring and drawing with the edit's font, and where things stand in the window.
class EditView {
public:
    EditView(HWND hwnd, Edit& edit, HDC dc = nullptr)
        : hwnd_(hwnd), edit_(edit), ownDc_(!dc), dc_(dc ? dc : GetDC(hwnd)), style_(StyleOf(hwnd)) {
        // The previous object is kept so the destructor can select it back; without a font set by
        // WM_SETFONT, the system font is used.
        oldFont_ = SelectObject(dc_, edit.font ? edit.font : GetStockObject(SYSTEM_FONT));
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc_, &metrics);
        // Kept at least 1, because LineHeight divides by this value in VisibleLines and
        // PositionAt.
        lineHeight_ = std::max<int>(metrics.tmHeight, 1);
        GetClientRect(hwnd, &inner_);
        int border = (style_ & WS_BORDER) ? 1 : 0;
        int margin = DisplayScale();
        // The text area is inset by the border on every side and, horizontally only, by
        // DisplayScale() pixels more.
        InflateRect(&inner_, -(border + margin), -border);
        // A password edit measures and draws one '*' per character, so positions in display_ match
        // positions in the text one for one.
        display_ = (style_ & ES_PASSWORD) ? std::wstring(edit.text.Text().size(), L'*') : edit.text.Text();
        // Lines are wrapped only for a multi-line edit without ES_AUTOHSCROLL; otherwise they keep
        // their full width and are scrolled sideways.
        lines_ = BreakLines(dc_, display_, Multiline(), Multiline() && !(style_ & ES_AUTOHSCROLL),
                            inner_.right - inner_.left);
    }
    ~EditView() {
        SelectObject(dc_, oldFont_);
        if (ownDc_) ReleaseDC(hwnd_, dc_);
    }
    EditView(const EditView&) = delete;
    EditView& operator=(const EditView&) = delete;

    bool Multiline() const { return (style_ & ES_MULTILINE) != 0; }
    int LineHeight() const { return lineHeight_; }
    std::size_t VisibleLines() const {
        return std::max<std::size_t>(1, static_cast<std::size_t>((inner_.bottom - inner_.top) / lineHeight_));
    }
    const std::vector<EditLine>& Lines() const { return lines_; }

    // Where `position` stands in client coordinates (the top of its line).
    POINT PointOf(std::size_t position) const {
        std::size_t line = LineOf(lines_, position);
        int x = TextWidth(dc_, display_, lines_[line].start, position);
        int row = static_cast<int>(line) - static_cast<int>(edit_.firstLine);
        return POINT{inner_.left - edit_.xOffset + x, inner_.top + row * lineHeight_};
    }

    // The character boundary nearest to a point in client coordinates.
    std::size_t PositionAt(POINT point) const {
        // Integer division rounds toward zero, so a point above the text area gets one row less.
        // Example: lineHeight 16 and y 3 pixels above the area give -3/16 = 0, then minus 1 = row
        // -1, the line before firstLine, before clamping.
        int row = (point.y - inner_.top) / lineHeight_ - (point.y < inner_.top ? 1 : 0);
        long line = static_cast<long>(edit_.firstLine) + row;
        // Clamping makes points above the first line or below the last one land on those lines;
        // BreakLines never returns an empty list, so size() - 1 is valid.
        line = std::clamp<long>(line, 0, static_cast<long>(lines_.size()) - 1);
        return PositionAtX(dc_, display_, lines_[static_cast<std::size_t>(line)], point.x - inner_.left + edit_.xOffset);
    }

    // The position on the line `delta` lines from the caret's, nearest to the caret's x.
    std::size_t LineStep(std::size_t position, int delta) const {
        std::size_t line = LineOf(lines_, position);
        long target = std::clamp<long>(static_cast<long>(line) + delta, 0, static_cast<long>(lines_.size()) - 1);
        // The x is measured on the caret's own line and then looked up on the target line, so Up
        // and Down keep the column in pixels, not in characters.
        int x = TextWidth(dc_, display_, lines_[line].start, position);
        return PositionAtX(dc_, display_, lines_[static_cast<std::size_t>(target)], x);
    }

    // Scrolls so that the caret is in view.
    void ScrollToCaret() {
        std::size_t caret = edit_.text.Caret();
        std::size_t line = LineOf(lines_, caret);
        if (Multiline()) {
            if (line < edit_.firstLine) edit_.firstLine = line;
            if (line >= edit_.firstLine + VisibleLines()) edit_.firstLine = line - VisibleLines() + 1;
            // Keeps firstLine on an existing line after text has been removed.
            edit_.firstLine = std::min(edit_.firstLine, lines_.size() - 1);
        }
        if (Multiline() && !(style_ & ES_AUTOHSCROLL)) {
            edit_.xOffset = 0;  // wrapped lines always fit
            return;
        }
        // Sideways scrolling keeps the caret, DisplayScale() pixels wide, inside the width of the
        // text area.
        int width = inner_.right - inner_.left;
        int caretWidth = DisplayScale();
        int x = TextWidth(dc_, display_, lines_[line].start, caret);
        if (x < edit_.xOffset) edit_.xOffset = x;
        if (x + caretWidth > edit_.xOffset + width) edit_.xOffset = x + caretWidth - width;
        // Never scrolled further than the line needs.
        int full = TextWidth(dc_, display_, lines_[line].start, lines_[line].end);
        edit_.xOffset = std::clamp(edit_.xOffset, 0, std::max(0, full + caretWidth - width));
    }

    void Paint(bool focused) {
        HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        RECT client;
        GetClientRect(hwnd_, &client);
        FillRect(dc_, &client, white);
        if (style_ & WS_BORDER) DrawFrame(dc_, client, 1, RGB(0, 0, 0));
        bool enabled = !(style_ & WS_DISABLED);
        // Without focus the selection is taken as empty, so no highlight is drawn.
        std::size_t selStart = focused ? edit_.text.SelectionStart() : 0;
        std::size_t selEnd = focused ? edit_.text.SelectionEnd() : 0;
        for (std::size_t i = edit_.firstLine; i < lines_.size(); ++i) {
            int top = inner_.top + static_cast<int>(i - edit_.firstLine) * lineHeight_;
            // Drawing stops at the first line whose top is below the text area.
            if (top >= inner_.bottom) break;
            const EditLine& line = lines_[i];
            // The selection is clamped to the line, splitting it into before, selected and after.
            // Example: line [10, 30) with selection [5, 15) gives cuts 10, 10, 15, 30: part 0 is
            // empty and skipped, 10 to 15 is highlighted and 15 to 30 is drawn plainly.
            std::size_t cuts[] = {line.start, std::clamp(selStart, line.start, line.end),
                                  std::clamp(selEnd, line.start, line.end), line.end};
            for (int part = 0; part < 3; ++part) {
                if (cuts[part + 1] <= cuts[part]) continue;
                bool selected = part == 1;
                int left = inner_.left - edit_.xOffset + TextWidth(dc_, display_, line.start, cuts[part]);
                int right = inner_.left - edit_.xOffset + TextWidth(dc_, display_, line.start, cuts[part + 1]);
                // The clip box is cut to the text area so text scrolled sideways or lines past the
                // bottom do not draw over the margins or the border.
                RECT box{std::max(left, inner_.left), top, std::min(right, inner_.right),
                         std::min(top + lineHeight_, inner_.bottom)};
                SetTextColor(dc_, selected ? kHighlightText : enabled ? kText : kGrayText);
                SetBkColor(dc_, selected ? kHighlight : RGB(255, 255, 255));
                SetBkMode(dc_, selected ? OPAQUE : TRANSPARENT);
                ExtTextOutW(dc_, left, top, ETO_CLIPPED | (selected ? ETO_OPAQUE : 0), &box,
                            display_.c_str() + cuts[part], static_cast<UINT>(cuts[part + 1] - cuts[part]), nullptr);
            }
        }
        RECT caret;
        // The caret rectangle is filled in black after the text, when CaretShownIn reports one, so
        // it sits on top of the fresh background.
        if (CaretShownIn(hwnd_, &caret)) FillRect(dc_, &caret, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }

private:
    HWND hwnd_;
    Edit& edit_;
    bool ownDc_;
    HDC dc_;
    DWORD style_;
    HGDIOBJ oldFont_ = nullptr;
    int lineHeight_ = 1;
    RECT inner_{};
    std::wstring display_;
    std::vector<EditLine> lines_;
};

void PlaceCaret(HWND hwnd, Edit& edit) {
    // Only the window with the focus owns the caret created in WM_SETFOCUS.
    if (GetFocus() != hwnd) return;
    EditView view(hwnd, edit);
    POINT at = view.PointOf(edit.text.Caret());
    SetCaretPos(at.x, at.y);
}

// After the text or the selection changed: keep the caret in view, and repaint.
void Refresh(HWND hwnd, Edit& edit) {
    {
        EditView view(hwnd, edit);
        view.ScrollToCaret();
    }
    PlaceCaret(hwnd, edit);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void Changed(HWND hwnd) {
    // The state is looked up again by window; EN_CHANGE is sent to the parent even when none is
    // found.
    if (Edit* edit = Edits().Find(hwnd)) Refresh(hwnd, *edit);
    NotifyParent(hwnd, EN_CHANGE);
}

bool Copy(HWND hwnd, Edit& edit) {
    // A password edit never copies, and an empty selection copies nothing. Returning false here is
    // what keeps cut from deleting.
    if ((StyleOf(hwnd) & ES_PASSWORD) || !edit.text.HasSelection()) return false;
    std::wstring selected = edit.text.SelectedText();
    // LPTR memory is zero-filled, so the extra character is already the terminator that memcpy
    // does not write.
    auto block = static_cast<wchar_t*>(LocalAlloc(LPTR, (selected.size() + 1) * sizeof(wchar_t)));
    if (!block) return false;
    std::memcpy(block, selected.c_str(), selected.size() * sizeof(wchar_t));
    if (!OpenClipboard(hwnd)) {
        LocalFree(block);
        return false;
    }
    EmptyClipboard();
    // Once SetClipboardData succeeds the clipboard owns the block; only on failure is it freed
    // here.
    bool taken = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
    if (!taken) LocalFree(block);
    CloseClipboard();
    return taken;
}

void Paste(HWND hwnd, Edit& edit) {
    if (!OpenClipboard(hwnd)) return;
    std::wstring text;
    if (auto data = static_cast<const wchar_t*>(GetClipboardData(CF_UNICODETEXT))) text = data;
    CloseClipboard();
    // A single-line edit keeps only the text before the first CR or LF; with neither,
    // find_first_of gives npos and substr keeps everything.
    if (!(StyleOf(hwnd) & ES_MULTILINE)) text = text.substr(0, text.find_first_of(L"\r\n"));
    // An empty clipboard still replaces a selection with nothing; Replace returns false, and
    // nothing is signalled, only when there was no selection either.
    if (edit.text.Replace(text, edit.limit)) Changed(hwnd);
}

void Clear(HWND hwnd, Edit& edit) {
    if (edit.text.HasSelection() && edit.text.DeleteForward()) Changed(hwnd);
}

void Type(HWND hwnd, Edit& edit, wchar_t ch) {
    // The control codes handled here are copy (3), paste (22), cut (24), undo (26), delete back
    // (8) and line break (13); any other code below 32 is dropped.
    switch (ch) {
        case 3: Copy(hwnd, edit); return;
        case 22: Paste(hwnd, edit); return;
        case 24:
            if (Copy(hwnd, edit)) Clear(hwnd, edit);
            return;
        case 26:
            if (edit.text.Undo()) Changed(hwnd);
            return;
        case 8:
            if (edit.text.DeleteBack()) Changed(hwnd);
            return;
        case 13:
            // Only a multi-line edit takes a line break, stored as "\r\n".
            if ((StyleOf(hwnd) & ES_MULTILINE) && edit.text.Replace(L"\r\n", edit.limit)) Changed(hwnd);
            return;
        default:
            if (ch < 32) return;
            // Typed characters use Run::Typing, so a series of them is undone as one step.
            if (edit.text.Replace(std::wstring_view(&ch, 1), edit.limit, EditText::Run::Typing)) Changed(hwnd);
    }
}

void KeyDown(HWND hwnd, Edit& edit, WPARAM key) {
    // The high bit of GetAsyncKeyState means Shift is down now; with Shift the anchor stays and
    // the selection is extended.
    bool shift = GetAsyncKeyState(VK_SHIFT) & 0x8000;
    EditText& text = edit.text;
    std::size_t caret = text.Caret();
    std::size_t target;
    {
        EditView view(hwnd, edit);
        const std::vector<EditLine>& lines = view.Lines();
        // Home and End act on the displayed line holding the caret, which after wrapping can be
        // part of a longer paragraph.
        const EditLine& line = lines[LineOf(lines, caret)];
        switch (key) {
            case VK_LEFT:
                // Without Shift, Left and Right with a selection collapse it to its start or end
                // instead of moving one step.
                target = (!shift && text.HasSelection()) ? text.SelectionStart() : text.Previous(caret);
                break;
            case VK_RIGHT:
                target = (!shift && text.HasSelection()) ? text.SelectionEnd() : text.Next(caret);
                break;
            case VK_HOME: target = line.start; break;
            case VK_END: target = line.end; break;
            case VK_UP: target = view.LineStep(caret, -1); break;
            case VK_DOWN: target = view.LineStep(caret, 1); break;
            case VK_DELETE:
                if (text.DeleteForward()) Changed(hwnd);
                return;
            default: return;
        }
    }
    // With Shift the anchor is kept; without it both ends go to the target, so any selection is
    // dropped.
    text.Select(shift ? text.Anchor() : target, target);
    Refresh(hwnd, edit);
}

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // On WM_CREATE this finds nothing yet; the state is created in the branch below.
    Edit* edit = Edits().Find(hwnd);
    if (message == WM_CREATE) {
        Edit& created = Edits().Create(hwnd);
        auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        if (cs && cs->lpszName) created.text.SetText(cs->lpszName);
        return 0;
    }
    // Messages that arrive before WM_CREATE or after WM_DESTROY have no state and go to the
    // default procedure.
    if (!edit) return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
        case WM_DESTROY:
            if (GetFocus() == hwnd) DestroyCaret();
            Edits().Erase(hwnd);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            EditView(hwnd, *edit, dc).Paint(GetFocus() == hwnd);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            // Returning 1 reports the background as erased, so there is no separate erase before
            // WM_PAINT.
            return 1;  // WM_PAINT fills everything
        case WM_SIZE:
        case WM_ENABLE:
        case WM_STYLECHANGED:
            Refresh(hwnd, *edit);
            return 0;
        case WM_SETFOCUS: {
            int height = EditView(hwnd, *edit).LineHeight();
            // The caret is DisplayScale() pixels wide and one line high; it must exist before
            // PlaceCaret moves it.
            CreateCaret(hwnd, nullptr, DisplayScale(), height);
            PlaceCaret(hwnd, *edit);
            ShowCaret(hwnd);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        }
        case WM_KILLFOCUS:
            DestroyCaret();
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS |
                   ((StyleOf(hwnd) & ES_MULTILINE) ? DLGC_WANTALLKEYS : 0);
        case WM_SETTEXT:
            edit->text.SetText(lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"");
            // A new text starts scrolled to its beginning, because SetText puts the caret at
            // position 0.
            edit->firstLine = 0;
            edit->xOffset = 0;
            Changed(hwnd);
            return TRUE;
        case WM_GETTEXT: {
            auto* buffer = reinterpret_cast<LPWSTR>(lParam);
            if (!buffer || wParam == 0) return 0;
            const std::wstring& text = edit->text.Text();
            // wParam counts the terminator, so at most wParam - 1 characters are copied. Example:
            // a 10-character text and wParam 5 copy 4 and return 4.
            std::size_t count = std::min(text.size(), static_cast<std::size_t>(wParam) - 1);
            text.copy(buffer, count);
            buffer[count] = 0;
            return static_cast<LRESULT>(count);
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(edit->text.Text().size());
        case WM_SETFONT:
            edit->font = reinterpret_cast<HFONT>(wParam);
            if (GetFocus() == hwnd) {
                DestroyCaret();
                // The caret is recreated because its height follows the new font's line height.
                CreateCaret(hwnd, nullptr, DisplayScale(), EditView(hwnd, *edit).LineHeight());
                ShowCaret(hwnd);
            }
            Refresh(hwnd, *edit);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(edit->font);
        case WM_CHAR:
            Type(hwnd, *edit, static_cast<wchar_t>(wParam));
            return 0;
        case WM_KEYDOWN:
            KeyDown(hwnd, *edit, wParam);
            return 0;
        case WM_LBUTTONDOWN: {
            if (GetFocus() != hwnd) SetFocus(hwnd);
            // SetFocus can run other messages first, so the state is looked up again before it is
            // used.
            if (!(edit = Edits().Find(hwnd))) return 0;
            SetCapture(hwnd);
            edit->selecting = true;
            // The coordinates are read as signed values, so a drag above or left of the window
            // gives negative positions that PositionAt clamps.
            std::size_t at = EditView(hwnd, *edit).PositionAt(POINT{static_cast<SHORT>(LOWORD(lParam)),
                                                                      static_cast<SHORT>(HIWORD(lParam))});
            // The press places both ends, and each move during the drag calls Select(Anchor(),
            // at), so the selection grows from this point.
            edit->text.Select(at, at);
            Refresh(hwnd, *edit);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (edit->selecting) {
                std::size_t at = EditView(hwnd, *edit).PositionAt(POINT{static_cast<SHORT>(LOWORD(lParam)),
                                                                          static_cast<SHORT>(HIWORD(lParam))});
                edit->text.Select(edit->text.Anchor(), at);
                Refresh(hwnd, *edit);
            }
            return 0;
        case WM_LBUTTONUP:
            // Capture is released only when it is still held; WM_CAPTURECHANGED also ends a drag
            // when capture is lost some other way.
            if (edit->selecting && GetCapture() == hwnd) ReleaseCapture();
            edit->selecting = false;
            return 0;
        case WM_CAPTURECHANGED:
            edit->selecting = false;
            return 0;
        case EM_GETSEL: {
            auto start = static_cast<DWORD>(edit->text.SelectionStart());
            auto end = static_cast<DWORD>(edit->text.SelectionEnd());
            if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
            if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
            // MAKELRESULT keeps only 16 bits of each end; the DWORD pointers receive the full
            // values.
            return MAKELRESULT(start, end);
        }
        case EM_SETSEL: {
            auto start = static_cast<long>(static_cast<int>(wParam));
            auto end = static_cast<long>(static_cast<int>(lParam));
            std::size_t length = edit->text.Text().size();
            // A negative end means the end of the text, and any value past the end is cut to it.
            // Example: (2, -1) selects from 2 to the end.
            auto clamp = [length](long p) { return p < 0 ? length : std::min(static_cast<std::size_t>(p), length); };
            // A start of -1 drops the selection and leaves the caret where it is.
            if (start == -1) edit->text.Select(edit->text.Caret(), edit->text.Caret());
            else edit->text.Select(clamp(start), clamp(end));
            Refresh(hwnd, *edit);
            return 0;
        }
        case EM_LIMITTEXT:
            // A zero limit restores the default. Text already longer than the new limit is kept,
            // because only later insertions are cut.
            edit->limit = wParam ? static_cast<std::size_t>(wParam) : kDefaultLimit;
            return 0;
        case EM_CANUNDO:
            return edit->text.CanUndo() ? TRUE : FALSE;
        case WM_UNDO:
        case EM_UNDO:
            if (!edit->text.Undo()) return FALSE;
            Changed(hwnd);
            return TRUE;
        case WM_COPY:
            Copy(hwnd, *edit);
            return 0;
        case WM_CUT:
            // Cut deletes the selection only after the clipboard has taken it.
            if (Copy(hwnd, *edit)) Clear(hwnd, *edit);
            return 0;
        case WM_PASTE:
            Paste(hwnd, *edit);
            return 0;
        case WM_CLEAR:
            Clear(hwnd, *edit);
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

void RegisterEditClass() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = EditProc;
    wc.lpszClassName = L"Edit";
    // A white class brush; painting itself fills the client area in WM_PAINT.
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    window::RegisterSystemClass(wc);
}

}  // namespace platform::controls
