/*
 * Builds the constant table that describes each of the fourteen property databases: for every
 * index of FinanceDatabaseIndex, a stored name, the list of full property ids and the list of sort
 * orders. Every id is put together at compile time from a property number of the header's enums
 * and a platform value type, so the lists cost nothing at start-up. Only FinanceSchema leaves this
 * file; everything else sits in the unnamed namespace, and callers reach the stored databases
 * through the entries it returns, so changing an entry changes how the data is stored and found.
 */
#include <data/FinanceSchema.h>

namespace {

// A short form of MakePropertyId for the tables below: Id(AccountProperty::Name, CEVT_LPWSTR) puts
// 0x4102 in the high half, 0x41020000, joined with CEVT_LPWSTR in the low half.
constexpr CEPROPID Id(WORD number, WORD type) { return MakePropertyId(number, type); }

// The version database's two properties, VersionNumber 0x5601 and LastId 0x5602, both unsigned
// 32-bit; its entry passes no sort order.
constexpr CEPROPID kVersionIds[] = {
    Id(VersionProperty::VersionNumber, CEVT_UI4), Id(VersionProperty::LastId, CEVT_UI4)};

// Each list follows its enum's order, so entry i carries number base + i; kTransactionIds[8], for
// example, is Amount, 0x5801 + 8 = 0x5809. Text is CEVT_LPWSTR, money CEVT_R8 and the icon a
// CEVT_BLOB.
constexpr CEPROPID kAccountIds[] = {
    Id(AccountProperty::Id, CEVT_UI4),          Id(AccountProperty::Name, CEVT_LPWSTR),
    Id(AccountProperty::Description, CEVT_LPWSTR), Id(AccountProperty::Type, CEVT_LPWSTR),
    Id(AccountProperty::BalanceDate, CEVT_UI4), Id(AccountProperty::Balance, CEVT_R8),
    Id(AccountProperty::CreditLimit, CEVT_R8),  Id(AccountProperty::Flags, CEVT_UI4),
    Id(AccountProperty::Phone, CEVT_LPWSTR),    Id(AccountProperty::Info, CEVT_LPWSTR),
    Id(AccountProperty::Routing, CEVT_LPWSTR),  Id(AccountProperty::Address, CEVT_LPWSTR),
    Id(AccountProperty::Icon, CEVT_BLOB),       Id(AccountProperty::CurrencyId, CEVT_UI4),
    Id(AccountProperty::WalletId, CEVT_UI4)};
// Accounts have one sort order, on Name, which is therefore also the property they are opened
// sorted by.
constexpr SORTORDERSPEC kAccountSorts[] = {{Id(AccountProperty::Name, CEVT_LPWSTR), 0}};

// Kind and Reserved1 are 16-bit signed values, Reserved2 an unsigned 32-bit one; categories are
// sorted by FullName.
constexpr CEPROPID kCategoryIds[] = {
    Id(CategoryProperty::Id, CEVT_UI4),       Id(CategoryProperty::FullName, CEVT_LPWSTR),
    Id(CategoryProperty::Kind, CEVT_I2),      Id(CategoryProperty::Reserved1, CEVT_I2),
    Id(CategoryProperty::Reserved2, CEVT_UI4), Id(CategoryProperty::Icon, CEVT_BLOB)};
constexpr SORTORDERSPEC kCategorySorts[] = {{Id(CategoryProperty::FullName, CEVT_LPWSTR), 0}};

constexpr CEPROPID kPayeeIds[] = {Id(PayeeProperty::Id, CEVT_UI4), Id(PayeeProperty::Name, CEVT_LPWSTR)};
// Payees sort by their Id, not by Name.
constexpr SORTORDERSPEC kPayeeSorts[] = {{Id(PayeeProperty::Id, CEVT_UI4), 0}};

constexpr CEPROPID kSplitIds[] = {
    Id(SplitProperty::TransactionId, CEVT_UI4), Id(SplitProperty::Order, CEVT_UI4),
    Id(SplitProperty::CategoryId, CEVT_UI4), Id(SplitProperty::Amount, CEVT_R8)};
// Split rows sort by TransactionId, so the rows of one transaction lie next to each other.
constexpr SORTORDERSPEC kSplitSorts[] = {{Id(SplitProperty::TransactionId, CEVT_UI4), 0}};

constexpr CEPROPID kBalanceAlertIds[] = {
    Id(BalanceAlertProperty::AccountId, CEVT_UI4), Id(BalanceAlertProperty::CurrencyId, CEVT_UI4),
    Id(BalanceAlertProperty::SortKey, CEVT_UI4), Id(BalanceAlertProperty::Limit, CEVT_R8)};
constexpr SORTORDERSPEC kBalanceAlertSorts[] = {{Id(BalanceAlertProperty::SortKey, CEVT_UI4), 0}};

constexpr CEPROPID kTransactionIds[] = {
    Id(TransactionProperty::Id, CEVT_UI4),           Id(TransactionProperty::Date, CEVT_UI4),
    Id(TransactionProperty::AccountId, CEVT_UI4),    Id(TransactionProperty::CategoryId, CEVT_UI4),
    Id(TransactionProperty::TransferAccountId, CEVT_UI4), Id(TransactionProperty::PartnerId, CEVT_UI4),
    Id(TransactionProperty::Payee, CEVT_LPWSTR),     Id(TransactionProperty::Number, CEVT_LPWSTR),
    Id(TransactionProperty::Amount, CEVT_R8),        Id(TransactionProperty::Rate, CEVT_R8),
    Id(TransactionProperty::State, CEVT_I2),         Id(TransactionProperty::HasSplits, CEVT_UI4),
    Id(TransactionProperty::Flags, CEVT_UI4),        Id(TransactionProperty::Memo, CEVT_LPWSTR),
    Id(TransactionProperty::Template, CEVT_I2),      Id(TransactionProperty::RecurrenceId, CEVT_UI4),
    Id(TransactionProperty::CurrencyId, CEVT_UI4),   Id(TransactionProperty::TransferCurrencyId, CEVT_UI4),
    Id(TransactionProperty::WalletId, CEVT_UI4),     Id(TransactionProperty::TransferWalletId, CEVT_UI4)};
// SortProperty takes only the first of these four, Date, as the sort the database is opened with;
// Id, AccountId and CategoryId follow it in the list.
constexpr SORTORDERSPEC kTransactionSorts[] = {
    {Id(TransactionProperty::Date, CEVT_UI4), 0},
    {Id(TransactionProperty::Id, CEVT_UI4), 0},
    {Id(TransactionProperty::AccountId, CEVT_UI4), 0},
    {Id(TransactionProperty::CategoryId, CEVT_UI4), 0}};

// The wallet database holds no property; its one sort order is on property number 0.
constexpr SORTORDERSPEC kWalletSorts[] = {{Id(0, CEVT_LPWSTR), 0}};

// Budget rows sort by SortKey; Alert is their one 16-bit property.
constexpr CEPROPID kBudgetRowIds[] = {
    Id(BudgetRowProperty::SortKey, CEVT_UI4),    Id(BudgetRowProperty::BudgetId, CEVT_UI4),
    Id(BudgetRowProperty::Reserved, CEVT_UI4),   Id(BudgetRowProperty::CategoryId, CEVT_UI4),
    Id(BudgetRowProperty::CurrencyId, CEVT_UI4), Id(BudgetRowProperty::Income, CEVT_R8),
    Id(BudgetRowProperty::Expense, CEVT_R8),     Id(BudgetRowProperty::Alert, CEVT_I2)};
constexpr SORTORDERSPEC kBudgetRowSorts[] = {{Id(BudgetRowProperty::SortKey, CEVT_UI4), 0}};

constexpr CEPROPID kBudgetHeaderIds[] = {
    Id(BudgetHeaderProperty::Id, CEVT_UI4), Id(BudgetHeaderProperty::Name, CEVT_LPWSTR),
    Id(BudgetHeaderProperty::From, CEVT_UI4), Id(BudgetHeaderProperty::To, CEVT_UI4)};
constexpr SORTORDERSPEC kBudgetHeaderSorts[] = {{Id(BudgetHeaderProperty::Id, CEVT_UI4), 0}};

// Recurrences, like the version and entity databases, list no sort order, so SortProperty gives 0
// for them.
constexpr CEPROPID kRecurrenceIds[] = {
    Id(RecurrenceProperty::RecurrenceId, CEVT_UI4), Id(RecurrenceProperty::Period, CEVT_I2),
    Id(RecurrenceProperty::Mode, CEVT_I2)};

constexpr CEPROPID kCurrencyIds[] = {
    Id(CurrencyProperty::Id, CEVT_UI4), Id(CurrencyProperty::Code, CEVT_LPWSTR),
    Id(CurrencyProperty::Name, CEVT_LPWSTR), Id(CurrencyProperty::Home, CEVT_I2)};
// Currencies carry three sort orders with Id first, so they are opened sorted by Id; Code and Name
// follow.
constexpr SORTORDERSPEC kCurrencySorts[] = {
    {Id(CurrencyProperty::Id, CEVT_UI4), 0},
    {Id(CurrencyProperty::Code, CEVT_LPWSTR), 0},
    {Id(CurrencyProperty::Name, CEVT_LPWSTR), 0}};

constexpr CEPROPID kExchangeRateIds[] = {
    Id(ExchangeRateProperty::Id, CEVT_UI4), Id(ExchangeRateProperty::CurrencyA, CEVT_UI4),
    Id(ExchangeRateProperty::AmountA, CEVT_R8), Id(ExchangeRateProperty::CurrencyB, CEVT_UI4),
    Id(ExchangeRateProperty::AmountB, CEVT_R8)};
constexpr SORTORDERSPEC kExchangeRateSorts[] = {{Id(ExchangeRateProperty::Id, CEVT_UI4), 0}};

// An entity record holds only an id and a name.
constexpr CEPROPID kEntityIds[] = {Id(EntityProperty::Id, CEVT_UI4), Id(EntityProperty::Name, CEVT_LPWSTR)};

// Counts of a fixed-size array taken from its type, so adding or removing an entry keeps each
// count right. The int overload serves property lists and the WORD overload sort lists, matching
// the two count fields of FinanceDatabaseSchema.
template <size_t N>
constexpr int CountOf(const CEPROPID (&)[N]) {
    return static_cast<int>(N);
}
template <size_t N>
constexpr WORD CountOf(const SORTORDERSPEC (&)[N]) {
    return static_cast<WORD>(N);
}

// The initializers are positional: the k-th row is the database of index k, so the rows must stay
// in FinanceDatabaseIndex order, and a missing row would leave the last entries zero-filled with a
// null name. The wallet row has no properties but one sort order; the version, recurrence and
// entity rows have properties but no sort order. The category, payee, split, budget-header and
// recurrence names keep the previous version's prefix; the import of that version opens those
// databases by these names.
const FinanceDatabaseSchema kSchema[kFinanceDatabaseCount] = {
    {L"OrvikPursa2_Version", kVersionIds, CountOf(kVersionIds), nullptr, 0},
    {L"OrvikPursa21_Account", kAccountIds, CountOf(kAccountIds), kAccountSorts, CountOf(kAccountSorts)},
    {L"OrvikPursa2_Category", kCategoryIds, CountOf(kCategoryIds), kCategorySorts, CountOf(kCategorySorts)},
    {L"OrvikPursa2_Payee", kPayeeIds, CountOf(kPayeeIds), kPayeeSorts, CountOf(kPayeeSorts)},
    {L"OrvikPursa2_Split", kSplitIds, CountOf(kSplitIds), kSplitSorts, CountOf(kSplitSorts)},
    {L"OrvikPursa21_BalanceAlert", kBalanceAlertIds, CountOf(kBalanceAlertIds), kBalanceAlertSorts,
     CountOf(kBalanceAlertSorts)},
    {L"OrvikPursa21_Transaction", kTransactionIds, CountOf(kTransactionIds), kTransactionSorts,
     CountOf(kTransactionSorts)},
    {L"OrvikPursa21_Wallet", nullptr, 0, kWalletSorts, CountOf(kWalletSorts)},
    {L"OrvikPursa21_Budget", kBudgetRowIds, CountOf(kBudgetRowIds), kBudgetRowSorts, CountOf(kBudgetRowSorts)},
    {L"OrvikPursa2_BudgetHeader", kBudgetHeaderIds, CountOf(kBudgetHeaderIds), kBudgetHeaderSorts,
     CountOf(kBudgetHeaderSorts)},
    {L"OrvikPursa2_Recur", kRecurrenceIds, CountOf(kRecurrenceIds), nullptr, 0},
    {L"OrvikPursa21_Currencies", kCurrencyIds, CountOf(kCurrencyIds), kCurrencySorts, CountOf(kCurrencySorts)},
    {L"OrvikPursa21_Exchanges", kExchangeRateIds, CountOf(kExchangeRateIds), kExchangeRateSorts,
     CountOf(kExchangeRateSorts)},
    {L"OrvikPursa21_Entities", kEntityIds, CountOf(kEntityIds), nullptr, 0},
};

}  // namespace

// Returns a reference into the static table, valid for the whole run; the index is used as given.
const FinanceDatabaseSchema& FinanceSchema(int index) { return kSchema[index]; }
