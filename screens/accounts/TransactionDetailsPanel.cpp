#include "screens/accounts/TransactionDetailsPanel.h"

#include <app/AppContext.h>

#include <data/DataManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>

#include <foundation/CeDateTime.h>

namespace {

enum class Kind { Label, Value, Number };

struct Cell {
    int child;
    int left, top, right, bottom;
    Kind kind;
    UINT label;  // the label's string id
};

constexpr Cell kCells[] = {
    {6, 0, 0, 56, 12, Kind::Label, 32970},   {7, 56, 0, 216, 12, Kind::Value, 0},
    {0, 0, 12, 56, 24, Kind::Label, 32978},  {1, 56, 12, 216, 24, Kind::Value, 0},
    {2, 0, 24, 56, 36, Kind::Label, 32979},  {3, 56, 24, 120, 36, Kind::Value, 0},
    {4, 120, 24, 160, 36, Kind::Label, 33376}, {5, 160, 24, 216, 36, Kind::Number, 0},
    {8, 0, 36, 56, 48, Kind::Label, 32971},  {9, 56, 36, 120, 48, Kind::Number, 0},
    {14, 120, 36, 160, 48, Kind::Label, 32972}, {15, 160, 36, 216, 48, Kind::Number, 0},
    {10, 0, 48, 56, 60, Kind::Label, 32973}, {11, 56, 48, 120, 60, Kind::Number, 0},
    {12, 120, 48, 160, 60, Kind::Label, 32974}, {13, 160, 48, 216, 60, Kind::Number, 0},
};

}  // namespace

TransactionDetailsPanel::TransactionDetailsPanel() {
    CeFontSet& fonts = g_AppContext.GetFontSet();
    ownStyle_.font = fonts.GetFont(5);
    ownStyle_.opaque = 0;
    ownStyle_.fillColor = 0xD0E8F0;
    ownStyle_.borderColor = 0xA0B0C0;
    ownStyle_.shape = kShapeOutline;

    labelStyle_.font = fonts.GetFont(0);
    labelStyle_.textColor = 0x000000;
    labelStyle_.opaque = 1;
    labelStyle_.fillColor = 0xD0E8F0;
    labelStyle_.backgroundColor = 0xD0E8F0;
    labelStyle_.borderColor = 0xA0B0C0;
    labelStyle_.alignment = kAlignRight;
    labelStyle_.shape = kSideRight | kSideBottom;

    valueStyle_.Assign(labelStyle_);
    valueStyle_.textColor = 0xC00000;
    valueStyle_.alignment = kAlignLeft;
    valueStyle_.fillBounds = 0;
    numberStyle_.Assign(valueStyle_);
    numberStyle_.alignment = kAlignRight;
    positiveStyle_.Assign(numberStyle_);
    negativeStyle_.Assign(numberStyle_);
    negativeStyle_.textColor = 0x0000FF;
    style = &ownStyle_;
}

TransactionDetailsPanel::~TransactionDetailsPanel() = default;

void TransactionDetailsPanel::CreateChildren() {
    SetChildCount(kDetailsChildCount, true);
    const int s = g_DisplayState.displayScale > 0 ? g_DisplayState.displayScale : 1;
    const int x0 = textRect.left, y0 = textRect.top;
    for (const Cell& cell : kCells) {
        CeElement* child = GetChild(cell.child);
        const CeRect box(x0 + cell.left * s, y0 + cell.top * s, x0 + cell.right * s, y0 + cell.bottom * s);
        child->bounds = box;
        child->frameRect = box;
        child->textRect = box;
        if (cell.kind == Kind::Label) {
            child->style = &labelStyle_;
            child->text = LoadLocalizedString(cell.label);
        } else {
            child->style = cell.kind == Kind::Value ? &valueStyle_ : &numberStyle_;
            child->textRect.InflateRect(-4 * s, 0, -4 * s, 0);
        }
    }
    CeElement* outline = GetChild(kDetailsOutline);
    outline->bounds = textRect;
    outline->frameRect = textRect;
    outline->textRect = textRect;
    outline->style = &ownStyle_;
}

void TransactionDetailsPanel::ShowTransaction(const TransactionList& list, CEOID objectId) {
    if (GetChildCount() < kDetailsChildCount) return;
    record_.Reset();
    for (int child : {kDetailsDate, kDetailsAmount, kDetailsRef, kDetailsStatus}) GetChild(child)->text.Empty();
    if (const TransactionRecord* t = list.FindById(objectId))
        CopyTransactionRecord(record_, *t);
    else
        record_.date = g_AppContext.DateToHours(CeDateTime::GetCurrentTime());

    const AccountRecord* account = g_DataManager.accounts.FindById(record_.accountObjectId);
    GetChild(kDetailsAccount)->text = account ? CeString(account->name) : CeString();
    const CategoryRecord* category = g_DataManager.categories.FindById(record_.categoryObjectId);
    GetChild(kDetailsCategory)->text = category ? CeString(category->leafName) : CeString();

    GetChild(kDetailsWallet)->text.Empty();
    if (const WalletRecord* wallet = g_DataManager.wallets.FindByStoredId(record_.walletId)) {
        GetChild(kDetailsWallet)->text = wallet->name;
        record_.walletId = wallet->storedId;
        record_.walletObjectId = wallet->objectId;
    }
    const PayeeRecord* payee = g_DataManager.payees.FindById(record_.payeeObjectId);
    GetChild(kDetailsPayee)->text = payee ? CeString(payee->name) : record_.payee;

    GetChild(kDetailsDate)->text = CeString(g_AppContext.FormatShortDate(record_.date));
    CeElement* amount = GetChild(kDetailsAmount);
    amount->text = AppContext::FormatNumber(CeString().Format(L"%.2f", record_.amount))
                       .Append(g_DataManager.currencies.CurrencySuffix(record_.currencyId));
    amount->style = record_.amount >= 0 ? &positiveStyle_ : &negativeStyle_;
    GetChild(kDetailsRef)->text = record_.number;
    const UINT status = record_.state == kStateCleared ? 32975 : record_.state == kStateReconciled ? 32980 : 32981;
    GetChild(kDetailsStatus)->text = LoadLocalizedString(status);
}
