// Rectangle arithmetic: what SubtractRect leaves of a rectangle.
#include <platform/rect.h>

#include <gtest/gtest.h>

namespace {

TEST(RectTest, SubtractRectCutsOnlyWhatLeavesOneRectangle) {
    const RECT from{10, 10, 50, 30};
    struct Case {
        const char* what;
        RECT cut;
        RECT want;
        BOOL result;
    };
    const Case cases[] = {
        {"the left part, cut reaching past it", {0, 0, 20, 40}, {20, 10, 50, 30}, TRUE},
        {"the right part", {40, 10, 60, 30}, {10, 10, 40, 30}, TRUE},
        {"the top part", {10, 0, 50, 15}, {10, 15, 50, 30}, TRUE},
        {"the bottom part", {0, 25, 99, 99}, {10, 10, 50, 25}, TRUE},
        {"a hole in the middle: unchanged", {20, 15, 30, 20}, from, TRUE},
        {"a band through the middle: unchanged", {20, 0, 30, 99}, from, TRUE},
        {"a corner: unchanged", {0, 0, 20, 20}, from, TRUE},
        {"nothing in common: unchanged", {60, 60, 70, 70}, from, TRUE},
        {"all of it", {0, 0, 99, 99}, {0, 0, 0, 0}, FALSE},
        {"exactly all of it", from, {0, 0, 0, 0}, FALSE},
    };
    for (const Case& c : cases) {
        // Starting from {1, 1, 1, 1} rather than zero means a call that never writes `dest` shows
        // up as a mismatch.
        RECT dest{1, 1, 1, 1};
        EXPECT_EQ(SubtractRect(&dest, &from, &c.cut), c.result) << c.what;
        EXPECT_TRUE(EqualRect(&dest, &c.want)) << c.what << ": " << dest.left << "," << dest.top << ","
                                               << dest.right << "," << dest.bottom;
    }
    // A zero-width source counts as nothing left, even though the cut lies elsewhere.
    RECT empty{5, 5, 5, 9}, dest{};
    EXPECT_FALSE(SubtractRect(&dest, &empty, &from)) << "an empty rectangle leaves nothing";
}

}  // namespace
