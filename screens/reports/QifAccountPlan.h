// What a QIF read puts into the data: the accounts and categories the file names and the data
// lacks, created so that a failure can take them back; the file's transactions resolved to the
// records of the data; and (extended form) the stored ids the file keeps.
#pragma once

#include <screens/reports/QifEngine.h>
#include <screens/reports/QifRecordParser.h>

#include <data/SplitTable.h>
#include <data/TransactionList.h>

#include <vector>

namespace QifReading {

// Creates what the file names and the data lacks, noting each record made so that a failure
// can take them back. What it makes carries `made` as its flags word (a category's reserved2).
class Creation {
public:
    Creation(DataManager& data, DWORD made) : data_(data), made_(made) {}

    // The new accounts, in the first wallet and the home currency where the file names none.
    bool Accounts(std::vector<FileAccount>& accounts, QifReadResult& result);

    // The category and every missing ancestor of it, of its kind, parents first so that each
    // finds its parent in the table.
    bool Category(const FileCategory& planned, QifReadResult& result);

    // Stores the file's resolved rows into their accounts (flag 4), each with its split rows
    // (`splitRows`, as ResolveRows made them); a plain file's rows take the currency and wallet
    // of their account (a transfer's other side those of the account it goes to), an extended
    // file's keep those it gives.
    bool Transactions(const FileParser& file, const std::vector<SplitRecord>& splitRows, bool extended,
                      QifReadResult& result);

    // Takes back what was created, the transactions first (with the payees they added).
    void TakeBack();

private:
    DataManager& data_;
    DWORD made_;
    QifPayeesBefore payeesBefore_{data_};
    std::vector<CEOID> accounts_;
    std::vector<CEOID> categories_;
    std::vector<CEOID> transactions_;
};

// The first wallet and the home currency for an account without: no account is stored
// without either.
void GiveAccountDefaults(AccountRecord& account);

// The file's transactions made records of the data, in place in file.records: their account,
// category and transfer by stored id and object id, flags `mode`; and the split rows of the
// file's split lines, one for each of file.splits (transaction id not yet set). Counts in
// `result` what the data cannot hold: unknown transfer accounts, and split rows that lose their
// category or their transfer; and the transactions whose split lines leave part of the amount.
void ResolveRows(FileParser& file, DWORD mode, QifReadResult& result, std::vector<SplitRecord>& splitRows);

// Extended form: the first record to be created whose stored id is in use refuses the file.
bool FindIdInUse(FileParser& file, QifReadResult& result);

// The highest stored id the file keeps: of its new accounts, its categories and the records
// of its extended sections.
DWORD HighestKeptId(const FileParser& file);

}  // namespace QifReading
