// QifExportOptionsForm: the two QIF settings under the export list, "QIFDate" and
// "QIFNumFormat"; a choice made in their menus is stored at once (StoreFormats).
#pragma once

#include "screens/reports/SettingsRows.h"

#include <framework/CeCompositeElement.h>
#include <framework/CeTextStyle.h>
#include <platform/types.h>

class QifExportOptionsForm : public CeCompositeElement {
public:
    enum Child : int { kDateLabel = 0, kDateValue = 1, kNumberLabel = 2, kNumberValue = 3, kDateArrow = 5, kNumberArrow = 6 };

    QifExportOptionsForm();
    ~QifExportOptionsForm() override;

    // With `rebuild` set, seven fresh children; then the two rows placed and labelled.
    void BuildChildren(int count, bool rebuild);
    // Shows the stored settings ("QIFNumFormat" 2 and "QIFDate" 1 when missing).
    void LoadSettings();
    void SetDateFormat(int n);
    void SetNumberFormat(int n);
    // Writes the two settings as the values show them.
    void StoreFormats();

    int dateFormat = 1;
    int numberFormat = 2;

private:
    CeTextStyle formStyle_;
    SettingsRowStyles rows_;
};
