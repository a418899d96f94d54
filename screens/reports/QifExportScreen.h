// QifExportScreen: writes transactions into a QIF file. The account header chooses the account
// (one or all) and, under "Actions", whether the list shows the payee or the category and
// whether only what changed or was created on the handheld is exported or everything; the list
// shows exactly what Save writes, each amount in its account's currency as the file holds it.
// The options form below keeps the two QIF formats.
#pragma once

#include "screens/reports/QifEngine.h"
#include "screens/reports/QifExportOptionsForm.h"
#include "screens/reports/QifScreen.h"

#include "screens/accounts/TransactionListGrid.h"

#include <platform/types.h>

// The flag masks of the Actions menu: "Modified Only" and "Export All".
inline constexpr DWORD kExportModifiedOnly = kQifModifiedOnly;
inline constexpr DWORD kExportAll = kQifExportAll;

class QifExportScreen : public QifScreen {
public:
    QifExportScreen() : QifScreen(0xFFFFFFFFu, 2) {}
    ~QifExportScreen() override;

    void CreateControls() override;
    void OnShow(bool flag) override;
    void Activate(bool active, int code) override;
    void OnClose() override;
    void OnSave() override { ExportFile(); }
    void OnCommand32853() override;  // Info: the selected transaction's details

    // The list's filter: the flag mask, and the account unless all accounts are chosen.
    void ApplyListFilter();
    // Asks for the file and writes what the list shows; tells when there is nothing, or when
    // the file could not be written.
    void ExportFile();

    TransactionListGrid* List() const { return list_; }
    QifExportOptionsForm* Form() const { return form_; }

    DWORD flagMask = kExportModifiedOnly;

private:
    void OnActionsMenu() override;
    void OnFormTap(int child) override;

    TransactionListGrid* list_ = nullptr;
    QifExportOptionsForm* form_ = nullptr;
};
