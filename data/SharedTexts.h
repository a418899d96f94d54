// SharedTexts: one string per distinct text while a table is read. A list of 60,000
// transactions names a few hundred payees and cheque numbers; sharing their strings spares a
// block per text, and gives equal texts one address, so that what is looked up by text can
// be remembered by address.
#pragma once

#include <foundation/CeString.h>

#include <string_view>
#include <unordered_map>

class SharedTexts {
public:
    // The shared string with that text (null: the empty string).
    const CeString& Get(const wchar_t* text);

private:
    // Keys view the characters of their own string, which never change.
    std::unordered_map<std::wstring_view, CeString> texts_;
    CeString empty_;
};
