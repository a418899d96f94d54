// RecordListScreen: the screen of a list of records (the wallet and currency lists): a title
// strip, the list filling the screen and a bottom strip. The menu bar's New item, Edit item
// and Delete act on the display state's current record of the list's kind.
#pragma once

#include <framework/CeCompositeElement.h>
#include <framework/CeGridView.h>
#include <framework/CeInputTarget.h>
#include <framework/CeScreen.h>
#include <framework/CeTextStyle.h>

#include <platform/types.h>

#include <vector>

class RecordListScreen : public CeScreen, public CeInputTarget {
public:
    explicit RecordListScreen(UINT titleId) : titleId_(titleId) {}
    ~RecordListScreen() override;

    void CreateControls() override;
    void Layout() override {}
    void Activate(bool active, int code) override;
    void OnShow(bool flag) override;
    // Goes back.
    void OnClose() override;
    void OnCommand32836() override;  // Edit item
    void OnNew() override;
    void OnDelete() override;

    // Taps on the strips do nothing.
    bool OnPenDown(WPARAM, int, int, CeElement*) override { return false; }
    bool OnPenUp(WPARAM, int, int, CeElement*, int) override { return false; }
    bool OnActivate(WPARAM, int, int, CeElement*) override { return false; }

protected:
    virtual CeGridView* MakeGrid() = 0;
    virtual std::vector<int> ColumnWidths() const = 0;
    virtual DWORD CurrentId() const = 0;
    virtual void NewRecord() = 0;
    virtual void EditRecord(DWORD id) = 0;
    virtual void DeleteRecord(DWORD id) = 0;

    CeGridView* grid_ = nullptr;

private:
    UINT titleId_;
    CeCompositeElement* title_ = nullptr;
    CeCompositeElement* bottom_ = nullptr;
    CeTextStyle titleText_;
    CeTextStyle titleStrip_;
    CeTextStyle bottomText_;
    CeTextStyle bottomStrip_;
    BYTE activated_ = 0;
};
