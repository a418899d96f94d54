/*
 * Holds the fields of a transaction filter, copies them, and tests a transaction against them.
 * Matches checks the enabled tests one at a time in a fixed order and returns false at the first
 * that fails, so a filter whose tests word is 0 passes every record. Only the wallet test looks
 * outside the record, into the data manager's wallet table.
 */
#include <data/TransactionFilter.h>

#include <data/DataManager.h>
#include <data/TransactionList.h>

TransactionFilter::TransactionFilter() { Reset(); }

TransactionFilter::~TransactionFilter() = default;

void TransactionFilter::Reset() {
    tests = 0;
    dateFrom = dateTo = 0;
    accountObjectId = transferAccountObjectId = categoryObjectId = payeeObjectId = walletObjectId = 0;
    status = 'P';
    // With every bit in the mask, FilterFlags passes any transaction whose flags are not 0.
    flagMask = 0xFFFFFFFFu;
    kind = 0;
}

void TransactionFilter::Assign(const TransactionFilter& other) {
    tests = other.tests;
    dateFrom = other.dateFrom;
    dateTo = other.dateTo;
    accountObjectId = other.accountObjectId;
    transferAccountObjectId = other.transferAccountObjectId;
    categoryObjectId = other.categoryObjectId;
    payeeObjectId = other.payeeObjectId;
    walletObjectId = other.walletObjectId;
    status = other.status;
    flagMask = other.flagMask;
    kind = other.kind;
}

bool TransactionFilter::Matches(const TransactionRecord& t) const {
    if ((tests & FilterWallet) && walletObjectId != 0 && walletObjectId != kAllWalletsId) {
        WalletRecord* wallet = g_DataManager.wallets.FindByStoredId(t.walletId);
        // A transaction whose stored wallet id names no wallet fails.
        if (!wallet || wallet->objectId != walletObjectId) return false;
    }
    if ((tests & FilterAccount) && t.accountObjectId != accountObjectId &&
        !((tests & FilterAccountOrNone) && t.accountObjectId == 0))
        return false;
    if ((tests & FilterIsTransfer) && t.transferAccountObjectId == 0) return false;
    if ((tests & FilterTransferAccount) && t.transferAccountObjectId != transferAccountObjectId) return false;
    if ((tests & FilterCategory) && t.categoryObjectId != categoryObjectId) return false;
    if ((tests & FilterPayee) && t.payeeObjectId != payeeObjectId) return false;
    const bool bothStatusTests = (tests & FilterStatusEqual) && (tests & FilterStatusDifferent);
    // Both status bits at once cancel each other, so neither test is made.
    if (!bothStatusTests) {
        if ((tests & FilterStatusEqual) && static_cast<LONG>(t.state) != status) return false;
        if ((tests & FilterStatusDifferent) && static_cast<LONG>(t.state) == status) return false;
    }
    if ((tests & FilterFlags) && (t.flags & flagMask) == 0) return false;
    if ((tests & FilterDate) && (t.date < dateFrom || t.date >= dateTo)) return false;
    // Only the low 16 bits of kind count: kind 0x10003 matches template word 3.
    if ((tests & FilterKind) && t.templateKind != static_cast<SHORT>(kind & 0xFFFF)) return false;
    // Because these tests are written as negated comparisons, an amount that is not a number
    // passes neither the income test nor the expense test.
    if ((tests & FilterIncome) && !(t.AccountAmount() >= 0)) return false;
    if ((tests & FilterExpense) && !(t.AccountAmount() < 0)) return false;
    if ((tests & FilterNotTransfer) && t.transferAccountObjectId != 0) return false;
    return true;
}
