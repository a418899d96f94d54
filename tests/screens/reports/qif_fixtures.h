// QIF files as other finance programs write them, made by hand for the tests.
#pragma once

#include <string>

namespace qif_fixtures {

// One account's export without "!Account" records, month first with apostrophe years, CR LF.
// Amounts: -45.67 + 1,500.00 - 250.00 - 120.00 = 1,084.33. The last record splits -120.00 into
// Food:Groceries -80.00 and Household -30.00 (a category the data lacks), leaving -10.00 over.
inline const std::string kSingleAccount =
    "!Type:Bank\r\n"
    "D1/ 5'03\r\n"
    "T-45.67\r\n"
    "PCorner Grocer\r\n"
    "MWeekly shop\r\n"
    "LFood:Groceries\r\n"
    "C*\r\n"
    "N1001\r\n"
    "^\r\n"
    "D1/15'03\r\n"
    "T1,500.00\r\n"
    "PAcme Payroll\r\n"
    "LSalary\r\n"
    "CX\r\n"
    "^\r\n"
    "D1/20'03\r\n"
    "U-250.00\r\n"
    "T-250.00\r\n"
    "PCity Power\r\n"
    "LUtilities:Electric/Home\r\n"
    "^\r\n"
    "D1/31'03\r\n"
    "T-120.00\r\n"
    "PMarket\r\n"
    "SFood:Groceries\r\n"
    "EFruit\r\n"
    "$-80.00\r\n"
    "SHousehold\r\n"
    "$-30.00\r\n"
    "^\r\n";

// A whole data file, day first with full years, LF only: an account list between the
// AutoSwitch lines, a category list, classes, and each account's own section, then memorized
// entries, a security and prices that are no transactions.
// Checking: 1,000.00 (opening balance, a transfer to itself) - 500.00 (to Savings) - 700.00
// (Rent) + 2,000.00 (Salary) - 20.00 (to "Old Card", an account nobody has) = 1,780.00.
// Savings: + 500.00 (from Checking). Brokerage: the Buy is an investment action, left out;
// the deposit + 100.00 stays.
inline const std::string kWholeFile =
    "!Option:AutoSwitch\n"
    "!Account\n"
    "NChecking\n"
    "TBank\n"
    "^\n"
    "NSavings\n"
    "TBank\n"
    "^\n"
    "NBrokerage\n"
    "TInvst\n"
    "^\n"
    "!Clear:AutoSwitch\n"
    "!Type:Cat\n"
    "NSalary\n"
    "I\n"
    "^\n"
    "!Type:Cat\n"
    "NRent\n"
    "E\n"
    "^\n"
    "!Type:Class\n"
    "NHome\n"
    "DHome expenses\n"
    "^\n"
    "!Account\n"
    "NChecking\n"
    "TBank\n"
    "^\n"
    "!Type:Bank\n"
    "D01/02/2004\n"
    "T1000.00\n"
    "POpening Balance\n"
    "L[Checking]\n"
    "^\n"
    "D03/02/2004\n"
    "T-500.00\n"
    "PTo savings\n"
    "L[Savings]\n"
    "^\n"
    "D05/02/2004\n"
    "T-700.00\n"
    "LRent\n"
    "^\n"
    "D06/02/2004\n"
    "T2000.00\n"
    "LSalary\n"
    "^\n"
    "D07/02/2004\n"
    "T-20.00\n"
    "L[Old Card]\n"
    "^\n"
    "!Account\n"
    "NSavings\n"
    "TBank\n"
    "^\n"
    "!Type:Bank\n"
    "D03/02/2004\n"
    "T500.00\n"
    "PFrom checking\n"
    "L[Checking]\n"
    "^\n"
    "!Account\n"
    "NBrokerage\n"
    "TInvst\n"
    "^\n"
    "!Type:Invst\n"
    "D10/02/2004\n"
    "NBuy\n"
    "YACME\n"
    "I10.00\n"
    "Q5\n"
    "T50.00\n"
    "^\n"
    "D11/02/2004\n"
    "T100.00\n"
    "PDeposit\n"
    "^\n"
    "!Type:Memorized\n"
    "KC\n"
    "T-99.00\n"
    "PStreaming\n"
    "^\n"
    "!Type:Security\n"
    "NAcme Corp\n"
    "SACME\n"
    "TStock\n"
    "^\n"
    "!Type:Prices\n"
    "\"ACME\",10.5,\"02/10/2004\"\n"
    "^\n";

// Two accounts' sections, month first with apostrophe years, LF only, with two transfers whose
// Checking side is split over the categories the file lists, and whose Savings side has no
// split lines. "Costs", 500.00 from Checking to Savings on 3 February, gives Rent -300.00, Food
// -150.00 and Fuel -50.00; "Refund", 80.00 from Savings to Checking on 10 February, takes back
// Rent 30.00 and Food 50.00.
inline const std::string kSplitTransfers =
    "!Type:Cat\nNRent\nE\n^\nNFood\nE\n^\nNFuel\nE\n^\n"
    "!Account\nNChecking\nTBank\n^\n"
    "!Type:Bank\nD2/3'04\nT-500.00\nPCosts\nL[Savings]\nSRent\n$-300.00\nSFood\n$-150.00\nSFuel\n$-50.00\n^\n"
    "D2/10'04\nT80.00\nPRefund\nL[Savings]\nSRent\n$30.00\nSFood\n$50.00\n^\n"
    "!Account\nNSavings\nTBank\n^\n"
    "!Type:Bank\nD2/3'04\nT500.00\nPCosts\nL[Checking]\n^\n"
    "D2/10'04\nT-80.00\nPRefund\nL[Checking]\n^\n";

}  // namespace qif_fixtures
