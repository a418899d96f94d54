/*
 * Keeps the texts and the selected row of a list box or a combo box, and answers the item messages
 * of either through one Handle that matches each message against the control's ItemMessages table.
 * Insert and Remove shift the selection so it stays on the same text, and removing the selected
 * text clears it. Sorted adds place each text after any texts that compare equal to it without
 * regard to case.
 */
#include "controls/list_items.h"

#include <platform/textcase.h>

#include <algorithm>

namespace platform::controls {

namespace {

constexpr LRESULT kError = -1;  // LB_ERR and CB_ERR

}  // namespace

bool ListItems::Select(int index) {
    if (index < -1 || index >= Count()) return false;
    selected_ = index;
    return true;
}

// Returns the first match, so among duplicate texts the lowest row wins.
int ListItems::Find(const std::wstring& text) const {
    for (int i = 0; i < Count(); ++i)
        if (_wcsicmp(Text(i).c_str(), text.c_str()) == 0) return i;
    return -1;
}

// Callers keep `index` within 0..Count(). A null text is stored as an empty one. With row 2
// selected, an insert at 2 moves the selection to 3; a selection of -1 never moves, because
// `index` is never below 0.
int ListItems::Insert(int index, const wchar_t* text) {
    texts_.insert(texts_.begin() + index, text ? text : L"");
    if (selected_ >= index) ++selected_;
    return index;
}

int ListItems::Remove(int index) {
    texts_.erase(texts_.begin() + index);
    if (selected_ == index)
        selected_ = -1;
    else if (selected_ > index)
        --selected_;
    // The count left is the answer to the remove message.
    return Count();
}

std::optional<LRESULT> ListItems::Handle(const ItemMessages& messages, bool sorted, UINT message, WPARAM wParam,
                                         LPARAM lParam) {
    // wParam is the row for insert, remove, the text queries and setSelection; `exists` is true
    // only when it names a current row.
    auto index = static_cast<int>(wParam);
    bool exists = index >= 0 && index < Count();
    auto text = reinterpret_cast<const wchar_t*>(lParam);
    if (message == messages.add) {
        if (!sorted) return Insert(Count(), text);
        // upper_bound with a case-insensitive compare puts the new text after its equals: adding
        // "banana" to {"apple", "Banana"} finds no greater text and lands at row 2.
        auto after = std::upper_bound(texts_.begin(), texts_.end(), std::wstring(text ? text : L""),
                                      [](const std::wstring& a, const std::wstring& b) {
                                          return _wcsicmp(a.c_str(), b.c_str()) < 0;
                                      });
        return Insert(static_cast<int>(after - texts_.begin()), text);
    }
    if (message == messages.insert) {
        // -1 appends, as an add does without sorting.
        if (index == -1) return Insert(Count(), text);
        // An index equal to Count() is allowed and appends; anything further out is refused.
        return index >= 0 && index <= Count() ? Insert(index, text) : kError;
    }
    if (message == messages.remove) return exists ? Remove(index) : kError;
    if (message == messages.reset) {
        texts_.clear();
        selected_ = -1;
        return 0;
    }
    if (message == messages.count) return Count();
    if (message == messages.getTextLength) return exists ? static_cast<LRESULT>(Text(index).size()) : kError;
    if (message == messages.getText) {
        auto* buffer = reinterpret_cast<wchar_t*>(lParam);
        if (!exists || !buffer) return kError;
        const std::wstring& found = Text(index);
        // No buffer size arrives with the message, so the caller's buffer must have room for the
        // whole text and its terminator.
        std::copy(found.begin(), found.end(), buffer);
        buffer[found.size()] = L'\0';
        return static_cast<LRESULT>(found.size());
    }
    // Select(-1) succeeds and clears the selection, but the answer is still kError because the
    // index is negative.
    if (message == messages.setSelection) return Select(index) && index >= 0 ? index : kError;
    if (message == messages.getSelection) return selected_ >= 0 ? selected_ : kError;
    // No answer tells the window procedure to handle the message itself.
    return std::nullopt;
}

}  // namespace platform::controls
