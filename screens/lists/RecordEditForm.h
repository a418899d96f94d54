// RecordEditForm: the base of the wallet and currency edit forms: rows of a right-aligned label
// and a framed field (a text, or a check box showing "check.gif"), laid out from the form's
// text rectangle, over a working copy of one record that the form loads and stores.
#pragma once

#include <framework/CeCompositeElement.h>
#include <framework/CeTextStyle.h>

#include <platform/types.h>

#include <vector>

class RecordEditForm : public CeCompositeElement {
public:
    RecordEditForm();

    // Loads the record of that object id into the working copy and the fields (an id not in
    // its table loads an empty record under that id).
    virtual void Load(DWORD id) = 0;
    // Ends the in-place edit, checks the fields and writes the record; false, after a message
    // and with the typed texts kept, when a check or the write failed.
    virtual bool Store() = 0;
    // A tap on the child: a text field starts the in-place edit, a check box toggles, anything
    // else lowers the input panel.
    virtual void TapChild(int index);
    // The child the edit screen starts editing when shown afresh.
    virtual int FirstField() const { return 1; }
    // The height of the form in layout units.
    virtual int Height() const = 0;

    // Lays the rows out (children made anew with empty texts when `create` is set).
    void LayoutRows(bool create);

    CeTextStyle formStyle;

protected:
    // The label text of each row, and the row whose field is a check box (-1 none).
    virtual std::vector<UINT> Labels() const = 0;
    virtual int CheckRow() const { return -1; }
    // Row pitch in layout units.
    virtual int Pitch() const { return 0; }
    // Shows or clears the check box picture of the check row.
    void ShowCheck(bool checked);

    CeTextStyle labelStyle_;
    CeTextStyle valueStyle_;
    CeTextStyle checkStyle_;
};
