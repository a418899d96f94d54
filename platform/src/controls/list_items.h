// The texts of a list box or a combo box and its selection, and the messages of both that keep
// them: the LB_ and CB_ messages of one kind work alike (see platform/controls.h).
#pragma once

#include <platform/types.h>

#include <optional>
#include <string>
#include <vector>

namespace platform::controls {

// The numbers one control uses for each kind of message.
struct ItemMessages {
    UINT add, insert, remove, reset, count, getText, getTextLength, setSelection, getSelection;

    // True for the messages that change the texts or the selection.
    bool Changes(UINT message) const {
        return message == add || message == insert || message == remove || message == reset || message == setSelection;
    }
};

class ListItems {
public:
    // Answers `message` when it is one of `messages`; nothing for any other message. `sorted`:
    // texts added go to their alphabetical place.
    std::optional<LRESULT> Handle(const ItemMessages& messages, bool sorted, UINT message, WPARAM wParam,
                                  LPARAM lParam);

    int Count() const { return static_cast<int>(texts_.size()); }
    const std::wstring& Text(int index) const { return texts_[static_cast<std::size_t>(index)]; }
    int Selected() const { return selected_; }
    // Selects row `index` (-1: none); false, changing nothing, for an index past the rows.
    bool Select(int index);
    // The row of `text` (without regard to case), -1 when none.
    int Find(const std::wstring& text) const;

private:
    int Insert(int index, const wchar_t* text);
    int Remove(int index);

    std::vector<std::wstring> texts_;
    int selected_ = -1;
};

}  // namespace platform::controls
