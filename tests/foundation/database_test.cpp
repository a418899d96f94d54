/*
 * Exercises CeRecord, a set of typed properties that it keeps in a buffer, and CeDatabase, which
 * drives the Windows CE database API. Record tests define the seven-property schema kProps, set
 * values of each type and read them back, including texts and blobs that outgrow their room and
 * force the record to be rebuilt. Database tests run on the FreshDeviceTest fixture. They create
 * and open databases on the object store or a mounted volume, fill them through one reused
 * template record, then seek, read, walk, update, delete and rename. The helpers copy texts and
 * blobs out so comparisons use std types.
 */
#include "device_files.h"

#include <foundation/CeDatabase.h>
#include <foundation/CeRecord.h>

#include <platform/platform.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A small schema: an id, a name, an amount, a flag, a date, an icon.
constexpr WORD kId = 1, kName = 2, kAmount = 3, kFlag = 4, kDate = 5, kIcon = 6, kMemo = 7;
// Each id packs the property number into the high word and the CEVT type into the low word; the
// same number with another type is another property, which TemplateHoldsZeroValues relies on.
const CEPROPID kProps[] = {
    kId << 16 | CEVT_UI4,  kName << 16 | CEVT_LPWSTR,    kAmount << 16 | CEVT_R8, kFlag << 16 | CEVT_BOOL,
    kDate << 16 | CEVT_FILETIME, kIcon << 16 | CEVT_BLOB, kMemo << 16 | CEVT_LPWSTR,
};
constexpr int kPropCount = 7;

std::wstring StringOf(const CeRecord& r, WORD number) {
    wchar_t text[512];
    // Copies into a 512-character buffer; a longer text is cut to fit, as the four-character read
    // below shows.
    r.GetStringInto(number, text, 512);
    return text;
}

std::string BlobOf(const CeRecord& r, WORD number) {
    DWORD length = 0;
    BYTE* data = nullptr;
    // GetBlob hands back its own copy, which is released with LocalFree; failure or no data yields
    // an empty string.
    if (!r.GetBlob(number, &length, &data) || !data) return "";
    std::string bytes(reinterpret_cast<char*>(data), length);
    LocalFree(data);
    return bytes;
}

TEST(CeRecordTest, TemplateHoldsZeroValues) {
    CeRecord r;
    ASSERT_TRUE(r.DefineProperties(kProps, kPropCount));
    EXPECT_EQ(r.GetPropertyCount(), kPropCount);
    DWORD id = 9;
    // A freshly defined template holds zero for every property, overwriting the 9.
    EXPECT_TRUE(r.GetInt32(kId, &id));
    EXPECT_EQ(id, 0u);
    LONG other;
    EXPECT_FALSE(r.GetLong(kId, &other));  // same number, another type
    // Number 99 is not in the schema, so setting it fails.
    EXPECT_FALSE(r.SetDouble(99, 1.0));
    EXPECT_EQ(StringOf(r, kName), L"");
}

TEST(CeRecordTest, TextsAndBlobsGrowWithoutDisturbingEachOther) {
    CeRecord r;
    r.DefineProperties(kProps, kPropCount);
    ASSERT_TRUE(r.SetString(kName, L"Groceries"));
    ASSERT_TRUE(r.SetBlob(kIcon, 3, reinterpret_cast<const BYTE*>("\x01\x02\x03")));
    ASSERT_TRUE(r.SetString(kMemo, L"memo"));
    // Kept to show that a shorter text is written in place without growing the buffer.
    DWORD size = r.GetBufferSize();
    ASSERT_TRUE(r.SetString(kName, L"Food"));  // fits: in place
    EXPECT_EQ(r.GetBufferSize(), size);
    std::wstring longName(300, L'n');
    // 300 characters no longer fit where "Groceries" was.
    ASSERT_TRUE(r.SetString(kName, longName.c_str()));
    std::string bigIcon(1000, '\x7F');
    ASSERT_TRUE(r.SetBlob(kIcon, static_cast<DWORD>(bigIcon.size()), reinterpret_cast<const BYTE*>(bigIcon.data())));
    ASSERT_TRUE(r.SetString(kMemo, std::wstring(200, L'm').c_str()));  // a rebuild takes the blob in
    std::string biggerIcon(3000, '\x3C');
    ASSERT_TRUE(r.SetBlob(kIcon, static_cast<DWORD>(biggerIcon.size()), reinterpret_cast<const BYTE*>(biggerIcon.data())));
    ASSERT_TRUE(r.AddProperty(9, CEVT_UI4));  // the new block holds the blob kept outside the old one
    // After a rebuild the 3000-byte blob reads back whole.
    EXPECT_EQ(BlobOf(r, kIcon), biggerIcon);
    ASSERT_TRUE(r.SetBlob(kIcon, static_cast<DWORD>(bigIcon.size()), reinterpret_cast<const BYTE*>(bigIcon.data())));
    ASSERT_TRUE(r.SetDouble(kAmount, -12.5));
    ASSERT_TRUE(r.SetBool(kFlag, 1));
    ASSERT_TRUE(r.AddProperty(8, CEVT_I2));  // another rebuild
    ASSERT_TRUE(r.SetInt16(8, -3));
    // Every value set before the two rebuilds still reads back.
    EXPECT_EQ(StringOf(r, kName), longName);
    EXPECT_EQ(BlobOf(r, kIcon), bigIcon);
    EXPECT_EQ(StringOf(r, kMemo), std::wstring(200, L'm'));
    double amount = 0;
    EXPECT_TRUE(r.GetDouble(kAmount, &amount));
    EXPECT_EQ(amount, -12.5);
    SHORT small = 0;
    EXPECT_TRUE(r.GetInt16(8, &small));
    EXPECT_EQ(small, -3);
    wchar_t tiny[4];
    r.GetStringInto(kName, tiny, 4);  // cut to the caller's buffer
    // A four-character buffer holds three characters and the zero.
    EXPECT_EQ(std::wstring(tiny), L"nnn");
}

TEST(CeRecordTest, PropertiesAsText) {
    CeRecord r;
    const CEPROPID props[] = {1 << 16 | CEVT_I2,  2 << 16 | CEVT_UI2,  3 << 16 | CEVT_I4,   4 << 16 | CEVT_UI4,
                              5 << 16 | CEVT_R8,  6 << 16 | CEVT_BOOL, 7 << 16 | CEVT_BLOB, 8 << 16 | CEVT_FILETIME,
                              9 << 16 | CEVT_LPWSTR};
    r.DefineProperties(props, 9);
    r.SetInt16(1, -7);
    r.SetUInt16(2, 65535);
    r.SetLong(3, -100000);
    r.SetInt32(4, 4000000000u);
    r.SetDouble(5, 1234.5);
    // Any nonzero value reads as "true".
    r.SetBool(6, 2);
    r.SetBlob(7, 2, reinterpret_cast<const BYTE*>("\x0A\xFF"));
    r.SetFileTime(8, FILETIME{0xFFFFFFFF, 0x7FFFFFFF});  // a year beyond 9999
    r.SetString(9, L"text");
    struct Case {
        WORD number, type;
        const wchar_t* text;
    };
    // As text: R8 is written with three decimals, a blob as two-digit hex pairs each followed by a
    // space, and the out-of-range FILETIME as empty text while GetAsText still returns true.
    const Case cases[] = {
        {1, CEVT_I2, L"-7"},      {2, CEVT_UI2, L"65535"},  {3, CEVT_I4, L"-100000"}, {4, CEVT_UI4, L"4000000000"},
        {5, CEVT_R8, L"1234.500"}, {6, CEVT_BOOL, L"true"}, {7, CEVT_BLOB, L"0A FF "}, {8, CEVT_FILETIME, L""},
        {9, CEVT_LPWSTR, L"text"},
    };
    for (const auto& c : cases) {
        // Prefilled so the check shows the old text is replaced.
        CeString text(L"before");
        EXPECT_TRUE(r.GetAsText(c.number, text, c.type)) << c.number;
        EXPECT_EQ(std::wstring(text.GetText()), c.text) << c.number;
    }
    CeString text(L"before");
    // A number not in the record fails and clears the text.
    EXPECT_FALSE(r.GetAsText(42, text, CEVT_I2));
    EXPECT_TRUE(text.IsEmpty());
    char narrow[8];
    // Copying stops at U+0100, which has no single-byte value, leaving "ab".
    EXPECT_STREQ(CopyWideToNarrow(narrow, 8, L"ab\u0100cd"), "ab");
}

class CeDatabaseTest : public fixtures::FreshDeviceTest {
protected:
    // An ascending sort on the id property, flags 0.
    static SORTORDERSPEC ById() { return SORTORDERSPEC{kId << 16 | CEVT_UI4, 0}; }

    // Writes records with ids 1..n and names "r<id>" through a template.
    void Fill(CeDatabase& db, int n) {
        CeRecord tmpl;
        tmpl.DefineProperties(kProps, kPropCount);
        for (int i = 1; i <= n; ++i) {
            tmpl.SetInt32(kId, static_cast<DWORD>(i));
            tmpl.SetString(kName, (L"r" + std::to_wstring(i)).c_str());
            tmpl.SetBlob(kIcon, 1, reinterpret_cast<const BYTE*>("\x01"));
            ASSERT_TRUE(db.WriteNewRecord(tmpl));
            // Each write gives the template a nonzero oid.
            EXPECT_NE(tmpl.GetOid(), 0u);
        }
    }
};

TEST_F(CeDatabaseTest, CreateOpenWriteSeekRead) {
    CeDatabase db;
    CEGUID store{};
    SORTORDERSPEC sort = ById();
    // Type 7 and one sort order; creating does not leave the database open.
    ASSERT_TRUE(db.CreateOnVolume(store, L"OrvikPursa21_Test", 7, 1, &sort));
    CEOID created = db.GetOid();
    EXPECT_FALSE(db.IsOpen());
    // Opening by the sort property gives the same oid creation reported.
    ASSERT_TRUE(db.OpenOnVolume(store, L"OrvikPursa21_Test", sort.propid, 0));  // by the id it kept
    EXPECT_EQ(db.GetOid(), created);
    Fill(db, 5);
    EXPECT_EQ(db.GetRecordCount(), 5);

    CeRecord read;
    std::vector<DWORD> ids;
    // SeekNext returns 0 after the last record, ending the loop.
    for (CEOID oid = db.SeekFirst(); oid; oid = db.SeekNext()) {
        ASSERT_TRUE(db.ReadRecord(read, 0, nullptr));  // twice on one record: the first block is freed
        DWORD id = 0;
        read.GetInt32(kId, &id);
        ids.push_back(id);
    }
    // Records come back in ascending id order.
    EXPECT_EQ(ids, (std::vector<DWORD>{1, 2, 3, 4, 5}));
    EXPECT_NE(db.SeekLast(), 0u);
    db.ReadRecord(read, 0, nullptr);
    EXPECT_EQ(StringOf(read, kName), L"r5");
    // Positions count from zero, so 2 is the third record, "r3", and 5 lies past the fifth.
    EXPECT_NE(db.SeekFromBeginning(2), 0u);
    db.ReadRecord(read, 0, nullptr);
    EXPECT_EQ(StringOf(read, kName), L"r3");
    EXPECT_EQ(db.SeekFromBeginning(5), 0u);

    CEPROPVAL key{};
    key.propid = kId << 16 | CEVT_UI4;
    key.val.ulVal = 4;
    CEOID four = db.SeekValueFirstEqual(&key);
    ASSERT_NE(four, 0u);
    key.val.ulVal = 3;
    EXPECT_NE(db.SeekValueGreater(&key), 0u);
    db.ReadRecord(read, 0, nullptr);
    EXPECT_EQ(StringOf(read, kName), L"r4");
    // The value just below 3 is id 2, the record at position 1.
    EXPECT_EQ(db.SeekValueSmaller(&key), db.SeekFromBeginning(1));

    // A listed property the record lacks comes back absent.
    const CEPROPID wanted[] = {kId << 16 | CEVT_UI4, 42 << 16 | CEVT_I2};
    db.SeekToOid(four);
    // Only the two listed properties are read; number 42 is not in the record.
    ASSERT_TRUE(db.ReadRecord(read, 2, wanted));
    SHORT missing = 0;
    EXPECT_FALSE(read.GetInt16(42, &missing));
}

TEST_F(CeDatabaseTest, WalksShowEachRecordInTheOpenOrderOrAsAdded) {
    CeDatabase db;
    CEGUID store{};
    SORTORDERSPEC sort = ById();
    ASSERT_TRUE(db.CreateOnVolume(store, L"OrvikPursa21_Walk", 0, 1, &sort));
    ASSERT_TRUE(db.OpenOnVolume(store, L"OrvikPursa21_Walk", sort.propid, 0));
    CeRecord tmpl;
    tmpl.DefineProperties(kProps, kPropCount);
    // Written out of order so the sort order and the order added differ.
    for (DWORD id : {3u, 1u, 2u}) {
        tmpl.SetInt32(kId, id);
        tmpl.SetString(kName, (L"r" + std::to_wstring(id)).c_str());
        ASSERT_TRUE(db.WriteNewRecord(tmpl));
    }
    // Kept to check where the walk leaves the current position.
    CEOID first = db.SeekFirst();

    CeRecord read;
    std::vector<std::wstring> names;
    auto collect = [&](CeRecord& r) {
        EXPECT_NE(r.GetOid(), 0u);
        names.push_back(StringOf(r, kName));
        // A text longer than the shown one makes the record a copy of its own.
        EXPECT_TRUE(r.SetString(kName, L"a text longer than any stored name"));
        return true;
    };
    // Walk visits records in the open sort order: ids 1, 2, 3.
    ASSERT_TRUE(db.Walk(read, collect));
    EXPECT_EQ(names, (std::vector<std::wstring>{L"r1", L"r2", L"r3"}));
    // After the walk, the record passed in holds no properties.
    EXPECT_EQ(read.GetPropertyCount(), 0);
    // Afterwards the current record is the first one again.
    EXPECT_EQ(db.Seek(CEDB_SEEK_CURRENT, 0, nullptr), first);

    names.clear();
    // WalkAsAdded follows the order written: 3, 1, 2.
    ASSERT_TRUE(db.WalkAsAdded(read, collect));
    EXPECT_EQ(names, (std::vector<std::wstring>{L"r3", L"r1", L"r2"}));

    names.clear();
    ASSERT_TRUE(db.Walk(read, [&](CeRecord& r) {
        names.push_back(StringOf(r, kName));
        // Returning false stops the walk after the first record, and Walk still returns true.
        return false;
    }));
    EXPECT_EQ(names, (std::vector<std::wstring>{L"r1"}));

    db.Close();
    // Both walks fail on a closed database.
    EXPECT_FALSE(db.Walk(read, collect));
    EXPECT_FALSE(db.WalkAsAdded(read, collect));
}

TEST_F(CeDatabaseTest, OpensByIdStepsBackwardsAndReadsIntoTheCallersBlock) {
    CEGUID store{};
    CeDatabase db;
    // No sort orders; records come back as added.
    ASSERT_TRUE(db.CreateOnVolume(store, L"OrvikPursa21_Steps", 0, 0, nullptr));
    CEOID oid = db.GetOid();
    ASSERT_TRUE(db.OpenOnVolumeByOid(store, oid, 0, 0));
    Fill(db, 4);
    // OpenByOid on the already open database keeps the same oid.
    ASSERT_TRUE(db.OpenByOid(oid, 0, 0, nullptr));
    EXPECT_EQ(db.GetOid(), oid);
    CeRecord read;
    auto nameAt = [&](CEOID at) {
        if (!at || !db.ReadRecord(read, 0, nullptr)) return std::wstring(L"<none>");
        return StringOf(read, kName);
    };
    // SeekFromEnd(1) is one before the last, "r3".
    EXPECT_EQ(nameAt(db.SeekFromEnd(1)), L"r3");
    EXPECT_EQ(nameAt(db.SeekPrevious()), L"r2");
    // A relative step of 0 stays on "r2"; 2 moves on to "r4".
    EXPECT_EQ(nameAt(db.SeekRelative(0)), L"r2");
    EXPECT_EQ(nameAt(db.SeekRelative(2)), L"r4");
    // After the last record SeekNext returns 0.
    EXPECT_EQ(db.SeekNext(), 0u);

    // The caller's block becomes the record's; one too small for the record is refused.
    db.SeekFirst();
    CeRecord into;
    auto* block = static_cast<BYTE*>(LocalAlloc(LMEM_FIXED, 4096));
    // A 4096-byte block holds the whole record.
    ASSERT_TRUE(db.ReadRecordInto(into, block, 4096, 0, nullptr));
    EXPECT_EQ(StringOf(into, kName), L"r1");
    CeRecord tooSmall;
    // An 8-byte block is too small, so the read fails.
    EXPECT_FALSE(db.ReadRecordInto(tooSmall, static_cast<BYTE*>(LocalAlloc(LMEM_FIXED, 8)), 8, 0, nullptr));

    FILETIME stamp{0x12345678, 0x01D00000};
    EXPECT_TRUE(db.SetModifiedTime(stamp));
    CEOIDINFO info;
    // Reads the database's info back to check the stamp was stored.
    ASSERT_TRUE(CeOidGetInfoEx(&store, oid, &info));
    EXPECT_EQ(info.infDatabase.ftLastModified.dwLowDateTime, stamp.dwLowDateTime);
    EXPECT_EQ(info.infDatabase.ftLastModified.dwHighDateTime, stamp.dwHighDateTime);
}

TEST_F(CeDatabaseTest, UpdateAndDeleteRecords) {
    CeDatabase db;
    // Without a volume the database is made in the object store.
    ASSERT_TRUE(db.Create(L"OrvikPursa21_Upd", 0, 0, nullptr));
    ASSERT_TRUE(db.Open(L"OrvikPursa21_Upd", 0, 0, nullptr));
    Fill(db, 3);
    CeRecord r;
    db.SeekFromBeginning(1);
    ASSERT_TRUE(db.ReadRecord(r, 0, nullptr));
    CEOID oid = r.GetOid();
    ASSERT_TRUE(r.SetString(kName, L"a much longer name than before"));
    // The grown record is written back under the oid it was read with.
    ASSERT_TRUE(db.UpdateRecord(r));
    ASSERT_EQ(db.SeekToOid(oid), oid);
    CeRecord again;
    db.ReadRecord(again, 0, nullptr);
    EXPECT_EQ(StringOf(again, kName), L"a much longer name than before");
    // Properties not touched, such as the blob, survive the update.
    EXPECT_EQ(BlobOf(again, kIcon), "\x01");
    EXPECT_TRUE(db.DeleteRecord(oid));
    EXPECT_EQ(db.GetRecordCount(), 2);
    // The deleted oid can no longer be sought.
    EXPECT_EQ(db.SeekToOid(oid), 0u);
    // Returns a BSTR that the caller releases with SysFreeString.
    BSTR name = db.GetRecordDatabaseName(db.SeekFirst());
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::wstring(name), L"OrvikPursa21_Upd");
    SysFreeString(name);
}

TEST_F(CeDatabaseTest, DeletingAndRenamingActOnTheDatabasesOwnVolume) {
    CeDatabase none;
    EXPECT_FALSE(none.DeleteDatabase());  // no id: nothing to delete

    CEGUID volume;
    // OPEN_ALWAYS makes the volume file if it does not exist.
    ASSERT_TRUE(CeMountDBVol(&volume, L"\\My Documents\\test.QLXDB", OPEN_ALWAYS));
    CEGUID store{};
    // One database of the same name in the object store and on the volume.
    CeDatabase inStore, onVolume;
    ASSERT_TRUE(inStore.CreateOnVolume(store, L"OrvikPursa21_Account", 0, 0, nullptr));
    ASSERT_TRUE(onVolume.CreateOnVolume(volume, L"OrvikPursa21_Account", 0, 0, nullptr));
    ASSERT_TRUE(onVolume.OpenOnVolume(volume, L"OrvikPursa21_Account", 0, 0));
    Fill(onVolume, 2);
    EXPECT_EQ(onVolume.GetRecordCount(), 2);
    // Rename, SetType and DeleteDatabase act on the volume the database was opened on.
    EXPECT_TRUE(onVolume.Rename(L"OrvikPursa21_Renamed"));
    EXPECT_TRUE(onVolume.SetType(9));
    EXPECT_TRUE(onVolume.DeleteDatabase());
    // Deleting also closes the database.
    EXPECT_FALSE(onVolume.IsOpen());

    CeDatabase check;
    // Neither the new nor the old name remains on the volume.
    EXPECT_FALSE(check.OpenOnVolume(volume, L"OrvikPursa21_Renamed", 0, 0));
    EXPECT_FALSE(check.OpenOnVolume(volume, L"OrvikPursa21_Account", 0, 0));
    // The object store's database of the same name is untouched.
    ASSERT_TRUE(check.OpenOnVolume(store, L"OrvikPursa21_Account", 0, 0));
    // The same oid as the object-store database made at the start.
    EXPECT_EQ(check.GetOid(), inStore.GetOid());
    check.Close();
    // Unmounted so later tests start without the volume.
    CeUnmountDBVol(&volume);
}

}  // namespace
