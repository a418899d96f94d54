/*
 * Checks the text form of GUIDs. StringFromGUID2 writes the braced upper-case form and returns its
 * length with the terminator, 39, or writes nothing and returns 0 when the buffer is short.
 * CLSIDFromString reads the braced form in either case. For any other text it sets CLSID_NULL and
 * returns CO_E_CLASSSTRING, and for a null text it returns E_INVALIDARG.
 */
#include <platform/com.h>
#include <platform/utf16.h>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr GUID kGuid{0x0A1B2C3D, 0x4E5F, 0x6071, {0x82, 0x93, 0xA4, 0xB5, 0xC6, 0xD7, 0xE8, 0xF9}};

TEST(GuidTextTest, WritesTheBracedUpperCaseForm) {
    wchar_t text[40];
    EXPECT_EQ(StringFromGUID2(kGuid, text, 40), 39);
    EXPECT_EQ(std::wstring(text), L"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}");

    wchar_t small[38] = {L'x'};
    EXPECT_EQ(StringFromGUID2(kGuid, small, 38), 0) << "no room for the terminator";
    EXPECT_EQ(small[0], L'x') << "nothing written";
}

TEST(GuidTextTest, ReadsOnlyTheBracedForm) {
    GUID guid{};
    EXPECT_EQ(CLSIDFromString(L"{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}", &guid), NOERROR);
    EXPECT_EQ(guid, kGuid);

    const wchar_t* refused[] = {
        L"",
        L"0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9",    // no braces
        L"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9",   // cut short
        L"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}x",  // something after it
        L"{0A1B2C3D-4E5F-6071-8293A4B5C6D7E8F9-}",  // a dash moved
        L"{0A1B2C3G-4E5F-6071-8293-A4B5C6D7E8F9}",  // no hexadecimal digit
        L"OrvikPursaNewItem.NewItem",               // a ProgID is no class id here
    };
    for (const wchar_t* text : refused) {
        SCOPED_TRACE(platform::ToUtf8(text));
        // Resetting to kGuid each time makes the CLSID_NULL check prove that the refusal wrote the
        // output.
        guid = kGuid;
        EXPECT_EQ(CLSIDFromString(text, &guid), CO_E_CLASSSTRING);
        EXPECT_EQ(guid, CLSID_NULL);
    }
    EXPECT_EQ(CLSIDFromString(nullptr, &guid), E_INVALIDARG);
}

}  // namespace
