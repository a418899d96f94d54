// The fixture of the account screens' tests: the data fixture's fresh device with its finance
// data opened (default currencies and wallet), a headless display at the scale the test asks
// for, the background window over the work area, the fonts made, and helpers that act as the
// user does (tap the text the screen drew, answer the next message box or menu) and read what
// was stored.
#pragma once

#include "data/data_test.h"

#include <data/DataManager.h>

#include <context/DisplayState.h>
#include <context/StoredDate.h>

#include <framework/CeBackgroundWnd.h>
#include <framework/CeElementPanel.h>

#include <support/element_tap.h>
#include <support/work_area_windows.h>

#include <foundation/CeDateTime.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class AccountsTest : public DataTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Restarts the display at scale 1 or 2 and sets the work area and the display state for it.
    void UseScale(int scale);
    // A visible element panel at `screen` (screen coordinates) over the background window.
    CeElementPanel* MakePanel(const RECT& screen) { return windows_.MakePanel(screen); }
    static void Pump() { WorkAreaWindows::Pump(); }
    int WorkTop() const { return windows_.WorkTop(); }

    // Taps the centre of the latest drawing of `text` (or of its shortened form, when it did not
    // fit); fails the test when it was not drawn.
    static void TapText(const std::wstring& text);
    // The centre of the latest drawing of `text`, or none.
    static std::optional<POINT> TextCentre(const std::wstring& text);
    // Whether `text` (or its shortened form) was drawn since the log was last cleared.
    static bool WasDrawn(const std::wstring& text);

    static DWORD Usd() { return CurrencyId(L"USD"); }
    static DWORD Eur() { return CurrencyId(L"EUR"); }
    // Makes the currency with that code the home currency.
    static void SetHome(const wchar_t* code);
    // A rate: `amountA` units of currency `a` are worth `amountB` units of currency `b`.
    static void AddRate(DWORD a, double amountA, DWORD b, double amountB);
    // Adds an account and returns its copy from the table.
    static AccountRecord AddAccount(const wchar_t* name, const wchar_t* type = L"Bank", DWORD currency = 0);
    // Adds a transaction on the account (its currency, rate 1, pending) and returns it as stored.
    static TransactionRecord AddTransaction(const AccountRecord& account, double amount, DWORD date,
                                            const wchar_t* payee = L"", WORD state = 'P');
    static TransactionRecord AddTransfer(const AccountRecord& from, const AccountRecord& to, double amount,
                                         DWORD date);
    // The stored account of that name, read back from the table.
    static const AccountRecord* StoredAccount(const wchar_t* name);

    // Starts the program as the device does, headless at that scale, on the data stored so far
    // (the fixture's own windows go): the home screen comes up. Ended by TearDown.
    void StartProgram(int scale = 1);
    static int CurrentScreen();
    // A menu-bar command, as a tap on its button or item sends it.
    static void Command(UINT id);

private:
    WorkAreaWindows windows_;
    bool programRuns_ = false;
};
