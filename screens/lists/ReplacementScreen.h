// ReplacementScreen: the flow the wallet and currency replacement screens share. A record that
// is still in use is handed over (SetRecordToReplace) before the screen is pushed; the user
// picks the record that takes its references over in the list and confirms with Delete (or
// OK); Close asks whether to cancel the deletion. Going back returns code 0x8000 to an editing
// screen underneath, so that it keeps what the user typed there.
#pragma once

#include "screens/lists/StripScreen.h"

#include <platform/types.h>

#include <vector>

class ReplacementScreen : public StripScreen {
public:
    // The texts: the title, the cancel question, "select one", "not itself" and the failure.
    struct Texts {
        UINT title;
        UINT cancelQuestion;
        UINT selectOne;
        UINT notItself;
        UINT failed;
    };

    explicit ReplacementScreen(const Texts& texts) : StripScreen(texts.title, 9), texts_(texts) {}

    void SetRecordToReplace(DWORD id) { recordToReplace_ = id; }
    DWORD GetRecordToReplace() const { return recordToReplace_; }

    void OnShow(bool flag) override;
    // Clears the list's selection when entered; leaving makes the held record current.
    void Activate(bool active, int code) override;
    void OnOk() override { OnDelete(); }
    // Asks whether to cancel the deletion; Yes goes back.
    void OnClose() override;
    // Replaces the record by the selected one: a selection is needed and may not be the record
    // itself; a replacement that fails is reported and the screen stays.
    void OnDelete() override;

    bool OnActivate(WPARAM, int, int, CeElement*) override { return false; }

protected:
    // The list's column widths in pixels and its selection.
    virtual std::vector<int> ColumnWidths() const = 0;
    virtual DWORD SelectedId() const = 0;
    virtual void ClearSelection() = 0;
    // Moves every reference and deletes the old record; false when that failed.
    virtual bool Replace(DWORD oldId, DWORD newId) = 0;
    // Makes the record the display state's current one.
    virtual void MakeCurrent(DWORD id) = 0;

private:
    Texts texts_;
    DWORD recordToReplace_ = 0;
};
