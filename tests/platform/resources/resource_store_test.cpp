/*
 * Tests the platform's resource lookup, checking the bytes, alignment and error codes that
 * FindResourceW, LoadResource, SizeofResource and LockResource give for resources built into the
 * test program. Each test finds a resource by id or text and type, then loads and locks it and
 * compares the bytes with a fixture file or a known layout. Failures are checked through
 * GetLastError, which each test clears first. ResourceBytesFrom is checked against sizes that
 * SizeofResource reports.
 */
#include <platform/errors.h>
#include <platform/resource.h>
#include <platform/resource_templates.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Reads a fixture file from the PURSA_RESOURCE_FIXTURE folder in binary mode; a file that cannot
// be opened gives an empty string, so the following comparison fails.
std::string FixtureFile(const char* name) {
    std::ifstream in(std::string(PURSA_RESOURCE_FIXTURE) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives a resource's bytes as a string; a lookup miss gives "<not found>", which no real resource
// equals, so the mismatch shows in the failure message.
std::string ResourceBytes(LPCWSTR name, LPCWSTR type) {
    HRSRC found = FindResourceW(nullptr, name, type);
    if (!found) return "<not found>";
    auto* data = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
    return std::string(data, SizeofResource(nullptr, found));
}

// The fixture is a GIF stored under the type "JPG", so this shows the type is only a label and the
// data is kept byte for byte.
TEST(ResourceStoreTest, CustomTypeHoldsTheFileUnchanged) {
    std::string gif = FixtureFile("dot.gif");
    ASSERT_EQ(gif.substr(0, 6), "GIF89a");
    // Type and name as texts are compared without regard to case; "#150" names the id.
    EXPECT_EQ(ResourceBytes(MAKEINTRESOURCEW(150), L"JPG"), gif);
    EXPECT_EQ(ResourceBytes(MAKEINTRESOURCEW(150), L"jpg"), gif);
    EXPECT_EQ(ResourceBytes(L"#150", L"Jpg"), gif);
    // The same file stored a second time as RT_RCDATA under id 151 must give identical bytes.
    EXPECT_EQ(ResourceBytes(MAKEINTRESOURCEW(151), RT_RCDATA), gif);
}

TEST(ResourceStoreTest, DataIsAlignedForWordReads) {
    for (auto [name, type] : {std::pair{150, L"JPG"}, {300, RT_DIALOG}, {200, RT_MENU}, {1, RT_VERSION}}) {
        HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(name), type);
        ASSERT_NE(found, nullptr) << name;
        // Word alignment is checked on the pointer LockResource returns, for a custom type and
        // three standard types.
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(LockResource(LoadResource(nullptr, found))) % 4, 0u) << name;
    }
}

TEST(ResourceStoreTest, ReportsWhatIsMissing) {
    struct Case {
        LPCWSTR name;
        LPCWSTR type;
        DWORD error;
    } cases[] = {
        {MAKEINTRESOURCEW(151), L"JPG", ERROR_RESOURCE_NAME_NOT_FOUND},
        {MAKEINTRESOURCEW(150), L"PNG", ERROR_RESOURCE_TYPE_NOT_FOUND},
        {L"DOT", L"JPG", ERROR_RESOURCE_NAME_NOT_FOUND},
        {MAKEINTRESOURCEW(150), RT_CURSOR, ERROR_RESOURCE_TYPE_NOT_FOUND},
        {MAKEINTRESOURCEW(1), RT_MENU, ERROR_RESOURCE_NAME_NOT_FOUND},
    };
    // Each case names a resource missing in one way. Id 151 exists only as RT_RCDATA, and id 1
    // exists only under other types, so a known type with an unknown name gives
    // ERROR_RESOURCE_NAME_NOT_FOUND, while an unknown type gives ERROR_RESOURCE_TYPE_NOT_FOUND.
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_EQ(FindResourceW(nullptr, c.name, c.type), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    // A handle that is not the program's module has no resources at all, which is its own error.
    auto foreign = reinterpret_cast<HMODULE>(static_cast<std::uintptr_t>(0x5000));
    EXPECT_EQ(FindResourceW(foreign, MAKEINTRESOURCEW(150), L"JPG"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
}

TEST(ResourceStoreTest, RefusesHandlesItDidNotGive) {
    int notAResource = 0;
    auto bogus = reinterpret_cast<HRSRC>(&notAResource);
    // Both a pointer to a plain int and null must be refused with ERROR_INVALID_HANDLE, not read
    // as a resource.
    for (HRSRC handle : {bogus, static_cast<HRSRC>(nullptr)}) {
        SetLastError(0);
        EXPECT_EQ(SizeofResource(nullptr, handle), 0u);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        EXPECT_EQ(LoadResource(nullptr, handle), nullptr);
    }
    EXPECT_EQ(LockResource(nullptr), nullptr);
}

TEST(ResourceStoreTest, StringBlocksAreInThePlatformForm) {
    // Block 7 holds strings 96 to 111: 100 is its fifth entry, 101 and 102 follow.
    std::string block = ResourceBytes(MAKEINTRESOURCEW(7), RT_STRING);
    // At least 8 bytes for the four empty entries, 2 for the length word and 10 for the five
    // UTF-16 units of "Hello".
    ASSERT_GE(block.size(), 8u + 2 + 10);
    // Entries 96 to 99 are empty, so each is only a zero length word: 4 × 2 = 8 zero bytes.
    EXPECT_EQ(block.substr(0, 8), std::string(8, '\0'));
    // The length word 5 comes first, then the text in UTF-16LE with no terminator.
    EXPECT_EQ(block.substr(8, 12), std::string("\x05\0H\0e\0l\0l\0o\0", 12));
}

TEST(ResourceStoreTest, BitmapIsAnUncompressedBottomUpBitmap) {
    std::string dib = ResourceBytes(MAKEINTRESOURCEW(160), RT_BITMAP);
    ASSERT_EQ(dib.size(), 40u + 2 * 12);  // 4 pixels of 3 bytes: rows need no padding
    auto dword = [&](std::size_t at) {
        DWORD v;
        std::memcpy(&v, dib.data() + at, 4);
        return v;
    };
    // A 40-byte header, a width of 4 and a positive height of 2, which makes the rows bottom-up.
    EXPECT_EQ(dword(0), 40u);
    EXPECT_EQ(dword(4), 4u);
    EXPECT_EQ(dword(8), 2u);
    // The byte at offset 14 is the bit count: 24 bits, or 3 bytes, per pixel.
    EXPECT_EQ(dib[14], 24);
    // The bottom row comes first; pixels are blue, green, red.
    EXPECT_EQ(dib.substr(40, 12), std::string("\0\0\0\x1e\x14\x0a\x32\x64\xc8\x03\x02\x01", 12));
    EXPECT_EQ(dib.substr(52, 12), std::string("\0\0\xff\0\xff\0\xff\0\0\xff\xff\xff", 12));
}

TEST(ResourceStoreTest, GroupIconNamesOneImagePerSize) {
    std::string group = ResourceBytes(MAKEINTRESOURCEW(128), RT_GROUP_ICON);
    // A 6-byte header plus one 14-byte entry for each of the two sizes.
    ASSERT_EQ(group.size(), 6u + 2 * 14);
    // Reserved 0, type 1 and count 2, each a little-endian word.
    EXPECT_EQ(group.substr(0, 6), std::string("\0\0\x01\0\x02\0", 6));
    for (int i = 0; i < 2; ++i) {
        const char* entry = group.data() + 6 + 14 * i;
        int size = i == 0 ? 16 : 32;
        EXPECT_EQ(static_cast<unsigned char>(entry[0]), size);
        WORD imageId;
        // The entry's word at offset 12 is the id of its RT_ICON image, and the double word at
        // offset 8 is that image's byte count.
        std::memcpy(&imageId, entry + 12, 2);
        DWORD bytes;
        std::memcpy(&bytes, entry + 8, 4);
        std::string image = ResourceBytes(MAKEINTRESOURCEW(imageId), RT_ICON);
        EXPECT_EQ(image.size(), bytes);
        LONG height;
        std::memcpy(&height, image.data() + 8, 4);
        EXPECT_EQ(height, 2 * size);  // colour rows and mask rows
    }
    // The 16-pixel icon's top-left quarter is transparent: its mask bits are set (the mask's
    // last row is the picture's top row).
    std::string small = ResourceBytes(MAKEINTRESOURCEW(1), RT_ICON);
    // 40 header bytes, 16×16 pixels of 4 bytes each, then 16 mask rows; each mask row is 16 bits
    // padded to 4 bytes.
    ASSERT_EQ(small.size(), 40u + 16 * 16 * 4 + 16 * 4);
    EXPECT_EQ(small.substr(small.size() - 4, 4), std::string("\xff\0\0\0", 4));
    // The first mask row is the picture's bottom row, so it is fully opaque.
    EXPECT_EQ(small.substr(40 + 16 * 16 * 4, 4), std::string("\0\0\0\0", 4));
}

TEST(ResourceStoreTest, BytesFromAPointerInsideAResource) {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(300), RT_DIALOG);
    auto* data = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
    DWORD size = SizeofResource(nullptr, found);
    // ResourceBytesFrom counts from the given pointer to the resource's end: 10 bytes in gives
    // size − 10, and a pointer outside any resource gives 0.
    EXPECT_EQ(platform::ResourceBytesFrom(data), size);
    EXPECT_EQ(platform::ResourceBytesFrom(data + 10), size - 10);
    int elsewhere = 0;
    EXPECT_EQ(platform::ResourceBytesFrom(&elsewhere), 0u);
}

}  // namespace
