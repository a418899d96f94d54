// A tap on an element where it stands on the screen, and what the in-place editor holds, for
// tests that drive panels and screens.
#pragma once

#include <framework/CeElement.h>

#include <string>

// Queues a tap (pen down and up) in the middle of the element's bounds, mapped from its panel
// to the screen; it is taken when the queue is next pumped or a modal loop next waits.
void TapMiddleOf(const CeElement& element);

// The text the shared in-place editor holds while it edits a field, without the blanks around
// it (an empty field opens with one).
std::wstring EditorText();
