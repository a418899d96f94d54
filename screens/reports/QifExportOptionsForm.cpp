#include "screens/reports/QifExportOptionsForm.h"

#include <app/AppContext.h>

#include <context/DisplayState.h>

#include <data/FinanceDatabase.h>

#include <foundation/CeRegKey.h>

QifExportOptionsForm::QifExportOptionsForm() {
    formStyle_.font = g_AppContext.GetFontSet().GetFont(5);
    formStyle_.shape = kShapeOutline;
    formStyle_.opaque = 0;
    style = &formStyle_;
}

QifExportOptionsForm::~QifExportOptionsForm() = default;

void QifExportOptionsForm::BuildChildren(int, bool rebuild) {
    if (rebuild || GetChildCount() < 7) SetChildCount(7, true);
    const LONG s = g_DisplayState.displayScale;
    const LONG top = textRect.top + 4;
    PlaceSettingsRow(*this, rows_, kDateLabel, kDateValue, kDateArrow, 33421, top);
    PlaceSettingsRow(*this, rows_, kNumberLabel, kNumberValue, kNumberArrow, 33423, top + 17 * s);
    GetChild(4)->visible = 0;
}

void QifExportOptionsForm::LoadSettings() {
    CeRegKey key(1);
    key.Create(HKEY_CURRENT_USER, kSettingsKey, nullptr);
    DWORD value = 2;
    key.QueryDword(L"QIFNumFormat", &value);
    SetNumberFormat(value == 1 ? 1 : 2);
    value = 1;
    key.QueryDword(L"QIFDate", &value);
    SetDateFormat(static_cast<int>(value));
    key.Close();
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
    CeRegKey key(1);
    key.Create(HKEY_CURRENT_USER, kSettingsKey, nullptr);
    if (const DWORD form = ShownQifNumberForm(*GetChild(kNumberValue))) key.SetDword(L"QIFNumFormat", form);
    key.SetDword(L"QIFDate", ShownQifDateOrder(*GetChild(kDateValue)));
    key.Close();
}
