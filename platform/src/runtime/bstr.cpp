/*
 * Counted wide strings in one malloc block: a header holding the length sits just before the
 * characters, and the returned pointer points at the characters, so HeaderOf steps back one header
 * to reach both the count and the start of the block that free needs.
 */
#include <platform/runtime.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

// The characters are preceded by their count, aligned so that the characters are too.
struct alignas(alignof(std::max_align_t)) BstrHeader {
    UINT length;
};

BstrHeader* HeaderOf(BSTR text) { return reinterpret_cast<BstrHeader*>(text) - 1; }

}  // namespace

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
    const std::size_t bytes = sizeof(BstrHeader) + (static_cast<std::size_t>(length) + 1) * sizeof(OLECHAR);
    auto* header = static_cast<BstrHeader*>(std::malloc(bytes));
    if (!header) return nullptr;
    header->length = length;
    auto* chars = reinterpret_cast<OLECHAR*>(header + 1);
    // With null text only the terminator is set; the characters stay as malloc left them.
    if (text) std::memcpy(chars, text, static_cast<std::size_t>(length) * sizeof(OLECHAR));
    chars[length] = 0;
    return chars;
}

BSTR SysAllocString(const OLECHAR* text) {
    if (!text) return nullptr;
    std::size_t length = std::wcslen(text);
    if (length > UINT32_MAX - 1) return nullptr;
    return SysAllocStringLen(text, static_cast<UINT>(length));
}

void SysFreeString(BSTR text) {
    if (text) std::free(HeaderOf(text));
}

// The stored count is returned rather than a scan for the terminator, so zeros inside the text are
// counted.
UINT SysStringLen(BSTR text) { return text ? HeaderOf(text)->length : 0; }
