/*
 * Holds the characters, the selection as anchor and caret, and one snapshot that Undo swaps with
 * the current state. Every change calls Remember before it edits text_, and Remember takes the
 * snapshot unless the change continues the current run. Select, SetText and Undo end the run, so
 * the next change always starts a new step to undo.
 */
#include "controls/edit_text.h"

#include <algorithm>

namespace platform::controls {

void EditText::SetText(std::wstring_view text) {
    text_.assign(text);
    // Clearing the snapshot and canUndo_ means a new text cannot be undone back to the old one.
    anchor_ = caret_ = 0;
    undoText_.clear();
    undoAnchor_ = undoCaret_ = 0;
    canUndo_ = false;
    run_ = Run::None;
}

void EditText::Select(std::size_t anchor, std::size_t caret) {
    anchor_ = std::min(anchor, text_.size());
    caret_ = std::min(caret, text_.size());
    // Ending the run means that typing after a caret move is undone separately from the typing
    // before it.
    run_ = Run::None;
}

void EditText::Remember(Run run) {
    // Run::None never continues a run, so every such change takes its own snapshot.
    if (run != Run::None && run == run_) return;
    undoText_ = text_;
    undoAnchor_ = anchor_;
    undoCaret_ = caret_;
    canUndo_ = true;
    run_ = run;
}

bool EditText::Replace(std::wstring_view insert, std::size_t limit, Run run) {
    std::size_t start = SelectionStart();
    // `kept` is the length left once the selection is removed; `room` stays 0 when that already
    // meets the limit.
    std::size_t kept = text_.size() - (SelectionEnd() - start);
    std::size_t room = limit > kept ? limit - kept : 0;
    if (insert.size() > room) {
        insert = insert.substr(0, room);
        // A CR cut loose from its LF is dropped. Example: limit 10, 9 characters and a line break
        // give room 1, "\r" is dropped and, with no selection, nothing changes.
        if (!insert.empty() && insert.back() == L'\r') insert.remove_suffix(1);
    }
    if (insert.empty() && !HasSelection()) return false;
    // Remember runs only after the early return, so a change that does nothing keeps the earlier
    // undo step.
    Remember(run);
    text_.replace(start, SelectionEnd() - start, insert);
    anchor_ = caret_ = start + insert.size();
    return true;
}

bool EditText::DeleteBack() {
    if (!HasSelection()) {
        if (caret_ == 0) return false;
        anchor_ = Previous(caret_);
    }
    // Deleting back uses Run::Deleting, so a series of deletions is undone as one step;
    // DeleteForward uses Run::None, a step each.
    Remember(Run::Deleting);
    std::size_t start = SelectionStart();
    text_.erase(start, SelectionEnd() - start);
    anchor_ = caret_ = start;
    return true;
}

bool EditText::DeleteForward() {
    if (!HasSelection()) {
        if (caret_ == text_.size()) return false;
        anchor_ = Next(caret_);
    }
    Remember(Run::None);
    std::size_t start = SelectionStart();
    text_.erase(start, SelectionEnd() - start);
    anchor_ = caret_ = start;
    return true;
}

bool EditText::Undo() {
    if (!canUndo_) return false;
    // Swapping instead of copying leaves the state before Undo as the snapshot, so calling it
    // again redoes; canUndo_ stays true.
    std::swap(text_, undoText_);
    std::swap(anchor_, undoAnchor_);
    std::swap(caret_, undoCaret_);
    run_ = Run::None;
    return true;
}

std::size_t EditText::Previous(std::size_t position) const {
    position = std::min(position, text_.size());
    if (position == 0) return 0;
    // Stepping back over "\r\n" moves two positions, so the caret never stops between CR and LF.
    if (position >= 2 && text_[position - 1] == L'\n' && text_[position - 2] == L'\r') return position - 2;
    return position - 1;
}

std::size_t EditText::Next(std::size_t position) const {
    if (position >= text_.size()) return text_.size();
    // The "\r\n" pair counts as one step here as well; a lone CR or LF is one position.
    if (text_[position] == L'\r' && position + 1 < text_.size() && text_[position + 1] == L'\n') return position + 2;
    return position + 1;
}

}  // namespace platform::controls
