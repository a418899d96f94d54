/*
 * Builds the pieces the full screens share: the title text style, a picture strip with one text
 * child, a list grid that fills the screen, and the menu-bar button sets of list and editing
 * screens. It also sends the screen manager back or into a refresh, passing kKeepEditorInput
 * whenever an editing screen is the target so that its typed input survives.
 */
#include "screens/lists/ListScreenParts.h"

#include <app/AppContext.h>
#include <app/MainFrame.h>
#include <app/ScreenIds.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>

#include <framework/CeBackgroundWnd.h>
#include <framework/CeElementPanel.h>
#include <framework/CeInPlaceEdit.h>

#include <platform/shell.h>
#include <platform/window.h>

CeTextStyle MakeTitleTextStyle() {
    CeTextStyle style;
    style.font = g_AppContext.GetFontSet().GetFont(1);
    style.textColor = 0;
    style.opaque = 0;
    return style;
}

void BuildStrip(CeCompositeElement& strip, CeTextStyle& stripStyle, CeTextStyle& textStyle, const wchar_t* picture,
                UINT textId, CeInputTarget* listener) {
    const LONG s = g_DisplayState.displayScale;
    strip.bounds.Set(0, 0, 232 * s, 18 * s);
    // The text and frame rectangles start equal to the bounds. The child's text rectangle is then
    // inset 8 units on the left, 4 on the right and 1 at top and bottom.
    strip.textRect = strip.bounds;
    strip.frameRect = strip.bounds;
    strip.style = &stripStyle;
    strip.imageName = picture;
    strip.SetChildCount(1);
    CeElement* text = strip.GetChild(0);
    text->style = &textStyle;
    text->bounds = strip.bounds;
    text->textRect = strip.bounds;
    text->textRect.InflateRect(-8 * s, -1 * s, -4 * s, -1 * s);
    // A text id of 0 leaves the strip blank instead of loading a string.
    text->text = textId ? LoadLocalizedString(textId) : CeString();
    strip.SetListener(listener);
}

void SizeScreenGrid(CeGridView& grid, const std::vector<int>& columnWidths, int reserved) {
    const LONG s = g_DisplayState.displayScale;
    // Example at scale 1, with a work area 320 high and the default 100 reserved: (320 - 100) / 12
    // = 18 rows.
    SetUpListGrid(grid, (g_WorkAreaHeight - reserved * s) / (12 * s), static_cast<int>(columnWidths.size()), 1, 0,
                  columnWidths);
}

void EmptyPanel(CeElementPanel* panel) {
    if (panel) panel->RemoveAllElements();
}

void ShowListScreenButtons(bool active) {
    if (!g_MainFrame) return;
    MainFrame& frame = *g_MainFrame;
    frame.ShowNewMenuButton(active);
    frame.ShowGoToMenuButton(active);
    frame.ShowSecondSpacerButton(active);
    frame.ShowHelpButton(active);
    frame.ShowSpacerButton(active);
    frame.ShowCancelButton(active);
    frame.ShowEditItemButton(active);
    frame.ShowNewItemButton(active);
    frame.ShowDeleteButton(active);
    // The program menu button stays shown even when the screen is inactive.
    frame.ShowMainMenuButton(true);
    frame.ShowEditMenu(false);
    SHDoneButton(frame.GetHandle(), 2);
}

void ShowEditScreenButtons(bool active) {
    if (!g_MainFrame) return;
    MainFrame& frame = *g_MainFrame;
    frame.ShowNewItemButton(active);
    frame.ShowSaveButton(active);
    frame.ShowDeleteButton(active);
    frame.ShowCancelButton(active);
    frame.ShowSpacerButton(active);
    frame.ShowSecondSpacerButton(active);
    frame.ShowHelpButton(active);
    frame.ShowEditMenu(active);
    SHDoneButton(frame.GetHandle(), 1);
}

void LowerInputPanel() { SHSipPreference(g_BackgroundWindow, SIP_DOWN); }

void GoBackKeepingEditor(int code, bool flag) {
    ScreenManager& screens = g_AppContext.GetScreenManager();
    if (screens.IsPreviousScreenEditor())
        screens.ShowScreen(ScreenManager::kNoScreen, ScreenManager::kBack, ScreenManager::kKeepEditorInput, false);
    else
        screens.ShowScreen(ScreenManager::kNoScreen, ScreenManager::kBack, code, flag);
}

void RefreshCurrentKeepingEditor() {
    ScreenManager& screens = g_AppContext.GetScreenManager();
    // The role check looks at the current screen's id, while GoBackKeepingEditor asks about the
    // previous screen.
    const bool editor = ScreenHasRole(screens.GetCurrentScreenId(), kEditsRecord);
    screens.RefreshCurrentScreen(editor ? ScreenManager::kKeepEditorInput : 0, false);
}
