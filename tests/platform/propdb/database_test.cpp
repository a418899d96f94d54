/*
 * Tests how databases on a volume are created, opened, deleted, described and changed, using the
 * VolumeTest fixture's mounted volume and helpers. Each test first checks that the normal calls
 * succeed. It then runs a table of refused inputs, each of which must fail and set its own
 * GetLastError code. The last test uses the non-Ex calls and the zero volume id instead of the
 * fixture's volume.
 */
#include "propdb_fixture.h"

#include <cwchar>

using namespace propdb_test;

namespace {

using DatabaseTest = VolumeTest;

// Builds the information that CeCreateDatabaseEx takes. wcsncpy copies at most
// CEDB_MAXDBASENAMELEN characters, so a name that fills the field is stored without a terminating
// zero, and the "32 characters" case depends on that. The caller must not pass more orders than
// rgSortSpecs holds.
CEDBASEINFO Info(const wchar_t* name, std::initializer_list<SORTORDERSPEC> orders = {}) {
    CEDBASEINFO info{};
    // Both flags are always set, so an empty list still declares zero sort orders as valid.
    info.dwFlags = CEDB_VALIDNAME | CEDB_VALIDSORTSPEC;
    std::wcsncpy(info.szDbaseName, name, CEDB_MAXDBASENAMELEN);
    info.wNumSortOrder = static_cast<WORD>(orders.size());
    WORD i = 0;
    for (const auto& o : orders) info.rgSortSpecs[i++] = o;
    return info;
}

TEST_F(DatabaseTest, CreateRefusesATakenNameAndBadInformation) {
    ASSERT_NE(Create(L"OrvikPursa21_Account"), 0u);

    CEDBASEINFO taken = Info(L"OrvikPursa21_Account");
    CEDBASEINFO tooLong = Info(L"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");  // 32 characters fill the field
    CEDBASEINFO empty = Info(L"");
    CEDBASEINFO unnamed = Info(L"Unnamed");
    // With CEDB_VALIDNAME cleared, the name field is ignored and the create is refused as having
    // no name.
    unnamed.dwFlags = CEDB_VALIDSORTSPEC;
    CEDBASEINFO fiveOrders = Info(L"Five");
    // The count says five, but the specs are left zeroed, so the count alone must be enough to
    // refuse it.
    fiveOrders.wNumSortOrder = 5;
    CEDBASEINFO blobOrder = Info(L"Blob", {{Id(1, CEVT_BLOB), 0}});
    CEDBASEINFO descending = Info(L"Descending", {{Id(1, CEVT_UI4), 1}});
    struct Case {
        const char* what;
        const CEDBASEINFO* info;
        DWORD error;
    } cases[] = {
        {"taken name", &taken, ERROR_DUP_NAME},
        {"32 characters", &tooLong, ERROR_INVALID_PARAMETER},
        {"empty name", &empty, ERROR_INVALID_PARAMETER},
        {"no name", &unnamed, ERROR_INVALID_PARAMETER},
        {"five sort orders", &fiveOrders, ERROR_INVALID_PARAMETER},
        {"sort on a blob", &blobOrder, ERROR_INVALID_PARAMETER},
        {"descending", &descending, ERROR_NOT_SUPPORTED},
        {"no information", nullptr, ERROR_INVALID_PARAMETER},
    };
    // Every case must return 0 with its own error. SCOPED_TRACE names the failing case, because
    // the expected codes repeat.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CeCreateDatabaseEx(&volume, c.info), 0u);
        EXPECT_EQ(GetLastError(), c.error);
    }
    // Together with the 32-character case above, this puts the limit between 31 and 32 characters.
    CEDBASEINFO longest = Info(L"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
    EXPECT_NE(CeCreateDatabaseEx(&volume, &longest), 0u) << "31 characters are allowed";
}

TEST_F(DatabaseTest, OpensByNameOrByIdOnOneOfItsSortOrders) {
    // Property 2 is listed first, and the opens below pick either order by its property id.
    CEOID db = Create(L"OrvikPursa21_Transaction", {{Id(2, CEVT_UI4), 0}, {Id(1, CEVT_UI4), 0}});
    ASSERT_NE(db, 0u);
    CEOID record = 0;
    {
        Db h = Open(L"OrvikPursa21_Transaction");
        record = Write(h, {Ui4(1, 1)});
    }

    CEOID oid = 0;
    // Opening by name with oid 0 writes the database's id back into oid.
    Db byName(CeOpenDatabaseEx(&volume, &oid, L"OrvikPursa21_Transaction", Id(1, CEVT_UI4), 0, nullptr));
    EXPECT_NE(byName.get(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(oid, db) << "an open by name gives the database's id";
    oid = db;
    // Opening by id takes a null name, here on the second sort order and with CEDB_AUTOINCREMENT.
    Db byId(CeOpenDatabaseEx(&volume, &oid, nullptr, Id(2, CEVT_UI4), CEDB_AUTOINCREMENT, nullptr));
    EXPECT_NE(byId.get(), INVALID_HANDLE_VALUE);

    struct Case {
        const char* what;
        CEOID oid;
        const wchar_t* name;
        CEPROPID sortProp;
        DWORD flags;
        DWORD error;
    } cases[] = {
        {"missing name", 0, L"OrvikPursa21_Wallet", 0, 0, ERROR_FILE_NOT_FOUND},
        {"name differs in case", 0, L"orvikpursa21_transaction", 0, 0, ERROR_FILE_NOT_FOUND},
        {"unknown id", db + 1000, nullptr, 0, 0, ERROR_FILE_NOT_FOUND},
        {"a record's id", record, nullptr, 0, 0, ERROR_FILE_NOT_FOUND},
        {"not a sort order", 0, L"OrvikPursa21_Transaction", Id(3, CEVT_UI4), 0, ERROR_INVALID_PARAMETER},
        {"same number, other type", 0, L"OrvikPursa21_Transaction", Id(1, CEVT_I4), 0, ERROR_INVALID_PARAMETER},
        {"unknown flag", 0, L"OrvikPursa21_Transaction", 0, 0x10, ERROR_INVALID_PARAMETER},
    };
    // The cases show that names match case-sensitively, that a record's id is not a database id,
    // and that a sort property must match in type as well as number.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        oid = c.oid;
        EXPECT_EQ(CeOpenDatabaseEx(&volume, &oid, c.name, c.sortProp, c.flags, nullptr), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), c.error);
    }
    // An unknown volume gives ERROR_INVALID_PARAMETER, not ERROR_FILE_NOT_FOUND as an unknown name
    // does.
    CEGUID unknown{7, 7, 7, 7};
    oid = 0;
    EXPECT_EQ(CeOpenDatabaseEx(&unknown, &oid, L"OrvikPursa21_Transaction", 0, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
}

TEST_F(DatabaseTest, DeleteTakesTheRecordsAlongButNotWhileOpen) {
    CEOID db = Create(L"OrvikPursa2_Split");
    CEOID record = 0;
    {
        Db h = Open(L"OrvikPursa2_Split");
        record = Write(h, {Ui4(1, 1)});
        // Refused because the handle h is still open in this scope; the delete after the scope
        // succeeds.
        EXPECT_FALSE(CeDeleteDatabaseEx(&volume, db));
        EXPECT_EQ(GetLastError(), DWORD{ERROR_SHARING_VIOLATION});
    }
    ASSERT_TRUE(CeDeleteDatabaseEx(&volume, db));

    EXPECT_EQ(Open(L"OrvikPursa2_Split").get(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_FILE_NOT_FOUND});
    CEOIDINFO info{};
    EXPECT_FALSE(CeOidGetInfoEx(&volume, record, &info)) << "its records went with it";
    // Deleting an id that is already gone gives ERROR_INVALID_PARAMETER, whereas opening it by
    // name gives ERROR_FILE_NOT_FOUND.
    EXPECT_FALSE(CeDeleteDatabaseEx(&volume, db));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});

    CEOID again = Create(L"OrvikPursa2_Split");
    // The new database's id is greater than the old record's id, so ids are not handed out again
    // after a delete.
    EXPECT_GT(again, record) << "a new database, with a new id";
    EXPECT_TRUE(Walk(Open(L"OrvikPursa2_Split")).empty());
}

TEST_F(DatabaseTest, OidInfoDescribesDatabasesAndRecords) {
    CEDBASEINFO given = Info(L"OrvikPursa21_Currencies", {{Id(1, CEVT_UI4), 0}, {Id(2, CEVT_LPWSTR), CEDB_SORT_CASEINSENSITIVE}});
    // The value shifted into the high word is checked back through HIWORD, so flags in that half
    // must be stored as given.
    given.dwFlags |= CEDB_VALIDTYPE | CEDB_VALIDMODTIME | CEDB_VALIDDBFLAGS | (0x0002u << 16);
    given.dwDbaseType = 77;
    given.ftLastModified = {0x01234567, 0x01D9ABCD};
    CEOID db = CeCreateDatabaseEx(&volume, &given);
    ASSERT_NE(db, 0u);
    Db h = Open(L"OrvikPursa21_Currencies");
    CEOID record = Write(h, {Ui4(1, 1), Text(2, L"EUR")});
    Write(h, {Ui4(1, 2), Text(2, L"USD")});

    CEOIDINFO info{};
    ASSERT_TRUE(CeOidGetInfoEx(&volume, db, &info));
    EXPECT_EQ(info.wObjType, OBJTYPE_DATABASE);
    const CEDBASEINFO& d = info.infDatabase;
    EXPECT_STREQ(d.szDbaseName, L"OrvikPursa21_Currencies");
    EXPECT_EQ(d.dwDbaseType, 77u);
    // Counts both records written above.
    EXPECT_EQ(d.wNumRecords, 2u);
    EXPECT_GT(d.dwSize, 0u);
    EXPECT_EQ(HIWORD(d.dwFlags), 0x0002u);
    EXPECT_EQ(d.ftLastModified.dwHighDateTime, 0x01D9ABCDu);
    ASSERT_EQ(d.wNumSortOrder, 2u);
    EXPECT_EQ(d.rgSortSpecs[1].propid, Id(2, CEVT_LPWSTR));
    EXPECT_EQ(d.rgSortSpecs[1].dwFlags, DWORD{CEDB_SORT_CASEINSENSITIVE});

    ASSERT_TRUE(CeOidGetInfoEx(&volume, record, &info));
    EXPECT_EQ(info.wObjType, OBJTYPE_RECORD);
    EXPECT_EQ(info.infRecord.oidParent, db);

    // Both zero and an id never handed out give ERROR_INVALID_PARAMETER.
    for (CEOID unknown : {CEOID{0}, record + 100}) {
        EXPECT_FALSE(CeOidGetInfoEx(&volume, unknown, &info));
        EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
    }
}

TEST_F(DatabaseTest, SetInfoRenamesRetypesAndReordersAtomically) {
    CEOID db = Create(L"Old", {{Id(1, CEVT_UI4), 0}});
    ASSERT_NE(Create(L"Taken"), 0u);
    {
        Db h = Open(L"Old");
        // Property 2 is 10 - i, so the records 3, 1, 2 carry 7, 9, 8 and read back as 7, 8, 9
        // under an order on property 2.
        for (DWORD i : {3u, 1u, 2u}) Write(h, {Ui4(1, i), Ui4(2, 10 - i)});

        CEDBASEINFO reorder{};
        reorder.dwFlags = CEDB_VALIDSORTSPEC;
        reorder.wNumSortOrder = 1;
        reorder.rgSortSpecs[0] = {Id(2, CEVT_UI4), 0};
        // A new sort order is refused while a handle is open. The scope closes h before the later
        // changes.
        EXPECT_FALSE(CeSetDatabaseInfoEx(&volume, db, &reorder));
        EXPECT_EQ(GetLastError(), DWORD{ERROR_SHARING_VIOLATION}) << "no new order under an open handle";
    }

    CEDBASEINFO change = Info(L"Taken", {{Id(2, CEVT_UI4), 0}});
    change.dwFlags |= CEDB_VALIDTYPE;
    change.dwDbaseType = 5;
    // The new name is taken, so the new type and sort order in the same call must also be left
    // undone, as the checks below show.
    EXPECT_FALSE(CeSetDatabaseInfoEx(&volume, db, &change));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_DUP_NAME});
    CEOIDINFO info{};
    ASSERT_TRUE(CeOidGetInfoEx(&volume, db, &info));
    EXPECT_STREQ(info.infDatabase.szDbaseName, L"Old") << "a refused change changes nothing";
    EXPECT_EQ(info.infDatabase.dwDbaseType, 0u);

    // The same change with a free name applies the name, type and order together.
    std::wcscpy(change.szDbaseName, L"New");
    ASSERT_TRUE(CeSetDatabaseInfoEx(&volume, db, &change));
    ASSERT_TRUE(CeOidGetInfoEx(&volume, db, &info));
    EXPECT_STREQ(info.infDatabase.szDbaseName, L"New");
    EXPECT_EQ(info.infDatabase.dwDbaseType, 5u);

    Db h = Open(L"New", Id(2, CEVT_UI4));
    ASSERT_NE(h.get(), INVALID_HANDLE_VALUE);
    std::vector<long long> keys;
    // Seeking from the beginning by n steps reaches the n-th record, and the loop stops when the
    // seek fails past the last one.
    for (DWORD n = 0; CeSeekDatabase(h, CEDB_SEEK_BEGINNING, n, nullptr); ++n) keys.push_back(ReadUi4(h, 2));
    EXPECT_EQ(keys, (std::vector<long long>{7, 8, 9}));
    // The sort order was replaced, not added to, so an open on property 1 is refused.
    EXPECT_EQ(Open(L"New", Id(1, CEVT_UI4)).get(), INVALID_HANDLE_VALUE) << "the old order is gone";

    EXPECT_FALSE(CeSetDatabaseInfoEx(&volume, db + 1000, &change));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
}

// The non-Ex calls act on the object store, and a zeroed CEGUID opens the same databases.
TEST(ObjectStoreTest, IsAlwaysMountedUnderTheZeroId) {
    SORTORDERSPEC order{Id(1, CEVT_UI4), 0};
    CEOID db = CeCreateDatabase(L"OrvikPursa_Account", 0, 1, &order);
    ASSERT_NE(db, 0u) << GetLastError();
    EXPECT_EQ(CeCreateDatabase(L"OrvikPursa_Account", 0, 0, nullptr), 0u);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_DUP_NAME});

    CEOID oid = 0;
    Db h(CeOpenDatabase(&oid, L"OrvikPursa_Account", Id(1, CEVT_UI4), 0, nullptr));
    ASSERT_NE(h.get(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(oid, db);
    std::vector<CEPROPVAL> values{Ui4(1, 4)};
    CEOID record = CeWriteRecordProps(h, 0, 1, values.data());
    CEOIDINFO info{};
    ASSERT_TRUE(CeOidGetInfo(record, &info));
    EXPECT_EQ(info.infRecord.oidParent, db);

    CEGUID objectStore{};
    oid = 0;
    Db same(CeOpenDatabaseEx(&objectStore, &oid, L"OrvikPursa_Account", 0, 0, nullptr));
    EXPECT_EQ(Walk(same), std::vector<CEOID>{record});

    oid = 0;
    // Any non-null window handle asks for change notifications, which are refused with
    // ERROR_NOT_SUPPORTED.
    EXPECT_EQ(CeOpenDatabase(&oid, L"OrvikPursa_Account", 0, 0, reinterpret_cast<HWND>(1)), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_NOT_SUPPORTED}) << "no change notifications";
    // Refused because h, opened above, is still open.
    EXPECT_FALSE(CeDeleteDatabaseEx(&objectStore, db));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_SHARING_VIOLATION});
}

}  // namespace
