// The text of an edit control: the characters, the selection and the one step that can be
// undone. It knows nothing of windows or pixels, so that the control's rules can be seen and
// tested on their own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::controls {

class EditText {
public:
    // What a change is part of: consecutive changes of one run share one step to undo.
    enum class Run { None, Typing, Deleting };

    const std::wstring& Text() const { return text_; }
    // The selection runs from the anchor to the caret, in either order.
    std::size_t Anchor() const { return anchor_; }
    std::size_t Caret() const { return caret_; }
    std::size_t SelectionStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
    std::size_t SelectionEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
    bool HasSelection() const { return anchor_ != caret_; }
    std::wstring SelectedText() const { return text_.substr(SelectionStart(), SelectionEnd() - SelectionStart()); }

    // The whole text anew: caret at its start, nothing selected, nothing to undo.
    void SetText(std::wstring_view text);
    // Moves the selection (positions past the end mean the end) and ends the current run.
    void Select(std::size_t anchor, std::size_t caret);

    // Replaces the selection with `insert`, cut so that the text stays within `limit` characters
    // (a line break is never cut in two), and places the caret after it. False when nothing
    // changed.
    bool Replace(std::wstring_view insert, std::size_t limit, Run run = Run::None);
    // Deletes the selection, or else the character before (DeleteBack) or after the caret; a line
    // break "\r\n" goes as one. False when there was nothing to delete.
    bool DeleteBack();
    bool DeleteForward();

    bool CanUndo() const { return canUndo_; }
    // Puts back the text and selection from before the last step; undoing again redoes it.
    bool Undo();

    // The position one step before or after `position`, a line break "\r\n" being one step.
    std::size_t Previous(std::size_t position) const;
    std::size_t Next(std::size_t position) const;

private:
    // Keeps the state before a change as the step to undo, unless the change continues `run`.
    void Remember(Run run);

    std::wstring text_;
    std::size_t anchor_ = 0;
    std::size_t caret_ = 0;

    std::wstring undoText_;
    std::size_t undoAnchor_ = 0;
    std::size_t undoCaret_ = 0;
    bool canUndo_ = false;
    Run run_ = Run::None;
};

}  // namespace platform::controls
