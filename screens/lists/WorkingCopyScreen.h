// WorkingCopyScreen: the base of the balance alerts and exchange rates screens, editing screens
// whose grid edits a working copy of a table. Entering loads the copy (unless the screen is
// returned to with code 0x8000, or re-laid out, which keeps the edits); Delete and Delete All
// change only the copy; Save stores it and goes back; Cancel goes back and drops it. A
// relayout ends an open picker or amount edit, keeping what was chosen or typed.
#pragma once

#include "screens/lists/WorkingCopyGrid.h"

#include <framework/CeCompositeElement.h>
#include <framework/CeInputTarget.h>
#include <framework/CeScreen.h>
#include <framework/CeTextStyle.h>

#include <platform/types.h>

#include <vector>

class WorkingCopyScreen : public CeScreen, public CeInputTarget {
public:
    WorkingCopyScreen(UINT titleId, int gridPanel) : titleId_(titleId), gridPanel_(gridPanel) {}
    ~WorkingCopyScreen() override;

    void CreateControls() override;
    void Layout() override {}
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
    virtual WorkingCopyGrid* MakeGrid() = 0;
    // The column widths in pixels.
    virtual std::vector<int> ColumnWidths() const = 0;
    virtual void LoadCopy() = 0;
    // Stores the copy; false (after a message) keeps the screen.
    virtual bool SaveCopy() = 0;
    // The code the previous screen is shown with after Save and Cancel.
    virtual int BackCode() const = 0;
    // The menu-bar buttons of the screen.
    virtual void ShowButtons(bool active) = 0;

    WorkingCopyGrid* grid_ = nullptr;

private:
    UINT titleId_;
    int gridPanel_;
    CeCompositeElement* title_ = nullptr;
    CeCompositeElement* bottom_ = nullptr;
    CeTextStyle titleText_;
    CeTextStyle titleStrip_;
    CeTextStyle bottomText_;
    CeTextStyle bottomStrip_;
    BYTE shown_ = 0;
};
