// The first screen as the program paints it, at both scales: the product name in the task bar
// at the top, the menu bar's New button at the bottom, and the program's own --screenshot.
#include "shell_fixture.h"

#include <app/MainFrame.h>

#include <platform/display.h>
#include <platform/test/screen.h>
#include <platform/window.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace shell_test {
namespace {

// Each test runs once per display scale (1 and 2, from the instantiation below), so every expected
// pixel is a layout number times s.
class FirstScreenTest : public ShellTest, public ::testing::WithParamInterface<int> {};

// True only when box lies wholly within area; edges that coincide still count as inside.
bool Inside(const RECT& box, const RECT& area) {
    return box.left >= area.left && box.right <= area.right && box.top >= area.top && box.bottom <= area.bottom;
}

TEST_P(FirstScreenTest, TheTaskBarNamesTheProgramAndTheMenuBarStandsAtTheBottom) {
    const int s = GetParam();
    ASSERT_TRUE(platform::StartDisplay({s, true, 0}));
    platform::test::ClearDrawnTexts();
    ASSERT_TRUE(Start());
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // The task bar takes the top 26 layout units, so at scale 2 the work area starts at y 52.
    EXPECT_EQ(work.top, 26 * s);

    const auto title = platform::test::FindDrawnText(L"Orvik Pursa");
    ASSERT_TRUE(title.has_value());
    // The task bar's left part: x from 0 to 120*s, y from 0 down to the work area's top.
    EXPECT_TRUE(Inside(title->rect, RECT{0, 0, 120 * s, work.top})) << "at the left of the task bar";

    const auto newButton = platform::test::FindDrawnText(L"New");
    ASSERT_TRUE(newButton.has_value());
    RECT bar{};
    GetWindowRect(g_MainMenuBar->GetHandle(), &bar);
    // 320*s is the full screen height, the same height the screenshot test below expects.
    EXPECT_EQ(bar.bottom, 320 * s) << "the menu bar closes the screen";
    EXPECT_TRUE(Inside(newButton->rect, RECT{0, bar.top, 60 * s, bar.bottom})) << "New opens the bar";
    EXPECT_FALSE(platform::test::FindDrawnText(L"Edit").has_value()) << "the Edit button waits for a screen";
}

INSTANTIATE_TEST_SUITE_P(BothScales, FirstScreenTest, ::testing::Values(1, 2));

// The width and height of a PNG file from its header.
std::pair<int, int> PngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), 24);
    // Joins four bytes big-endian: a PNG keeps its width at byte 16 and its height at byte 20,
    // after the 8-byte signature and the IHDR chunk's length and type.
    auto word = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
    // A missing or short file leaves the header zeroed, so the size comes back as (0, 0) and the
    // expectation fails without a crash.
    return {word(16), word(20)};
}

TEST_F(ShellTest, TheProgramWritesItsFirstScreen) {
    const std::filesystem::path device = FreshFolder("screenshot-");
    for (int scale : {1, 2}) {
        const std::filesystem::path shot = device / ("first-" + std::to_string(scale) + ".png");
        // PURSA_PROGRAM must be a string literal, since it is pasted between the two quoted
        // pieces.
        const std::string command = "PURSA_DEVICE_ROOT='" + device.string() + "' '" PURSA_PROGRAM "' --scale " +
                                    std::to_string(scale) + " --screenshot '" + shot.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        // For example, 240 by 320 at scale 1 and 480 by 640 at scale 2.
        EXPECT_EQ(PngSize(shot), std::make_pair(240 * scale, 320 * scale));
    }
}

}  // namespace
}  // namespace shell_test
