// The record parser of a QIF read: the text checked line by line and collected into the
// accounts, categories, transactions (with their split rows) and extended sections the file
// names, before anything of the data is touched.
#pragma once

#include <screens/reports/QifDecoding.h>
#include <screens/reports/QifEngine.h>
#include <screens/reports/QifExtendedSections.h>

#include <data/AccountList.h>
#include <data/TransactionList.h>

#include <foundation/CeString.h>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace QifReading {

using Line = std::wstring_view;

// A line or a value of one as the program's text.
CeString Text(Line line);

enum class Section { Transactions, Investments, Accounts, Categories, Extended, Skipped };

struct FileAccount {
    AccountRecord record;  // as the data holds it, or as it will be created
    bool exists = false;
};

// A transparent hash of texts, so that a name is looked up by a view of the line it stands on.
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::wstring_view text) const { return std::hash<std::wstring_view>()(text); }
};

// No category name (an index into FileParser::categoryNames).
constexpr int kNoName = -1;

struct FileSplit {
    int category = kNoName;
    bool transfer = false;  // named a transfer account, which a split row cannot hold
    bool hasAmount = false;
    double amount = 0.0;
    bool hasPercent = false;
    double percent = 0.0;
    bool leftOver = false;  // made of what the file's split lines leave of the amount
};

// What a transaction of the file names beside the fields of its record.
struct FileTransaction {
    int account = -1;  // index into the file's accounts, -1 none
    int category = kNoName;
    int transfer = kNoName;  // index into FileParser::transferNames
    // Its split rows: splitCount lines of FileParser::splits from firstSplit on.
    unsigned firstSplit = 0;
    unsigned splitCount = 0;
};

struct FileCategory {
    std::wstring fullName;
    WORD kind;
    DWORD storedId;  // extended form: the file's id, 0 for a fresh one
    int line;        // where the record began
    std::wstring text;
};

class FileParser {
public:
    FileParser(DWORD mode, bool extended, QifReadResult& result)
        : mode_(mode),
          extended_(extended),
          result_(result),
          order_(QifEngine::ReadDateOrder()),
          form_(QifEngine::ReadNumberForm()) {}

    // Reads every line; false, with the refusal in the result, at the first that fails.
    bool Parse(TextLines& lines);

    std::vector<FileAccount> accounts;
    std::vector<FileCategory> categories;
    // The transactions: their records, made in the blocks that the import list takes over
    // (so that a large file's rows are neither moved nor copied on their way), and beside each,
    // what else it names; their split rows one after another.
    TransactionRun records;
    std::vector<FileTransaction> transactions;
    std::vector<FileSplit> splits;
    // The category texts the transactions and split rows name, each once, as the lines hold
    // them; the transfer account names, each once.
    std::vector<std::wstring> categoryNames;
    std::vector<std::wstring> transferNames;
    QifExtendedSections sections;
    // Where each new account's record began, by index into accounts.
    std::vector<std::pair<int, std::wstring>> accountLines;

private:
    bool Refuse(QifError error, int number, Line line) {
        result_.error = error;
        result_.line = number;
        result_.lineText = Text(line);
        return false;
    }
    bool Header(Line line, int number);
    bool Field(Line line, int number);
    bool EndRecord();
    bool ParseTransactionField(wchar_t code, Line value, Line line, int number);
    bool ParseAccountField(wchar_t code, Line value, Line line, int number);
    bool ParseCategoryField(wchar_t code, Line value, Line line, int number);
    bool Amount(Line value, Line line, int number, double& amount);
    // A transaction's rate: an amount above 0.
    bool Rate(Line value, Line line, int number, double& rate);
    bool Date(Line value, Line line, int number, DWORD& hours);
    bool Integer(Line value, Line line, int number, DWORD& out);
    void PlanCategory(const std::wstring& name, WORD kind, DWORD storedId = 0);
    // The index of a category text in categoryNames, added when new; kNoName for an empty one.
    int NameCategory(Line text);
    // The index of a name in transferNames, added when new.
    int NameTransfer(const std::wstring& name);
    // The text of a payee, one block for all the rows that name the same payee.
    const CeString& Payee(Line value);
    bool FinishTransaction();
    void ResetRecord();

    DWORD mode_;
    bool extended_;
    QifReadResult& result_;
    DWORD order_;
    DWORD form_;
    Section section_ = Section::Transactions;
    int current_ = -1;  // the current account, an index into accounts
    std::unordered_map<std::wstring, int> accountIndex_;    // exact name -> index
    std::unordered_map<std::wstring, int> categoryIndex_;   // lower-case name -> index
    std::unordered_map<std::wstring, int, TextHash, std::equal_to<>> nameIndex_;  // text -> categoryNames
    std::vector<bool> namePlanned_;  // by categoryNames: a transaction has planned it
    std::unordered_map<std::wstring, int> transferIndex_;  // name -> transferNames
    // Payee texts read, each keyed by a view of its own characters.
    std::unordered_map<std::wstring_view, CeString, TextHash> payees_;
    std::unordered_map<std::wstring, DWORD, TextHash, std::equal_to<>> dates_;  // date text -> hours
    // The record being read: its lines so far, where it began and its first line.
    int recordLines_ = 0;
    int recordStart_ = 0;
    std::wstring recordFirst_;
    TransactionRecord record_;
    FileTransaction transaction_;
    std::wstring transfer_;              // the transfer account the record names
    std::vector<FileSplit> recordSplits_;  // its split lines as they come
    bool hasDate_ = false;
    bool hasAmount_ = false;
    bool hasAlternateAmount_ = false;
    double alternateAmount_ = 0.0;
    bool action_ = false;
    AccountRecord account_;
    std::wstring categoryName_;
    WORD categoryKind_ = 0;
    DWORD categoryId_ = 0;
    QifExtendedSections::Kind extendedKind_ = QifExtendedSections::kNone;
};

}  // namespace QifReading
