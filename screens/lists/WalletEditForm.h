// WalletEditForm: the form of the wallet edit screen: one row, the wallet's name, over a
// working wallet record that it loads and stores through the data manager.
#pragma once

#include "screens/lists/RecordEditForm.h"

#include <data/WalletTable.h>

class WalletEditForm : public RecordEditForm {
public:
    // Resets the working record under that object id, copies the wallet from the table when
    // there is one, and shows its name.
    void LoadWallet(DWORD id);
    // An empty name is refused (33338); otherwise the wallet is rewritten (a known object id)
    // or added with a fresh stored id, and on success becomes the current wallet. A failed
    // write is reported; the typed name stays.
    bool StoreWallet();

    void Load(DWORD id) override { LoadWallet(id); }
    bool Store() override { return StoreWallet(); }
    int Height() const override { return 26; }

    const WalletRecord& Working() const { return working_; }

protected:
    std::vector<UINT> Labels() const override { return {33339}; }

private:
    WalletRecord working_;
};
