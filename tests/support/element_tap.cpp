/*
 * Taps an element's middle in screen coordinates and reads the shared in-place editor's text,
 * trimmed of blanks.
 */
#include "element_tap.h"

#include <framework/CeInPlaceEdit.h>

#include <platform/test/input.h>
#include <platform/window.h>

void TapMiddleOf(const CeElement& element) {
    RECT at = element.bounds;
    element.MapFromPanel(at, false);
    platform::test::Tap((at.left + at.right) / 2, (at.top + at.bottom) / 2);
}

std::wstring EditorText() {
    wchar_t text[2048] = {};
    GetWindowTextW(CeInPlaceEdit::GetShared()->GetHandle(), text, 2048);
    const std::wstring held = text;
    // For "  ab ", first is 2 and last is 3, giving "ab"; text that is all blanks gives an empty
    // string.
    const size_t first = held.find_first_not_of(L' '), last = held.find_last_not_of(L' ');
    return first == std::wstring::npos ? std::wstring() : held.substr(first, last - first + 1);
}
