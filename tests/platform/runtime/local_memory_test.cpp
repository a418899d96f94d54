/*
 * Pins down LocalAlloc, LocalSize, LocalReAlloc and LocalFree: sizes are reported exactly as
 * asked, growth is zero-filled on request, and a fixed block that would have to move is refused
 * and kept. Pointers these calls never handed out are also refused, even one whose preceding page
 * cannot be read. Further tests cover length-prefixed BSTR strings, interlocked counting and a
 * re-entrant critical section shared by two threads. The last test covers FormatMessageW's system
 * texts, including the buffer it allocates, which is released through LocalFree.
 */
#include <platform/errors.h>
#include <platform/runtime.h>

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <thread>

namespace {

TEST(LocalMemoryTest, BlocksHaveExactSizes) {
    // Size 0 still yields a non-null block, whose LocalSize is 0.
    for (SIZE_T size : {0u, 1u, 13u, 4096u}) {
        // LPTR asks for a fixed, zeroed block; the loop below reads every byte to confirm the
        // zeroing.
        HLOCAL block = LocalAlloc(LPTR, size);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(LocalSize(block), size);
        for (SIZE_T i = 0; i < size; ++i) ASSERT_EQ(static_cast<unsigned char*>(block)[i], 0);
        // LocalFree returns null on success, and a null argument counts as success too.
        EXPECT_EQ(LocalFree(block), nullptr);
    }
    EXPECT_EQ(LocalFree(nullptr), nullptr);
}

TEST(LocalMemoryTest, ReallocationKeepsContentAndZeroesGrowth) {
    // Plain LMEM_FIXED does no zeroing, so the first four bytes are filled by hand before the
    // block grows.
    auto* block = static_cast<char*>(LocalAlloc(LMEM_FIXED, 4));
    std::memcpy(block, "abcd", 4);
    // LMEM_MOVEABLE lets the block move to reach 10000 bytes, and LMEM_ZEROINIT must clear bytes 4
    // to 9999 while "abcd" is kept.
    auto* grown = static_cast<char*>(LocalReAlloc(block, 10000, LMEM_MOVEABLE | LMEM_ZEROINIT));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(LocalSize(grown), 10000u);
    EXPECT_EQ(std::memcmp(grown, "abcd", 4), 0);
    for (int i = 4; i < 10000; ++i) ASSERT_EQ(grown[i], 0);
    // Shrinking with flags 0 must succeed, keep the leading "ab", and leave LocalSize at exactly
    // the 2 asked for.
    auto* shrunk = static_cast<char*>(LocalReAlloc(grown, 2, 0));
    EXPECT_EQ(shrunk, grown);  // a fixed block never moves
    EXPECT_EQ(LocalSize(shrunk), 2u);
    EXPECT_EQ(std::memcmp(shrunk, "ab", 2), 0);
    LocalFree(shrunk);
}

TEST(LocalMemoryTest, FixedBlockThatMustMoveIsRefusedAndKept) {
    auto* block = static_cast<char*>(LocalAlloc(LMEM_FIXED, 8));
    std::memcpy(block, "12345678", 8);
    SetLastError(0);
    // Growing to 1 << 20 = 1048576 bytes without LMEM_MOVEABLE fails with ERROR_NOT_ENOUGH_MEMORY.
    // The old block stays usable, with its size and content unchanged.
    EXPECT_EQ(LocalReAlloc(block, 1 << 20, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_EQ(LocalSize(block), 8u);
    EXPECT_EQ(std::memcmp(block, "12345678", 8), 0);
    LocalFree(block);
}

TEST(LocalMemoryTest, ForeignPointersAreRefused) {
    // A zeroed stack buffer that never came from LocalAlloc; the pointer 32 bytes in has readable
    // memory in front of it, unlike the next test.
    alignas(16) char notABlock[64] = {};
    SetLastError(0);
    EXPECT_EQ(LocalSize(notABlock + 32), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // LocalFree hands back a pointer it could not free, instead of returning null.
    EXPECT_EQ(LocalFree(notABlock + 32), notABlock + 32);
    // Flag value 0x1000 is refused with ERROR_INVALID_PARAMETER.
    EXPECT_EQ(LocalAlloc(0x1000, 4), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(LocalMemoryTest, AForeignPointerIsNeverReadBehind) {
    // A pointer at the start of a page whose predecessor cannot be read: telling it from a block
    // by looking in front of it would crash.
    const long page = ::sysconf(_SC_PAGESIZE);
    void* pages = ::mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    // Only the first page is made unreadable, so the second page starts right after memory that
    // faults on any read.
    ASSERT_EQ(::mprotect(pages, page, PROT_NONE), 0);
    void* foreign = static_cast<char*>(pages) + page;
    // All three calls must refuse the pointer. LocalSize gives 0, LocalFree returns the pointer,
    // and LocalReAlloc gives null with ERROR_INVALID_HANDLE.
    EXPECT_EQ(LocalSize(foreign), 0u);
    EXPECT_EQ(LocalFree(foreign), foreign);
    EXPECT_EQ(LocalReAlloc(foreign, 8, LMEM_MOVEABLE), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    ::munmap(pages, 2 * page);
}

TEST(BstrTest, LengthIsStoredNotMeasured) {
    BSTR s = SysAllocString(L"Pursa");
    EXPECT_EQ(SysStringLen(s), 5u);
    EXPECT_STREQ(s, L"Pursa");
    SysFreeString(s);

    // The embedded null at index 1 does not end the string: the length is the 3 passed in, and a
    // terminator still follows at index 3.
    BSTR inner = SysAllocStringLen(L"a\0b", 3);
    EXPECT_EQ(SysStringLen(inner), 3u);
    EXPECT_EQ(inner[2], L'b');
    EXPECT_EQ(inner[3], L'\0');
    SysFreeString(inner);

    // A null source with length 0 still allocates an empty, terminated string.
    BSTR empty = SysAllocStringLen(nullptr, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(SysStringLen(empty), 0u);
    EXPECT_EQ(empty[0], L'\0');
    SysFreeString(empty);

    // Null is accepted throughout: allocating from null gives null, its length is 0, and it may be
    // freed.
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr);
}

TEST(InterlockedTest, CountsAcrossThreads) {
    LONG volatile counter = 0;
    EXPECT_EQ(InterlockedIncrement(&counter), 1);
    EXPECT_EQ(InterlockedDecrement(&counter), 0);
    // The count now stands at -1, so two threads each adding 100000 must end at 199999; any lost
    // update would leave it smaller.
    EXPECT_EQ(InterlockedDecrement(&counter), -1);
    auto work = [&] {
        for (int i = 0; i < 100000; ++i) InterlockedIncrement(&counter);
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(counter, 199999);
}

TEST(CriticalSectionTest, HolderMayEnterAgainAndOthersAreExcluded) {
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    EnterCriticalSection(&section);  // the holder enters again
    LeaveCriticalSection(&section);
    LeaveCriticalSection(&section);  // one Leave per Enter frees it for others

    long shared = 0;  // plain memory: only the section keeps the increments whole
    auto work = [&] {
        for (int i = 0; i < 100000; ++i) {
            EnterCriticalSection(&section);
            ++shared;
            LeaveCriticalSection(&section);
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(shared, 200000);
    DeleteCriticalSection(&section);
}

TEST(FormatMessageTest, SystemTextsEndInALineBreak) {
    wchar_t buffer[256];
    // The return value is the number of characters written, without the terminator. It must
    // therefore equal wcslen, and the last two characters must be CR LF.
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ERROR_FILE_NOT_FOUND,
                             0x0800, buffer, 256, nullptr);
    ASSERT_GT(n, 2u);
    EXPECT_EQ(n, std::wcslen(buffer));
    EXPECT_EQ(std::wstring(buffer + n - 2), L"\r\n");

    LPWSTR allocated = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the buffer argument is the address of a pointer that
    // receives a new buffer. That buffer is freed below with LocalFree, which returns null on
    // success.
    DWORD m = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, 0x80070002u, 0,
                             reinterpret_cast<LPWSTR>(&allocated), 0, nullptr);
    ASSERT_EQ(m, n);  // the HRESULT form names the same code
    EXPECT_STREQ(allocated, buffer);
    EXPECT_EQ(LocalFree(allocated), nullptr);

    SetLastError(0);
    // Message 99999 has no text, so the call returns 0 with ERROR_MR_MID_NOT_FOUND.
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 99999, 0, buffer, 256, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MR_MID_NOT_FOUND));
    // A 5-character buffer cannot hold the text, so the call returns 0 with
    // ERROR_INSUFFICIENT_BUFFER.
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_FILE_NOT_FOUND, 0, buffer, 5, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

}  // namespace
