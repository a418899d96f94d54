// WorkingCopyGrid: the base of the balance alert and exchange rate grids, which edit a working
// copy of a table in place. One grid row per record under a header row; the row after the last
// record starts a new record; the rows below it are drawn in the grey "past the end" colours.
// A column shows a text (tapping it does nothing), a drop arrow (tapping it opens a picker for
// the text column to its left) or an amount (tapping it runs the calculator on the cell, whose
// result, written in the grid's number format, is read as written in every locale). A picker
// or calculator the program ended, and a result that is no number, change nothing. Nothing
// reaches the data manager until the owner saves the copy.
#pragma once

#include <framework/CeBitmap.h>
#include <framework/CeGridView.h>
#include <framework/CeTextStyle.h>

#include <foundation/CeString.h>

#include <platform/types.h>

#include <vector>

class WorkingCopyGrid : public CeGridView {
public:
    enum ColumnKind { kTextColumn, kArrowColumn, kAmountColumn };

    explicit WorkingCopyGrid(std::vector<ColumnKind> kinds);

    // Without keepSelection the selection is cleared and the list scrolled to its top; the
    // scroll bar is placed when the records and the new-record row do not fit; the rows are
    // filled (and with keepSelection redrawn).
    void Layout(bool keepSelection = false) override;
    // The base's rectangles, the drop-arrow picture, the header texts, frame window 4 of the
    // screen manager as the scroll bar; the grid listens to itself.
    void ResetCellRects() override;
    void FillRows() override;
    void StyleRow(int row) override;
    void OnSelectionChanged() override {}
    // A tap on an arrow or amount cell of a record or of the new-record row (see above). Taps on
    // the header, on text cells and below the new-record row do nothing.
    bool OnActivate(WPARAM keyFlags, int x, int y, CeElement* element) override;

    // The records of the working copy.
    virtual int RecordCount() const = 0;
    // Removes the selected record (nothing for none or the new-record row), empties the copy.
    void RemoveSelected();
    void RemoveAll();
    // Ends the calculator and the currency picker by the program: a relayout, a save or
    // leaving the screen must not leave either open (the edits made before stay).
    void EndEditsByProgram();

protected:
    virtual UINT HeaderText(int column) const = 0;
    virtual CeString CellText(int record, int column) = 0;
    // The arrow cell of `column` was tapped on that record (the record count: the new-record
    // row); `arrow` and `text` are the arrow cell and the text cell to its left.
    virtual void Pick(int record, int column, CeElement* arrow, CeElement* text) = 0;
    // The amount typed for that record and column (the record count: the new-record row).
    virtual void SetAmount(int record, int column, double value) = 0;
    // The printf format the calculator writes its result in.
    virtual const wchar_t* AmountFormat() const = 0;
    virtual void RemoveRecord(int record) = 0;
    virtual void RemoveRecords() = 0;
    // Called after every change of the copy's rows.
    virtual void OnRowsChanged() {}

    // After a record was appended: the selection on the last record, the rows laid out again.
    void SelectLastRecord();
    // Runs the currency picker next to the arrow cell (or the text cell); the chosen currency's
    // stored id, or 0 when the run was no choice or the currency is gone.
    static DWORD PickCurrency(CeElement* arrow, CeElement* text);

    CeBitmap arrowPicture_;

private:
    bool IsPastEnd(int row) const { return row > RecordCount() + 1; }
    // Runs the calculator on the cell and stores its result.
    void EditAmount(CeElement* cell, int record, int column);

    std::vector<ColumnKind> kinds_;
    CeTextStyle gridStyle_;
    CeTextStyle headerStyle_;
    CeTextStyle headerRightStyle_;
    CeTextStyle headerArrowStyle_;
    CeTextStyle liveStyles_[2];
    CeTextStyle liveRightStyles_[2];
    CeTextStyle selectedStyle_;
    CeTextStyle selectedRightStyle_;
    CeTextStyle pastStyles_[2];
    CeTextStyle pastRightStyles_[2];
    CeTextStyle arrowStyle_;
};
