// The record parser of a QIF read: lines, headers, fields and the end of each record.
#include <screens/reports/QifRecordParser.h>

#include <data/DataManager.h>

#include <foundation/StringUtils.h>

#include <platform/textcase.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>

namespace QifReading {

namespace {

// Blanks that trimming cuts include the no-break space, so a value padded with U+00A0 still
// matches a header or a code.
bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == 0x00A0 || c == L'\f' || c == L'\v'; }

Line Trim(Line line) {
    while (!line.empty() && IsSpace(line.front())) line.remove_prefix(1);
    while (!line.empty() && IsSpace(line.back())) line.remove_suffix(1);
    return line;
}

// Case-insensitive equality of the whole text: "!type:bank" equals "!Type:Bank", but "!Type:Bank2"
// does not, because both ends must be reached together.
bool EqualsNoCase(Line a, const wchar_t* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    return i == a.size() && b[i] == 0;
}

// Case-insensitive prefix test; a line shorter than the prefix fails at its end instead of reading
// past it.
bool StartsNoCase(Line a, const wchar_t* b) {
    size_t i = 0;
    for (; b[i]; ++i)
        if (i >= a.size() || std::towlower(a[i]) != std::towlower(b[i])) return false;
    return true;
}

// `to`, with room for `room` characters and the end, := the value, cut to fit.
void CopyField(wchar_t* to, size_t room, Line value) {
    // The count passed is at most room - 1: a 40-character value with room 30 asks for its first
    // 29 characters, leaving the last place for the terminator.
    CopyTextN(to, static_cast<INT>(room), std::wstring(value).c_str(), static_cast<INT>(std::min(value.size(), room - 1)));
}

std::wstring Lower(Line line) {
    std::wstring out(line);
    for (wchar_t& c : out) c = static_cast<wchar_t>(std::towlower(c));
    return out;
}

// Codes a first line of a QIF file may start with.
bool IsFieldCode(wchar_t c) {
    // Digits are allowed as first codes because the extended fields use them; any other first
    // character refuses the file as not QIF.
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
    // Trimming again after the colon is cut also drops blanks that stood before it, so "Food :"
    // gives "Food".
    value = Trim(value);
    if (!value.empty() && value.back() == L':') value.remove_suffix(1);
    return Trim(value);
}

// A category text of an "L" or "S" line: "/Class" dropped, one trailing colon cut, trimmed.
Line CategoryText(Line value) {
    // Everything from the first slash on is the class: "Food:Groceries/Trip" gives
    // "Food:Groceries", and "Food:/Trip" gives "Food".
    size_t slash = value.find(L'/');
    if (slash != Line::npos) value = value.substr(0, slash);
    value = Trim(value);
    return CategoryName(value);
}

// A value of a line as terminated text, for the parsers that take one: on the stack when short,
// so that reading a date or an amount costs no allocation.
class TerminatedText {
public:
    explicit TerminatedText(Line value) {
        // A value of up to 63 characters fits the buffer with its terminator; one of 64 or more
        // goes to the string.
        if (value.size() < std::size(short_)) {
            value.copy(short_, value.size());
            short_[value.size()] = 0;
            text_ = short_;
        } else {
            long_.assign(value);
            text_ = long_.c_str();
        }
    }
    // Copying is refused because text_ may point into this object's own buffer, and a copy would
    // keep pointing at the original's.
    TerminatedText(const TerminatedText&) = delete;
    TerminatedText& operator=(const TerminatedText&) = delete;
    const wchar_t* Get() const { return text_; }

private:
    wchar_t short_[64];
    std::wstring long_;
    const wchar_t* text_;
};

}  // namespace

// The length is passed, so the view needs no terminator.
CeString Text(Line line) { return CeString(line.data(), static_cast<int>(line.size())); }

void FileParser::ResetRecord() {
    recordLines_ = 0;
    record_.Reset();
    // A record with no rate line keeps the factor 1.
    record_.rate = 1.0;
    transaction_ = FileTransaction();
    transfer_.clear();
    recordSplits_.clear();
    hasDate_ = hasAmount_ = hasAlternateAmount_ = action_ = false;
    alternateAmount_ = 0.0;
    account_.Reset();
    categoryName_.clear();
    categoryKind_ = 0;
    categoryId_ = 0;
}

// Fields go to the handler of the section set by the last header, and each "^" ends a record. The
// first failure stops the read, and what Refuse records is what the caller sees.
bool FileParser::Parse(TextLines& lines) {
    // No text holds the character 0: a file with one anywhere is refused at its line, which
    // shows where it stands.
    if (const int nul = lines.NulLine()) {
        Line raw;
        // Lines are counted from 1, so this loop stops with raw holding the line NulLine reported.
        for (int number = 0; number < nul && lines.Next(raw);) ++number;
        std::wstring shown(raw);
        // Each 0 is shown as the visible symbol for NUL, so the refused text can still be printed.
        std::replace(shown.begin(), shown.end(), L'\0', L'\u2400');
        return Refuse(QifError::NotQif, nul, Trim(shown));
    }
    ResetRecord();
    bool first = true;
    int number = 0;
    int lastField = 0;
    std::wstring lastFieldText;
    Line raw;
    while (lines.Next(raw)) {
        const Line line = Trim(raw);
        // Blank lines are counted before they are skipped, so every number reported is the line's
        // place in the file.
        ++number;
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
            // The record's first line and its number are kept so that a later refusal of the whole
            // record can point at where it began.
            if (recordLines_++ == 0) {
                recordStart_ = number;
                recordFirst_.assign(line);
            }
            lastField = number;
            lastFieldText.assign(line);
            if (!Field(line, number)) return false;
        }
    }
    // A record still open at the end of the text has no "^" and is refused at its last field line.
    if (recordLines_ > 0) return Refuse(QifError::CutShort, lastField, lastFieldText);
    if (first) return Refuse(QifError::NotQif, 0, Line());
    return true;
}

bool FileParser::Header(Line line, int number) {
    // A header ends the record before it only by its "^": a record still open is refused there.
    if (recordLines_ > 0) return Refuse(QifError::HeaderInRecord, number, line);
    // Option headers are read past without changing the section.
    if (StartsNoCase(line, L"!Option:")) return true;
    if (StartsNoCase(line, L"!Clear:")) {
        // After a clear header no account is current, so a following transaction has none until an
        // account record names one.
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
    // Extended headers are tried before the known ones, so the extended sections decide first how
    // a header is read.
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
    // An unknown header, or a known one with trailing text, skips every field up to the next
    // header; only the number of such sections is kept.
    section_ = Section::Skipped;
    ++result_.sectionsSkipped;
    return true;
}

bool FileParser::Amount(Line value, Line line, int number, double& amount) {
    if (QifEngine::ParseAmount(TerminatedText(value).Get(), form_, amount)) return true;
    return Refuse(QifError::BadAmount, number, line);
}

bool FileParser::Rate(Line value, Line line, int number, double& rate) {
    if (!Amount(value, line, number, rate)) return false;
    // A rate that reads but is zero or negative is refused as a bad rate; one that does not read
    // was already refused as a bad amount.
    return rate > 0 || Refuse(QifError::BadRate, number, line);
}

bool FileParser::Date(Line value, Line line, int number, DWORD& hours) {
    // A file names few days many times: each date text is read once.
    if (auto known = dates_.find(value); known != dates_.end()) {
        hours = known->second;
        return true;
    }
    // Only dates that read are cached; a failed one stops the read anyway.
    const TerminatedText text(value);
    if (QifEngine::ParseDate(text.Get(), order_, hours)) {
        dates_.emplace(value, hours);
        return true;
    }
    // A date that fails also leaves in the result the date order that QifEngine finds fitting for
    // it.
    result_.fittingOrder = QifEngine::FittingDateOrder(text.Get(), order_);
    return Refuse(QifError::BadDate, number, line);
}

bool FileParser::Integer(Line value, Line line, int number, DWORD& out) {
    if (QifEngine::ParseInteger(TerminatedText(value).Get(), out)) return true;
    // Integers that fail are reported with the bad-amount error.
    return Refuse(QifError::BadAmount, number, line);
}

bool FileParser::Field(Line line, int number) {
    const wchar_t code = line[0];
    // "T-12.50" gives the code T and the value "-12.50"; blanks after the code are dropped.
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
        // As with plain dates, a bad extended date also leaves the fitting date order.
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
    TransactionRecord& r = record_;
    // Digit codes are tried first, and only in extended reads; a digit they do not take falls to
    // the default of the switch below and is ignored.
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
            return Rate(value, line, number, r.rate);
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
        r.payee = Payee(value);
        return true;
    case L'M':
        r.memo = Text(value);
        return true;
    case L'N':
        // In an investment section a record is marked as an action when its N value is a known
        // action word, or by a Y, I, Q or O line below; marked records are later left out.
        if (section_ == Section::Investments && IsInvestmentAction(value)) action_ = true;
        r.number = Text(value);
        return true;
    case L'C':
        // The first character decides: "*", "c" or "C" is cleared, "X" or "R" in either case is
        // reconciled, and anything else, or nothing, is pending.
        r.state = value.empty()                                                     ? kStatePending
                  : (value[0] == L'*' || value[0] == L'c' || value[0] == L'C')       ? kStateCleared
                  : (value[0] == L'X' || value[0] == L'x' || value[0] == L'R' || value[0] == L'r') ? kStateReconciled
                                                                                      : kStatePending;
        return true;
    case L'L':
        // "[Savings]" names a transfer to "Savings"; without the closing bracket the rest of the
        // value is taken, so "[Savings" gives the same.
        if (!value.empty() && value[0] == L'[') {
            Line name = value.substr(1);
            size_t close = name.find(L']');
            if (close != Line::npos) name = name.substr(0, close);
            transfer_.assign(Trim(name));
        } else {
            transaction_.category = NameCategory(CategoryText(value));
        }
        return true;
    case L'S': {
        FileSplit split;
        // A transfer split gets no category, and its account name is not kept.
        split.transfer = !value.empty() && value[0] == L'[';
        if (!split.transfer) split.category = NameCategory(CategoryText(value));
        recordSplits_.push_back(split);
        return true;
    }
    case L'$': {
        // An amount belongs to the split above unless that one already has an amount: "S Food",
        // "$10", "$5" give a Food row of 10 and a row without category of 5.
        if (recordSplits_.empty() || recordSplits_.back().hasAmount) recordSplits_.emplace_back();
        FileSplit& split = recordSplits_.back();
        split.hasAmount = true;
        return Amount(value, line, number, split.amount);
    }
    case L'%': {
        if (recordSplits_.empty() || recordSplits_.back().hasPercent) recordSplits_.emplace_back();
        FileSplit& split = recordSplits_.back();
        split.hasPercent = true;
        Line percent = value;
        // One trailing percent sign is dropped: "25%" reads as 25.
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
        // Codes "1" to "4" index this table from 1, so its empty first place is never reached;
        // each bank text has room for 29 characters.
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
        // The file's type word is stored as the word QifEngine gives for it.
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
    // A category without a name is never planned.
    if (name.empty()) return;
    // Names are keyed in lower case, so "Food" and "food" plan one category, whose spelling, kind
    // and line come from the first one planned.
    const std::wstring key = Lower(name);
    if (categoryIndex_.count(key)) return;
    categoryIndex_.emplace(key, static_cast<int>(categories.size()));
    // The line of the record being finished is kept with the category, for reports about it.
    categories.push_back({name, kind, storedId, recordStart_, recordFirst_});
}

int FileParser::NameCategory(Line text) {
    // An empty category text means the transaction has no category.
    if (text.empty()) return kNoName;
    // This index matches names exactly, so "Food" and "food" get separate numbers here; the
    // planning and the merging of split rows treat them as one.
    auto found = nameIndex_.find(text);
    if (found != nameIndex_.end()) return found->second;
    const int index = static_cast<int>(categoryNames.size());
    categoryNames.emplace_back(text);
    // namePlanned_ stays parallel to categoryNames: one flag per name, set once a category has
    // been planned for it.
    namePlanned_.push_back(false);
    nameIndex_.emplace(categoryNames.back(), index);
    return index;
}

const CeString& FileParser::Payee(Line value) {
    // A file names few payees many times: their rows share one text each.
    if (auto found = payees_.find(value); found != payees_.end()) return found->second;
    const CeString text = Text(value);
    CeString& kept = payees_.emplace(Line(text.GetText(), value.size()), CeString()).first->second;
    kept = text;
    return kept;
}

int FileParser::NameTransfer(const std::wstring& name) {
    // emplace leaves an existing entry alone, so a name seen before returns its first number and
    // the list grows only for new names.
    const auto [found, added] = transferIndex_.emplace(name, static_cast<int>(transferNames.size()));
    if (added) transferNames.push_back(name);
    return found->second;
}

bool FileParser::FinishTransaction() {
    FileTransaction& t = transaction_;
    TransactionRecord& r = record_;
    // Investment actions are not stored: they are counted under the name of the current account,
    // or under the empty name when there is none.
    if (action_) {
        const std::wstring name = current_ >= 0 ? accounts[static_cast<size_t>(current_)].record.name : L"";
        ++result_.actionsLeftOut[name];
        return true;
    }
    // A transaction with no date line is refused at its first line.
    if (!hasDate_) return Refuse(QifError::BadDate, recordStart_, recordFirst_);
    // Stored at once, a transaction needs the account it goes into.
    if (mode_ == kQifImported && current_ < 0) return Refuse(QifError::NoAccount, recordStart_, recordFirst_);
    // An amount from a U line is used only when no T line gave one.
    if (!hasAmount_ && hasAlternateAmount_) r.amount = alternateAmount_;
    // A record without an amount line whose split lines give amounts has their sum as its
    // amount (a share of no amount is nothing); one with neither keeps the amount 0.
    if (!hasAmount_ && !hasAlternateAmount_)
        for (const FileSplit& split : recordSplits_)
            if (split.hasAmount) r.amount += split.amount;
    t.account = current_;
    // A transfer to the account the record is under ("Opening Balance") is a plain entry.
    if (!transfer_.empty() && !(current_ >= 0 && transfer_ == accounts[static_cast<size_t>(current_)].record.name))
        t.transfer = NameTransfer(transfer_);
    // A new category's kind follows the amount, whatever the order of the lines: the first
    // transaction that names it decides (a later one would find it planned).
    if (t.transfer == kNoName && t.category != kNoName && !namePlanned_[static_cast<size_t>(t.category)]) {
        namePlanned_[static_cast<size_t>(t.category)] = true;
        // An amount of exactly 0 plans the category as income.
        PlanCategory(categoryNames[static_cast<size_t>(t.category)], r.amount >= 0.0 ? kIncomeKind : kExpenseKind);
    }
    // The split rows: rows of one category add up; a row of only a share takes that share of
    // the amount; what the rows leave of the amount becomes a row without category.
    const bool sharesOfAmount = hasAmount_ || hasAlternateAmount_;
    const size_t first = splits.size();
    double sum = 0.0;
    for (FileSplit& split : recordSplits_) {
        // A split line with neither an amount nor a share, such as a lone transfer split, makes no
        // row.
        if (!split.hasAmount && !split.hasPercent) continue;
        // Example: with a T amount of -100, a row of share 25 gets -25; without a T or U line a
        // share gives 0.
        if (!split.hasAmount) split.amount = sharesOfAmount ? r.amount * split.percent / 100.0 : 0.0;
        sum += split.amount;
        FileSplit* same = nullptr;
        // Only rows of this transaction, from first on, are searched; rows without category are
        // never merged, and names are compared ignoring case.
        for (size_t i = first; i < splits.size(); ++i)
            if (split.category != kNoName && splits[i].category != kNoName &&
                _wcsicmp(categoryNames[static_cast<size_t>(splits[i].category)].c_str(),
                         categoryNames[static_cast<size_t>(split.category)].c_str()) == 0)
                same = &splits[i];
        if (same)
            same->amount += split.amount;
        else
            splits.push_back(split);
    }
    const double gap = r.amount - sum;
    // Example: T -100 with rows -60 and -25 leaves a gap of -15, which becomes a row without
    // category; a gap under half a cent is dropped, and a transaction without rows gets none.
    if (splits.size() > first && std::fabs(gap) >= 0.005) {
        FileSplit rest;
        // The row left over is rounded to whole cents.
        rest.amount = std::round(gap * 100.0) / 100.0;
        rest.leftOver = true;
        splits.push_back(rest);
    }
    t.firstSplit = static_cast<unsigned>(first);
    t.splitCount = static_cast<unsigned>(splits.size() - first);
    // The record is made where it stays, sharing the texts read.
    records.AddFilled([&r](TransactionRecord& entry) {
        // The whole record read is copied into the new entry, which is kept.
        entry = r;
        return true;
    });
    transactions.push_back(t);
    return true;
}

bool FileParser::EndRecord() {
    // A "^" with no fields before it stores nothing.
    const bool empty = recordLines_ == 0;
    bool ok = true;
    if (!empty) {
        switch (section_) {
        case Section::Transactions:
        case Section::Investments:
            ok = FinishTransaction();
            break;
        case Section::Accounts: {
            // An account record without a name is left out, and the current account stays as it
            // was.
            if (account_.name[0] == 0) break;
            auto found = accountIndex_.find(account_.name);
            if (found != accountIndex_.end()) {
                // An account named again in the file becomes current without adding another entry.
                current_ = found->second;
                break;
            }
            FileAccount entry;
            if (AccountRecord* existing = g_DataManager.accounts.FindByName(account_.name)) {
                // An account that is already stored keeps its stored fields; the file's fields for
                // it are not used.
                entry.record.Assign(*existing);
                entry.exists = true;
            } else {
                entry.record.Assign(account_);
                // A new account whose file gave no type is stored as a bank account.
                if (entry.record.type[0] == 0)
                    CopyTextN(entry.record.type, 128, QifEngine::StoredTypeWord(L"Bank").GetText(), -1);
            }
            current_ = static_cast<int>(accounts.size());
            accountIndex_.emplace(entry.record.name, current_);
            accounts.push_back(std::move(entry));
            // accountLines stays parallel to accounts, holding the first line and its number for
            // each account.
            accountLines.emplace_back(recordStart_, recordFirst_);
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
    // The record is reset even when finishing it failed.
    ResetRecord();
    return ok;
}

}  // namespace QifReading
