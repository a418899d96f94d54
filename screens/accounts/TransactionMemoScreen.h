// TransactionMemoScreen: the Memo page of the entry screens (screen 15): one multi-line box
// with the memo of the entry being edited, typed in place. It loads the box from g_MemoText
// when opened and writes it back on Save and on every tab tap; Cancel leaves the memo as it was.
#pragma once

#include "screens/accounts/EntryPage.h"

#include <framework/CeCompositeElement.h>
#include <framework/CeTextStyle.h>

// The memo form: child 1 is the memo box; child 0 is never placed.
class TransactionMemoForm : public CeCompositeElement {
public:
    static constexpr int kMemoBox = 1;

    TransactionMemoForm();
    ~TransactionMemoForm() override;

    // With `recreate`, two fresh children (the box then empty); the box laid out within the
    // form's text rectangle.
    void SetChildCount(int count, bool recreate = true) override;
    // The box shows g_MemoText.
    void LoadMemo();
    // Ends the in-place edit (the typed text goes into the box), then g_MemoText := the box.
    void StoreMemo();

private:
    CeTextStyle boxStyle_;
};

class TransactionMemoScreen : public EntryPage {
public:
    TransactionMemoScreen();
    ~TransactionMemoScreen() override;

    void CreateControls() override;
    void OnShow(bool flag) override;
    void Activate(bool active, int code) override;
    void OnOk() override { OnSave(); }
    // Cancel: back to the entry with the memo unchanged.
    void OnClose() override;
    // Save: the memo stored, back to the entry.
    void OnSave() override;
    bool OnPenDown(WPARAM keyFlags, int x, int y, CeElement* element) override;
    bool OnPenUp(WPARAM keyFlags, int x, int y, CeElement* element, int reserved) override;

    TransactionMemoForm& GetForm() { return form_; }

protected:
    CeElement& Body() override { return form_; }
    int EntryTab() const override { return 2; }

private:
    TransactionMemoForm form_;
    int pressedChild_ = -1;
};
