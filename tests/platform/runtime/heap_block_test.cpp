#include <platform/runtime.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

TEST(HeapBlockTest, SizeCoversWhatWasAskedAndFollowsReallocation) {
    EXPECT_EQ(_msize(nullptr), 0u);
    void* block = std::malloc(37);
    ASSERT_NE(block, nullptr);
    size_t size = _msize(block);
    EXPECT_GE(size, 37u);
    EXPECT_LT(size, 37u + 64u);  // the heap's own rounding, not some other block's size
    std::memset(block, 0x5A, size);  // every reported byte is the caller's
    block = std::realloc(block, 5000);
    ASSERT_NE(block, nullptr);
    EXPECT_GE(_msize(block), 5000u);
    std::free(block);
}

}  // namespace
