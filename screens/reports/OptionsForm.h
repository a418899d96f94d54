// OptionsForm: the pane of the options screen that shows and stores the program's settings:
// the start-up password prompt, the two QIF formats, the language of the user interface and
// where the finance databases live (the object store or a database volume file). LoadSettings
// fills it from the settings, the Set... operations show a choice made in a menu, Save writes
// the settings back and, when the place changed, copies the data there, deletes the old place
// on request and ends the program.
//
// A database move is safe: the data is copied first and only a successful copy lets the new
// place be stored and the old one be deleted; only the place this run opened is ever deleted,
// never the new target nor a file the settings merely name; in the not-found mode (nothing
// open) nothing is copied or deleted.
#pragma once

#include "screens/reports/SettingsRows.h"

#include <foundation/CeString.h>
#include <framework/CeCompositeElement.h>
#include <framework/CeTextStyle.h>
#include <platform/types.h>

class CeRegKey;

namespace platform {
class BulkWrite;
}

// The id of the built-in language in the language menu: not 0, which a dismissed menu returns.
inline constexpr UINT kBuiltInLanguageItem = 0x7FFF;

class OptionsForm : public CeCompositeElement {
public:
    // Children, by index.
    enum Child : int {
        kSecurityLabel = 0, kSecurityValue = 1, kDateLabel = 2, kDateValue = 3, kNumberLabel = 4,
        kNumberValue = 5, kLocationLabel = 6, kLocationValue = 7, kFileLabel = 8, kFileValue = 9,
        kLanguageLabel = 10, kLanguageValue = 11, kSecurityArrow = 13, kDateArrow = 14, kNumberArrow = 15,
        kLocationArrow = 16, kLanguageArrow = 17, kChildCount = 18
    };

    OptionsForm();
    ~OptionsForm() override;

    // With `rebuild` set, eighteen fresh children; then texts and places of every row.
    void BuildChildren(int count, bool rebuild);
    // The form's layout: takes the "Browse..." button (the screen manager's button window) into
    // the form's panel and shows it beside the file row when the location is a file; the form
    // is always repainted.
    void Layout(bool repaint = false) override;
    // Reads the settings into the form and fills the language menu from the language files.
    void LoadSettings();
    void SetSecurity(int n);
    void SetDateFormat(int n);
    void SetNumberFormat(int n);
    void SetLocation(int n);
    void SetLanguage(int position);
    // Validates and writes the settings, moves the data when the place changed, and ends the
    // program or goes back. False when it was refused with the screen kept (no file chosen, a
    // file that cannot be the data's, a copy that failed or was declined, settings the device's
    // store does not take), said to the user, and then no setting is written, whatever the
    // store does later, and no new data file it made is left. A file name is refused for what a
    // command line refuses in one before anything is asked; a store that another program holds
    // is waited for once.
    bool Save();

    // The language position of a language menu command: kBuiltInLanguageItem is 0, a file's
    // command its position; -1 for none (a dismissed menu).
    static int LanguagePosition(UINT command);

    BYTE notFoundMode = 0;
    int security = 2;
    int dateFormat = 1;
    int numberFormat = 2;
    int location = 1;
    int language = 0;

private:
    // Places the button and the file row for the location (2: shown, else hidden).
    void ShowFileRow(bool shown);
    // Deletes the place this run opened (its databases, its volume file), after its data was
    // copied elsewhere; never `keep`. A volume file that cannot be deleted is said.
    void DeleteLivePlace(const CeString& keep);
    // Writes the settings the form shows ("Language" from `newLanguage`, where the language
    // files are known by `appPath`; "LocType" and "DB File" from `newLocation` and `newFile`) in
    // `settings`, a bulk write begun on the device's store, and commits it: 0 when all of them
    // are stored, else the first refusal (a negative error), and then none of them is, nor
    // anything else written in `settings`.
    LONG StoreSettings(platform::BulkWrite& settings, CeRegKey& key, const CeString& appPath,
                       const CeString& newLanguage, DWORD newLocation, const CeString& newFile);

    CeTextStyle formStyle_;
    SettingsRowStyles rows_;
    CeTextStyle fileStyle_;
    CeRect fileLabelBounds_;
    CeRect fileValueBounds_;
};
