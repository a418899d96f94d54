// Reading a QIF file: the bytes into text, the text into records checked line by line, and only
// a file read without error into the data (accounts and categories) and the import list.
#include <screens/reports/QifEngine.h>
#include <screens/reports/QifExtendedSections.h>

#include <data/BulkWriteScope.h>
#include <data/DataManager.h>
#include <data/StoredIdCounter.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>

#include <foundation/StaticOrder.h>
#include <foundation/StringUtils.h>

#include <platform/codepage.h>
#include <platform/files.h>
#include <platform/textcase.h>

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

using Line = std::wstring_view;

// ---- Bytes into text ----

void AppendUtf16(const unsigned char* p, size_t count, bool bigEndian, std::wstring& out) {
    out.reserve(count / 2);
    for (size_t i = 0; i + 1 < count; i += 2) {
        unsigned unit = bigEndian ? (p[i] << 8 | p[i + 1]) : (p[i] | p[i + 1] << 8);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < count) {
            unsigned low = bigEndian ? (p[i + 2] << 8 | p[i + 3]) : (p[i + 2] | p[i + 3] << 8);
            if (low >= 0xDC00 && low < 0xE000) {
                out.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
                i += 2;
                continue;
            }
        }
        out.push_back(static_cast<wchar_t>(unit));
    }
}

bool Convert(UINT codePage, DWORD flags, const unsigned char* p, size_t count, std::wstring& out) {
    if (count == 0) return true;
    const char* text = reinterpret_cast<const char*>(p);
    int needed = MultiByteToWideChar(codePage, flags, text, static_cast<int>(count), nullptr, 0);
    if (needed <= 0) return false;
    out.resize(static_cast<size_t>(needed));
    return MultiByteToWideChar(codePage, flags, text, static_cast<int>(count), out.data(), needed) == needed;
}

// The text of a file's bytes: a mark says UTF-8 or UTF-16; 8-bit text without one is UTF-8
// when it is valid UTF-8, else Windows-1252.
void DecodeText(const std::string& bytes, bool eightBit, std::wstring& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
        Convert(CP_UTF8, 0, p + 3, n - 3, text);
    } else if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
        AppendUtf16(p + 2, n - 2, false, text);
    } else if (n >= 2 && p[0] == 0xFE && p[1] == 0xFF) {
        AppendUtf16(p + 2, n - 2, true, text);
    } else if (!eightBit) {
        AppendUtf16(p, n, false, text);
    } else if (!Convert(CP_UTF8, MB_ERR_INVALID_CHARS, p, n, text)) {
        Convert(CP_ACP, 0, p, n, text);
    }
}

bool ReadBytes(const wchar_t* path, std::string& bytes, QifError& error) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = QifError::CannotOpen;
        return false;
    }
    DWORD high = 0;
    const DWORD size = GetFileSize(file, &high);
    bool ok = size != INVALID_FILE_SIZE;
    if (ok && (high != 0 || size > kQifMaxFileSize)) {
        error = QifError::TooLarge;
        ok = false;
    }
    if (ok) {
        bytes.resize(size);
        DWORD got = 0;
        DWORD total = 0;
        while (total < size && ::ReadFile(file, bytes.data() + total, size - total, &got, nullptr) && got > 0)
            total += got;
        ok = total == size;
        if (!ok) error = QifError::CannotOpen;
    } else if (error == QifError::None) {
        error = QifError::CannotOpen;
    }
    CloseHandle(file);
    return ok;
}

// ---- Lines ----

bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == 0x00A0 || c == L'\f' || c == L'\v'; }

Line Trim(Line line) {
    while (!line.empty() && IsSpace(line.front())) line.remove_prefix(1);
    while (!line.empty() && IsSpace(line.back())) line.remove_suffix(1);
    return line;
}

bool EqualsNoCase(Line a, const wchar_t* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    return i == a.size() && b[i] == 0;
}

bool StartsNoCase(Line a, const wchar_t* b) {
    size_t i = 0;
    for (; b[i]; ++i)
        if (i >= a.size() || std::towlower(a[i]) != std::towlower(b[i])) return false;
    return true;
}

CeString Text(Line line) { return CeString(line.data(), static_cast<int>(line.size())); }

// `to`, with room for `room` characters and the end, := the value, cut to fit.
void CopyField(wchar_t* to, size_t room, Line value) {
    CopyTextN(to, static_cast<INT>(room), std::wstring(value).c_str(), static_cast<INT>(std::min(value.size(), room - 1)));
}

std::wstring Lower(Line line) {
    std::wstring out(line);
    for (wchar_t& c : out) c = static_cast<wchar_t>(std::towlower(c));
    return out;
}

// Codes a first line of a QIF file may start with.
bool IsFieldCode(wchar_t c) {
    return (c >= L'0' && c <= L'9') || std::wcschr(L"ABCDEFGIKLMNOPQRSTUXY$%/^#", c) != nullptr;
}

// The investment actions of an "N" line in an investment section.
bool IsInvestmentAction(Line value) {
    static const wchar_t* const kActions[] = {
        L"Buy",      L"BuyX",     L"Sell",     L"SellX",    L"Div",      L"DivX",     L"IntInc",   L"IntIncX",
        L"CGLong",   L"CGLongX",  L"CGMid",    L"CGMidX",   L"CGShort",  L"CGShortX", L"ReinvDiv", L"ReinvInt",
        L"ReinvLg",  L"ReinvMd",  L"ReinvSh",  L"ShrsIn",   L"ShrsOut",  L"StkSplit", L"XIn",      L"XOut",
        L"MiscExp",  L"MiscExpX", L"MiscInc",  L"MiscIncX", L"MargInt",  L"MargIntX", L"RtrnCap",  L"RtrnCapX",
        L"Reminder", L"ContribX", L"WithdrwX", L"Grant",    L"Vest",     L"Exercise", L"Expire",   L"CashIn",
        L"CashOut"};
    for (const wchar_t* action : kActions)
        if (EqualsNoCase(value, action)) return true;
    return false;
}

// A full name of a category record: trimmed, one trailing colon cut.
Line CategoryName(Line value) {
    value = Trim(value);
    if (!value.empty() && value.back() == L':') value.remove_suffix(1);
    return Trim(value);
}

// A category text of an "L" or "S" line: "/Class" dropped, one trailing colon cut, trimmed.
Line CategoryText(Line value) {
    size_t slash = value.find(L'/');
    if (slash != Line::npos) value = value.substr(0, slash);
    value = Trim(value);
    return CategoryName(value);
}

// ---- Records read from the file ----

enum class Section { Transactions, Investments, Accounts, Categories, Extended, Skipped };

struct FileAccount {
    AccountRecord record;  // as the data holds it, or as it will be created
    bool exists = false;
};

// A value of a line as terminated text, for the parsers that take one: on the stack when short,
// so that reading a date or an amount costs no allocation.
class TerminatedText {
public:
    explicit TerminatedText(Line value) {
        if (value.size() < std::size(short_)) {
            value.copy(short_, value.size());
            short_[value.size()] = 0;
            text_ = short_;
        } else {
            long_.assign(value);
            text_ = long_.c_str();
        }
    }
    TerminatedText(const TerminatedText&) = delete;
    TerminatedText& operator=(const TerminatedText&) = delete;
    const wchar_t* Get() const { return text_; }

private:
    wchar_t short_[64];
    std::wstring long_;
    const wchar_t* text_;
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
};

struct FileTransaction {
    TransactionRecord record;
    int account = -1;  // index into the file's accounts, -1 none
    int category = kNoName;
    std::wstring transfer;
    std::vector<FileSplit> splits;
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

    bool Parse(const std::wstring& text);

    std::vector<FileAccount> accounts;
    std::vector<FileCategory> categories;
    // In a deque: a file's many transactions are never moved as it grows.
    std::deque<FileTransaction> transactions;
    // The category texts the transactions and split rows name, each once, as the lines hold
    // them.
    std::vector<std::wstring> categoryNames;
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
    bool Date(Line value, Line line, int number, DWORD& hours);
    bool Integer(Line value, Line line, int number, DWORD& out);
    void PlanCategory(const std::wstring& name, WORD kind, DWORD storedId = 0);
    // The index of a category text in categoryNames, added when new; kNoName for an empty one.
    int NameCategory(Line text);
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
    std::unordered_map<std::wstring, DWORD, TextHash, std::equal_to<>> dates_;  // date text -> hours
    // The record being read; its first line is a view of the text being parsed.
    int recordLines_ = 0;
    int recordStart_ = 0;
    Line recordFirst_;
    FileTransaction transaction_;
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

void FileParser::ResetRecord() {
    recordLines_ = 0;
    transaction_ = FileTransaction();
    transaction_.record.rate = 1.0;
    hasDate_ = hasAmount_ = hasAlternateAmount_ = action_ = false;
    alternateAmount_ = 0.0;
    account_.Reset();
    categoryName_.clear();
    categoryKind_ = 0;
    categoryId_ = 0;
}

bool FileParser::Parse(const std::wstring& text) {
    if (text.find(L'\0') != std::wstring::npos) return Refuse(QifError::NotQif, 0, Line());
    ResetRecord();
    bool first = true;
    int number = 0;
    int lastField = 0;
    Line lastFieldText;
    const wchar_t* p = text.data();
    const wchar_t* end = p + text.size();
    while (p < end) {
        const wchar_t* stop = p;
        while (stop < end && *stop != L'\r' && *stop != L'\n') ++stop;
        Line line = Trim(Line(p, static_cast<size_t>(stop - p)));
        ++number;
        if (stop < end && *stop == L'\r' && stop + 1 < end && stop[1] == L'\n') ++stop;
        p = stop + 1;
        if (line.empty()) continue;
        if (first) {
            first = false;
            if (line[0] != L'!' && !IsFieldCode(line[0])) return Refuse(QifError::NotQif, number, line);
        }
        if (line[0] == L'!') {
            if (!Header(line, number)) return false;
        } else if (line[0] == L'^') {
            if (!EndRecord()) return false;
        } else {
            if (recordLines_++ == 0) {
                recordStart_ = number;
                recordFirst_ = line;
            }
            lastField = number;
            lastFieldText = line;
            if (!Field(line, number)) return false;
        }
    }
    if (recordLines_ > 0) return Refuse(QifError::CutShort, lastField, lastFieldText);
    if (first) return Refuse(QifError::NotQif, 0, Line());
    return true;
}

bool FileParser::Header(Line line, int number) {
    // A header ends the record before it only by its "^": a record still open is refused there.
    if (recordLines_ > 0) return Refuse(QifError::HeaderInRecord, number, line);
    if (StartsNoCase(line, L"!Option:")) return true;
    if (StartsNoCase(line, L"!Clear:")) {
        current_ = -1;
        return true;
    }
    static const struct {
        const wchar_t* header;
        Section section;
    } kHeaders[] = {
        {L"!Type:Bank", Section::Transactions},  {L"!Type:Cash", Section::Transactions},
        {L"!Type:CCard", Section::Transactions}, {L"!Type:Oth A", Section::Transactions},
        {L"!Type:Asset", Section::Transactions}, {L"!Type:Oth L", Section::Transactions},
        {L"!Type:Invst", Section::Investments},  {L"!Account", Section::Accounts},
        {L"!Type:Cat", Section::Categories},
    };
    if (extended_) {
        extendedKind_ = QifExtendedSections::KindOfHeader(line);
        if (extendedKind_ != QifExtendedSections::kNone) {
            section_ = Section::Extended;
            return true;
        }
    }
    for (const auto& known : kHeaders) {
        if (EqualsNoCase(line, known.header)) {
            section_ = known.section;
            return true;
        }
    }
    section_ = Section::Skipped;
    ++result_.sectionsSkipped;
    return true;
}

bool FileParser::Amount(Line value, Line line, int number, double& amount) {
    if (QifEngine::ParseAmount(TerminatedText(value).Get(), form_, amount)) return true;
    return Refuse(QifError::BadAmount, number, line);
}

bool FileParser::Date(Line value, Line line, int number, DWORD& hours) {
    // A file names few days many times: each date text is read once.
    if (auto known = dates_.find(value); known != dates_.end()) {
        hours = known->second;
        return true;
    }
    const TerminatedText text(value);
    if (QifEngine::ParseDate(text.Get(), order_, hours)) {
        dates_.emplace(value, hours);
        return true;
    }
    result_.fittingOrder = QifEngine::FittingDateOrder(text.Get(), order_);
    return Refuse(QifError::BadDate, number, line);
}

bool FileParser::Integer(Line value, Line line, int number, DWORD& out) {
    if (QifEngine::ParseInteger(TerminatedText(value).Get(), out)) return true;
    return Refuse(QifError::BadAmount, number, line);
}

bool FileParser::Field(Line line, int number) {
    const wchar_t code = line[0];
    const Line value = Trim(line.substr(1));
    switch (section_) {
    case Section::Transactions:
    case Section::Investments:
        return ParseTransactionField(code, value, line, number);
    case Section::Accounts:
        return ParseAccountField(code, value, line, number);
    case Section::Categories:
        return ParseCategoryField(code, value, line, number);
    case Section::Extended: {
        const QifError error = sections.Field(extendedKind_, code, value, order_);
        if (error == QifError::None) return true;
        if (error == QifError::BadDate) result_.fittingOrder = QifEngine::FittingDateOrder(std::wstring(value).c_str(), order_);
        return Refuse(error, number, line);
    }
    case Section::Skipped:
        return true;
    }
    return true;
}

bool FileParser::ParseCategoryField(wchar_t code, Line value, Line line, int number) {
    if (code == L'N') categoryName_ = std::wstring(CategoryName(value));
    if (code == L'I' || code == L'E') categoryKind_ = code;
    if (code == L'1' && extended_) return Integer(value, line, number, categoryId_);
    return true;
}

bool FileParser::ParseTransactionField(wchar_t code, Line value, Line line, int number) {
    TransactionRecord& r = transaction_.record;
    if (extended_) {
        switch (code) {
        case L'1':
            r.memo = Text(value);
            return true;
        case L'2':
            return Integer(value, line, number, r.currencyId);
        case L'3':
            return Integer(value, line, number, r.walletId);
        case L'4':
            return Integer(value, line, number, r.recurrenceId);
        case L'6':
            return Integer(value, line, number, r.transferCurrencyId);
        case L'7':
            return Integer(value, line, number, r.transferWalletId);
        case L'8':
            return Amount(value, line, number, r.rate);
        default:
            break;
        }
    }
    switch (code) {
    case L'D':
        hasDate_ = true;
        return Date(value, line, number, r.date);
    case L'T':
        hasAmount_ = true;
        return Amount(value, line, number, r.amount);
    case L'U':
        hasAlternateAmount_ = true;
        return Amount(value, line, number, alternateAmount_);
    case L'P':
        r.payee = Text(value);
        return true;
    case L'M':
        r.memo = Text(value);
        return true;
    case L'N':
        if (section_ == Section::Investments && IsInvestmentAction(value)) action_ = true;
        r.number = Text(value);
        return true;
    case L'C':
        r.state = value.empty()                                                     ? kStatePending
                  : (value[0] == L'*' || value[0] == L'c' || value[0] == L'C')       ? kStateCleared
                  : (value[0] == L'X' || value[0] == L'x' || value[0] == L'R' || value[0] == L'r') ? kStateReconciled
                                                                                      : kStatePending;
        return true;
    case L'L':
        if (!value.empty() && value[0] == L'[') {
            Line name = value.substr(1);
            size_t close = name.find(L']');
            if (close != Line::npos) name = name.substr(0, close);
            transaction_.transfer = std::wstring(Trim(name));
        } else {
            transaction_.category = NameCategory(CategoryText(value));
        }
        return true;
    case L'S': {
        FileSplit split;
        split.transfer = !value.empty() && value[0] == L'[';
        if (!split.transfer) split.category = NameCategory(CategoryText(value));
        transaction_.splits.push_back(split);
        return true;
    }
    case L'$': {
        if (transaction_.splits.empty() || transaction_.splits.back().hasAmount) transaction_.splits.emplace_back();
        FileSplit& split = transaction_.splits.back();
        split.hasAmount = true;
        return Amount(value, line, number, split.amount);
    }
    case L'%': {
        if (transaction_.splits.empty() || transaction_.splits.back().hasPercent) transaction_.splits.emplace_back();
        FileSplit& split = transaction_.splits.back();
        split.hasPercent = true;
        Line percent = value;
        if (!percent.empty() && percent.back() == L'%') percent.remove_suffix(1);
        return Amount(percent, line, number, split.percent);
    }
    case L'Y':
    case L'I':
    case L'Q':
    case L'O':
        if (section_ == Section::Investments) action_ = true;
        return true;
    default:
        return true;
    }
}

bool FileParser::ParseAccountField(wchar_t code, Line value, Line line, int number) {
    if (extended_) {
        wchar_t* bank[] = {nullptr, account_.info, account_.routing, account_.phone, account_.address};
        if (code >= L'1' && code <= L'4') {
            CopyField(bank[code - L'0'], 30, value);
            return true;
        }
        if (code == L'5') return Integer(value, line, number, account_.currencyId);
        if (code == L'6') return Integer(value, line, number, account_.walletId);
        if (code == L'7') return Integer(value, line, number, account_.storedId);
    }
    switch (code) {
    case L'N':
        CopyField(account_.name, 128, value);
        return true;
    case L'D':
        CopyField(account_.description, 128, value);
        return true;
    case L'T': {
        CeString word = QifEngine::StoredTypeWord(std::wstring(value).c_str());
        CopyTextN(account_.type, 128, word.GetText(), -1);
        return true;
    }
    case L'L':
        return Amount(value, line, number, account_.creditLimit);
    case L'$':
        return Amount(value, line, number, account_.balance);
    case L'/':
        return Date(value, line, number, account_.balanceDate);
    default:
        return true;
    }
}

void FileParser::PlanCategory(const std::wstring& name, WORD kind, DWORD storedId) {
    if (name.empty()) return;
    const std::wstring key = Lower(name);
    if (categoryIndex_.count(key)) return;
    categoryIndex_.emplace(key, static_cast<int>(categories.size()));
    categories.push_back({name, kind, storedId, recordStart_, std::wstring(recordFirst_)});
}

int FileParser::NameCategory(Line text) {
    if (text.empty()) return kNoName;
    auto found = nameIndex_.find(text);
    if (found != nameIndex_.end()) return found->second;
    const int index = static_cast<int>(categoryNames.size());
    categoryNames.emplace_back(text);
    namePlanned_.push_back(false);
    nameIndex_.emplace(categoryNames.back(), index);
    return index;
}

bool FileParser::FinishTransaction() {
    FileTransaction& t = transaction_;
    TransactionRecord& r = t.record;
    if (action_) {
        const std::wstring name = current_ >= 0 ? accounts[static_cast<size_t>(current_)].record.name : L"";
        ++result_.actionsLeftOut[name];
        return true;
    }
    if (!hasDate_) return Refuse(QifError::BadDate, recordStart_, recordFirst_);
    // Stored at once, a transaction needs the account it goes into.
    if (mode_ == kQifImported && current_ < 0) return Refuse(QifError::NoAccount, recordStart_, recordFirst_);
    if (!hasAmount_ && hasAlternateAmount_) r.amount = alternateAmount_;
    t.account = current_;
    // A transfer to the account the record is under ("Opening Balance") is a plain entry.
    if (current_ >= 0 && t.transfer == accounts[static_cast<size_t>(current_)].record.name) t.transfer.clear();
    // A new category's kind follows the amount, whatever the order of the lines: the first
    // transaction that names it decides (a later one would find it planned).
    if (t.transfer.empty() && t.category != kNoName && !namePlanned_[static_cast<size_t>(t.category)]) {
        namePlanned_[static_cast<size_t>(t.category)] = true;
        PlanCategory(categoryNames[static_cast<size_t>(t.category)], r.amount >= 0.0 ? kIncomeKind : kExpenseKind);
    }
    if (!t.splits.empty()) {
        // Rows of one category add up; a row of only a share takes that share of the amount;
        // what the rows leave of the amount becomes a row without category.
        std::vector<FileSplit> rows;
        double sum = 0.0;
        for (FileSplit& split : t.splits) {
            if (!split.hasAmount && !split.hasPercent) continue;
            if (!split.hasAmount) split.amount = r.amount * split.percent / 100.0;
            sum += split.amount;
            FileSplit* same = nullptr;
            for (FileSplit& row : rows)
                if (split.category != kNoName && row.category != kNoName &&
                    _wcsicmp(categoryNames[static_cast<size_t>(row.category)].c_str(),
                             categoryNames[static_cast<size_t>(split.category)].c_str()) == 0)
                    same = &row;
            if (same)
                same->amount += split.amount;
            else
                rows.push_back(split);
        }
        const double gap = r.amount - sum;
        if (!rows.empty() && std::fabs(gap) >= 0.005) {
            FileSplit rest;
            rest.amount = std::round(gap * 100.0) / 100.0;
            rows.push_back(rest);
        }
        t.splits = std::move(rows);
    }
    // Handed over without copying the texts (a record's copy would make them anew).
    FileTransaction& kept = transactions.emplace_back();
    kept.record = r;
    kept.account = t.account;
    kept.category = t.category;
    kept.transfer = std::move(t.transfer);
    kept.splits = std::move(t.splits);
    return true;
}

bool FileParser::EndRecord() {
    const bool empty = recordLines_ == 0;
    bool ok = true;
    if (!empty) {
        switch (section_) {
        case Section::Transactions:
        case Section::Investments:
            ok = FinishTransaction();
            break;
        case Section::Accounts: {
            if (account_.name[0] == 0) break;
            auto found = accountIndex_.find(account_.name);
            if (found != accountIndex_.end()) {
                current_ = found->second;
                break;
            }
            FileAccount entry;
            if (AccountRecord* existing = g_DataManager.accounts.FindByName(account_.name)) {
                entry.record.Assign(*existing);
                entry.exists = true;
            } else {
                entry.record.Assign(account_);
                if (entry.record.type[0] == 0)
                    CopyTextN(entry.record.type, 128, QifEngine::StoredTypeWord(L"Bank").GetText(), -1);
                entry.record.flags = mode_;
            }
            current_ = static_cast<int>(accounts.size());
            accountIndex_.emplace(entry.record.name, current_);
            accounts.push_back(std::move(entry));
            accountLines.emplace_back(recordStart_, std::wstring(recordFirst_));
            break;
        }
        case Section::Categories:
            PlanCategory(categoryName_, categoryKind_ == L'I' ? kIncomeKind : kExpenseKind, categoryId_);
            break;
        case Section::Extended:
            sections.EndRecord(extendedKind_, recordStart_, recordFirst_);
            break;
        case Section::Skipped:
            break;
        }
    }
    ResetRecord();
    return ok;
}

// ---- Into the data ----

// Creates what the file names and the data lacks, noting each record made so that a failure
// can take them back.
class Creation {
public:
    explicit Creation(DataManager& data) : data_(data) {}

    bool Accounts(std::vector<FileAccount>& accounts, QifReadResult& result) {
        for (FileAccount& entry : accounts) {
            if (entry.exists) continue;
            if (!data_.AddAccount(entry.record, false, entry.record.storedId == 0)) return false;
            accounts_.push_back(entry.record.objectId);
            ++result.accountsCreated;
        }
        return true;
    }

    // The category and every missing ancestor of it, of its kind, parents first so that each
    // finds its parent in the table.
    bool Category(const FileCategory& planned, QifReadResult& result) {
        std::vector<CeString> chain;
        for (CeString name(planned.fullName.c_str()); !name.IsEmpty(); name.Trim()) {
            chain.push_back(name);
            name = CategoryTable::ParentNameOf(name);
        }
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            if (data_.categories.FindByFullNameString(*it)) continue;
            CategoryRecord record;
            record.fullName = *it;
            record.kind = planned.kind;
            // The category the record names keeps the file's id; its ancestors get fresh ones.
            record.storedId = it == chain.rbegin() + (chain.size() - 1) ? planned.storedId : 0;
            if (!data_.AddCategory(record, false, record.storedId == 0)) return false;
            categories_.push_back(record.objectId);
            ++result.categoriesCreated;
        }
        return true;
    }

    // Stores the rows into their accounts (flag 4), each with its split rows; a plain file's
    // rows take the currency and wallet of their account (a transfer's other side those of the
    // account it goes to), an extended file's keep those it gives.
    bool Transactions(std::vector<TransactionRecord>& rows, std::vector<std::vector<SplitRecord>>& splits,
                      bool extended, QifReadResult& result) {
        // The stored-id counter is written once for the rows, not once for every row and payee.
        HeldIds ids(data_);
        for (size_t i = 0; i < rows.size(); ++i) {
            TransactionRecord t;
            t = rows[i];  // sharing the row's texts, not making them anew
            if (!extended) {
                const AccountRecord* account = data_.accounts.FindById(t.accountObjectId);
                const AccountRecord* to = t.IsTransfer() ? data_.accounts.FindById(t.transferAccountObjectId) : account;
                if (!account || !to) return false;
                t.currencyId = account->currencyId;
                t.walletId = account->walletId;
                t.transferCurrencyId = to->currencyId;
                t.transferWalletId = to->walletId;
            }
            auto objectIdOf = [&](auto& table, DWORD storedId) -> CEOID {
                const auto* found = storedId ? table.FindByStoredId(storedId) : nullptr;
                return found ? found->objectId : 0;
            };
            t.currencyObjectId = objectIdOf(data_.currencies, t.currencyId);
            t.transferCurrencyObjectId = objectIdOf(data_.currencies, t.transferCurrencyId);
            t.walletObjectId = objectIdOf(data_.wallets, t.walletId);
            t.transferWalletObjectId = objectIdOf(data_.wallets, t.transferWalletId);
            t.objectId = t.storedId = t.partnerObjectId = t.partnerId = 0;
            // Written with the count of its split rows, which follow it.
            t.hasSplits = static_cast<DWORD>(splits[i].size());
            t.flags = kQifImported;
            if (!data_.AddTransaction(t, false, false)) return false;
            transactions_.push_back(t.objectId);
            if (!splits[i].empty()) {
                SplitTable table;
                for (const SplitRecord& row : splits[i]) table.Add(row, false);
                table.SetTransactionId(t.storedId);
                if (!data_.ReplaceSplits(table, false)) return false;
            }
            ++result.stored;
        }
        return ids.Store();
    }

    // Takes back what was created, the transactions first (with the payees they added).
    void TakeBack() {
        for (auto it = transactions_.rbegin(); it != transactions_.rend(); ++it) data_.DeleteTransaction(*it, false, true);
        payeesBefore_.TakeBackNew(data_);
        data_.allSplits.Sort();
        data_.transactions.Sort();
        for (auto it = categories_.rbegin(); it != categories_.rend(); ++it) data_.DeleteCategory(*it, 0, false);
        for (auto it = accounts_.rbegin(); it != accounts_.rend(); ++it) data_.DeleteAccount(*it, false);
    }

private:
    DataManager& data_;
    QifPayeesBefore payeesBefore_{data_};
    std::vector<CEOID> accounts_;
    std::vector<CEOID> categories_;
    std::vector<CEOID> transactions_;
};

// Storing at once, a plain file's new accounts take the home currency and the first wallet: no
// one is asked for them, as the import screen asks before it stores.
void GiveNewAccountsDefaults(std::vector<FileAccount>& accounts) {
    DataManager& data = g_DataManager;
    const CurrencyRecord* home = data.currencies.GetHomeCurrency();
    const WalletRecord* wallet = data.wallets.GetAt(0, false);
    for (FileAccount& entry : accounts) {
        if (entry.exists) continue;
        if (entry.record.currencyId == 0 && home) {
            entry.record.currencyId = home->storedId;
            entry.record.currencyObjectId = home->objectId;
        }
        if (entry.record.walletId == 0 && wallet) {
            entry.record.walletId = wallet->storedId;
            entry.record.walletObjectId = wallet->objectId;
        }
    }
}

// The file's transactions as records of the data: their account, category and transfer by
// stored id and object id, flags `mode`; beside each, its split rows (transaction id not yet
// set). Counts in `result` what the data cannot hold: unknown transfer accounts, and split rows
// that lose their category or their transfer.
void ResolveRows(FileParser& file, DWORD mode, QifReadResult& result, std::vector<TransactionRecord>& rows,
                 std::vector<std::vector<SplitRecord>>& rowSplits) {
    DataManager& data = g_DataManager;
    // Each name is looked up once: files name few categories many times.
    std::vector<const CategoryRecord*> categories(file.categoryNames.size());
    std::vector<bool> looked(file.categoryNames.size());
    auto category = [&](int name) -> const CategoryRecord* {
        if (name == kNoName) return nullptr;
        const size_t at = static_cast<size_t>(name);
        if (!looked[at]) categories[at] = data.categories.FindByFullName(file.categoryNames[at].c_str());
        looked[at] = true;
        return categories[at];
    };
    auto noteOnce = [](std::vector<std::wstring>& names, const std::wstring& name) {
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    };
    rows.reserve(file.transactions.size());
    rowSplits.reserve(file.transactions.size());
    // Each transaction of the file is let go once its record stands in `rows`: a large file is
    // not held twice over.
    for (; !file.transactions.empty(); file.transactions.pop_front()) {
        FileTransaction& t = file.transactions.front();
        // A record's copy would make its texts anew; an assignment shares them.
        TransactionRecord& r = rows.emplace_back();
        r = t.record;
        r.flags = mode;
        if (t.account >= 0) {
            const AccountRecord& account = file.accounts[static_cast<size_t>(t.account)].record;
            r.accountId = account.storedId;
            r.accountObjectId = account.objectId;
        }
        if (!t.transfer.empty()) {
            if (AccountRecord* to = data.accounts.FindByName(t.transfer.c_str())) {
                r.transferAccountId = to->storedId;
                r.transferAccountObjectId = to->objectId;
            } else {
                noteOnce(result.unknownAccounts, t.transfer);
            }
        } else if (const CategoryRecord* named = category(t.category)) {
            r.categoryId = named->storedId;
            r.categoryObjectId = named->objectId;
        }
        r.hasSplits = static_cast<DWORD>(t.splits.size());
        std::vector<SplitRecord>& splits = rowSplits.emplace_back();
        splits.reserve(t.splits.size());
        DWORD order = 0;
        for (const FileSplit& split : t.splits) {
            SplitRecord row;
            row.order = ++order;
            if (const CategoryRecord* named = category(split.category)) {
                row.categoryId = named->storedId;
            } else if (split.category != kNoName) {
                ++result.splitCategoriesLost;
                noteOnce(result.unknownSplitCategories, file.categoryNames[static_cast<size_t>(split.category)]);
            } else if (split.transfer) {
                ++result.splitTransfersLost;
            }
            row.amount = split.amount;
            splits.push_back(row);
        }
    }
}

// Extended form: the first record to be created whose stored id is in use refuses the file.
bool FindIdInUse(FileParser& file, QifReadResult& result) {
    DataManager& data = g_DataManager;
    auto refuse = [&](int line, const std::wstring& text) {
        result.error = QifError::IdInUse;
        result.line = line;
        result.lineText = CeString(text.c_str());
        return true;
    };
    for (size_t i = 0; i < file.accounts.size(); ++i)
        if (!file.accounts[i].exists && QifExtendedSections::StoredIdInUse(data, file.accounts[i].record.storedId))
            return refuse(file.accountLines[i].first, file.accountLines[i].second);
    for (const FileCategory& c : file.categories)
        if (!data.categories.FindByFullName(c.fullName.c_str()) && QifExtendedSections::StoredIdInUse(data, c.storedId))
            return refuse(c.line, c.text);
    int line = 0;
    std::wstring text;
    return file.sections.FindIdInUse(data, line, text) && refuse(line, text);
}

DWORD HighestKeptId(const FileParser& file) {
    DWORD highest = file.sections.HighestId();
    for (const FileAccount& a : file.accounts)
        if (!a.exists) highest = std::max(highest, a.record.storedId);
    for (const FileCategory& c : file.categories) highest = std::max(highest, c.storedId);
    return highest;
}

}  // namespace

namespace {

// The texts of the read's summary, in the string table so that a language file can word them.
// "%1" to "%9" stand for the values put in.
enum QifReadText : UINT {
    kReadSummary = 34250,          // transactions read, accounts and categories created
    kReadSectionsSkipped = 34251,
    kReadActionsLeftOut = 34252,
    kReadNoAccountName = 34253,
    kReadUnknownAccount = 34254,
    kReadSplitCategoriesLost = 34255,
    kReadSplitTransfersLost = 34256,
    kReadStored = 34257,           // storing at once: transactions stored
    kReadAtLine = 34258,           // the refused line and its text
    kReadCannotOpen = 34259,
    kReadTooLarge = 34260,
    kReadNotQif = 34261,
    kReadCutShort = 34262,
    kReadHeaderInRecord = 34263,
    kReadBadDate = 34264,
    kReadFittingOrder = 34265,
    kReadBadAmount = 34266,
    kReadIdInUse = 34267,
    kReadWriteFailed = 34268,
    kReadCannotWrite = 34269,
    kReadNoAccount = 34270,
};
// The names of the date orders 1 to 3, as the options show them.
constexpr UINT kDateOrderNames[] = {33270, 33271, 33272};

// The text of `id` with "%1" ... "%9" replaced by the values, in one pass, so that a value that
// holds such a mark (a line of the file) stays as it is. The text is no format string: a
// language file that words it differently can do no more than leave a value out.
CeString Filled(UINT id, std::initializer_list<std::wstring> values) {
    const CeString pattern = LoadLocalizedString(id);
    const wchar_t* p = pattern.GetText();
    std::wstring out;
    for (; *p; ++p) {
        const size_t index = p[1] >= L'1' && p[1] <= L'9' ? static_cast<size_t>(p[1] - L'1') : values.size();
        if (*p == L'%' && index < values.size()) {
            out += values.begin()[index];
            ++p;
        } else {
            out += *p;
        }
    }
    return CeString(out.c_str());
}

std::wstring Number(int value) { return std::to_wstring(value); }

std::wstring Joined(const std::vector<std::wstring>& names) {
    std::wstring out;
    for (const std::wstring& name : names) out += (out.empty() ? L"" : L", ") + name;
    return out;
}

}  // namespace

CeString QifReadResult::Describe() const {
    CeString text;
    // Each further line of a summary.
    auto more = [&text](const CeString& line) {
        text += L"\n";
        text += line;
    };
    if (error == QifError::None) {
        text = stored > 0 ? Filled(kReadStored, {Number(stored), Number(accountsCreated), Number(categoriesCreated)})
                          : Filled(kReadSummary, {Number(staged), Number(accountsCreated), Number(categoriesCreated)});
        if (sectionsSkipped > 0) more(Filled(kReadSectionsSkipped, {Number(sectionsSkipped)}));
        for (const auto& [account, count] : actionsLeftOut)
            more(Filled(kReadActionsLeftOut,
                        {Number(count), account.empty() ? LoadLocalizedString(kReadNoAccountName).GetText() : account}));
        for (const std::wstring& name : unknownAccounts) more(Filled(kReadUnknownAccount, {name}));
        if (splitCategoriesLost > 0)
            more(Filled(kReadSplitCategoriesLost, {Number(splitCategoriesLost), Joined(unknownSplitCategories)}));
        if (splitTransfersLost > 0) more(Filled(kReadSplitTransfersLost, {Number(splitTransfersLost)}));
        return text;
    }
    // A fault of the file's text comes after the line it stands on.
    if (line > 0) {
        text = Filled(kReadAtLine, {Number(line), lineText.GetText()});
        text += L"\n";
    }
    switch (error) {
    case QifError::None: break;
    case QifError::CannotOpen: text += LoadLocalizedString(kReadCannotOpen); break;
    case QifError::TooLarge: text += LoadLocalizedString(kReadTooLarge); break;
    case QifError::NotQif: text += LoadLocalizedString(kReadNotQif); break;
    case QifError::CutShort: text += LoadLocalizedString(kReadCutShort); break;
    case QifError::HeaderInRecord: text += LoadLocalizedString(kReadHeaderInRecord); break;
    case QifError::BadDate:
        text += LoadLocalizedString(kReadBadDate);
        if (fittingOrder >= 1 && fittingOrder <= 3)
            text += Filled(kReadFittingOrder, {LoadLocalizedString(kDateOrderNames[fittingOrder - 1]).GetText()});
        break;
    case QifError::BadAmount: text += LoadLocalizedString(kReadBadAmount); break;
    case QifError::IdInUse: text += LoadLocalizedString(kReadIdInUse); break;
    case QifError::WriteFailed: text += LoadLocalizedString(kReadWriteFailed); break;
    case QifError::CannotWrite: text += LoadLocalizedString(kReadCannotWrite); break;
    case QifError::NoAccount: text += LoadLocalizedString(kReadNoAccount); break;
    }
    return text;
}

namespace {
NeverDestroyed<QifEngine> qifEngine PURSA_STATIC_RANK(kStaticRankQifEngine);
}  // namespace
QifEngine& g_QifEngine = qifEngine.value;

QifEngine::QifEngine() = default;

QifEngine::~QifEngine() = default;

CEOID QifEngine::NextStagedId() const {
    const TransactionList& rows = g_DataManager.importRows;
    CEOID highest = 0;
    for (int i = 0; i < rows.GetCount(); ++i) highest = std::max(highest, rows.GetAt(i)->objectId);
    return highest + 1;
}

QifReadResult QifEngine::ReadFile(const wchar_t* path, DWORD mode, bool eightBit, bool extended) {
    QifReadResult result;
    std::string bytes;
    if (!ReadBytes(path, bytes, result.error)) return result;
    if (eightBit && bytes.find('\0') != std::string::npos && !(bytes.size() >= 2 && (bytes[0] == '\xFF' || bytes[0] == '\xFE'))) {
        result.error = QifError::NotQif;
        return result;
    }
    std::wstring text;
    DecodeText(bytes, eightBit, text);
    bytes.clear();
    bytes.shrink_to_fit();

    FileParser file(mode, extended, result);
    if (!file.Parse(text)) return result;
    text.clear();
    text.shrink_to_fit();

    DataManager& data = g_DataManager;
    if (extended && FindIdInUse(file, result)) return result;
    // Mode 4 stores every transaction at once instead of staging it.
    const bool storeAtOnce = mode == kQifImported;
    std::vector<TransactionRecord> rows;
    std::vector<std::vector<SplitRecord>> rowSplits;
    {
        BulkWriteScope bulk(data);
        Creation created(data);
        if (storeAtOnce && !extended) GiveNewAccountsDefaults(file.accounts);
        bool ok = created.Accounts(file.accounts, result);
        for (size_t i = 0; ok && i < file.categories.size(); ++i) ok = created.Category(file.categories[i], result);
        ok = ok && file.sections.Store(data);
        if (ok && extended) ok = RaiseIdCounter(data, data.liveDatabases, HighestKeptId(file));
        if (ok) ResolveRows(file, mode, result, rows, rowSplits);
        if (ok && storeAtOnce) ok = created.Transactions(rows, rowSplits, extended, result);
        if (!ok) {
            file.sections.TakeBack(data);
            created.TakeBack();
            bulk.DropAlertChecks();
        }
        // A commit that fails has stored nothing and the tables show the data as it was.
        if (!ok || !bulk.Commit()) {
            QifReadResult failed;
            failed.error = QifError::WriteFailed;
            return failed;
        }
    }
    data.categories.Sort();
    data.accounts.Sort(g_DisplayState.accountOrder);
    if (storeAtOnce) {
        data.allSplits.Sort();
        data.transactions.Sort();
        data.transactions.LinkTransferPartners();
        return result;
    }

    // The rows staged, numbered after those already staged, each with its split rows.
    CEOID next = NextStagedId();
    for (size_t i = 0; i < rows.size(); ++i) {
        TransactionRecord& r = rows[i];
        r.objectId = next++;
        for (SplitRecord& row : rowSplits[i]) {
            row.transactionId = r.objectId;
            stagedSplits_.Add(row, false);
        }
        data.importRows.Add(r, false);
        ++result.staged;
    }
    stagedSplits_.Sort();
    return result;
}
