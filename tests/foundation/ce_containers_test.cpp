/*
 * Tests for the array and map containers. For CeDWordArray they check the capacity steps,
 * zero-filling of elements that enter by growth, and insert, remove, append, copy and trim. For
 * the word and pointer arrays they check the values stored. For CeStringMap and CePtrMap they
 * cover case-sensitive keys, keys that share a bucket, iteration, and emptying and refilling a
 * map. Contents copies an array into a std::vector so that whole contents can be compared in one
 * expectation.
 */
#include <foundation/CeArrays.h>
#include <foundation/CeMaps.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

std::vector<DWORD> Contents(const CeDWordArray& a) {
    std::vector<DWORD> out;
    for (int i = 0; i < a.GetSize(); ++i) out.push_back(a.GetAt(i));
    return out;
}

// Worked capacities: with no grow-by given, adding 14 elements moves the capacity through 1, 5, 9,
// 13 and 17, a step of 4 at this size. A 9000-element array grows by 1024 for one more element. An
// explicit grow-by of 100 gives 1 + 100 = 101, and the same holds after RemoveAll.
TEST(CeArrayTest, GrowthFollowsTheAutomaticStep) {
    CeDWordArray a;
    std::vector<int> capacities;
    for (int i = 0; i < 14; ++i) {
        a.Add(static_cast<DWORD>(i));
        if (capacities.empty() || capacities.back() != a.GetCapacity()) capacities.push_back(a.GetCapacity());
    }
    EXPECT_EQ(capacities, (std::vector<int>{1, 5, 9, 13, 17}));
    CeDWordArray big;
    big.SetSize(9000);
    big.SetSize(9001);
    EXPECT_EQ(big.GetCapacity(), 9000 + 1024);
    CeDWordArray fixed;
    fixed.SetSize(1, 100);
    fixed.SetSize(2);
    EXPECT_EQ(fixed.GetCapacity(), 101);
    fixed.RemoveAll();
    fixed.SetSize(1);
    fixed.SetSize(2);
    EXPECT_EQ(fixed.GetCapacity(), 101);  // RemoveAll kept the grow-by
}

// Shrinking to 1 and growing back to 3 does not bring back the 7 stored at index 2. SetAtGrow to
// index 5 on a size-3 array zero-fills indexes 3 and 4 before storing 9.
TEST(CeArrayTest, ElementsThatEnterByGrowthAreZero) {
    CeDWordArray a;
    a.SetSize(3);
    a.SetAt(2, 7);
    a.SetSize(1);
    a.SetSize(3);  // within the capacity: zero-filled, not restored
    EXPECT_EQ(Contents(a), (std::vector<DWORD>{0, 0, 0}));
    a.SetAtGrow(5, 9);
    EXPECT_EQ(Contents(a), (std::vector<DWORD>{0, 0, 0, 0, 0, 9}));
}

// Trace: InsertAt(1, 8, 2) puts two 8s before the old index 1. InsertAt(7, …) on a size-5 array
// fills indexes 5 and 6 with zeros. RemoveAt(1, 4) then drops 8, 8, 2, 3. Append returns 4, the
// index in a where b's first element lands, and FreeExtra trims b's capacity to its size of 8.
TEST(CeArrayTest, InsertRemoveAppendCopy) {
    CeDWordArray a;
    for (DWORD v : {1u, 2u, 3u}) a.Add(v);
    a.InsertAt(1, 8, 2);
    EXPECT_EQ(Contents(a), (std::vector<DWORD>{1, 8, 8, 2, 3}));
    a.InsertAt(7, 5, 1);  // beyond the size: zeros in between
    EXPECT_EQ(Contents(a), (std::vector<DWORD>{1, 8, 8, 2, 3, 0, 0, 5}));
    a.RemoveAt(1, 4);
    EXPECT_EQ(Contents(a), (std::vector<DWORD>{1, 0, 0, 5}));
    CeDWordArray b;
    b.Add(6);
    b.Add(7);
    EXPECT_EQ(a.Append(b), 4);
    EXPECT_EQ(a.InsertAt(0, b), 2);
    EXPECT_EQ(Contents(a), (std::vector<DWORD>{6, 7, 1, 0, 0, 5, 6, 7}));
    b.Copy(a);
    EXPECT_EQ(Contents(b), Contents(a));
    b.FreeExtra();
    EXPECT_EQ(b.GetCapacity(), 8);
    a.ElementAt(0) = 42;
    EXPECT_EQ(a[0], 42u);
}

// The WORD cast already cuts 70000 to 70000 & 0xFFFF = 4464 before Add, which returns the new
// element's index, 0.
TEST(CeArrayTest, WordArrayKeepsTheLowSixteenBits) {
    CeWordArray history;
    EXPECT_EQ(history.Add(static_cast<WORD>(70000)), 0);
    EXPECT_EQ(history.GetAt(0), 70000 & 0xFFFF);
    CePtrArray pointers;
    int x = 0;
    pointers.Add(&x);
    EXPECT_EQ(pointers.GetAt(0), &x);
}

// The loop hashes "k0", "k1", … with HashMapText modulo the table size, remembering the last key
// seen per bucket, until a key lands in a bucket already taken. Those two keys then share a
// bucket, so the checks reach both through one chain and remove one without losing the other.
// LookupKey copies the stored spelling of "Key" into the 8-character buffer.
TEST(CeMapTest, StringMapKeysAreCaseSensitiveAndSurviveCollisions) {
    CeStringMap map;
    int a = 1, b = 2;
    map.SetAt(L"Key", &a);
    map.SetAt(L"key", &b);
    EXPECT_EQ(map.GetCount(), 2);
    void* found = nullptr;
    ASSERT_TRUE(map.Lookup(L"key", found));
    EXPECT_EQ(found, &b);
    // Find two keys in one bucket and check both stay reachable.
    std::map<UINT, std::wstring> buckets;
    std::wstring first, second;
    for (int i = 0; second.empty(); ++i) {
        std::wstring k = L"k" + std::to_wstring(i);
        UINT bucket = HashMapText(k.c_str()) % map.GetHashTableSize();
        if (buckets.count(bucket)) {
            first = buckets[bucket];
            second = k;
        }
        buckets[bucket] = k;
    }
    map.SetAt(first.c_str(), &a);
    map.SetAt(second.c_str(), &b);
    EXPECT_TRUE(map.Lookup(first.c_str(), found) && found == &a);
    EXPECT_TRUE(map.Lookup(second.c_str(), found) && found == &b);
    EXPECT_TRUE(map.RemoveKey(second.c_str()));
    EXPECT_TRUE(map.Lookup(first.c_str(), found));
    wchar_t stored[8];
    EXPECT_TRUE(map.LookupKey(L"Key", stored, 8));
    EXPECT_EQ(std::wstring(stored), L"Key");
}

// Walking from GetStartPosition with GetNextAssoc until the position is null must yield all thirty
// distinct keys, each with the address stored for it.
TEST(CeMapTest, IterationVisitsEveryEntryOnce) {
    CeStringMap map;
    int values[30];
    for (int i = 0; i < 30; ++i) map.SetAt(std::to_wstring(i).c_str(), &values[i]);
    std::map<std::wstring, void*> seen;
    CeMapPosition position = map.GetStartPosition();
    while (position) {
        CeString key;
        void* value = nullptr;
        map.GetNextAssoc(position, key, value);
        seen[key.GetText()] = value;
    }
    ASSERT_EQ(seen.size(), 30u);
    EXPECT_EQ(seen[L"17"], &values[17]);
}

// ValueOf gives 0 for a key that is absent. Removing 0x100 must leave 0x210 reachable, and
// removing it a second time returns false. Twenty-five more keys need more nodes than one block.
// operator[] yields a writable value, so += 5 turns 2 into 7. After every key is removed the map
// is empty with no start position, and SetAt still works.
TEST(CeMapTest, PtrMapCollidingKeysAndEmptying) {
    CePtrMap map(10);
    EXPECT_EQ(map.GetStartPosition(), nullptr);
    EXPECT_EQ(map.ValueOf(5), 0u);
    map.SetAt(0x100, 1);
    map.SetAt(0x210, 2);  // the same bucket as 0x100
    EXPECT_TRUE(map.RemoveKey(0x100));
    EXPECT_EQ(map.ValueOf(0x210), 2u);
    EXPECT_FALSE(map.RemoveKey(0x100));
    for (ULONG_PTR k = 0; k < 25; ++k) map[k * 7] = k;  // more nodes than one block
    EXPECT_EQ(map.ValueOf(24 * 7), 24u);
    map[0x210] += 5;
    EXPECT_EQ(map.ValueOf(0x210), 7u);
    for (ULONG_PTR k = 0; k < 25; ++k) map.RemoveKey(k * 7);
    map.RemoveKey(0x210);
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(map.GetStartPosition(), nullptr);
    map.SetAt(3, 4);  // a new table after the last entry went
    EXPECT_EQ(map.ValueOf(3), 4u);
}

}  // namespace
