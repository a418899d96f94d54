/*
 * Checks Region, which stores a pixel set as horizontal bands of rectangles. Regions are built by
 * taking the union of single rectangles, then combined with union, intersect or subtract. Each
 * result's rectangle list must equal the canonical form: bands top to bottom, rectangles left to
 * right in each band, neighbours merged. The tests also check that equality follows the pixel set,
 * that right and bottom edges are exclusive, that empty and inverted rectangles give an empty
 * region, and that Offset moves every rectangle.
 */
#include "gdi/region.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform::gdi {
namespace {

// Starts from an empty region and takes the union of each rectangle, so the list's order and
// overlaps do not change the result, which the quarters test relies on.
Region Of(std::vector<RECT> rects) {
    Region region;
    for (const RECT& r : rects) region.Union(Region(r));
    return region;
}

// Flattens rectangles into plain vectors so EXPECT_EQ can compare and print them.
std::vector<std::vector<LONG>> RectsOf(const Region& region) {
    std::vector<std::vector<LONG>> out;
    for (const RECT& r : region.Rects()) out.push_back({r.left, r.top, r.right, r.bottom});
    return out;
}

enum class Op { Union, Intersect, Subtract };

struct CombineCase {
    const char* name;
    std::vector<RECT> a;
    Op op;
    std::vector<RECT> b;
    std::vector<std::vector<LONG>> expected;  // the canonical bands, top to bottom, left to right
};

// Worked example, the overlapping squares: y splits at 5 and 10. Band 0..5 holds x 0..10, band
// 5..10 holds both squares merged into 0..15, and band 10..15 holds 5..15. In "cut refills band",
// both bands keep only x 0..4, so they merge into one rectangle 0..20 high.
TEST(RegionTest, CombinesIntoCanonicalBands) {
    const CombineCase cases[] = {
        {"overlapping squares", {{0, 0, 10, 10}}, Op::Union, {{5, 5, 15, 15}},
         {{0, 0, 10, 5}, {0, 5, 15, 10}, {5, 10, 15, 15}}},
        {"side by side merge", {{0, 0, 5, 10}}, Op::Union, {{5, 0, 10, 10}}, {{0, 0, 10, 10}}},
        {"stacked merge", {{0, 0, 10, 5}}, Op::Union, {{0, 5, 10, 10}}, {{0, 0, 10, 10}}},
        {"gap stays", {{0, 0, 4, 10}}, Op::Union, {{6, 0, 10, 10}}, {{0, 0, 4, 10}, {6, 0, 10, 10}}},
        {"partial overlap", {{0, 0, 10, 10}}, Op::Intersect, {{5, -5, 20, 5}}, {{5, 0, 10, 5}}},
        {"edges only touch", {{0, 0, 10, 10}}, Op::Intersect, {{10, 0, 20, 10}}, {}},
        {"hole", {{0, 0, 10, 10}}, Op::Subtract, {{3, 3, 6, 6}},
         {{0, 0, 10, 3}, {0, 3, 3, 6}, {6, 3, 10, 6}, {0, 6, 10, 10}}},
        {"everything", {{2, 2, 4, 4}}, Op::Subtract, {{0, 0, 10, 10}}, {}},
        {"cut refills band", {{0, 0, 10, 10}, {0, 10, 4, 20}}, Op::Subtract, {{4, 0, 10, 10}},
         {{0, 0, 4, 20}}},
    };
    for (const CombineCase& c : cases) {
        Region region = Of(c.a);
        Region other = Of(c.b);
        switch (c.op) {
            case Op::Union: region.Union(other); break;
            case Op::Intersect: region.Intersect(other); break;
            case Op::Subtract: region.Subtract(other); break;
        }
        EXPECT_EQ(RectsOf(region), c.expected) << c.name;
        // IsEmpty must agree with the rectangle list, including after subtracting everything.
        EXPECT_EQ(region.IsEmpty(), c.expected.empty()) << c.name;
    }
}

// Four quarters added in scrambled order must equal the single square, so comparison depends on
// the canonical bands and not on how the region was built.
TEST(RegionTest, EqualPixelSetsCompareEqualHoweverBuilt) {
    Region quarters = Of({{5, 5, 10, 10}, {0, 0, 5, 5}, {5, 0, 10, 5}, {0, 5, 5, 10}});
    EXPECT_EQ(quarters, Region(RECT{0, 0, 10, 10}));
    Region punched(RECT{0, 0, 10, 10});
    punched.Subtract(Region(RECT{0, 0, 10, 1}));
    EXPECT_FALSE(punched == Region(RECT{0, 0, 10, 10}));
    EXPECT_EQ(punched, Region(RECT{0, 1, 10, 10}));
}

// The right and bottom edges are exclusive: x = 10 is outside {0, 0, 10, 10}, and a rectangle
// starting at x = 10 touches it without intersecting.
TEST(RegionTest, EdgesAreExclusive) {
    Region region = Of({{0, 0, 10, 10}, {20, 0, 30, 5}});
    EXPECT_TRUE(region.Contains(0, 0));
    EXPECT_TRUE(region.Contains(9, 9));
    EXPECT_FALSE(region.Contains(10, 5));
    EXPECT_FALSE(region.Contains(5, 10));
    EXPECT_FALSE(region.Contains(15, 2));
    EXPECT_FALSE(region.Intersects(RECT{10, 0, 20, 10}));
    EXPECT_TRUE(region.Intersects(RECT{9, 9, 20, 20}));
    EXPECT_FALSE(region.Intersects(RECT{25, 5, 40, 8}));

    // Bounds covers both rectangles, including the empty gap at x 10..20 between them.
    RECT bounds = region.Bounds();
    EXPECT_EQ(std::vector<LONG>({bounds.left, bounds.top, bounds.right, bounds.bottom}),
              std::vector<LONG>({0, 0, 30, 10}));
}

// An inverted rectangle (right 2 < left 5) is empty rather than flipped, and an empty region's
// bounds are all zero.
TEST(RegionTest, EmptyRectangleMakesEmptyRegion) {
    EXPECT_TRUE(Region(RECT{5, 5, 5, 10}).IsEmpty());
    EXPECT_TRUE(Region(RECT{5, 5, 2, 10}).IsEmpty());
    RECT bounds = Region().Bounds();
    EXPECT_EQ(bounds.left | bounds.top | bounds.right | bounds.bottom, 0);
}

TEST(RegionTest, OffsetMovesEveryRectangle) {
    Region region = Of({{0, 0, 10, 10}, {0, 10, 4, 20}});
    region.Offset(3, -2);
    // (3, -2) is added to both corners of every rectangle; negative coordinates are allowed.
    EXPECT_EQ(region, Of({{3, -2, 13, 8}, {3, 8, 7, 18}}));
}

}  // namespace
}  // namespace platform::gdi
