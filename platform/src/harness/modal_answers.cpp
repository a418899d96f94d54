/*
 * Keeps, separately for message boxes, popup menus and dialogs, a queue of answers that tests
 * supply and a list of records of each one shown. The harness side takes the next answer, adds a
 * record, and later finishes that record by the index it got back. The test side queues answers
 * and reads or clears the records. Each kind has its own Book, made on first use and kept for the
 * life of the process.
 */
#include "harness/modal_answers.h"

#include <deque>
#include <vector>

namespace platform::harness {

namespace {

// The answers and records of one kind of modal thing.
template <class Answer, class Record, class Result>
struct Book {
    // Answers are handed out first in, first out.
    std::deque<Answer> answers;
    std::vector<Record> records;

    std::optional<Answer> Take() {
        // An empty queue gives nullopt rather than any default answer.
        if (answers.empty()) return std::nullopt;
        Answer answer = std::move(answers.front());
        answers.pop_front();
        return answer;
    }
    std::size_t Add(Record record) {
        records.push_back(std::move(record));
        // The index is the record's position in `records`, and it stays valid until the records
        // are cleared.
        return records.size() - 1;
    }
    void Finish(std::size_t index, Result result, bool answered) {
        // An index past the end, as after the records were cleared, is ignored.
        if (index >= records.size()) return;
        records[index].result = result;
        records[index].answered = answered;
    }
};

Book<int, test::MessageBoxRecord, int>& MessageBoxes() {
    static Book<int, test::MessageBoxRecord, int> book;
    return book;
}

Book<UINT, test::PopupMenuRecord, UINT>& PopupMenus() {
    static Book<UINT, test::PopupMenuRecord, UINT> book;
    return book;
}

Book<test::DialogAnswer, test::DialogRecord, INT_PTR>& Dialogs() {
    static Book<test::DialogAnswer, test::DialogRecord, INT_PTR> book;
    return book;
}

}  // namespace

std::optional<int> TakeMessageBoxAnswer() { return MessageBoxes().Take(); }
std::size_t RecordMessageBox(test::MessageBoxRecord record) { return MessageBoxes().Add(std::move(record)); }
void FinishMessageBox(std::size_t index, int result, bool answered) { MessageBoxes().Finish(index, result, answered); }

std::optional<UINT> TakePopupMenuAnswer() { return PopupMenus().Take(); }
std::size_t RecordPopupMenu(test::PopupMenuRecord record) { return PopupMenus().Add(std::move(record)); }
void FinishPopupMenu(std::size_t index, UINT result, bool answered) { PopupMenus().Finish(index, result, answered); }

std::optional<test::DialogAnswer> TakeDialogAnswer() { return Dialogs().Take(); }
std::size_t RecordDialog(test::DialogRecord record) { return Dialogs().Add(std::move(record)); }
void FinishDialog(std::size_t index, INT_PTR result, bool answered) { Dialogs().Finish(index, result, answered); }

}  // namespace platform::harness

namespace platform::test {

void AnswerMessageBox(int result) { harness::MessageBoxes().answers.push_back(result); }
const std::vector<MessageBoxRecord>& MessageBoxes() { return harness::MessageBoxes().records; }
void ClearMessageBoxes() { harness::MessageBoxes().records.clear(); }

void AnswerPopupMenu(UINT id) { harness::PopupMenus().answers.push_back(id); }
const std::vector<PopupMenuRecord>& PopupMenus() { return harness::PopupMenus().records; }
void ClearPopupMenus() { harness::PopupMenus().records.clear(); }

void AnswerDialog(DialogAnswer answer) { harness::Dialogs().answers.push_back(std::move(answer)); }
const std::vector<DialogRecord>& Dialogs() { return harness::Dialogs().records; }
void ClearDialogs() { harness::Dialogs().records.clear(); }

// Only the queued answers are dropped; the records stay until their own Clear call.
void ClearAnswers() {
    harness::MessageBoxes().answers.clear();
    harness::PopupMenus().answers.clear();
    harness::Dialogs().answers.clear();
}

}  // namespace platform::test
