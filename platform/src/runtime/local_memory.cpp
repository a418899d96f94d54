#include <platform/errors.h>
#include <platform/runtime.h>

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace {

// Every block carries this header in front of the caller's bytes: the exact size asked for. Its
// size keeps the caller's bytes aligned as malloc aligns.
struct alignas(alignof(std::max_align_t)) BlockHeader {
    std::size_t size;
};

constexpr UINT kKnownFlags = LMEM_MOVEABLE | LMEM_ZEROINIT;

// The blocks handed out and not yet freed. A freed or foreign pointer is told from a live block
// by this set, never by reading memory in front of it, which may not belong to anyone.
struct LiveBlocks {
    std::mutex lock;
    std::unordered_set<const void*> blocks;
};

LiveBlocks& Live() {
    static LiveBlocks* live = new LiveBlocks;  // never destroyed: blocks may be freed at exit
    return *live;
}

void Remember(const BlockHeader* header) {
    std::lock_guard guard(Live().lock);
    Live().blocks.insert(header);
}

void Forget(const BlockHeader* header) {
    std::lock_guard guard(Live().lock);
    Live().blocks.erase(header);
}

BlockHeader* HeaderOf(HLOCAL block) {
    if (!block) return nullptr;
    auto* header = reinterpret_cast<BlockHeader*>(reinterpret_cast<std::uintptr_t>(block) - sizeof(BlockHeader));
    std::lock_guard guard(Live().lock);
    return Live().blocks.count(header) ? header : nullptr;
}

bool SizeFits(SIZE_T bytes) { return bytes <= SIZE_MAX - sizeof(BlockHeader); }

}  // namespace

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
    if (flags & ~kKnownFlags) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    void* raw = SizeFits(bytes) ? std::malloc(sizeof(BlockHeader) + bytes) : nullptr;
    if (!raw) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto* header = static_cast<BlockHeader*>(raw);
    header->size = bytes;
    Remember(header);
    if (flags & LMEM_ZEROINIT) std::memset(header + 1, 0, bytes);
    return header + 1;
}

HLOCAL LocalReAlloc(HLOCAL block, SIZE_T bytes, UINT flags) {
    BlockHeader* header = HeaderOf(block);
    if (!header) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (flags & ~kKnownFlags) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::size_t oldSize = header->size;
    if (!SizeFits(bytes)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (!(flags & LMEM_MOVEABLE)) {
        // Fixed blocks stay where they are: only room malloc already gave the block can be used.
        if (sizeof(BlockHeader) + bytes > malloc_usable_size(header)) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
    } else {
        Forget(header);
        void* moved = std::realloc(header, sizeof(BlockHeader) + bytes);
        if (!moved) {
            Remember(header);
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        header = static_cast<BlockHeader*>(moved);
        Remember(header);
    }
    header->size = bytes;
    if ((flags & LMEM_ZEROINIT) && bytes > oldSize)
        std::memset(reinterpret_cast<char*>(header + 1) + oldSize, 0, bytes - oldSize);
    return header + 1;
}

HLOCAL LocalFree(HLOCAL block) {
    if (!block) return nullptr;
    BlockHeader* header = HeaderOf(block);
    if (!header) {
        SetLastError(ERROR_INVALID_HANDLE);
        return block;
    }
    Forget(header);
    std::free(header);
    return nullptr;
}

SIZE_T LocalSize(HLOCAL block) {
    BlockHeader* header = HeaderOf(block);
    if (!header) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return header->size;
}
