// AboutDialog: the program's icon, name and version (from the program file's version
// resource) on dialog 100, full screen with the OK button in the title bar and a menu bar of
// its own that shows only Cancel.
#pragma once

#include <framework/CeMenuBar.h>
#include <framework/CeScrollDialog.h>

#include <foundation/CeString.h>

class AboutDialog : public CeScrollDialog {
public:
    static constexpr UINT kTemplate = 100;
    static constexpr int kVersionLine = 1002;

    AboutDialog();
    // Deletes the menu bar.
    ~AboutDialog() override;

    // The base's initialisation and the translation of the controls; the menu bar with the
    // toolbar images and tooltips, every button hidden but Cancel (and the second spacer);
    // control 1002 := "Version " and the file version with its commas as points and without
    // blanks, left empty when the program file has no readable version. Returns 1.
    int OnInitDialog() override;
    // Cancel (32838) ends the dialog with 0; Save (32837) is the dialog's OK.
    LRESULT OnCommand(WPARAM wParam, LPARAM lParam, bool& handled) override;

    // "2, 1, 0, 0" as the About box shows it: "2.1.0.0".
    static CeString FormatVersion(const wchar_t* fileVersion);
    // The program file's version as the About box shows it; empty when the file has no
    // readable version.
    static CeString ProgramVersion();

private:
    CeMenuBar* menuBar_ = nullptr;
};
