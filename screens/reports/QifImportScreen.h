// QifImportScreen: reads a QIF file into the import list, shows the staged rows (the Detail
// register, or one line with the payee or the category), and on the user's word stores them into
// the chosen account, or each into its own for all accounts, after the register of the same
// dates was cleared when asked. The options form below holds the formats, the wallet and the
// currency. The staged rows outlive a visit until they are accepted, deleted or cleared.
#pragma once

#include "screens/reports/QifEngine.h"
#include "screens/reports/QifImportOptionsForm.h"

#include "screens/accounts/AccountRegisterGrid.h"
#include "screens/accounts/TransactionListGrid.h"

#include <framework/CeCompositeElement.h>
#include <framework/CeInputTarget.h>
#include <framework/CeRect.h>
#include <framework/CeScreen.h>
#include <framework/CeTextStyle.h>
#include <platform/types.h>

class QifImportScreen : public CeScreen, public CeInputTarget {
public:
    QifImportScreen() = default;
    ~QifImportScreen() override;

    void CreateControls() override;
    void Layout() override {}
    void OnShow(bool flag) override;
    void Activate(bool active, int code) override;
    void OnOk() override { OnClose(); }
    // Leaving with rows staged asks first; Yes empties the import list.
    void OnClose() override;
    void OnBrowse() override { ImportFile(); }
    void OnDelete() override { DeleteSelectedRow(); }
    void OnCommand32853() override { ShowSelectedDetails(); }
    LRESULT SelectAll() override {
        AcceptAll();
        return 0;
    }

    bool OnPenDown(WPARAM keyFlags, int x, int y, CeElement* element) override;
    bool OnPenUp(WPARAM keyFlags, int x, int y, CeElement* element, int reserved) override;
    bool OnActivate(WPARAM, int, int, CeElement*) override { return false; }
    void OnScrolled(CeElement*, bool) override {}

    // Asks for a file and stages its rows; a refused file is reported with its line.
    void ImportFile();
    // Removes the selected row from the import list, after the question.
    void DeleteSelectedRow();
    void ShowSelectedDetails();
    // Accepts the rows going into the QIF account; goes back once none is left.
    void AcceptAll();
    // The list of the view (Detail: the register; Payee, Category: the one-line list), filtered
    // to the staged rows of the QIF account and those of no account.
    void SelectViewList();
    void ClearImportList();
    // The checks, the questions and the storing: false when a check stopped it, the user gave no
    // answer, or the write failed (then nothing was changed).
    bool ImportAll(DWORD target);
    // The message of the first check that stops the accept, 0 when none does.
    UINT CheckImportAccounts(DWORD target) const;
    // Asks whether to clear the register first and whether to keep what changed on the handheld;
    // false when a question was ended without an answer.
    bool ClearRegisterFirst(DWORD target, QifClearMode& mode);
    bool ImportInto(DWORD target, QifClearMode mode);

    AccountRegisterGrid* RegisterList() const { return register_; }
    TransactionListGrid* TransactionList() const { return lines_; }
    TransactionGrid* CurrentList() const { return current_; }
    QifImportOptionsForm* Form() const { return form_; }
    CeCompositeElement* AccountBar() const { return bar_; }

    DWORD account = 0;
    int view = 1;
    DWORD importFirst = 0;
    DWORD importLast = 0;

private:
    void PickAccount();
    void OnActionsMenu();
    void ChooseFormat(bool number);
    void RunFormPicker(bool currency);
    // A shown list with rows: the import list is emptied only after question 33337.
    bool MayChangeFormat(int chosen, int current);
    int StagedShown() const;

    bool refreshPending_ = false;
    int pressedChild_ = -1;
    CeElement* pressedElement_ = nullptr;
    CeRect actionsPoint_;
    CeTextStyle barStyle_;
    CeTextStyle actionsStyle_;
    CeTextStyle hintStyle_;
    CeTextStyle formStyle_;
    AccountRegisterGrid* register_ = nullptr;
    TransactionListGrid* lines_ = nullptr;
    TransactionGrid* current_ = nullptr;
    CeCompositeElement* hint_ = nullptr;
    CeCompositeElement* bar_ = nullptr;
    CeCompositeElement* title_ = nullptr;
    QifImportOptionsForm* form_ = nullptr;
};
