// TransactionMiscScreen: the Misc page of the entry screens (screen 14), where the user chooses
// how the entry repeats. The RecurrencePanel shows the period; the page works on a pending
// period and mode, copied from the entry's when the page opens and committed on Save and on
// every tab tap; Cancel drops them.
#pragma once

#include "screens/accounts/EntryPage.h"

#include <framework/CeBitmap.h>
#include <framework/CeCompositeElement.h>
#include <framework/CeTextStyle.h>

// The recurrence panel: the Recur Period row (label, value, drop arrow); the mode is kept in
// child 4 and has no row of its own.
class RecurrencePanel : public CeCompositeElement {
public:
    static constexpr int kPeriodLabel = 0;
    static constexpr int kPeriodValue = 1;
    static constexpr int kModeValue = 4;
    static constexpr int kPeriodArrow = 5;
    static constexpr int kModeArrow = 6;

    RecurrencePanel();
    ~RecurrencePanel() override;

    // With `recreate`, seven fresh children; the period row laid out in the text rectangle.
    void SetChildCount(int count, bool recreate = true) override;
    // With `keep` false the modified mark is cleared and the panel redrawn.
    void Layout(bool keep = false) override;
    // The period's text (0 None to 10 Annually) and its check mark in the period menu; another
    // value leaves the text and marks nothing.
    void SetPeriod(SHORT period, bool redraw);
    // The mode's text (0 Auto, 1 Notify) and its check mark in the mode menu.
    void SetMode(SHORT mode, bool redraw);

private:
    CeTextStyle labelStyle_;
    CeTextStyle valueStyle_;
    CeTextStyle plainStyle_;
    CeTextStyle rightValueStyle_;
};

class TransactionMiscScreen : public EntryPage {
public:
    TransactionMiscScreen();
    ~TransactionMiscScreen() override;

    void CreateControls() override;
    void OnShow(bool flag) override;
    void Activate(bool active, int code) override;
    void OnOk() override { OnSave(); }
    // Cancel: back to the entry, the pending choice dropped.
    void OnCancel() override;
    void OnClose() override { OnCancel(); }
    // Save: the pending choice committed, back to the entry.
    void OnSave() override;
    bool OnPenDown(WPARAM keyFlags, int x, int y, CeElement* element) override;
    bool OnPenUp(WPARAM keyFlags, int x, int y, CeElement* element, int reserved) override;

    RecurrencePanel& GetPanel() { return panel_; }
    // The tab strip's own text: "Transaction Edit" while the display state names a current
    // transaction, else "New Transaction". Nothing in the program calls it yet.
    void SetTabTitleFromCurrent();
    // Keeps a recurrence id with the page; nothing in the program reads it yet.
    void SetRecurrenceId(DWORD id) { recurrenceId_ = id; }
    DWORD GetRecurrenceId() const { return recurrenceId_; }

protected:
    CeElement& Body() override { return panel_; }
    int EntryTab() const override { return 3; }

private:
    // The pending period and mode become the entry's.
    static void Commit();
    // Tracks popup menu `menu` under the arrow child; the command chosen, 0 for none.
    UINT TrackMenu(int menu, int arrowChild);

    RecurrencePanel panel_;
    int pressedChild_ = -1;
    DWORD recurrenceId_ = 0;
};
