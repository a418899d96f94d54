// Picking from a picker pop-up as a user does, for the screens' tests: once the pop-up is up,
// the row showing the text is tapped (the first tap selects it, the second picks it).
#pragma once

#include <app/AppContext.h>
#include <app/ScreenManager.h>

#include <screens/lists/PickerPopups.h>

#include <support/element_tap.h>

#include <platform/test/input.h>
#include <platform/test/modal.h>

#include <gtest/gtest.h>

#include <string>

inline void TapPickerRowWhenShown(int pickerId, const std::wstring& text, int taps = 2) {
    for (int tap = 0; tap < taps; ++tap)
        platform::test::Call([pickerId, text] {
            auto* picker = dynamic_cast<PickerPopup*>(g_AppContext.GetScreenManager().GetScreen(pickerId));
            ASSERT_NE(picker, nullptr);
            CeGridView* grid = picker->List();
            for (int row = grid->headerRows; row < grid->firstFooterRow; ++row)
                for (int column = 0; column < grid->columns; ++column)
                    if (CeElement* cell = grid->GetCell(row, column); cell && cell->text.IsEqual(text.c_str())) {
                        TapMiddleOf(*cell);
                        return;
                    }
            ADD_FAILURE() << "not listed";
        });
}
