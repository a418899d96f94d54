/*
 * Splits an edit's text into display lines and maps between character positions and pixels with
 * GDI text extents in the font selected into the given device context. BreakLines cuts the text at
 * line breaks and, when wrapping, after the last blank that fits, with Fit and WrapParagraph doing
 * the measuring. TextWidth, LineOf and PositionAtX work on the resulting lines, which run in
 * ascending order and never overlap.
 */
#include "controls/edit_lines.h"

#include <platform/gdi.h>

#include <algorithm>

namespace platform::controls {

namespace {

// How many characters of text[start, end) fit in `width` pixels (at least one).
std::size_t Fit(HDC dc, const std::wstring& text, std::size_t start, std::size_t end, int width) {
    INT fit = 0;
    SIZE size;
    // GetTextExtentExPointW reports in `fit` how many characters fit in `width`.
    GetTextExtentExPointW(dc, text.c_str() + start, static_cast<int>(end - start), width, &fit, nullptr, &size);
    // At least one character is taken even when a single character is wider than the line, so
    // wrapping always moves forward.
    return std::max<std::size_t>(1, static_cast<std::size_t>(fit));
}

void WrapParagraph(HDC dc, const std::wstring& text, std::size_t start, std::size_t end, int width,
                   std::vector<EditLine>& lines) {
    while (start < end) {
        std::size_t fit = Fit(dc, text, start, end, width);
        // The rest fits, and the loop's final push below adds it.
        if (start + fit >= end) break;
        std::size_t breakAt = start + fit;
        // Break after the last blank that fits; blanks right at the break stay on this line.
        std::size_t blank = text.rfind(L' ', breakAt);
        // A blank before `start` belongs to an earlier line; without a blank on this line, the
        // break falls inside the word.
        if (blank != std::wstring::npos && blank >= start) {
            breakAt = blank + 1;
            while (breakAt < end && text[breakAt] == L' ') ++breakAt;
        }
        lines.push_back(EditLine{start, breakAt});
        start = breakAt;
    }
    // An empty paragraph still adds a line [start, start), so empty lines get a row.
    lines.push_back(EditLine{start, end});
}

}  // namespace

std::vector<EditLine> BreakLines(HDC dc, const std::wstring& text, bool multiline, bool wrap, int width) {
    std::vector<EditLine> lines;
    if (!multiline) {
        // A single-line edit gets one line over the whole text, line breaks included.
        lines.push_back(EditLine{0, text.size()});
        return lines;
    }
    std::size_t start = 0;
    for (;;) {
        std::size_t newline = text.find(L'\n', start);
        std::size_t end = newline == std::wstring::npos ? text.size() : newline;
        // Only a CR directly before the LF is dropped; a CR at the end of the text with no LF
        // after it stays part of the line.
        std::size_t lineEnd = (end > start && text[end - 1] == L'\r' && newline != std::wstring::npos) ? end - 1 : end;
        if (wrap && width > 0) WrapParagraph(dc, text, start, lineEnd, width, lines);
        else lines.push_back(EditLine{start, lineEnd});
        if (newline == std::wstring::npos) break;
        // Text ending in a line break goes round once more and adds an empty last line, where a
        // caret after that break stands.
        start = newline + 1;
    }
    return lines;
}

int TextWidth(HDC dc, const std::wstring& text, std::size_t start, std::size_t end) {
    if (end <= start) return 0;
    SIZE size{0, 0};
    GetTextExtentPoint32W(dc, text.c_str() + start, static_cast<int>(end - start), &size);
    return size.cx;
}

std::size_t LineOf(const std::vector<EditLine>& lines, std::size_t position) {
    std::size_t index = 0;
    // Relies on the lines being in ascending order: the last line that starts at or before the
    // position wins, so a boundary goes to the next line.
    for (std::size_t i = 0; i < lines.size() && lines[i].start <= position; ++i) index = i;
    return index;
}

std::size_t PositionAtX(HDC dc, const std::wstring& text, const EditLine& line, int x) {
    std::size_t count = line.end - line.start;
    if (count == 0 || x <= 0) return line.start;
    std::vector<INT> extents(count);
    SIZE size;
    // With a maximum width of 0, extents[i] receives the width from the line's start through
    // character i.
    GetTextExtentExPointW(dc, text.c_str() + line.start, static_cast<int>(count), 0, nullptr, extents.data(), &size);
    int left = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // x is compared with the middle of character i, rounded up. Example: 8-pixel characters
        // and x 11: the first middle is (0 + 8 + 1) / 2 = 4, then (8 + 16 + 1) / 2 = 12, and 11 <
        // 12 gives start + 1.
        if (x < (left + extents[i] + 1) / 2) return line.start + i;
        left = extents[i];
    }
    return line.end;
}

}  // namespace platform::controls
