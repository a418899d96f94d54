// Memory for a large store of small records that is filled soon after it is taken: mapped in
// one piece and backed by large pages where the system offers them, so that filling it takes one
// page fault for each large page instead of one for each small page.
#pragma once

#include <cstddef>

namespace platform {

// The size of one large page; a block of a multiple of it is backed by large pages whole.
inline constexpr std::size_t kLargeBlockBytes = 2u * 1024u * 1024u;

// A zero-filled block of `bytes` bytes (more than 0), aligned for any type; null when the system
// cannot supply it.
void* AllocateLargeBlock(std::size_t bytes);

// Gives back a block from AllocateLargeBlock, with the size it was asked with; null is accepted.
void FreeLargeBlock(void* block, std::size_t bytes);

}  // namespace platform
