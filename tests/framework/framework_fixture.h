// The fixture of the framework's window tests: a headless display at the scale the test asks
// for with the display state to match, element panels on it, a listener that records what its
// elements hand it, and pixels of the screen as text.
#pragma once

#include "framework/CeElementPanel.h"
#include "framework/CeInputTarget.h"
#include "framework/CeMainWindow.h"
#include "framework/CeWnd.h"

#include <support/work_area_windows.h>

#include <platform/types.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace framework_test {

class FrameworkTest : public ::testing::Test {
protected:
    // Forgets input an earlier test scripted and did not use, then UseScale(1).
    void SetUp() override;
    void TearDown() override;

    // Restarts the display at scale 1 or 2 with the input panel down, and sets the work area and
    // the display state for it.
    void UseScale(int scale) { windows_.UseScale(scale); }
    // A visible element panel at `screen` (screen coordinates), destroyed with the test. Like
    // the program's panels it is a window of the background window, which covers the work
    // area as the window of a main window there (and is g_BackgroundWindow).
    CeElementPanel* MakePanel(const RECT& screen) { return windows_.MakePanel(screen); }
    HWND Background() const { return windows_.Background(); }
    // The top of the work area in screen coordinates.
    int WorkTop() const { return windows_.WorkTop(); }
    // Dispatches until the queue and the scripted input are used up.
    static void Pump() { WorkAreaWindows::Pump(); }

private:
    WorkAreaWindows windows_;
};

// The screen pixels of `area` as rows of characters by `legend` ('?' for other colours).
std::string ScreenPicture(const RECT& area, const std::map<COLORREF, char>& legend);

// Records every call that reaches it as a line ("down 12 7 0" ...) with the element's index
// from `elements`; each operation answers what `answers` says (true unless set).
class RecordingTarget : public CeInputTarget {
public:
    std::vector<std::string> log;
    std::vector<CeElement*> elements;
    std::map<std::string, bool> answers;

    bool OnPenDown(WPARAM keyFlags, int x, int y, CeElement* element) override;
    bool OnPenUp(WPARAM keyFlags, int x, int y, CeElement* element, int reserved) override;
    bool OnActivate(WPARAM keyFlags, int x, int y, CeElement* element) override;
    bool OnContextMenu(WPARAM keyFlags, int x, int y, CeElement* element) override;
    void OnScrolled(CeElement* element, bool vertical) override;

private:
    bool Note(const char* what, int x, int y, CeElement* element);
};

// A main window that records what the framework asks of it, registered as g_MainWindow for
// its lifetime: the keys handed on, the entry kinds started, and, for each Edit menu update,
// the class of the window that had the focus and its selection ("Edit 0-3", "Edit none").
class RecordingMainWindow : public CeWnd, public CeMainWindow {
public:
    RecordingMainWindow() { g_MainWindow = this; }
    ~RecordingMainWindow() override { g_MainWindow = nullptr; }

    std::vector<WPARAM> keys;
    std::vector<EntryKind> entries;
    std::vector<std::string> editMenuUpdates;

    void ForwardKeyDown(WPARAM key, UINT, UINT, bool&) override { keys.push_back(key); }
    void StartNewEntry(EntryKind kind) override { entries.push_back(kind); }
    void UpdateEditMenu() override;
    HWND GetMainWindowHandle() const override { return hwnd_; }
};

}  // namespace framework_test
