// WorkingCopyScreen: the base of the balance alerts and exchange rates screens, editing screens
// whose grid edits a working copy of a table. Entering loads the copy (unless the screen is
// returned to with code 0x8000, or re-laid out, which keeps the edits; back from an editor, the
// rows naming what is gone are dropped); Delete and Delete All change only the copy; Save
// stores it and goes back; Cancel goes back and drops it. A relayout ends an open picker or
// amount edit, keeping what was chosen or typed.
#pragma once

#include "screens/lists/StripScreen.h"
#include "screens/lists/WorkingCopyGrid.h"

#include <platform/types.h>

#include <vector>

class WorkingCopyScreen : public StripScreen {
public:
    WorkingCopyScreen(UINT titleId, int gridPanel) : StripScreen(titleId, gridPanel) {}

    void OnShow(bool flag) override;
    void Activate(bool active, int code) override;
    void OnOk() override { OnSave(); }
    void OnSave() override;
    void OnClose() override;
    void OnDelete() override;
    void OnCommand32856() override;  // Delete All

    bool OnPenDown(WPARAM, int, int, CeElement*) override { return true; }
    bool OnPenUp(WPARAM, int, int, CeElement*, int) override { return true; }
    bool OnActivate(WPARAM, int, int, CeElement*) override { return false; }

protected:
    // The column widths in pixels.
    virtual std::vector<int> ColumnWidths() const = 0;
    virtual void LoadCopy() = 0;
    // Back from an editor pushed over the screen (or from one of its pickers' hold actions),
    // which may have deleted what rows of the copy name: those rows, which could never be
    // stored, leave the copy. Nothing by default.
    virtual void DropRowsOfDeleted() {}
    // Stores the copy; false (after a message) keeps the screen.
    virtual bool SaveCopy() = 0;
    // The code the previous screen is shown with after Save and Cancel.
    virtual int BackCode() const = 0;
    // The menu-bar buttons of the screen: the common ones (Save, Cancel, Help, the second
    // spacer and the program menu shown, the New and go-to menus hidden while active), then the
    // screen's own.
    virtual void ShowButtons(bool active) = 0;
    static void ShowCommonButtons(bool active);

    // The grid that edits the working copy.
    WorkingCopyGrid& CopyGrid() const { return *static_cast<WorkingCopyGrid*>(grid_); }
};
