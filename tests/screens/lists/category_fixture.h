// What the category and budget screens' tests share: a location holding only the categories a
// test adds, and stand-ins for the pop-ups those screens open that other parts of the program
// provide: the category picker (a host of the category list) and the calendar, each answering
// as a user would (a pick, a chosen date) through the same calls the real pop-ups take.
#pragma once

#include "lists_fixture.h"

#include <data/DataManager.h>

#include <framework/CeScreen.h>

#include <platform/types.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace lists_test {

class CategoryScreensTest : public ListsTest {
protected:
    // The stand-ins registered, the program started, every category deleted.
    void SetUp() override;

    // Adds and returns a stored category (its parent first, for a sub-category).
    static CategoryRecord* Category(const wchar_t* fullName, WORD kind = 'E');
    static CategoryRecord* Find(const wchar_t* fullName);
    static TransactionRecord AddTransaction(const wchar_t* category, double amount, DWORD date);
    // A stored budget of those dates with one row for each category (stored ids) given.
    static BudgetHeaderRecord AddBudget(const wchar_t* name, DWORD from, DWORD to,
                                        std::initializer_list<std::pair<DWORD, double>> expenses);
    // A split row of the transaction under the category.
    static void AddSplit(const TransactionRecord& entry, const wchar_t* category, double amount);
    // Texts of the message boxes since the last call.
    static std::vector<std::wstring> NewMessages();

    // The date the next calendar run chooses (hours) and its result.
    static void CalendarAnswers(DWORD hours, int code);
};

}  // namespace lists_test
