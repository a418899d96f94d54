// DrawTextW: text laid out in a rectangle, with prefixes, word breaks, alignment and ellipsis.
#include "gdi/device_context.h"
#include "gdi/font_face.h"
#include "gdi/text_out.h"

#include <platform/errors.h>
#include <platform/gdi.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

namespace platform::gdi {

namespace {

// One laid-out line holds the text as drawn, the index of its underlined character or -1, and the
// width filled in after layout.
struct Line {
    std::wstring text;
    int underline = -1;
    int width = 0;
};

// Removes the '&' prefixes: "&&" stands for '&', "&x" shows x underlined (the last such
// character is the one underlined), a final lone '&' shows nothing.
std::wstring StripPrefixes(std::wstring_view text, int& underline) {
    // For example, "Save && E&xit" gives "Save & Exit" with underline 8, which is the x.
    std::wstring out;
    underline = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'&') {
            out += text[i];
            continue;
        }
        // A trailing '&' is dropped along with the character it would have prefixed, which does
        // not exist.
        if (++i == text.size()) break;
        if (text[i] != L'&') underline = static_cast<int>(out.size());
        out += text[i];
    }
    return out;
}

// Splits at line ends: "\r\n", "\n" and "\r". `underline` moves along to the line holding it.
std::vector<Line> SplitLines(const std::wstring& text, int underline) {
    // Starting with one empty line means text with no line end gives one line, and a trailing line
    // end gives an empty last line. For example, "a\r\nb\n" gives "a", "b" and "".
    std::vector<Line> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (c == L'\r' || c == L'\n') {
            if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
            lines.emplace_back();
            continue;
        }
        // The underline index refers to the whole text, so it is converted to a position within
        // the current line.
        if (static_cast<int>(i) == underline) lines.back().underline = static_cast<int>(lines.back().text.size());
        lines.back().text += c;
    }
    return lines;
}

// Breaks one line between words so that each piece fits `width` where it can; spaces at a
// break are dropped. A word wider than `width` stays whole on a line of its own.
std::vector<Line> BreakWords(const Line& line, int width, FontFace& face) {
    std::vector<Line> out;
    const std::wstring& t = line.text;
    size_t start = 0;
    while (true) {
        // fitEnd stays npos until the first word is taken. That word is taken without measuring,
        // so each piece gets at least one word and the loop always moves forward.
        size_t end = start, fitEnd = std::wstring::npos;
        // Grow word by word while the line still fits.
        while (end < t.size()) {
            size_t wordEnd = end;
            while (wordEnd < t.size() && t[wordEnd] == L' ') ++wordEnd;
            while (wordEnd < t.size() && t[wordEnd] != L' ') ++wordEnd;
            // The measured span includes the spaces before the new word. Suppose "aa bb" measures
            // 40 and "aa bb cc" measures 60 against a width of 50: the piece is "aa bb" and the
            // next one starts at "cc".
            if (fitEnd != std::wstring::npos && face.Width(std::wstring_view(t).substr(start, wordEnd - start)) > width)
                break;
            fitEnd = wordEnd;
            end = wordEnd;
        }
        // This is reached only for an empty line, which yields one empty piece.
        if (fitEnd == std::wstring::npos) fitEnd = t.size();
        Line piece;
        piece.text = t.substr(start, fitEnd - start);
        while (!piece.text.empty() && piece.text.back() == L' ') piece.text.pop_back();
        // The underline is kept only if it falls in the piece's kept text. An underline on a
        // dropped space is lost.
        if (line.underline >= static_cast<int>(start) && line.underline < static_cast<int>(start + piece.text.size()))
            piece.underline = line.underline - static_cast<int>(start);
        out.push_back(std::move(piece));
        start = fitEnd;
        while (start < t.size() && t[start] == L' ') ++start;
        // Spaces at the end of a line do not produce an extra empty piece.
        if (start >= t.size()) break;
    }
    return out;
}

// Shortens a line wider than `width` to its longest beginning that fits with "..." after it.
void EndInEllipsis(Line& line, int width, FontFace& face) {
    // Trims one character at a time, measuring each candidate with the dots added. If nothing
    // fits, the line becomes "..." alone.
    if (face.Width(line.text) <= width) return;
    size_t keep = line.text.size();
    while (keep > 0 && face.Width(line.text.substr(0, keep) + L"...") > width) --keep;
    line.text = line.text.substr(0, keep) + L"...";
    // An underline at or past the cut would land on the dots or beyond, so it is cleared.
    if (line.underline >= static_cast<int>(keep)) line.underline = -1;
}

}  // namespace

}  // namespace platform::gdi

using namespace platform::gdi;

int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format) {
    auto context = FindDC(dc);
    if (!context || !text || !rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A negative count means the text is null-terminated.
    if (count < 0) count = static_cast<int>(std::wcslen(text));
    // With DT_CALCRECT, empty text collapses the rectangle to its top-left corner.
    if (count == 0) {
        if (format & DT_CALCRECT) {
            rect->right = rect->left;
            rect->bottom = rect->top;
        }
        return 0;
    }
    FontFace& face = FaceOf(*context);
    const int lineHeight = face.Height();
    // The width is taken before rect is changed. It drives word breaking, the ellipsis and
    // horizontal alignment.
    const int width = rect->right - rect->left;

    std::wstring_view source(text, static_cast<size_t>(count));
    int underline = -1;
    // With DT_NOPREFIX, '&' characters are kept and nothing is underlined.
    std::wstring shown = (format & DT_NOPREFIX) ? std::wstring(source) : StripPrefixes(source, underline);
    std::vector<Line> lines;
    if (format & DT_SINGLELINE) {
        Line only;
        for (size_t i = 0; i < shown.size(); ++i) {
            // A single line drops line-end characters rather than splitting at them. The underline
            // still refers to indices in shown.
            if (shown[i] == L'\r' || shown[i] == L'\n') continue;
            if (static_cast<int>(i) == underline) only.underline = static_cast<int>(only.text.size());
            only.text += shown[i];
        }
        lines.push_back(std::move(only));
    } else {
        for (Line& l : SplitLines(shown, underline)) {
            if (format & DT_WORDBREAK) {
                for (Line& piece : BreakWords(l, width, face)) lines.push_back(std::move(piece));
            } else {
                lines.push_back(std::move(l));
            }
        }
    }
    int widest = 0;
    for (Line& l : lines) {
        // The ellipsis applies to each line after breaking and before measuring, so alignment and
        // DT_CALCRECT use the shortened width.
        if (format & DT_END_ELLIPSIS) EndInEllipsis(l, width, face);
        l.width = face.Width(l.text);
        widest = std::max(widest, l.width);
    }
    const int textHeight = lineHeight * static_cast<int>(lines.size());

    // DT_CALCRECT measures only and draws nothing. For example, three lines of height 16 give
    // bottom = top + 48.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + widest;
        rect->bottom = rect->top + textHeight;
        return textHeight;
    }

    int top = rect->top;
    // Vertical centring and bottom alignment apply only to single-line text; multi-line text
    // always starts at rect->top.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = rect->bottom - lineHeight;
    }
    // DT_NOCLIP passes no limit, so the lines are not cut to rect.
    const RECT* limit = (format & DT_NOCLIP) ? nullptr : rect;
    // In opaque mode, the box behind each line is filled.
    const bool fillBox = context->Current().backgroundMode == OPAQUE;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        int x = rect->left;
        // A line wider than the rectangle gives an x left of rect->left when centred or
        // right-aligned.
        if (format & DT_CENTER)
            x = rect->left + (width - l.width) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - l.width;
        PaintTextLine(*context, x, top + static_cast<int>(i) * lineHeight, TextLine{l.text, l.underline},
                      limit, fillBox);
    }
    // The returned height includes the vertical offset. For a centred single line of height 16 in
    // a rect 40 high, the offset is 12 and the result is 28.
    return top - rect->top + textHeight;
}
