// A tap on a text where it was drawn, for tests that drive controls and dialogs by what they show.
#pragma once

#include <string>

// Queues a step that, when the script comes to it (what was queued before has settled, so a list
// dropped down by an earlier tap has drawn its rows), taps the middle of where `text` was drawn
// last; the test fails when it was not drawn.
void TapTextWhenShown(const std::wstring& text);
