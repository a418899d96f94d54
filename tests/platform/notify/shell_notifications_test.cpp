/*
 * Tests the shell notification calls. SHNotificationAdd stores a record keyed by the pair of class
 * id and numeric id. Adding the same pair again replaces the record and gives it a new added time.
 * SHNotificationRemove deletes a record by that pair. platform::StandingNotifications lists what
 * stands, oldest added first, and the set survives the store being closed and opened again.
 */
#include <platform/errors.h>
#include <platform/host.h>
#include <platform/notify.h>
#include <platform/test/clock.h>

#include <gtest/gtest.h>

namespace {

// Two fixed class ids that own the notifications; the tests rely only on their being different.
constexpr CLSID kBalance{0xB7B6101E, 0x3B30, 0x4956, {0x86, 0x9D, 0x88, 0x9F, 0x43, 0xC8, 0xC2, 0xB8}};
constexpr CLSID kExpense{0x5FC4264B, 0x604C, 0x4225, {0xBB, 0xB2, 0x4C, 0xEA, 0xC9, 0x81, 0x12, 0x35}};

class ShellNotificationTest : public ::testing::Test {};

// Every record gets the same priority and duration, so only the ids and texts vary between calls.
// Passing nullptr as the title checks that a null title is stored as an empty one.
LRESULT Add(const CLSID& clsid, DWORD id, const wchar_t* text, const wchar_t* title = L"Orvik Pursa") {
    SHNOTIFICATIONDATA data{};
    data.cbStruct = 56;  // the device's size of the record
    data.dwID = id;
    data.npPriority = SHNP_INFORM;
    data.csDuration = 20;
    data.clsid = clsid;
    data.pszHTML = text;
    data.pszTitle = title;
    return SHNotificationAdd(&data);
}

TEST_F(ShellNotificationTest, AddReplaceRemove) {
    EXPECT_EQ(Add(kBalance, 10000005, L"Balance alert! Account <b>A</b>"), ERROR_SUCCESS);
    EXPECT_EQ(Add(kExpense, 5, L"Budget alert!", nullptr), ERROR_SUCCESS);
    // Id 5 is already taken by kExpense, but this record stands as well, because a record is known
    // by its class and id together.
    EXPECT_EQ(Add(kBalance, 5, L"same id, other class"), ERROR_SUCCESS);
    platform::test::AdvanceClock(1000);
    EXPECT_EQ(Add(kBalance, 10000005, L"Balance alert! again"), ERROR_SUCCESS);

    auto standing = platform::StandingNotifications();
    ASSERT_EQ(standing.size(), 3u);
    EXPECT_TRUE(standing[0].clsid == kExpense);
    EXPECT_EQ(standing[0].id, 5u);
    EXPECT_EQ(standing[0].title, L"");
    EXPECT_EQ(standing[1].html, L"same id, other class");
    // Added again: replaced, and it comes up again as the newest.
    EXPECT_TRUE(standing[2].clsid == kBalance);
    EXPECT_EQ(standing[2].id, 10000005u);
    EXPECT_EQ(standing[2].html, L"Balance alert! again");
    EXPECT_EQ(standing[2].title, L"Orvik Pursa");
    EXPECT_EQ(standing[2].priority, SHNP_INFORM);
    EXPECT_EQ(standing[2].duration, 20u);
    EXPECT_FALSE(standing[2].hasIcon);
    EXPECT_GT(standing[2].added, standing[0].added);

    EXPECT_EQ(SHNotificationRemove(&kBalance, 10000005), ERROR_SUCCESS);
    // A pair already removed, or never added, gives ERROR_FILE_NOT_FOUND and leaves the others
    // standing.
    EXPECT_EQ(SHNotificationRemove(&kBalance, 10000005), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(SHNotificationRemove(&kBalance, 999), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(platform::StandingNotifications().size(), 2u);
}

TEST_F(ShellNotificationTest, StandingSetOutlivesTheProgramsConnection) {
    // The quotes in the text must survive the round trip through the store unchanged.
    ASSERT_EQ(Add(kBalance, 9999999, L"\"All Accounts\""), ERROR_SUCCESS);
    platform::SetDeviceFolder(platform::DeviceFolder());  // the store is closed and opened again
    auto standing = platform::StandingNotifications();
    ASSERT_EQ(standing.size(), 1u);
    EXPECT_EQ(standing[0].id, 9999999u);
    EXPECT_EQ(standing[0].html, L"\"All Accounts\"");
}

TEST_F(ShellNotificationTest, BadRecords) {
    SHNOTIFICATIONDATA data{};
    // 12 is smaller than both accepted sizes, the device's 56 and this host's sizeof, so the
    // record is refused before any field is read.
    data.cbStruct = 12;
    EXPECT_EQ(SHNotificationAdd(&data), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(SHNotificationAdd(nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(SHNotificationRemove(nullptr, 1), ERROR_INVALID_PARAMETER);
    data.cbStruct = sizeof data;  // this host's size is accepted too; null texts count as empty
    EXPECT_EQ(SHNotificationAdd(&data), ERROR_SUCCESS);
    EXPECT_EQ(platform::StandingNotifications().size(), 1u);
}

}  // namespace
