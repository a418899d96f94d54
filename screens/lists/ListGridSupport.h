// What the lists of this folder share: their row styles (a light green and a white variant,
// each plain and selected, chosen by the parity of the row), the tap-and-hold menu tracked at the pen, and the ending of a picker pop-up by the program.
#pragma once

#include <framework/CeGridView.h>
#include <framework/CeTextStyle.h>

#include "screens/accounts/ListHelpers.h"

#include <platform/types.h>

#include <functional>
#include <initializer_list>

// Light green, white, the selection blue, the header grey and the lists' dark blue text.
inline constexpr COLORREF kRowGreen = 0xC0FFC0;
inline constexpr COLORREF kRowWhite = 0xFFFFFF;
inline constexpr COLORREF kRowSelected = 0xFF8040;
inline constexpr COLORREF kHeaderGrey = 0xD0D0D0;
inline constexpr COLORREF kListBlueText = 0xC00000;

// The four body styles of a list: index 0 green, 1 white, plain or selected (white text on the
// selection blue).
struct ListRowStyles {
    // Font 0 of the font set, filled, with the text colour, alignment and shape (side lines)
    // given; the line colour is `lineColor`.
    void Build(COLORREF textColor, LONG alignment, LONG shape, COLORREF lineColor = 0);
    // The style of a row of that parity ((top record + grid row) mod 2).
    CeTextStyle* For(int parity, bool selected) { return selected ? &selected_[parity & 1] : &body_[parity & 1]; }

    CeTextStyle body_[2];
    CeTextStyle selected_[2];
};

// A filled style in font 0 of the font set.
CeTextStyle MakeListStyle(COLORREF fill, COLORREF textColor, LONG alignment, LONG shape, COLORREF lineColor = 0);

// The records a page of the grid shows: its body rows over its rows per record.
int VisibleRecords(const CeGridView& grid);

// Tracks the hold menu of a list owned by the grid's panel window at the point a grid hands
// to OnContextMenu (moved right by the panel's left edge), centred and bottom-aligned, with
// the items `enabled` enabled and the items `grayed` grayed. Returns the chosen item, 0 when
// nothing was chosen or there is no menu.
UINT TrackListHoldMenu(CeGridView& grid, HMENU menu, int x, int y, std::initializer_list<UINT> enabled,
                       std::initializer_list<UINT> grayed);

// Ends the running pop-up of the picker screen `screenId` (its panel 0) by the program
// (CeElementPanel::kPopupEndedByProgram, which no caller takes for a choice); nothing when it
// runs none.
void EndPickerByProgram(int screenId);
// Ends the pop-up the grid's panel runs with the grid's selected record index; nothing when
// its panel runs none.
void EndPickerWithSelection(CeGridView& grid);

// Runs `action` now or, when the grid's panel runs a pop-up, once that pop-up has ended and
// given the focus back: what the hold menu of a picker opens (an edit screen) keeps the focus
// it takes.
void RunWhenPopupEnded(const CeGridView& grid, std::function<void()> action);
// Runs the action RunWhenPopupEnded put off, if any; the picker hosts call it when their run
// has ended.
void RunDeferredPopupAction();
