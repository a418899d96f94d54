// QifImportScreen: reads a QIF file into the import list, shows the staged rows (the Detail
// register, or one line with the payee or the category), and on the user's word stores them into
// the chosen account, or each into its own for all accounts, after the register of the same
// dates was cleared when asked. The options form below holds the formats, the wallet and the
// currency. The staged rows outlive a visit until they are accepted, deleted or cleared.
#pragma once

#include "screens/reports/QifEngine.h"
#include "screens/reports/QifImportOptionsForm.h"
#include "screens/reports/QifScreen.h"

#include "screens/accounts/AccountRegisterGrid.h"
#include "screens/accounts/TransactionListGrid.h"

#include <framework/CeCompositeElement.h>
#include <framework/CeTextStyle.h>
#include <platform/types.h>

class QifImportScreen : public QifScreen {
public:
    QifImportScreen() : QifScreen(0, 1) {}
    ~QifImportScreen() override;

    void CreateControls() override;
    void OnShow(bool flag) override;
    void Activate(bool active, int code) override;
    // Leaving while the list shows rows asks first; Yes empties the import list.
    void OnClose() override;
    void OnBrowse() override { ImportFile(); }
    void OnDelete() override { DeleteSelectedRow(); }
    void OnCommand32853() override { ShowSelectedDetails(); }
    LRESULT SelectAll() override {
        AcceptAll();
        return 0;
    }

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

    DWORD importFirst = 0;
    DWORD importLast = 0;

private:
    void OnActionsMenu() override;
    void OnFormTap(int child) override;
    void ChooseFormat(bool number);
    void RunFormPicker(bool currency);
    // A shown list with rows: the import list is emptied only after question 33337.
    bool MayChangeFormat(int chosen, int current);
    // Lays the current list out; whether it shows a row.
    bool ShowsRows() const;

    CeTextStyle hintStyle_;
    AccountRegisterGrid* register_ = nullptr;
    TransactionListGrid* lines_ = nullptr;
    TransactionGrid* current_ = nullptr;
    CeCompositeElement* hint_ = nullptr;
    QifImportOptionsForm* form_ = nullptr;
};
