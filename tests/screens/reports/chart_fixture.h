// The finance data of the chart tests, held in the data manager's tables in memory: two
// currencies (USD, the home currency, and EUR at 1 EUR = 1.25 USD), two accounts in each of
// them, three categories (two expense, one income), two payees, a wallet, and a transaction
// list the tests fill.
#pragma once

#include <data/DataManager.h>

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <utility>

namespace chart_test {

// Object ids of the records; stored ids are the object id less 100.
inline constexpr CEOID kUsd = 101, kEur = 102;
inline constexpr CEOID kChecking = 201, kEuroSavings = 202;
inline constexpr CEOID kFood = 301, kRent = 302, kSalary = 303;
inline constexpr CEOID kGrocer = 401, kLandlord = 402;
inline constexpr CEOID kWallet = 501;
inline constexpr DWORD kStored = 100;

class ChartData {
public:
    // Fills the tables (replacing what they held).
    ChartData();
    ~ChartData();

    // A transaction of `amount` at rate 1 on the account, dated `date`, in the account's
    // currency, with a fresh object id and stored id; added to the list and returned.
    TransactionRecord& Add(CEOID account, double amount, DWORD date = 1000, CEOID category = 0, CEOID payee = 0);
    // Split rows of the transaction: (category object id, amount) pairs, in order.
    void Split(TransactionRecord& t, std::initializer_list<std::pair<CEOID, double>> rows);
    // The list as the model reads it, with the changes made to records Add returned.
    const TransactionList& List();
    AllSplitsTable& Splits() { return g_DataManager.allSplits; }

    // The record of an id in the data manager's tables.
    static void* Record(CEOID id);

private:
    std::deque<TransactionRecord> added_;
    TransactionList list_;
    CEOID nextId_ = 1000;
};

}  // namespace chart_test
