/*
 * Lays out and fills the read-only details of one transaction. kCells gives each label and value
 * child its place, and CreateChildren builds them through CreateCells. ShowTransaction loads the
 * record and writes the account, category and wallet names, then ShowCommonRows fills payee, date,
 * amount, reference and status.
 */
#include "screens/accounts/TransactionDetailsPanel.h"

#include <data/DataManager.h>

#include <iterator>

namespace {

// Each cell holds a child index, a rectangle in panel units (left, top, right, bottom), a kind
// and, for a label, its string id. Rows are 12 units tall and labels span 0..56. In the first two
// rows the value takes the rest up to 216; the other rows split at 120 and 160 into two label and
// value pairs.
constexpr DetailsCell kCells[] = {
    {6, 0, 0, 56, 12, DetailsCellKind::Label, 32970},     {7, 56, 0, 216, 12, DetailsCellKind::Value, 0},
    {0, 0, 12, 56, 24, DetailsCellKind::Label, 32978},    {1, 56, 12, 216, 24, DetailsCellKind::Value, 0},
    {2, 0, 24, 56, 36, DetailsCellKind::Label, 32979},    {3, 56, 24, 120, 36, DetailsCellKind::Value, 0},
    {4, 120, 24, 160, 36, DetailsCellKind::Label, 33376}, {5, 160, 24, 216, 36, DetailsCellKind::Number, 0},
    {8, 0, 36, 56, 48, DetailsCellKind::Label, 32971},    {9, 56, 36, 120, 48, DetailsCellKind::Number, 0},
    {14, 120, 36, 160, 48, DetailsCellKind::Label, 32972}, {15, 160, 36, 216, 48, DetailsCellKind::Number, 0},
    {10, 0, 48, 56, 60, DetailsCellKind::Label, 32973},   {11, 56, 48, 120, 60, DetailsCellKind::Number, 0},
    {12, 120, 48, 160, 60, DetailsCellKind::Label, 32974}, {13, 160, 48, 216, 60, DetailsCellKind::Number, 0},
};

}  // namespace

TransactionDetailsPanel::TransactionDetailsPanel() = default;

TransactionDetailsPanel::~TransactionDetailsPanel() = default;

void TransactionDetailsPanel::CreateChildren() {
    // The table's 16 cells plus the outline child, which the table leaves out, make the
    // kDetailsChildCount children.
    CreateCells(kCells, static_cast<int>(std::size(kCells)), kDetailsChildCount, kDetailsOutline);
}

void TransactionDetailsPanel::ShowTransaction(const TransactionList& list, CEOID objectId) {
    // Before CreateChildren the children do not exist yet, so nothing is shown.
    if (GetChildCount() < kDetailsChildCount) return;
    // These four fields start empty before LoadRecord fills the record.
    for (int child : {kDetailsDate, kDetailsAmount, kDetailsRef, kDetailsStatus}) GetChild(child)->text.Empty();
    LoadRecord(list, objectId);

    const AccountRecord* account = g_DataManager.accounts.FindById(record_.accountObjectId);
    GetChild(kDetailsAccount)->text = account ? CeString(account->name) : CeString();
    const CategoryRecord* category = g_DataManager.categories.FindById(record_.categoryObjectId);
    GetChild(kDetailsCategory)->text = category ? CeString(category->leafName) : CeString();

    GetChild(kDetailsWallet)->text.Empty();
    // The wallet is found by stored id. When it is found, record_ takes the wallet's stored and
    // object ids; when it is not, the field stays empty.
    if (const WalletRecord* wallet = g_DataManager.wallets.FindByStoredId(record_.walletId)) {
        GetChild(kDetailsWallet)->text = wallet->name;
        record_.walletId = wallet->storedId;
        record_.walletObjectId = wallet->objectId;
    }

    ShowCommonRows(kDetailsPayee, kDetailsDate, kDetailsAmount, kDetailsRef, kDetailsStatus);
}
