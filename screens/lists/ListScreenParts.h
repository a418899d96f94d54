// What the full screens of this folder share: the title and bottom strips, the sizing of a
// list that fills the screen, emptying a borrowed panel, the menu-bar buttons of a list screen
// and of an editing screen, lowering the input panel, and the way back from a
// screen that edited or replaced something (with code 0x8000 to an editing screen, so that it
// keeps what the user typed there).
#pragma once

#include <framework/CeCompositeElement.h>
#include <framework/CeGridView.h>
#include <framework/CeTextStyle.h>

#include "screens/accounts/ListHelpers.h"

#include <platform/types.h>

#include <vector>

class CeElementPanel;
class CeInputTarget;

// The title text style (font 1, black, no fill) the strips' texts are drawn in.
CeTextStyle MakeTitleTextStyle();
// A strip of 232 x 18 units with the picture and one child showing the text (none for 0);
// the listener takes its taps.
void BuildStrip(CeCompositeElement& strip, CeTextStyle& stripStyle, CeTextStyle& textStyle, const wchar_t* picture,
                UINT textId, CeInputTarget* listener);
// The grid of a list screen: n = (H - reserved) / 12 rows (reserved in layout units, 100 by
// default) under a header row 15 high, the given column widths (pixels), W - 8 wide; the cell
// rectangles reset.
void SizeScreenGrid(CeGridView& grid, const std::vector<int>& columnWidths, int reserved = 100);
// Empties the panel (nothing for none).
void EmptyPanel(CeElementPanel* panel);

// The menu-bar buttons of a list screen (New menu, Go-to menu, spacers, Help, Cancel, Edit
// item, New item, Delete), shown when active; the program menu shown, the Edit menu hidden,
// the title-bar OK button in list mode.
void ShowListScreenButtons(bool active);
// The buttons of an editing screen (New item, Save, Delete, Cancel, spacers, Help, Edit menu),
// the title-bar OK button in edit mode.
void ShowEditScreenButtons(bool active);
// Lowers the input panel for the background window.
void LowerInputPanel();
// Goes back: with ScreenManager::kKeepEditorInput and flag 0 when the screen to go back to is
// an editing screen, else with `code` and `flag`.
void GoBackKeepingEditor(int code, bool flag);
// Shows the current screen again after a change of a list it may show: with
// ScreenManager::kKeepEditorInput and flag 0 when it is an editing screen, else with code 0
// and flag 0.
void RefreshCurrentKeepingEditor();
