// Selecting a list's record by its object id, as the list grids of this folder do when they
// are laid out with a stored id.
#pragma once

#include "screens/lists/ListGridSupport.h"

#include <framework/CeGridView.h>

#include <platform/types.h>

#include <algorithm>

// Selects the first of the `count` records (`recordAt(position)`, which may give null) whose
// object id is `id`, and scrolls it to the last visible row when it lies below the first page.
// With none, no row is selected and the list is at its top. Returns the position, or -1.
template <class RecordAt>
int SelectRecordWithId(CeGridView& grid, int count, DWORD id, RecordAt recordAt) {
    grid.topRecord = 0;
    grid.selectedRecord = -1;
    for (int position = 0; position < count; ++position) {
        const auto* record = recordAt(position);
        if (!record || record->objectId != id) continue;
        grid.selectedRecord = position;
        grid.topRecord = std::max(0, position - VisibleRecords(grid) + 1);
        return position;
    }
    return -1;
}
