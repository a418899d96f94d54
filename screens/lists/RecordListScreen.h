// RecordListScreen: the screen of a list of records (the wallet and currency lists): a title
// strip, the list filling the screen and a bottom strip. The menu bar's New item, Edit item
// and Delete act on the display state's current record of the list's kind.
#pragma once

#include "screens/lists/StripScreen.h"

#include <platform/types.h>

#include <vector>

class RecordListScreen : public StripScreen {
public:
    explicit RecordListScreen(UINT titleId) : StripScreen(titleId, 9) {}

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
    virtual std::vector<int> ColumnWidths() const = 0;
    virtual DWORD CurrentId() const = 0;
    virtual void NewRecord() = 0;
    virtual void EditRecord(DWORD id) = 0;
    virtual void DeleteRecord(DWORD id) = 0;
};
