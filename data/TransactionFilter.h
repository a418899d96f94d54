// TransactionFilter: a set of tests on a transaction, each switched on by a bit of a flag word;
// a transaction matches when it passes every test that is on. The register grids, the charts
// and the transaction list's filtered view use it.
#pragma once

#include <platform/propdb.h>
#include <platform/types.h>

class TransactionRecord;

// Test bits.
enum TransactionFilterFlag : DWORD {
    FilterAccount = 0x0001,           // account object id equal (see FilterAccountOrNone)
    FilterTransferAccount = 0x0002,   // transfer account object id equal
    FilterIsTransfer = 0x0004,        // a transfer account is set
    FilterCategory = 0x0008,          // category object id equal
    FilterPayee = 0x0010,             // payee object id equal
    FilterDate = 0x0020,              // dateFrom <= date < dateTo
    FilterStatusEqual = 0x0040,       // state equals status (no test together with ...Different)
    FilterStatusDifferent = 0x0080,   // state differs from status (no test together with ...Equal)
    FilterFlags = 0x0100,             // flags share a bit with flagMask
    FilterAccountOrNone = 0x0200,     // with FilterAccount, entries without account pass too
    FilterKind = 0x0400,              // template word equals the low 16 bits of kind
    FilterExpense = 0x0800,           // account amount below 0
    FilterIncome = 0x1000,            // account amount 0 or above
    FilterNotTransfer = 0x2000,       // no transfer account
    FilterWallet = 0x4000,            // wallet is the wallet of walletObjectId (0 or -1: any)
};

// The flag mask of the registers and lists of stored transactions: every entry imported (4),
// changed (8) or created (32) on the handheld, or exported (2). Exports once stamped 2 in place
// of 8 and 32, and data files written then still hold such entries: they are shown all the same.
inline constexpr DWORD kShownEntryFlags = 0x2E;

class TransactionFilter {
public:
    // A reset filter.
    TransactionFilter();
    virtual ~TransactionFilter();

    // No test on; dates, ids and kind 0, status 'P', flag mask all bits.
    void Reset();
    // Copies every field.
    void Assign(const TransactionFilter& other);
    // True when the transaction passes every test whose bit is set. FilterWallet reads the data
    // manager's wallet table. A filter without tests passes everything, empty entries included.
    bool Matches(const TransactionRecord& transaction) const;

    DWORD tests;
    DWORD dateFrom;  // hours since 1900, included
    DWORD dateTo;    // excluded
    CEOID accountObjectId;
    CEOID transferAccountObjectId;
    CEOID categoryObjectId;
    CEOID payeeObjectId;
    CEOID walletObjectId;  // 0 and -1 (all wallets) mean any wallet
    LONG status;
    DWORD flagMask;
    LONG kind;
};
