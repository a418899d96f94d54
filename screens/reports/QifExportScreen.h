// QifExportScreen: writes transactions into a QIF file. The account header chooses the account
// (one or all) and, under "Actions", whether the list shows the payee or the category and
// whether only what changed or was created on the handheld is exported or everything; the list
// shows exactly what Save writes. The options form below keeps the two QIF formats.
#pragma once

#include "screens/reports/QifExportOptionsForm.h"

#include "screens/accounts/TransactionListGrid.h"

#include <framework/CeCompositeElement.h>
#include <framework/CeInputTarget.h>
#include <framework/CeRect.h>
#include <framework/CeScreen.h>
#include <framework/CeTextStyle.h>
#include <platform/types.h>

// The flag masks of the Actions menu: changed (8) and created (32) on the handheld, and also
// imported (4).
inline constexpr DWORD kExportModifiedOnly = 40;
inline constexpr DWORD kExportAll = 44;

class QifExportScreen : public CeScreen, public CeInputTarget {
public:
    QifExportScreen() = default;
    ~QifExportScreen() override;

    void CreateControls() override;
    void Layout() override {}
    void OnShow(bool flag) override;
    void Activate(bool active, int code) override;
    void OnOk() override { OnClose(); }
    void OnClose() override;
    void OnSave() override { ExportFile(); }
    void OnCommand32853() override;  // Info: the selected transaction's details

    bool OnPenDown(WPARAM keyFlags, int x, int y, CeElement* element) override;
    bool OnPenUp(WPARAM keyFlags, int x, int y, CeElement* element, int reserved) override;
    bool OnActivate(WPARAM, int, int, CeElement*) override { return false; }
    void OnScrolled(CeElement*, bool) override {}

    // The list's filter: the flag mask, and the account unless all accounts are chosen.
    void ApplyListFilter();
    // Asks for the file and writes what the list shows; tells when there is nothing, or when
    // the file could not be written.
    void ExportFile();

    TransactionListGrid* List() const { return list_; }
    QifExportOptionsForm* Form() const { return form_; }

    DWORD account = 0xFFFFFFFFu;
    int view = 2;
    DWORD flagMask = kExportModifiedOnly;

private:
    void PickAccount();
    void OnActionsMenu();

    bool relayout_ = false;
    int pressedChild_ = -1;
    CeRect actionsAnchor_;
    CeTextStyle headerStyle_;
    CeTextStyle actionsStyle_;
    CeTextStyle formStyle_;
    TransactionListGrid* list_ = nullptr;
    CeCompositeElement* header_ = nullptr;
    CeCompositeElement* title_ = nullptr;
    QifExportOptionsForm* form_ = nullptr;
};
