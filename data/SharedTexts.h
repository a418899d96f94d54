// SharedTexts: one string per distinct text while a table is read. A list of 60,000
// transactions names a few hundred payees and cheque numbers; sharing their strings spares a
// block per text, and gives equal texts one address, so that what is looked up by text can
// be remembered by address.
#pragma once

#include <foundation/CeString.h>

#include <cstddef>
#include <vector>

class SharedTexts {
public:
    SharedTexts();

    // The shared string with that text (null: the empty string).
    const CeString& Get(const wchar_t* text);

private:
    // Every text of a read passes through here: an open table of a power-of-two size, each
    // slot with the text's hash beside it, so that most comparisons end at a number.
    struct Slot {
        std::size_t hash = 0;
        CeString text;  // empty: a free slot
    };
    void Grow();

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
    CeString empty_;
};
