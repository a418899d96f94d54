// The physical schema of the finance data: the fourteen property databases by index, their
// stored names, the numbers of their properties and their sort orders.
//
// A property id is the property number in the high 16 bits and the platform type in the low 16
// bits. The names are the stored database names: an existing location is found by them,
// character for character.
#pragma once

#include <platform/propdb.h>
#include <platform/types.h>

// The databases by index; the index orders every loop over them and every set of slots.
enum FinanceDatabaseIndex : int {
    kVersionDatabase = 0,
    kAccountDatabase = 1,
    kCategoryDatabase = 2,
    kPayeeDatabase = 3,
    kSplitDatabase = 4,
    kBalanceAlertDatabase = 5,
    kTransactionDatabase = 6,
    kWalletDatabase = 7,  // created and opened with the others, never read or written
    kBudgetDatabase = 8,
    kBudgetHeaderDatabase = 9,
    kRecurrenceDatabase = 10,
    kCurrencyDatabase = 11,
    kExchangeRateDatabase = 12,
    kEntityDatabase = 13,  // the wallets
    kFinanceDatabaseCount = 14,
};

// The databases that hold the user's data, in the order a backup copies them: what a reload
// reads and a backup holds. The version database keeps the id counter, the wallet database
// nothing.
inline constexpr int kUserDataDatabases[] = {
    kAccountDatabase,      kCategoryDatabase, kPayeeDatabase,        kSplitDatabase,      kBalanceAlertDatabase,
    kTransactionDatabase,  kBudgetDatabase,   kBudgetHeaderDatabase, kRecurrenceDatabase, kCurrencyDatabase,
    kExchangeRateDatabase, kEntityDatabase,
};

// Property numbers, by database. Each database's numbers count up from its base in list order.
namespace VersionProperty {
enum : WORD { VersionNumber = 0x5601, LastId };
}
namespace AccountProperty {
enum : WORD {
    Id = 0x4101, Name, Description, Type, BalanceDate, Balance, CreditLimit, Flags, Phone, Info, Routing, Address,
    Icon, CurrencyId, WalletId
};
}
namespace CategoryProperty {
enum : WORD { Id = 0x4301, FullName, Kind, Reserved1, Reserved2, Icon };
}
namespace PayeeProperty {
enum : WORD { Id = 0x5001, Name };
}
namespace SplitProperty {
enum : WORD { TransactionId = 0x5401, Order, CategoryId, Amount };
}
namespace BalanceAlertProperty {
enum : WORD { AccountId = 0x5501, CurrencyId, SortKey, Limit };
}
namespace TransactionProperty {
enum : WORD {
    Id = 0x5801, Date, AccountId, CategoryId, TransferAccountId, PartnerId, Payee, Number, Amount, Rate, State,
    HasSplits, Flags, Memo, Template, RecurrenceId, CurrencyId, TransferCurrencyId, WalletId, TransferWalletId
};
}
namespace BudgetRowProperty {
enum : WORD { SortKey = 0x6101, BudgetId, Reserved, CategoryId, CurrencyId, Income, Expense, Alert };
}
namespace BudgetHeaderProperty {
enum : WORD { Id = 0x6201, Name, From, To };
}
namespace RecurrenceProperty {
enum : WORD { RecurrenceId = 0x6301, Period, Mode };
}
namespace CurrencyProperty {
enum : WORD { Id = 0x6401, Code, Name, Home };
}
namespace ExchangeRateProperty {
enum : WORD { Id = 0x6501, CurrencyA, AmountA, CurrencyB, AmountB };
}
namespace EntityProperty {
enum : WORD { Id = 0x6601, Name };
}

// The full property id of a number and a type.
constexpr CEPROPID MakePropertyId(WORD number, WORD type) { return static_cast<CEPROPID>(number) << 16 | type; }

// One database of the schema: its name, its properties (ids in list order) and its sort orders
// (each on a listed property, ascending, flags 0). The first sort order is also the sort
// property with which the database is opened; a database without one is opened with 0.
struct FinanceDatabaseSchema {
    const wchar_t* name;
    const CEPROPID* propertyIds;
    int propertyCount;
    const SORTORDERSPEC* sortOrders;  // null when the database has none
    WORD sortOrderCount;

    CEPROPID SortProperty() const { return sortOrderCount ? sortOrders[0].propid : 0; }
};

// The schema of the database of that index (0 to 13).
const FinanceDatabaseSchema& FinanceSchema(int index);
