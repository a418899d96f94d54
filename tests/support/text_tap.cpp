/*
 * Queues a step that finds a text where it was last drawn and taps its middle.
 */
#include "support/text_tap.h"

#include <platform/test/input.h>
#include <platform/test/screen.h>
#include <platform/utf16.h>

#include <gtest/gtest.h>

void TapTextWhenShown(const std::wstring& text) {
    platform::test::Call([text] {
        const auto drawn = platform::test::FindDrawnText(text);
        // A failed assertion leaves only this lambda, so the tap is skipped.
        ASSERT_TRUE(drawn) << platform::ToUtf8(text) << " is not shown";
        platform::test::Tap((drawn->rect.left + drawn->rect.right) / 2, (drawn->rect.top + drawn->rect.bottom) / 2);
    });
}
