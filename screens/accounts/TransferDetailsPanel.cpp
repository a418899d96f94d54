/*
 * Fills a read-only details panel for one side of a transfer. The cell table places each label and
 * value child in a 216-unit-wide grid of 12-unit rows, and CreateChildren hands that table to
 * CreateCells. ShowTransaction loads the side through LoadRecord and writes both accounts' and
 * wallets' names. ShowCommonRows then fills the payee, date, amount, reference and status.
 */
#include "screens/accounts/TransferDetailsPanel.h"

#include <data/DataManager.h>

#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <iterator>

namespace {

// Each entry gives a child index, its rectangle in layout units, its kind, and for labels a string
// id (0 for the others). Children 6, 7 and the outline, 20, have no cell here.
constexpr DetailsCell kCells[] = {
    {10, 0, 0, 56, 12, DetailsCellKind::Label, 32970},    {11, 56, 0, 216, 12, DetailsCellKind::Value, 0},
    {0, 0, 12, 56, 24, DetailsCellKind::Label, 32976},    {1, 56, 12, 120, 24, DetailsCellKind::Value, 0},
    {2, 120, 12, 160, 24, DetailsCellKind::Label, 33376}, {3, 160, 12, 216, 24, DetailsCellKind::Number, 0},
    {4, 0, 24, 56, 36, DetailsCellKind::Label, 32977},    {5, 56, 24, 120, 36, DetailsCellKind::Value, 0},
    {8, 120, 24, 160, 36, DetailsCellKind::Label, 33376}, {9, 160, 24, 216, 36, DetailsCellKind::Number, 0},
    {12, 0, 36, 56, 48, DetailsCellKind::Label, 32971},   {13, 56, 36, 120, 48, DetailsCellKind::Number, 0},
    {18, 120, 36, 160, 48, DetailsCellKind::Label, 32972}, {19, 160, 36, 216, 48, DetailsCellKind::Number, 0},
    {14, 0, 48, 56, 60, DetailsCellKind::Label, 32973},   {15, 56, 48, 120, 60, DetailsCellKind::Number, 0},
    {16, 120, 48, 160, 60, DetailsCellKind::Label, 32974}, {17, 160, 48, 216, 60, DetailsCellKind::Number, 0},
};

// An id that matches no account gives empty text, so a missing account shows blank.
CeString AccountName(CEOID objectId) {
    const AccountRecord* account = g_DataManager.accounts.FindById(objectId);
    return account ? CeString(account->name) : CeString();
}

// Wallets are matched by stored id, not object id; an unknown id gives empty text.
CeString WalletName(DWORD storedId) {
    const WalletRecord* wallet = g_DataManager.wallets.FindByStoredId(storedId);
    return wallet ? wallet->name : CeString();
}

}  // namespace

TransferDetailsPanel::TransferDetailsPanel() = default;

TransferDetailsPanel::~TransferDetailsPanel() = default;

void TransferDetailsPanel::CreateChildren() {
    CreateCells(kCells, static_cast<int>(std::size(kCells)), kTransferDetailsChildCount, kTransferDetailsOutline);
}

void TransferDetailsPanel::ShowTransaction(const TransactionList& list, CEOID objectId) {
    // Before the children exist this returns without loading, so record_ keeps its previous
    // contents.
    if (GetChildCount() < kTransferDetailsChildCount) return;
    LoadRecord(list, objectId);

    // Each side is shown as it is stored: its own account From, its transfer account To, and
    // its own amount, whose sign tells which side gave.
    GetChild(kTransferDetailsFromLabel)->text = LoadLocalizedString(kTextFrom);
    GetChild(kTransferDetailsToLabel)->text = LoadLocalizedString(kTextTo);
    GetChild(kTransferDetailsFrom)->text = AccountName(record_.accountObjectId);
    GetChild(kTransferDetailsTo)->text = AccountName(record_.transferAccountObjectId);
    GetChild(kTransferDetailsFromWallet)->text = WalletName(record_.walletId);
    GetChild(kTransferDetailsToWallet)->text = WalletName(record_.transferWalletId);

    ShowCommonRows(kTransferDetailsPayee, kTransferDetailsDate, kTransferDetailsAmount, kTransferDetailsRef,
                   kTransferDetailsStatus);
}
