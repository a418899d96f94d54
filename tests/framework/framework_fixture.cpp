/*
 * These are the fixture's shared pieces. Each test starts with scripted input cleared and the
 * display at scale 1, and ends with its windows destroyed. ScreenPicture turns screen pixels into
 * rows of legend letters. RecordingTarget sends every callback through Note, which logs the call
 * with the element's index and returns the answer set for it. RecordingMainWindow::UpdateEditMenu
 * records the focused window's class and its selection.
 */
#include "framework_fixture.h"

#include <platform/controls.h>
#include <platform/input.h>
#include <platform/test/input.h>
#include <platform/test/screen.h>
#include <platform/window.h>

namespace framework_test {

void FrameworkTest::SetUp() {
    // Input an earlier test scripted but did not use is dropped before this test's windows exist.
    platform::test::ClearInput();
    UseScale(1);
}

void FrameworkTest::TearDown() { windows_.Destroy(); }

// Rows run top to bottom with a newline after each. Pixel (x, y) is at (y - top) * (width + 1) +
// (x - left).
std::string ScreenPicture(const RECT& area, const std::map<COLORREF, char>& legend) {
    std::string rows;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            auto found = legend.find(platform::test::PixelAt(x, y));
            rows += found == legend.end() ? '?' : found->second;
        }
        rows += '\n';
    }
    return rows;
}

bool RecordingTarget::Note(const char* what, int x, int y, CeElement* element) {
    // The index stays -1 for an element not in `elements`, such as nullptr. If an element is
    // listed twice, its last index wins.
    int index = -1;
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i] == element) index = static_cast<int>(i);
    log.push_back(std::string(what) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                  std::to_string(index));
    auto answer = answers.find(what);
    // An operation with no entry in `answers` returns true.
    return answer == answers.end() || answer->second;
}

bool RecordingTarget::OnPenDown(WPARAM, int x, int y, CeElement* element) { return Note("down", x, y, element); }
bool RecordingTarget::OnPenUp(WPARAM, int x, int y, CeElement* element, int) { return Note("up", x, y, element); }
bool RecordingTarget::OnActivate(WPARAM, int x, int y, CeElement* element) { return Note("activate", x, y, element); }
bool RecordingTarget::OnContextMenu(WPARAM, int x, int y, CeElement* element) { return Note("menu", x, y, element); }
// The vertical flag goes where x does and 0 goes where y does, which gives lines like "scrolled 1
// 0 1".
void RecordingTarget::OnScrolled(CeElement* element, bool vertical) { Note("scrolled", vertical, 0, element); }

void RecordingMainWindow::UpdateEditMenu() {
    HWND focus = GetFocus();
    wchar_t className[64] = {};
    // With no focus the class name stays empty, start and end stay 0, and the line is " none".
    if (focus) GetClassNameW(focus, className, 64);
    DWORD start = 0, end = 0;
    if (focus) SendMessageW(focus, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    std::string line;
    for (const wchar_t* c = className; *c; ++c) line += static_cast<char>(*c);
    // Equal start and end mean no selection. Otherwise the range is written as "start-end", for
    // example "Edit 0-3".
    editMenuUpdates.push_back(line + (start == end ? " none" : " " + std::to_string(start) + "-" + std::to_string(end)));
}

}  // namespace framework_test
