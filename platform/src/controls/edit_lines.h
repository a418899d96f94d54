// How an edit control's text falls into lines and where each character stands, measured with the
// font selected into a device context.
#pragma once

#include <platform/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace platform::controls {

struct EditLine {
    std::size_t start = 0;
    std::size_t end = 0;  // the line's characters end here; a line break after it is not part of it
};

// The lines of `text`. One line for a single-line edit; otherwise a line for each line break
// ("\r\n" or "\n") and, with `wrap`, further breaks after the last blank that fits in `width`
// (inside a word when a word alone is wider). Never empty.
std::vector<EditLine> BreakLines(HDC dc, const std::wstring& text, bool multiline, bool wrap, int width);

// The width in pixels of text[start, end).
int TextWidth(HDC dc, const std::wstring& text, std::size_t start, std::size_t end);

// The index of the line holding `position` (a position where one line ends and the next begins
// belongs to the next).
std::size_t LineOf(const std::vector<EditLine>& lines, std::size_t position);

// The character boundary of `line` nearest to `x` pixels from the line's start.
std::size_t PositionAtX(HDC dc, const std::wstring& text, const EditLine& line, int x);

}  // namespace platform::controls
