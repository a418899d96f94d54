/*
 * Starts the display at a scale, publishes its work area to the globals and display state, and
 * keeps one frame and background window over it for panels. UseScale must come first, since
 * MakePanel reads workTop_ and the background window.
 */
#include "work_area_windows.h"

#include <context/DisplayState.h>

#include <framework/CeBackgroundWnd.h>

#include <platform/display.h>
#include <platform/shell.h>
#include <platform/test/input.h>
#include <platform/window.h>

#include <gtest/gtest.h>

void WorkAreaWindows::UseScale(int scale) {
    ASSERT_TRUE(platform::StartDisplay({scale, true, 0}));
    // The input panel outlives the display; an earlier test may have left it up.
    SIPINFO sip{};
    sip.cbSize = sizeof(sip);
    sip.fdwFlags = SIPF_OFF;
    ASSERT_TRUE(SHSipInfo(SPI_SETSIPINFO, 0, &sip, 0));
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    g_WorkAreaWidth = area.right;
    g_WorkAreaHeight = area.bottom;
    g_DisplayState.Reset();
    workTop_ = area.top;
    const int height = area.bottom - area.top;
    // The frame is made once; later calls at another scale only move both windows to the new work
    // area.
    if (!frame_.GetHandle()) {
        ASSERT_TRUE(frame_.CreateAt(nullptr, nullptr, 0, area.top, area.right, height, L"Frame", WS_VISIBLE, 0, 0));
        ASSERT_TRUE(background_.CreateAt(nullptr, frame_.GetHandle(), 0, 0, area.right, height, nullptr, WS_VISIBLE, 0, 0));
    } else {
        MoveWindow(frame_.GetHandle(), 0, area.top, area.right, height, TRUE);
        MoveWindow(background_.GetHandle(), 0, 0, area.right, height, TRUE);
    }
    g_BackgroundWindow = background_.GetHandle();
}

CeElementPanel* WorkAreaWindows::MakePanel(const RECT& screen) {
    panels_.push_back(std::make_unique<CeElementPanel>());
    CeElementPanel* panel = panels_.back().get();
    RECT inBackground = screen;
    // Panels are children of the background, which sits at workTop_, so a screen rect at top 60
    // with workTop_ 26 becomes top 34.
    OffsetRect(&inBackground, 0, -workTop_);
    EXPECT_TRUE(panel->Create(nullptr, background_.GetHandle(), inBackground, L"Panel", WS_VISIBLE, 0, 0));
    return panel;
}

void WorkAreaWindows::Destroy() {
    panels_.clear();
    // Without a frame nothing was made, so g_BackgroundWindow is left as it is.
    if (!frame_.GetHandle()) return;
    DestroyWindow(frame_.GetHandle());
    g_BackgroundWindow = nullptr;
}

void WorkAreaWindows::Pump() { platform::test::PumpUntilIdle(); }
