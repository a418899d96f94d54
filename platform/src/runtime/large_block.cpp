#include <platform/large_block.h>

#include <sys/mman.h>

namespace platform {

namespace {

// The mapping's length: whole large pages.
std::size_t MappedLength(std::size_t bytes) { return (bytes + kLargeBlockBytes - 1) / kLargeBlockBytes * kLargeBlockBytes; }

}  // namespace

void* AllocateLargeBlock(std::size_t bytes) {
    if (bytes == 0) return nullptr;
    const std::size_t length = MappedLength(bytes);
    void* block = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return nullptr;
    // Only advice: without large pages the block is served by small ones.
    ::madvise(block, length, MADV_HUGEPAGE);
    return block;
}

void FreeLargeBlock(void* block, std::size_t bytes) {
    if (block) ::munmap(block, MappedLength(bytes));
}

}  // namespace platform
