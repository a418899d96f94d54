// With the real window the clipboard is the desktop's (here on SDL's dummy video driver, whose
// clipboard SDL keeps itself).
#include <platform/clipboard.h>
#include <platform/display.h>
#include <platform/controls.h>
#include <platform/input.h>
#include <platform/queue.h>
#include <platform/runtime.h>
#include <platform/test/input.h>
#include <platform/window.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// SetUp points SDL at its dummy video driver before the display starts, since SDL picks its driver
// when video starts. TearDown starts the display again with default options, so the next test does
// not inherit these.
class DesktopClipboard : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_TRUE(platform::StartDisplay(platform::DisplayOptions{1, false, 1}));
    }
    void TearDown() override { platform::StartDisplay(platform::DisplayOptions{}); }
};

TEST_F(DesktopClipboard, TextGoesToTheDesktopAndComesFromIt) {
    const wchar_t text[] = L"12.50 \u20ac";
    auto block = static_cast<wchar_t*>(LocalAlloc(LPTR, sizeof text));
    std::memcpy(block, text, sizeof text);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    ASSERT_EQ(SetClipboardData(CF_UNICODETEXT, block), block);
    CloseClipboard();
    // SDL hands back a newly allocated UTF-8 copy, which must be released through SDL_free.
    char* desktop = SDL_GetClipboardText();
    EXPECT_STREQ(desktop, "12.50 \xE2\x82\xAC");
    SDL_free(desktop);

    // Another program puts text on the desktop's clipboard.
    SDL_SetClipboardText("from elsewhere");
    // Text placed directly on SDL's clipboard counts as available without this layer's clipboard
    // being opened.
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(GetClipboardData(CF_UNICODETEXT))), L"from elsewhere");
    EXPECT_STREQ(static_cast<const char*>(GetClipboardData(CF_TEXT)), "from elsewhere");
    // Emptying the clipboard also clears the desktop's text, so after closing nothing is
    // available.
    EmptyClipboard();
    CloseClipboard();
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
}

// Control-C and control-V on the desktop's keyboard copy and paste in an edit control.
TEST_F(DesktopClipboard, TheKeyboardCopiesAndPastesThroughTheDesktop) {
    HWND edit = CreateWindowExW(0, L"EDIT", L"Hello world", WS_VISIBLE | WS_POPUP, 0, 40, 200, 20, nullptr, nullptr,
                                nullptr, nullptr);
    SetFocus(edit);
    // Selects characters 6 to 11, the word "world".
    SendMessageW(edit, EM_SETSEL, 6, 11);
    // Queues a key-down and then a key-up with left control held. Both events carry the same key
    // and modifier, because only the type changes between the pushes.
    auto press = [](SDL_Keycode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        event.key.keysym.mod = KMOD_LCTRL;
        SDL_PushEvent(&event);
        event.type = SDL_KEYUP;
        SDL_PushEvent(&event);
    };
    press(SDLK_c);
    // Runs the queued events until none remain, so the copy has happened before SDL's clipboard is
    // read.
    platform::test::PumpUntilIdle();
    char* desktop = SDL_GetClipboardText();
    EXPECT_STREQ(desktop, "world");
    SDL_free(desktop);
    SDL_SetClipboardText("there");
    // The selection is set again so that the paste replaces exactly "world".
    SendMessageW(edit, EM_SETSEL, 6, 11);
    press(SDLK_v);
    platform::test::PumpUntilIdle();
    wchar_t text[32];
    GetWindowTextW(edit, text, 32);
    EXPECT_EQ(std::wstring(text), L"Hello there");
    DestroyWindow(edit);
}

}  // namespace
