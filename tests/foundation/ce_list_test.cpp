/*
 * Tests for CeList, a list of element slots with a current node, a settable index base, nodes that
 * may come in blocks, and per-list copy, compare, free and image policies. V and N carry small
 * integers as pointer values, and Contents reads a list by index into a vector, so whole lists
 * compare in one expectation. Many checks read GetCurrentIndex, because GetAt, Seek, Find,
 * InsertAt, Prepend and removals move the current node. Results follow two conventions: Seek and
 * removals return 0 on success and 1 on failure, while Find returns 1 when it matches and 0 when
 * it does not. The block and heap-copy tests rely on AddressSanitizer to turn a wrong free into a
 * failure.
 */
#include <foundation/CeList.h>

#include <platform/runtime.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

using IntList = CeList<void*>;

void* V(ULONG_PTR n) { return reinterpret_cast<void*>(n); }
// GetAt and GetCurrent return the address of the element's slot, so N reads the value through it.
ULONG_PTR N(void* const* p) { return reinterpret_cast<ULONG_PTR>(*p); }

// The elements, by walking the indexes upwards.
std::vector<ULONG_PTR> Contents(IntList& list) {
    std::vector<ULONG_PTR> out;
    // The loop runs from the index base to count plus base, because GetAt takes indexes offset by
    // the base.
    for (LONG i = list.GetIndexBase(); i < list.GetCount() + list.GetIndexBase(); ++i) out.push_back(N(list.GetAt(i)));
    return out;
}

void Fill(IntList& list, std::initializer_list<ULONG_PTR> values) {
    for (ULONG_PTR v : values) {
        void* e = V(v);
        list.Append(&e);
    }
}

// An element that counts its live instances, for the free policy 1 tests.
struct Counted {
    static int live;
    Counted() { ++live; }
    ~Counted() { --live; }
};
int Counted::live = 0;

// An empty list still returns a slot that reads as null from GetCurrent and GetAt, and reports
// current index -1. Seek and every removal return 1. Find returns 0, and SetAt at the index base
// adds the first element.
TEST(CeListTest, EmptyList) {
    IntList list;
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCurrentIndex(), -1);
    EXPECT_EQ(*list.GetCurrent(), nullptr);
    EXPECT_EQ(*list.GetAt(0), nullptr);
    EXPECT_EQ(list.Seek(0), 1);
    EXPECT_EQ(list.RemoveAt(0), 1);
    EXPECT_EQ(list.RemoveHead(), 1);
    EXPECT_EQ(list.RemoveTail(), 1);
    void* key = V(1);
    EXPECT_EQ(list.Find(&key, 0, true), 0);
    EXPECT_EQ(list.SetAt(0, &key), 0);  // the index base appends
    EXPECT_EQ(Contents(list), (std::vector<ULONG_PTR>{1}));
}

// With base 1, Seek(0) lies below the first index, so it returns 1 and leaves the current node
// where GetAt(1) put it.
TEST(CeListTest, IndexBaseNamesTheFirstElement) {
    IntList list;
    list.SetIndexBase(1);
    Fill(list, {10, 20});
    EXPECT_EQ(N(list.GetAt(1)), 10u);
    EXPECT_EQ(list.Seek(0), 1);
    EXPECT_EQ(list.GetCurrentIndex(), 1);
    EXPECT_EQ(N(list.GetAt(2)), 20u);
    EXPECT_EQ(list.GetCurrentIndex(), 2);
}

// InsertAt places 9 before the element at index 2 and makes it current. An index below zero
// prepends and one past the end appends, so -50 and 50 land at the two ends. Prepend makes the new
// head current at index 0.
TEST(CeListTest, InsertAtPrependsAppendsOrInsertsBefore) {
    IntList list;
    Fill(list, {1, 2, 3});
    void* e = V(9);
    list.InsertAt(2, &e);
    EXPECT_EQ(list.GetCurrentIndex(), 2);
    EXPECT_EQ(Contents(list), (std::vector<ULONG_PTR>{1, 2, 9, 3}));
    e = V(0);
    list.InsertAt(-50, &e);
    e = V(7);
    list.InsertAt(50, &e);
    EXPECT_EQ(Contents(list), (std::vector<ULONG_PTR>{0, 1, 2, 9, 3, 7}));
    e = V(5);
    list.Prepend(&e);
    EXPECT_EQ(list.GetCurrentIndex(), 0);
    EXPECT_EQ(N(list.GetAt(0)), 5u);
}

// RemoveAt(5) on a two-element list fails with 1 and changes nothing. Once the list is empty, the
// current index is back at -1.
TEST(CeListTest, RemovalKeepsTheCurrentNodeInStep) {
    IntList list;
    Fill(list, {1, 2, 3, 4});
    EXPECT_EQ(list.RemoveAt(1), 0);  // a middle element: the next one is current at index 1
    EXPECT_EQ(list.GetCurrentIndex(), 1);
    EXPECT_EQ(N(list.GetCurrent()), 3u);
    EXPECT_EQ(list.RemoveAt(2), 0);  // the last element: the new last is current
    EXPECT_EQ(N(list.GetCurrent()), 3u);
    EXPECT_EQ(list.GetCurrentIndex(), 1);
    EXPECT_EQ(list.RemoveAt(5), 1);
    EXPECT_EQ(Contents(list), (std::vector<ULONG_PTR>{1, 3}));
    list.RemoveHead();
    list.RemoveHead();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCurrentIndex(), -1);
}

// Reading all fifty elements in descending order, then at scattered indexes, makes GetAt move from
// the current node backwards, forwards and over long jumps.
TEST(CeListTest, WalkingInEitherDirectionAndJumping) {
    IntList list;
    for (ULONG_PTR i = 0; i < 50; ++i) Fill(list, {i});
    for (LONG i = 49; i >= 0; --i) EXPECT_EQ(N(list.GetAt(i)), static_cast<ULONG_PTR>(i));
    for (LONG i : {40, 3, 27, 48, 1, 25}) EXPECT_EQ(N(list.GetAt(i)), static_cast<ULONG_PTR>(i));
}

// Going from 5 to 11 adds six nodes in one block. Shrinking to 3 removes nodes from the tail, the
// whole block among them. A negative count leaves the list empty.
TEST(CeListTest, SetCountGrowsByBlocksAndShrinksFromTheTail) {
    IntList list;
    list.SetCount(5);
    EXPECT_EQ(list.GetBlockCount(), 0);  // five nodes one by one
    list.SetCount(11);
    EXPECT_EQ(list.GetBlockCount(), 1);  // six in one block
    EXPECT_EQ(list.GetCount(), 11);
    list.SetCount(3);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetBlockCount(), 0);  // the block went with its last node
    list.SetCount(-1);
    EXPECT_EQ(list.GetCount(), 0);
}

// Each pass builds the layout 7, 100, 101, then the eight block nodes with a single 7 at index 6.
// It then empties that layout from the head, from the tail, from the middle or all at once, and
// every pass must end with no blocks.
TEST(CeListTest, BlockNodesAreFreedOnceWhicheverWayTheListEmpties) {
    // Under AddressSanitizer a node freed alone, or a block freed twice, fails the test.
    enum Order { FromHead, FromTail, FromMiddle, All };
    for (Order order : {FromHead, FromTail, FromMiddle, All}) {
        IntList list;
        Fill(list, {100, 101});
        list.SetCount(10);  // eight nodes in a block behind two single ones
        void* e = V(7);
        list.InsertAt(5, &e);  // a single node inside the block's run
        list.Prepend(&e);      // and one before everything
        ASSERT_EQ(list.GetCount(), 12);
        EXPECT_EQ(Contents(list), (std::vector<ULONG_PTR>{7, 100, 101, 0, 0, 0, 7, 0, 0, 0, 0, 0}));
        while (list.GetCount() > 0) {
            if (order == FromHead) list.RemoveHead();
            else if (order == FromTail) list.RemoveTail();
            else if (order == FromMiddle) list.RemoveAt(list.GetCount() / 2);
            else list.RemoveAll();
        }
        EXPECT_EQ(list.GetBlockCount(), 0) << order;
    }
}

// Worked searches over 5, 6, 5, 7: starting at -10 forward finds index 0, starting at 1 forward
// finds index 2, and starting at 99 backward finds the last 5, also at index 2. Searching for 8
// fails with 0 and leaves current the node at index 3 where Seek put it.
TEST(CeListTest, FindSearchesForwardOrBackwardAndLeavesTheMatchCurrent) {
    IntList list;
    Fill(list, {5, 6, 5, 7});
    void* key = V(5);
    EXPECT_EQ(list.Find(&key, -10, true), 1);
    EXPECT_EQ(list.GetCurrentIndex(), 0);
    EXPECT_EQ(list.Find(&key, 1, true), 1);
    EXPECT_EQ(list.GetCurrentIndex(), 2);
    EXPECT_EQ(list.Find(&key, 99, false), 1);
    EXPECT_EQ(list.GetCurrentIndex(), 2);
    list.Seek(3);
    key = V(8);
    EXPECT_EQ(list.Find(&key, 0, true), 0);
    EXPECT_EQ(list.GetCurrentIndex(), 3);
}

// With false, AppendList moves b's nodes, leaving b empty while its base of 1 remains. Appending a
// to itself doubles a from a copy. With true the source keeps its two elements.
TEST(CeListTest, AppendListMovesOrCopies) {
    IntList a, b;
    Fill(a, {1, 2});
    Fill(b, {3, 4});
    b.SetIndexBase(1);
    a.AppendList(&b, false);
    EXPECT_EQ(Contents(a), (std::vector<ULONG_PTR>{1, 2, 3, 4}));
    EXPECT_EQ(b.GetCount(), 0);
    EXPECT_EQ(b.GetIndexBase(), 1);  // the source keeps its settings

    a.AppendList(&a, false);  // onto itself: a copy is moved
    EXPECT_EQ(Contents(a), (std::vector<ULONG_PTR>{1, 2, 3, 4, 1, 2, 3, 4}));

    IntList empty;
    Fill(b, {8, 9});
    b.Seek(2);
    empty.AppendList(&b, true);
    EXPECT_EQ(empty.GetCount(), 2);
    EXPECT_EQ(b.GetCount(), 2);
}

// SetCount(8) on an empty list gives b one block, and moving b onto a hands that block over to a.
// Removing a's nodes one at a time from the front must free it.
TEST(CeListTest, MovingABlockGrownListOntoAnotherKeepsItsBlocks) {
    IntList a, b;
    Fill(a, {1});
    b.SetCount(8);
    a.AppendList(&b, false);
    EXPECT_EQ(a.GetBlockCount(), 1);
    EXPECT_EQ(b.GetBlockCount(), 0);
    while (a.GetCount() > 0) a.RemoveAt(0);
    EXPECT_EQ(a.GetBlockCount(), 0);
}

// Copy policy 4 stores copies of the texts, so the clone's pointers differ from the originals.
// Compare policy 2 lets "E" match "e". Clone(true) holds the seven elements in one block and keeps
// current index 3. Duplicate(false) keeps the count and the order.
TEST(CeListTest, CloneAndDuplicateCopyElementsAndSettings) {
    CeList<wchar_t*> names;
    names.SetCopyPolicy(4);
    names.SetComparePolicy(2);
    for (const wchar_t* n : {L"a", L"b", L"c", L"d", L"e", L"f", L"g"}) {
        wchar_t* e = const_cast<wchar_t*>(n);
        names.Append(&e);
    }
    names.Seek(3);
    CeList<wchar_t*>* clone = names.Clone(true);
    EXPECT_EQ(clone->GetBlockCount(), 1);
    EXPECT_EQ(clone->GetCurrentIndex(), 3);
    EXPECT_NE(*clone->GetAt(0), *names.GetAt(0));  // copies, not the same texts
    EXPECT_EQ(std::wstring(*clone->GetAt(6)), L"g");
    wchar_t* key = const_cast<wchar_t*>(L"E");
    EXPECT_EQ(clone->Find(&key, 0, true), 1);  // the compare policy came along
    delete clone;

    CeList<wchar_t*>* duplicate = names.Duplicate(false);
    EXPECT_EQ(duplicate->GetCount(), 7);
    EXPECT_EQ(std::wstring(*duplicate->GetAt(2)), L"c");
    delete duplicate;
}

// Called with true, the image function reports the element slot's address and size. Called with
// false, it copies bytes from the given address into the slot, at most sizeof(void*) of them, and
// sets size to the amount copied, leaving the neighbouring elements unchanged.
TEST(CeListTest, ElementImageReportsOrFillsTheElementAndTravelsWithCopies) {
    IntList list;
    Fill(list, {1, 2, 3});
    void** second = list.GetAt(1);
    DWORD size = 0;
    void* address = nullptr;
    list.GetImageFunction()(second, &size, &address, true);
    EXPECT_EQ(address, static_cast<void*>(second));
    EXPECT_EQ(size, sizeof(void*));

    // Filling copies the bytes given, and never more than the element holds.
    unsigned char bytes[sizeof(void*) + 8];
    for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(0xA0 + i);
    address = bytes;
    size = sizeof bytes;
    list.GetImageFunction()(second, &size, &address, false);
    EXPECT_EQ(size, sizeof(void*));
    EXPECT_EQ(std::memcmp(second, bytes, sizeof(void*)), 0);
    EXPECT_EQ(N(list.GetAt(0)), 1u);
    EXPECT_EQ(N(list.GetAt(2)), 3u);

    // An owner's image operation comes along to a clone and a duplicate; null restores the default.
    IntList::ImageFunction own = [](void**, DWORD* size, void**, bool) { *size = 99; };
    list.SetImageFunction(own);
    for (bool preallocate : {false, true}) {
        IntList* clone = list.Clone(preallocate);
        IntList* duplicate = list.Duplicate(preallocate);
        EXPECT_EQ(clone->GetImageFunction(), own);
        EXPECT_EQ(duplicate->GetImageFunction(), own);
        delete clone;
        delete duplicate;
    }
    list.SetImageFunction(nullptr);
    list.GetImageFunction()(second, &size, &address, true);
    EXPECT_EQ(size, sizeof(void*));
}

// Trace of live: three elements are created. SetAt(0) adds a fourth and deletes the one it
// replaces, leaving 3. RemoveAt(1) deletes one more, leaving 2. Destroying the list at the closing
// brace deletes the rest, giving 0.
TEST(CeListTest, FreePolicyDeletesOwnedElements) {
    {
        CeList<Counted*> list;
        list.SetFreePolicy(1);
        for (int i = 0; i < 3; ++i) {
            Counted* c = new Counted;
            list.Append(&c);
        }
        Counted* none = nullptr;
        list.Append(&none);  // a null element is left alone
        Counted* replacement = new Counted;
        list.SetAt(0, &replacement);
        EXPECT_EQ(Counted::live, 3);
        list.RemoveAt(1);
        EXPECT_EQ(Counted::live, 2);
    }
    EXPECT_EQ(Counted::live, 0);
}

// Copy policy 1 gives the list its own block, at least 37 bytes as reported by _msize, holding the
// source's bytes. The test then frees the source itself, and RemoveAll frees the copy.
TEST(CeListTest, HeapBlockCopyTakesTheWholeBlockAndFreesIt) {
    // Under AddressSanitizer a short copy reads past it, and a leak or a double free fails.
    CeList<void*> blocks;
    blocks.SetCopyPolicy(1);
    auto* source = static_cast<unsigned char*>(std::malloc(37));
    for (int i = 0; i < 37; ++i) source[i] = static_cast<unsigned char>(i * 7 + 1);
    void* e = source;
    blocks.Append(&e);
    auto* copy = static_cast<unsigned char*>(*blocks.GetAt(0));
    ASSERT_NE(copy, source);
    EXPECT_GE(_msize(copy), 37u);
    EXPECT_EQ(std::memcmp(copy, source, 37), 0);
    std::free(source);
    blocks.RemoveAll();  // free policy 2 came with the copy policy
}

// Copy policy 5 copies narrow texts and keeps a null element null, and compare policy 4 lets
// "HELLO" match "Hello". Copy policy 6 also copies an empty wide text. Compare policy 6 lets
// "STRAßE" match "Straße", which differ only in the case of the other letters.
TEST(CeListTest, CopyPoliciesKeepNullNullAndCompareTexts) {
    CeList<char*> narrow;
    narrow.SetCopyPolicy(5);
    narrow.SetComparePolicy(4);
    char* e = const_cast<char*>("Hello");
    narrow.Append(&e);
    char* none = nullptr;
    narrow.Append(&none);
    EXPECT_EQ(*narrow.GetAt(1), nullptr);
    char* key = const_cast<char*>("HELLO");
    EXPECT_EQ(narrow.Find(&key, 0, true), 1);

    CeList<wchar_t*> system;
    system.SetCopyPolicy(6);
    for (const wchar_t* t : {L"x", L""}) {
        wchar_t* s = const_cast<wchar_t*>(t);
        system.Append(&s);
    }
    EXPECT_EQ(std::wstring(*system.GetAt(1)), L"");

    CeList<wchar_t*> collated;
    collated.SetCopyPolicy(4);
    collated.SetComparePolicy(6);
    wchar_t* name = const_cast<wchar_t*>(L"Stra\u00DFe");
    collated.Append(&name);
    wchar_t* probe = const_cast<wchar_t*>(L"STRA\u00DFE");
    EXPECT_EQ(collated.Find(&probe, 0, true), 1);
}

}  // namespace
