/*
 * Lays out the two QIF settings rows, date order and number form, and keeps each choice both in
 * its value child and in the dateFormat and numberFormat fields. LoadSettings reads the stored
 * choice through the two setters, and StoreFormats writes back what the value children show, so a
 * setter has to run before StoreFormats.
 */
#include "screens/reports/QifExportOptionsForm.h"

#include <context/DisplayState.h>
#include <context/StringIds.h>

QifExportOptionsForm::QifExportOptionsForm() {
    formStyle_ = MakeOptionsFormStyle();
    style = &formStyle_;
}

QifExportOptionsForm::~QifExportOptionsForm() = default;

void QifExportOptionsForm::BuildChildren(int, bool rebuild) {
    // Seven children cover the six row slots of the Child enum plus index 4, which belongs to
    // neither row and is hidden after the rows are placed.
    if (rebuild || GetChildCount() < 7) SetChildCount(7, true);
    const LONG s = g_DisplayState.displayScale;
    const LONG top = textRect.top + 4;
    PlaceSettingsRow(*this, rows_, kDateLabel, kDateValue, kDateArrow, kTextQifDateFormat, top);
    PlaceSettingsRow(*this, rows_, kNumberLabel, kNumberValue, kNumberArrow, kTextQifNumFormat, top + 17 * s);
    GetChild(4)->visible = 0;
}

void QifExportOptionsForm::LoadSettings() {
    const QifFormatChoice stored = ReadQifFormatChoice();
    SetNumberFormat(stored.numberForm);
    SetDateFormat(stored.dateOrder);
}

void QifExportOptionsForm::SetDateFormat(int n) {
    ShowQifDateOrder(*GetChild(kDateValue), n);
    dateFormat = n;
}

void QifExportOptionsForm::SetNumberFormat(int n) {
    ShowQifNumberForm(*GetChild(kNumberValue), n);
    numberFormat = n;
}

void QifExportOptionsForm::StoreFormats() {
    StoreQifFormatChoice(*GetChild(kDateValue), *GetChild(kNumberValue));
}
