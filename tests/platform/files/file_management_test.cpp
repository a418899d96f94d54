/*
 * Checks the calls that query, delete, move, copy, create and remove entries on the device folder,
 * which DeviceFileTest empties before each test. Most tests run a case table in order under
 * SCOPED_TRACE, where an error of 0 means the call must succeed and the last error is compared
 * only for failures. Cases can depend on the ones before them, and device paths resolve without
 * regard to letter case. Effects are confirmed on the host through ReadHost, Host and
 * std::filesystem.
 */
#include "file_fixture.h"

#include <platform/errors.h>

#include <chrono>

namespace {

using FileManagementTest = DeviceFileTest;
namespace fs = std::filesystem;

TEST_F(FileManagementTest, Attributes) {
    WriteHost("My Documents/a.txt", "x");
    WriteHost("My Documents/ro.txt", "x");
    // Owner read only on the host is what reports FILE_ATTRIBUTE_READONLY.
    fs::permissions(Host("My Documents/ro.txt"), fs::perms::owner_read);
    // Plain files report ARCHIVE; the root, My Documents and the program's folder under Program
    // Files, made with the standard folders, are directories; a missing file and a missing parent
    // give different errors, and .. above the root is refused.
    struct Case {
        const wchar_t* path;
        DWORD attributes, error;
    } cases[] = {
        {L"\\my documents\\A.TXT", FILE_ATTRIBUTE_ARCHIVE, 0},
        {L"\\My Documents\\ro.txt", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY, 0},
        {L"\\MY DOCUMENTS", FILE_ATTRIBUTE_DIRECTORY, 0},
        {L"\\", FILE_ATTRIBUTE_DIRECTORY, 0},
        {L"\\Program Files\\Orvik Pursa", FILE_ATTRIBUTE_DIRECTORY, 0},
        {L"\\My Documents\\none.txt", INVALID_FILE_ATTRIBUTES, ERROR_FILE_NOT_FOUND},
        {L"\\None\\none.txt", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
        {L"\\..\\device", INVALID_FILE_ATTRIBUTES, ERROR_ACCESS_DENIED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
        EXPECT_EQ(GetFileAttributesW(c.path), c.attributes);
        // Zero marks a success, whose last error is not checked.
        if (c.error) {
            EXPECT_EQ(GetLastError(), c.error);
        }
    }
}

TEST_F(FileManagementTest, DeleteFile) {
    WriteHost("My Documents/a.txt", "x");
    WriteHost("My Documents/open.txt", "x");
    WriteHost("My Documents/ro.txt", "x");
    fs::permissions(Host("My Documents/ro.txt"), fs::perms::owner_read);
    // Shared for reading and writing but not for deleting, so deleting the file is a sharing
    // violation while this handle is open.
    HANDLE open = Open(L"\\My Documents\\open.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    struct Case {
        const wchar_t* path;
        DWORD error;
    } cases[] = {
        {L"\\MY DOCUMENTS\\a.TXT", 0},
        {L"\\My Documents\\a.txt", ERROR_FILE_NOT_FOUND},
        {L"\\My Documents", ERROR_ACCESS_DENIED},
        {L"\\My Documents\\ro.txt", ERROR_ACCESS_DENIED},
        {L"\\My Documents\\open.txt", ERROR_SHARING_VIOLATION},
    };
    // Order matters: the first case deletes a.txt through another spelling, so the second finds it
    // gone.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
        EXPECT_EQ(DeleteFileW(c.path), c.error == 0);
        if (c.error) {
            EXPECT_EQ(GetLastError(), c.error);
        }
    }
    // The refused delete left ro.txt in place.
    EXPECT_FALSE(fs::exists(Host("My Documents/a.txt")));
    EXPECT_TRUE(fs::exists(Host("My Documents/ro.txt")));
    CloseHandle(open);
    // Once the handle is closed the same delete succeeds.
    EXPECT_TRUE(DeleteFileW(L"\\My Documents\\open.txt"));
}

TEST_F(FileManagementTest, MoveFile) {
    WriteHost("My Documents/a.txt", "A");
    WriteHost("My Documents/b.txt", "B");
    // Sub/Deep gives the folder move something below it to carry along.
    fs::create_directories(Host("My Documents/Sub/Deep"));
    // Order matters: a.txt may not take B.TXT since b.txt exists under another case; the program's
    // folder cannot move; a.txt then moves into Sub, Sub moves to Folder with moved.txt and Deep,
    // and moved.txt is renamed by case alone.
    struct Case {
        const wchar_t* from;
        const wchar_t* to;
        DWORD error;
    } cases[] = {
        {L"\\My Documents\\a.txt", L"\\My Documents\\B.TXT", ERROR_ALREADY_EXISTS},
        {L"\\My Documents\\none.txt", L"\\My Documents\\c.txt", ERROR_FILE_NOT_FOUND},
        {L"\\My Documents\\a.txt", L"\\Nowhere\\c.txt", ERROR_PATH_NOT_FOUND},
        {L"\\Program Files\\Orvik Pursa", L"\\Elsewhere", ERROR_ACCESS_DENIED},
        {L"\\my documents\\A.txt", L"\\My Documents\\Sub\\moved.txt", 0},
        {L"\\My Documents\\Sub", L"\\Folder", 0},  // a folder with what it holds
        {L"\\Folder\\moved.txt", L"\\Folder\\MOVED.txt", 0},  // a change of letter case alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.from) + L" -> " + c.to));
        EXPECT_EQ(MoveFileW(c.from, c.to), c.error == 0);
        if (c.error) {
            EXPECT_EQ(GetLastError(), c.error);
        }
    }
    // b.txt kept its content after the refused move onto it.
    EXPECT_EQ(ReadHost("My Documents/b.txt"), "B");
    // The host name now has the new case, MOVED.txt.
    EXPECT_EQ(ReadHost("Folder/MOVED.txt"), "A");
    EXPECT_TRUE(fs::is_directory(Host("Folder/Deep")));
    EXPECT_FALSE(fs::exists(Host("My Documents/Sub")));

    // Even with reading shared, an open file cannot be moved.
    HANDLE open = Open(L"\\My Documents\\b.txt", GENERIC_READ, FILE_SHARE_READ);
    EXPECT_FALSE(MoveFileW(L"\\My Documents\\b.txt", L"\\b.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    CloseHandle(open);
}

TEST_F(FileManagementTest, MoveFileReplacingTheTarget) {
    WriteHost("My Documents/new.txt", "new");
    WriteHost("My Documents/old.txt", "old");
    WriteHost("My Documents/ro.txt", "read-only");
    WriteHost("My Documents/open.txt", "open");
    fs::permissions(Host("My Documents/ro.txt"), fs::perms::owner_read);
    fs::create_directories(Host("My Documents/Folder"));
    // Read sharing only, so replacing this file is a sharing violation while it is open.
    HANDLE open = Open(L"\\My Documents\\open.txt", GENERIC_READ, FILE_SHARE_READ);
    struct Case {
        const wchar_t* to;
        DWORD error;
    } refused[] = {
        {L"\\My Documents\\ro.txt", ERROR_ACCESS_DENIED},
        {L"\\My Documents\\Folder", ERROR_ACCESS_DENIED},
        {L"\\My Documents\\open.txt", ERROR_SHARING_VIOLATION},
    };
    // Each refused target cannot be overwritten: a read-only file, a folder, an open file.
    for (const auto& c : refused) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.to)));
        EXPECT_FALSE(MoveFileExW(L"\\My Documents\\new.txt", c.to, MOVEFILE_REPLACE_EXISTING));
        EXPECT_EQ(GetLastError(), c.error);
    }
    CloseHandle(open);
    // The refused targets keep their content.
    EXPECT_EQ(ReadHost("My Documents/ro.txt"), "read-only");
    EXPECT_EQ(ReadHost("My Documents/open.txt"), "open");

    // Without MOVEFILE_REPLACE_EXISTING an existing target, matched without case, gives
    // ERROR_ALREADY_EXISTS.
    EXPECT_FALSE(MoveFileExW(L"\\My Documents\\new.txt", L"\\My Documents\\OLD.txt", 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_TRUE(MoveFileExW(L"\\My Documents\\new.txt", L"\\My Documents\\OLD.txt", MOVEFILE_REPLACE_EXISTING));
    // The replaced file keeps its host spelling old.txt and now holds new, and the source is gone.
    EXPECT_EQ(ReadHost("My Documents/old.txt"), "new");
    EXPECT_FALSE(fs::exists(Host("My Documents/new.txt")));
    // A missing target is a plain move.
    EXPECT_TRUE(MoveFileExW(L"\\My Documents\\old.txt", L"\\My Documents\\moved.txt", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(ReadHost("My Documents/moved.txt"), "new");
}

TEST_F(FileManagementTest, CopyFile) {
    WriteHost("My Documents/src.txt", "source");
    WriteHost("My Documents/dst.txt", "old");
    // Sets the source's time 48 hours back, so the equal times checked after the copy come from
    // the source and not from the moment of copying.
    fs::last_write_time(Host("My Documents/src.txt"), fs::last_write_time(Host("My Documents/src.txt")) - std::chrono::hours(48));
    // With TRUE as the last argument an existing target, found without case, gives
    // ERROR_FILE_EXISTS, unlike the ERROR_ALREADY_EXISTS of moves, and is left as it was.
    EXPECT_FALSE(CopyFileW(L"\\My Documents\\src.txt", L"\\My Documents\\DST.txt", TRUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(ReadHost("My Documents/dst.txt"), "old");

    EXPECT_TRUE(CopyFileW(L"\\My Documents\\SRC.txt", L"\\My Documents\\dst.txt", FALSE));
    EXPECT_EQ(ReadHost("My Documents/dst.txt"), "source");
    EXPECT_EQ(fs::last_write_time(Host("My Documents/dst.txt")), fs::last_write_time(Host("My Documents/src.txt")));

    // A missing target copies even with TRUE.
    EXPECT_TRUE(CopyFileW(L"\\My Documents\\src.txt", L"\\copy.txt", TRUE));
    EXPECT_EQ(ReadHost("copy.txt"), "source");

    // A missing source, a folder as source or as target, and a missing target folder each fail
    // with their own error.
    struct Case {
        const wchar_t* from;
        const wchar_t* to;
        DWORD error;
    } refused[] = {
        {L"\\My Documents\\none.txt", L"\\x.txt", ERROR_FILE_NOT_FOUND},
        {L"\\My Documents", L"\\x.txt", ERROR_ACCESS_DENIED},
        {L"\\My Documents\\src.txt", L"\\My Documents", ERROR_ACCESS_DENIED},
        {L"\\My Documents\\src.txt", L"\\None\\x.txt", ERROR_PATH_NOT_FOUND},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.from) + L" -> " + c.to));
        EXPECT_FALSE(CopyFileW(c.from, c.to, FALSE));
        EXPECT_EQ(GetLastError(), c.error);
    }

    // No sharing at all, so reading the source for the copy is a sharing violation.
    HANDLE exclusive = Open(L"\\My Documents\\src.txt", GENERIC_WRITE, 0);
    EXPECT_FALSE(CopyFileW(L"\\My Documents\\src.txt", L"\\copy2.txt", FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    CloseHandle(exclusive);
}

TEST_F(FileManagementTest, Folders) {
    EXPECT_TRUE(CreateDirectoryW(L"\\My Documents\\Work", nullptr));
    EXPECT_TRUE(fs::is_directory(Host("My Documents/Work")));
    // The same name in another case counts as existing.
    EXPECT_FALSE(CreateDirectoryW(L"\\MY DOCUMENTS\\work", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // Only the last level is created; a missing parent gives ERROR_PATH_NOT_FOUND.
    EXPECT_FALSE(CreateDirectoryW(L"\\My Documents\\Missing\\Old", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

    WriteHost("My Documents/Work/f.txt", "x");
    // Removing a non-empty folder, a file, a missing entry, the root or the program's folder each
    // fails with its error.
    struct Case {
        const wchar_t* path;
        DWORD error;
    } removals[] = {
        {L"\\My Documents\\Work", ERROR_DIR_NOT_EMPTY},
        {L"\\My Documents\\Work\\f.txt", ERROR_DIRECTORY},
        {L"\\My Documents\\Gone", ERROR_FILE_NOT_FOUND},
        {L"\\", ERROR_ACCESS_DENIED},
        {L"\\Program Files\\Orvik Pursa", ERROR_ACCESS_DENIED},
    };
    for (const auto& c : removals) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
        EXPECT_FALSE(RemoveDirectoryW(c.path));
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_TRUE(DeleteFileW(L"\\My Documents\\Work\\f.txt"));
    // Once emptied, Work is removed under a different spelling.
    EXPECT_TRUE(RemoveDirectoryW(L"\\my documents\\WORK"));
    EXPECT_FALSE(fs::exists(Host("My Documents/Work")));
}

// A read-only folder refuses every change inside it, whoever runs the program.
TEST_F(FileManagementTest, ReadOnlyFolderRefusesChanges) {
    // Open.txt lies outside the frozen folder, as the source for the move and the copy into it.
    WriteHost("Frozen/keep.txt", "keep");
    fs::create_directories(Host("Frozen/Inner"));
    WriteHost("Open.txt", "x");
    // Read and search only on the host, set after the entries inside were made.
    fs::permissions(Host("Frozen"), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(DeleteFileW(L"\\Frozen\\keep.txt"));
    EXPECT_FALSE(MoveFileW(L"\\Frozen\\keep.txt", L"\\keep.txt"));
    EXPECT_FALSE(MoveFileW(L"\\Open.txt", L"\\Frozen\\Open.txt"));
    EXPECT_FALSE(CopyFileW(L"\\Open.txt", L"\\Frozen\\Open.txt", FALSE));
    EXPECT_FALSE(CreateDirectoryW(L"\\Frozen\\New", nullptr));
    EXPECT_FALSE(RemoveDirectoryW(L"\\Frozen\\Inner"));
    // Only the last refusal's error is compared; the checks below show that none of the six calls
    // changed anything.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(ReadHost("Frozen/keep.txt"), "keep");
    EXPECT_TRUE(fs::exists(Host("Frozen/Inner")));
    EXPECT_FALSE(fs::exists(Host("Frozen/Open.txt")));
    EXPECT_FALSE(fs::exists(Host("Frozen/New")));
}

}  // namespace
