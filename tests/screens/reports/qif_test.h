// The fixture of the QIF tests: every test gets a device of its own with the finance databases
// opened in its object store, the default currencies and wallet, no staged rows and no QIF
// settings; and helpers to lay files into the device, read them back and look at the data.
#pragma once

#include <screens/reports/QifEngine.h>

#include <data/DataManager.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class QifTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The device path of a file in "\My Documents" and its path on the host.
    static std::wstring DevicePath(const std::wstring& name) { return L"\\My Documents\\" + name; }
    static std::filesystem::path HostPath(const std::wstring& name);
    // Lays the bytes into "\My Documents\<name>" and returns its device path.
    static std::wstring Put(const std::wstring& name, const std::string& bytes);
    // The bytes of a file in "\My Documents".
    static std::string Bytes(const std::wstring& name);
    // Reads the bytes as a file with mode 1, 8-bit.
    static QifReadResult Read(const std::string& bytes);

    // "QIFDate" and "QIFNumFormat".
    static void SetDateOrder(DWORD order);
    static void SetNumberForm(DWORD form);

    // From now on the object store refuses every write; or lets `inserts` more records be
    // written and refuses the next ones (deletions and rewrites still work).
    static void RefuseWrites(bool refuse);
    static void RefuseInsertsAfter(int inserts);

    // Hours since 1900 of a date.
    static DWORD Hours(int year, int month, int day);
    // The stored id and object id of the default wallet and of a currency by code.
    static QifImportChoice Choice(const wchar_t* currencyCode = L"USD");
    // Adds an account with the default wallet in USD; returns its copy from the table.
    static AccountRecord AddAccount(const wchar_t* name, const wchar_t* type = L"Bank");
    // Adds a transaction on the account with re-sort; returns it as written.
    static TransactionRecord AddTransaction(const AccountRecord& account, double amount, DWORD date,
                                            DWORD flags = kQifCreated, const AccountRecord* transferTo = nullptr);

    // Everything the finance tables and the import list hold, one line a record, to compare
    // before and after an operation that must change nothing.
    static std::wstring Snapshot();
    // The sum of the amounts of the account's live transactions.
    static double Balance(const AccountRecord& account);
    // The live staged rows, in list order.
    static std::vector<TransactionRecord> Staged();
};
