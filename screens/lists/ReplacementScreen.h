// ReplacementScreen: the flow the wallet and currency replacement screens share. A record that
// is still in use is handed over (SetRecordToReplace) before the screen is pushed; the user
// picks the record that takes its references over in the list and confirms with Delete (or
// OK); Close asks whether to cancel the deletion. Going back returns code 0x8000 to an editing
// screen underneath, so that it keeps what the user typed there.
#pragma once

#include <framework/CeCompositeElement.h>
#include <framework/CeGridView.h>
#include <framework/CeInputTarget.h>
#include <framework/CeScreen.h>
#include <framework/CeTextStyle.h>

#include <platform/types.h>

#include <vector>

class ReplacementScreen : public CeScreen, public CeInputTarget {
public:
    // The texts: the title, the cancel question, "select one", "not itself" and the failure.
    struct Texts {
        UINT title;
        UINT cancelQuestion;
        UINT selectOne;
        UINT notItself;
        UINT failed;
    };

    explicit ReplacementScreen(const Texts& texts) : texts_(texts) {}
    ~ReplacementScreen() override;

    void SetRecordToReplace(DWORD id) { recordToReplace_ = id; }
    DWORD GetRecordToReplace() const { return recordToReplace_; }

    void CreateControls() override;
    void Layout() override {}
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
    // The list (made once by CreateControls), its column widths in pixels, its selection.
    virtual CeGridView* MakeGrid() = 0;
    virtual std::vector<int> ColumnWidths() const = 0;
    virtual DWORD SelectedId() const = 0;
    virtual void ClearSelection() = 0;
    // Moves every reference and deletes the old record; false when that failed.
    virtual bool Replace(DWORD oldId, DWORD newId) = 0;
    // Makes the record the display state's current one.
    virtual void MakeCurrent(DWORD id) = 0;

    CeGridView* grid_ = nullptr;

private:
    Texts texts_;
    CeCompositeElement* title_ = nullptr;
    CeCompositeElement* bottom_ = nullptr;
    CeTextStyle titleText_;
    CeTextStyle titleStrip_;
    CeTextStyle bottomText_;
    CeTextStyle bottomStrip_;
    DWORD recordToReplace_ = 0;
    BYTE shown_ = 0;
};
