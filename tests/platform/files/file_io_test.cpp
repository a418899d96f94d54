/*
 * Checks CreateFileW and the calls made on its handles against the device folder, which
 * DeviceFileTest empties before each test. Device paths start with a backslash and name entries
 * below that folder. Files are set up and results read on the host side through WriteHost,
 * ReadHost and Host, so every expectation is about what actually lands on disk. Case tables run in
 * loops with SCOPED_TRACE naming the case, and each last error is compared right after the call
 * that sets it.
 */
#include "file_fixture.h"

#include <platform/errors.h>

#include <sys/resource.h>

#include <csignal>
#include <cstring>

namespace {

using FileIoTest = DeviceFileTest;

// Each disposition is tried on a missing file and on one holding old; content is the file
// afterwards, empty where the call created or truncated it.
TEST_F(FileIoTest, CreationDispositionsOnExistingAndMissingFiles) {
    struct Case {
        DWORD disposition;
        bool exists;
        bool opens;
        DWORD error;          // last error after the call
        const char* content;  // the file afterwards, null when it must not exist
    } cases[] = {
        {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
        {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
        {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
        {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
        {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
        {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "disposition " << c.disposition << (c.exists ? " existing" : " missing"));
        // Each case starts from a missing file; remove does nothing when it is already gone.
        std::filesystem::remove(Host("My Documents/f.txt"));
        if (c.exists) WriteHost("My Documents/f.txt", "old");
        // A value none of these calls sets, so an ERROR_SUCCESS in the table proves the open reset
        // the last error.
        SetLastError(12345);
        // Both access rights and no sharing; the handle is closed before the next case opens the
        // same file.
        HANDLE h = Open(L"\\My Documents\\f.txt", GENERIC_READ | GENERIC_WRITE, 0, c.disposition);
        EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens);
        EXPECT_EQ(GetLastError(), c.error);
        if (h != INVALID_HANDLE_VALUE) {
            EXPECT_TRUE(CloseHandle(h));
        }
        // A failed open must not leave the file created.
        EXPECT_EQ(std::filesystem::exists(Host("My Documents/f.txt")), c.content != nullptr);
        if (c.content) {
            EXPECT_EQ(ReadHost("My Documents/f.txt"), c.content);
        }
    }
}

// The folder spelled in lower case resolves to My Documents, while the new file keeps the spelling
// given, Budget.QIF, on the host.
TEST_F(FileIoTest, NewFileKeepsTheSpellingGivenAndOthersResolveWithoutCase) {
    HANDLE h = Open(L"\\my documents\\Budget.QIF", GENERIC_WRITE, 0, CREATE_NEW);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    EXPECT_TRUE(std::filesystem::exists(Host("My Documents/Budget.QIF")));
    // Another spelling, differing only in case, still finds the file.
    h = Open(L"\\MY DOCUMENTS\\budget.qif", GENERIC_READ);
    EXPECT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
}

TEST_F(FileIoTest, ReadWriteSeekTruncate) {
    HANDLE h = Open(L"\\data.bin", GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(h, "hello world", 11, &n, nullptr));
    EXPECT_EQ(n, 11u);
    EXPECT_EQ(GetFileSize(h, nullptr), 11u);

    // From offset 6 of the 11 bytes, the 32-byte read gets the 5 bytes of world and stops at the
    // end.
    EXPECT_EQ(SetFilePointer(h, 6, nullptr, FILE_BEGIN), 6u);
    char buffer[32] = {};
    ASSERT_TRUE(ReadFile(h, buffer, sizeof buffer, &n, nullptr));
    EXPECT_EQ(std::string(buffer, n), "world");
    ASSERT_TRUE(ReadFile(h, buffer, sizeof buffer, &n, nullptr));  // at the end: no error, nothing read
    EXPECT_EQ(n, 0u);

    // Minus 6 from the end of 11 bytes gives 5, so SetEndOfFile cuts the file down to hello.
    EXPECT_EQ(SetFilePointer(h, -6, nullptr, FILE_END), 5u);
    ASSERT_TRUE(SetEndOfFile(h));
    EXPECT_EQ(GetFileSize(h, nullptr), 5u);

    // Writing past the end fills the gap with zeros.
    EXPECT_EQ(SetFilePointer(h, 2, nullptr, FILE_CURRENT), 7u);
    // Writing at 7 in a 5-byte file leaves bytes 5 and 6 as zeros and makes it 8 long.
    ASSERT_TRUE(WriteFile(h, "!", 1, &n, nullptr));
    EXPECT_TRUE(FlushFileBuffers(h));
    CloseHandle(h);
    // The expected string is built with an explicit length, so the embedded zeros count.
    EXPECT_EQ(ReadHost("data.bin"), std::string("hello\0\0!", 8));
}

TEST_F(FileIoTest, FilePointerErrorsAndHighPart) {
    WriteHost("f.bin", "abc");
    HANDLE h = Open(L"\\f.bin", GENERIC_READ);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // Moving before the start fails with ERROR_NEGATIVE_SEEK; below, 7 is none of FILE_BEGIN,
    // FILE_CURRENT or FILE_END.
    EXPECT_EQ(SetFilePointer(h, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, 7), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // Neither failure moved the position from 0.
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), 0u) << "a failed move leaves the position";

    LONG high = 1;  // 4 GB + 16
    // High part 1 with low 16 is the offset 2^32 + 16, far past the 3-byte end; the low part is
    // returned and the high part written back stays 1.
    EXPECT_EQ(SetFilePointer(h, 16, &high, FILE_BEGIN), 16u);
    EXPECT_EQ(high, 1);
    // With a high part given, the low result alone cannot tell success, so the last error must be
    // ERROR_SUCCESS.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    high = -1;  // back by 4 GB
    // A distance of -2^32 from 2^32 + 16 leaves 16, with 0 written back as the high part.
    EXPECT_EQ(SetFilePointer(h, 0, &high, FILE_CURRENT), 16u);
    EXPECT_EQ(high, 0);
    CloseHandle(h);
}

TEST_F(FileIoTest, AccessModesAreEnforced) {
    WriteHost("f.txt", "abc");
    char c;
    // Starts at 99 so the check below proves a refused read sets the count to 0.
    DWORD n = 99;
    HANDLE writeOnly = Open(L"\\f.txt", GENERIC_WRITE);
    EXPECT_FALSE(ReadFile(writeOnly, &c, 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(n, 0u);
    CloseHandle(writeOnly);

    // Each of the three calls below needs write access and is refused.
    HANDLE readOnly = Open(L"\\f.txt", GENERIC_READ, FILE_SHARE_READ);
    EXPECT_FALSE(WriteFile(readOnly, "x", 1, &n, nullptr));
    EXPECT_FALSE(SetEndOfFile(readOnly));
    EXPECT_FALSE(FlushFileBuffers(readOnly));
    // Only the last refusal's error is compared.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    CloseHandle(readOnly);

    HANDLE query = Open(L"\\f.txt", 0);  // no access: queries only
    ASSERT_NE(query, INVALID_HANDLE_VALUE);
    // The size is a query and works, while reading needs GENERIC_READ.
    EXPECT_EQ(GetFileSize(query, nullptr), 3u);
    EXPECT_FALSE(ReadFile(query, &c, 1, &n, nullptr));
    CloseHandle(query);
    // None of the refused calls changed the file.
    EXPECT_EQ(ReadHost("f.txt"), "abc");

    // A value no CreateFileW here returned is rejected with ERROR_INVALID_HANDLE.
    EXPECT_FALSE(ReadFile(reinterpret_cast<HANDLE>(0x7777), &c, 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(FileIoTest, SharingModesDecideASecondOpen) {
    struct Case {
        // A second open succeeds only when each handle's share flags cover the other's access;
        // access 0 asks for nothing and so conflicts with nothing, while CREATE_ALWAYS and
        // TRUNCATE_EXISTING count as writing.
        DWORD firstAccess, firstShare, secondAccess, secondShare, secondDisposition;
        bool allowed;
    } cases[] = {
        {GENERIC_READ, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, true},
        {GENERIC_READ, 0, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, false},
        {GENERIC_READ, FILE_SHARE_READ, GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING, false},
        {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING, true},
        {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, false},  // must share writing
        {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_WRITE, OPEN_EXISTING, true},
        {GENERIC_READ | GENERIC_WRITE, 0, 0, 0, OPEN_EXISTING, true},  // an open for queries conflicts with nothing
        {GENERIC_READ, FILE_SHARE_READ, 0, FILE_SHARE_READ, CREATE_ALWAYS, false},  // emptying is writing
        {GENERIC_READ, 0, GENERIC_WRITE, FILE_SHARE_READ, TRUNCATE_EXISTING, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.firstAccess << "/" << c.firstShare << " then "
                                        << c.secondAccess << "/" << c.secondShare << " disposition "
                                        << c.secondDisposition);
        // Rewritten each case so the refused-open check compares against known content.
        WriteHost("f.txt", "content");
        HANDLE first = Open(L"\\f.txt", c.firstAccess, c.firstShare);
        ASSERT_NE(first, INVALID_HANDLE_VALUE);
        // Spelled F.txt, which resolves to the same file, so sharing is judged per file and not
        // per spelling.
        HANDLE second = Open(L"\\F.txt", c.secondAccess, c.secondShare, c.secondDisposition);
        EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.allowed);
        if (second != INVALID_HANDLE_VALUE) {
            CloseHandle(second);
        } else {
            // Every refusal in the table is a sharing conflict.
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
            EXPECT_EQ(ReadHost("f.txt"), "content") << "a refused open changes nothing";
        }
        CloseHandle(first);
    }
    // Closing the first open frees the file again.
    HANDLE exclusive = Open(L"\\f.txt", GENERIC_READ, 0);
    // Closed at once; the next exclusive open succeeds only because no handle is left.
    CloseHandle(exclusive);
    HANDLE again = Open(L"\\f.txt", GENERIC_READ, 0);
    EXPECT_NE(again, INVALID_HANDLE_VALUE);
    CloseHandle(again);
}

TEST_F(FileIoTest, RefusedOpens) {
    WriteHost("My Documents/locked.txt", "keep");
    // Owner read only, so writing and truncating it are refused.
    std::filesystem::permissions(Host("My Documents/locked.txt"), std::filesystem::perms::owner_read);
    std::filesystem::create_directories(Host("Frozen"));
    // Read and search without write: names inside can be looked up but none created.
    std::filesystem::permissions(Host("Frozen"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // A link on the device to an absolute host path; opening through it is refused.
    std::filesystem::create_symlink("/etc/passwd", Host("My Documents/link"));
    // A backslash plus MAX_PATH letters is MAX_PATH + 1 characters, one over the limit.
    std::wstring longName = L"\\" + std::wstring(MAX_PATH, L'a');
    // Each path must fail with its error: a folder cannot be opened as a file, CREATE_ALWAYS on a
    // read-only file is refused even with only read access, .. may not climb above the device
    // root, a missing parent gives ERROR_PATH_NOT_FOUND, * is refused in a name, and 9 is no
    // disposition.
    struct Case {
        std::wstring path;
        DWORD access, disposition, error;
    } cases[] = {
        {L"\\My Documents", GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {L"\\My Documents\\locked.txt", GENERIC_WRITE, OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {L"\\My Documents\\locked.txt", GENERIC_READ, CREATE_ALWAYS, ERROR_ACCESS_DENIED},
        {L"\\Frozen\\new.txt", GENERIC_WRITE, CREATE_NEW, ERROR_ACCESS_DENIED},
        {L"\\My Documents\\link", GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {L"\\My Documents\\..\\..\\escape.txt", GENERIC_WRITE, CREATE_ALWAYS, ERROR_ACCESS_DENIED},
        {L"\\Missing\\new.txt", GENERIC_WRITE, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
        {L"\\My Documents\\a*b", GENERIC_WRITE, CREATE_ALWAYS, ERROR_INVALID_NAME},
        {L"", GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
        {longName, GENERIC_WRITE, CREATE_ALWAYS, ERROR_FILENAME_EXCED_RANGE},
        {L"\\My Documents\\x.txt", GENERIC_READ, 9, ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        // Only the first 40 characters, so the long name does not flood the trace.
        SCOPED_TRACE(testing::PrintToString(c.path.substr(0, 40)));
        EXPECT_EQ(Open(c.path.c_str(), c.access, 0, c.disposition), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_EQ(ReadHost("My Documents/locked.txt"), "keep");
    // The .. path would have put escape.txt next to the device folder.
    EXPECT_FALSE(std::filesystem::exists(platform::DeviceFolder().parent_path() / "escape.txt"));
    EXPECT_TRUE(std::filesystem::is_empty(Host("Frozen")));
}

TEST_F(FileIoTest, ReadOnlyAttributeOnCreation) {
    // FILE_ATTRIBUTE_READONLY at creation makes the file read-only for later opens.
    HANDLE h = CreateFileW(L"\\ro.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_READONLY, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n;
    EXPECT_TRUE(WriteFile(h, "x", 1, &n, nullptr)) << "the handle that created it may still write";
    CloseHandle(h);
    // Plain files report ARCHIVE, here together with READONLY.
    EXPECT_EQ(GetFileAttributesW(L"\\ro.txt"), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(Open(L"\\ro.txt", GENERIC_WRITE), INVALID_HANDLE_VALUE);
}

TEST_F(FileIoTest, InformationByHandle) {
    WriteHost("info.txt", std::string(1000, 'x'));
    // The upper-case spelling resolves to info.txt.
    HANDLE h = Open(L"\\INFO.TXT", GENERIC_READ);
    BY_HANDLE_FILE_INFORMATION info{};
    ASSERT_TRUE(GetFileInformationByHandle(h, &info));
    CloseHandle(h);
    // A plain writable file reports ARCHIVE alone.
    EXPECT_EQ(info.dwFileAttributes, FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(info.nFileSizeLow, 1000u);
    EXPECT_EQ(info.nFileSizeHigh, 0u);
    EXPECT_EQ(info.nNumberOfLinks, 1u);
    auto mtime = std::filesystem::last_write_time(Host("info.txt"));
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::file_clock::to_sys(mtime).time_since_epoch()).count();
    // Joins the two 32-bit halves of the FILETIME into one 64-bit count.
    ULONGLONG ft = (ULONGLONG{info.ftLastWriteTime.dwHighDateTime} << 32) | info.ftLastWriteTime.dwLowDateTime;
    // FILETIME counts 100 ns ticks from 1601: dividing by 10^7 gives seconds, and subtracting
    // 11644473600, the seconds from 1601 to 1970, gives Unix seconds, which must equal the host's
    // modification time to the second.
    EXPECT_EQ(static_cast<long long>(ft / 10000000ULL) - 11644473600LL, seconds);
}

// A full disk (here: the file size limit) fails the write with ERROR_DISK_FULL and counts the
// bytes that fitted; a copy that does not fit leaves its target as it was.
TEST_F(FileIoTest, FullDisk) {
    // Twice the 4096-byte limit set below, so copying it cannot fit.
    WriteHost("big.bin", std::string(8192, 'b'));
    WriteHost("target.bin", "precious");
    // Ignored so that passing the size limit makes writes fail instead of the signal ending the
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit saved;
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Soft limit of 4096 bytes per file, with the hard limit kept.
    struct rlimit limit{4096, saved.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);

    HANDLE h = Open(L"\\out.bin", GENERIC_WRITE, 0, CREATE_NEW);
    std::string data(5000, 'd');
    DWORD n = 0;
    // Only 4096 of the 5000 bytes fit; the call fails yet reports those bytes in n.
    EXPECT_FALSE(WriteFile(h, data.data(), static_cast<DWORD>(data.size()), &n, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_EQ(n, 4096u);
    CloseHandle(h);

    // The copy fails and target.bin still holds precious.
    EXPECT_FALSE(CopyFileW(L"\\big.bin", L"\\target.bin", FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_EQ(ReadHost("target.bin"), "precious");
    int entries = 0;
    // Counts entries in the device root whose names begin with .copy-; any such entry would be a
    // leftover temporary copy.
    for (auto& e : std::filesystem::directory_iterator(platform::DeviceFolder()))
        entries += e.path().filename().string().rfind(".copy-", 0) == 0;
    EXPECT_EQ(entries, 0) << "no temporary copy is left behind";
    ::setrlimit(RLIMIT_FSIZE, &saved);
}

}  // namespace
