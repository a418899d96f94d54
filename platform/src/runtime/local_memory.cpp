#include <platform/errors.h>
#include <platform/runtime.h>

#include <malloc.h>

#include <cstdlib>
#include <cstring>

namespace {

// Every block carries this header in front of the caller's bytes: the exact size asked for, and
// a mark that tells a live block from a freed or foreign pointer. Its size keeps the caller's
// bytes aligned as malloc aligns.
constexpr std::uint32_t kLiveMark = 0x4C4D454Du;
struct alignas(alignof(std::max_align_t)) BlockHeader {
    std::size_t size;
    std::uint32_t mark;
};

constexpr UINT kKnownFlags = LMEM_MOVEABLE | LMEM_ZEROINIT;

BlockHeader* HeaderOf(HLOCAL block) {
    if (!block) return nullptr;
    auto* header = static_cast<BlockHeader*>(block) - 1;
    return header->mark == kLiveMark ? header : nullptr;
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
    header->mark = kLiveMark;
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
        void* moved = std::realloc(header, sizeof(BlockHeader) + bytes);
        if (!moved) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        header = static_cast<BlockHeader*>(moved);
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
    header->mark = 0;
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
