// The answers a test stated for modal things, and the record of what they asked, as the layer's
// message boxes, menus and dialogs use them (see platform/test/modal.h).
#pragma once

#include <platform/test/modal.h>

#include <cstddef>
#include <optional>

namespace platform::harness {

// Each Take removes and returns the next answer of its kind, if any. Each Record adds a record
// and returns its index, by which the result is filled in when the modal thing ends (a record
// cleared meanwhile is left alone).
std::optional<int> TakeMessageBoxAnswer();
std::size_t RecordMessageBox(test::MessageBoxRecord record);
void FinishMessageBox(std::size_t index, int result, bool answered);

std::optional<UINT> TakePopupMenuAnswer();
std::size_t RecordPopupMenu(test::PopupMenuRecord record);
void FinishPopupMenu(std::size_t index, UINT result, bool answered);

std::optional<test::DialogAnswer> TakeDialogAnswer();
std::size_t RecordDialog(test::DialogRecord record);
void FinishDialog(std::size_t index, INT_PTR result, bool answered);

}  // namespace platform::harness
