// The open and save dialogs, answered through the test hooks and driven by taps.
#include "file_dialog_fixture.h"

#include <platform/commdlg.h>
#include <platform/dialog.h>
#include <platform/errors.h>
#include <platform/host.h>
#include <platform/messages.h>
#include <platform/input.h>
#include <platform/process.h>
#include <platform/rect.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>
#include <platform/utf16.h>
#include <platform/window.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

using platform::test::AnswerDialog;
using platform::test::AnswerMessageBox;

class FileDialogTest : public FileDialogFixture {
protected:
    // "Backups/inner.qif" gives the Backups folder a file that a tap can pick.
    void SetUp() override { Prepare({"b.qif", "A.QIF", "notes.txt", "Backups/inner.qif"}); }

    std::wstring ControlText(int id) const {
        // Looks only at the last recorded dialog. "(none)" makes a missing control show up plainly
        // in a failure message.
        const auto& controls = platform::test::Dialogs().back().controls;
        auto it = std::find_if(controls.begin(), controls.end(), [&](const auto& c) { return c.id == id; });
        return it == controls.end() ? L"(none)" : it->text;
    }
};

TEST_F(FileDialogTest, OpenAnsweredWithAName) {
    // The queued answer fills the name field and presses OK. The lower-case name resolves to the
    // spelling on disk, "A.QIF".
    AnswerDialog({{{platform::kFileNameField, L"a.qif"}}, IDOK});
    ASSERT_TRUE(GetOpenFileNameW(&ofn_));
    EXPECT_STREQ(file_, L"\\My Documents\\A.QIF");
    EXPECT_EQ(ofn_.nFilterIndex, 1u);
    ASSERT_EQ(platform::test::Dialogs().size(), 1u);
    EXPECT_EQ(platform::test::Dialogs()[0].title, L"Open");
    // The recorded controls hold what the dialog first showed: the record's initial buffer, the
    // folder without its trailing separator, and the first filter's description.
    EXPECT_EQ(ControlText(platform::kFileNameField), L"UQIF") << "the name shown at first";
    EXPECT_EQ(ControlText(platform::kFileFolderText), L"\\My Documents");
    EXPECT_EQ(ControlText(platform::kFileTypeButton), L"QIF File (*.QIF)");
}

TEST_F(FileDialogTest, CancelLeavesTheRecord) {
    // lpstrTitle replaces the default caption. Cancelling returns false with extended error 0,
    // which tells it apart from a failure, and leaves the buffer untouched.
    ofn_.lpstrTitle = L"Restore Database";
    AnswerDialog({{{platform::kFileNameField, L"A.QIF"}}, IDCANCEL});
    EXPECT_FALSE(GetOpenFileNameW(&ofn_));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_STREQ(file_, L"UQIF");
    EXPECT_EQ(platform::test::Dialogs()[0].title, L"Restore Database");
}

TEST_F(FileDialogTest, OpenRefusesAFileThatIsNotThere) {
    AnswerDialog({{{platform::kFileNameField, L"missing.qif"}}, IDOK});
    // The missing name brings up a message box instead of closing the dialog. Its caption is the
    // dialog's title, and the queued Escape then ends the dialog with false.
    AnswerMessageBox(IDOK);
    platform::test::PressKey(VK_ESCAPE);  // the dialog stays: the user gives up
    EXPECT_FALSE(GetOpenFileNameW(&ofn_));
    ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(platform::test::MessageBoxes()[0].text, L"\"missing.qif\" was not found. Check the file name and try again.");
    EXPECT_EQ(platform::test::MessageBoxes()[0].caption, L"Open");
}

TEST_F(FileDialogTest, SaveAsksBeforeReplacing) {
    AnswerDialog({{{platform::kFileNameField, L"A.QIF"}}, IDOK});
    // Answering No to the replace question keeps the dialog open, so Escape is needed to end it,
    // and the record's buffer keeps "UQIF".
    AnswerMessageBox(IDNO);
    platform::test::PressKey(VK_ESCAPE);
    EXPECT_FALSE(GetSaveFileNameW(&ofn_));
    EXPECT_STREQ(file_, L"UQIF");

    AnswerDialog({{{platform::kFileNameField, L"A.QIF"}}, IDOK});
    AnswerMessageBox(IDYES);
    EXPECT_TRUE(GetSaveFileNameW(&ofn_));
    EXPECT_STREQ(file_, L"\\My Documents\\A.QIF");
    // The count is two because the No round and the Yes round each asked once. The third save
    // below adds none, since "Pursa Backup.UQIF" is new.
    ASSERT_EQ(platform::test::MessageBoxes().size(), 2u);
    EXPECT_EQ(platform::test::MessageBoxes()[1].text, L"\"A.QIF\" already exists. Do you want to replace it?");
    EXPECT_EQ(platform::test::MessageBoxes()[1].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));

    AnswerDialog({{{platform::kFileNameField, L"Pursa Backup"}}, IDOK});
    EXPECT_TRUE(GetSaveFileNameW(&ofn_)) << "a new file, though the flags say it must exist";
    EXPECT_STREQ(file_, L"\\My Documents\\Pursa Backup.UQIF");
    EXPECT_EQ(platform::test::MessageBoxes().size(), 2u);
}

TEST_F(FileDialogTest, UnusableRecords) {
    // A size of 60 is refused before any dialog is shown, whereas the fixture's 76 is accepted.
    ofn_.lStructSize = 60;
    EXPECT_FALSE(GetOpenFileNameW(&ofn_));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
    EXPECT_TRUE(platform::test::Dialogs().empty());

    ofn_.lStructSize = sizeof ofn_;
    // "\My Documents\b.qif" is 19 characters, so 12 slots are too few, and the needed 20 (with the
    // NUL) goes into the first slot.
    ofn_.nMaxFile = 12;
    AnswerDialog({{{platform::kFileNameField, L"b.qif"}}, IDOK});
    EXPECT_FALSE(GetOpenFileNameW(&ofn_));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
    EXPECT_EQ(file_[0], 20) << "the size needed";
}

// The optional outside file-dialog library is not there, wherever it is looked for.
TEST_F(FileDialogTest, TheOutsideDialogLibraryDoesNotLoad) {
    // Files carrying the library's name are placed both in the program folder and in the device's
    // Windows folder, yet loading by plain name or by full device path still fails with
    // ERROR_MOD_NOT_FOUND.
    std::ofstream(platform::ProgramFolder() / "tgetfile.so") << "not a module";
    std::ofstream(platform::DeviceFolder() / "Windows" / "tgetfile.dll") << "not a module";
    for (const wchar_t* name : {L"tgetfile.dll", L"\\Windows\\tgetfile.dll"}) {
        EXPECT_EQ(LoadLibraryW(name), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    }
}

// A tap on a text where the open dialog has drawn it inside its control `id` (the list, or a
// popup menu outside the dialog: 0), and on the middle of one of its controls.
void TapText(const wchar_t* text, int id = platform::kFileList) {
    // Deferred through test::Call, because the dialog exists only once GetOpenFileNameW runs in
    // the test body.
    platform::test::Call([text, id] {
        // With id 0 the search area covers the whole screen, as a popup menu lies outside the
        // dialog's controls.
        RECT area{0, 0, 10000, 10000};
        if (id) GetWindowRect(GetDlgItem(GetActiveWindow(), id), &area);
        const auto& drawn = platform::test::DrawnTexts();
        // Searches from the newest drawing backwards, so a row redrawn after a folder change is
        // found at its latest place. The centre test skips the same text drawn elsewhere, such as
        // in the name field.
        auto it = std::find_if(drawn.rbegin(), drawn.rend(), [&](const auto& d) {
            POINT centre{(d.rect.left + d.rect.right) / 2, (d.rect.top + d.rect.bottom) / 2};
            return d.text == text && PtInRect(&area, centre);
        });
        // This ASSERT leaves only the lambda, but it still records the failure for the test.
        ASSERT_NE(it, drawn.rend()) << platform::ToUtf8(text) << " is not shown";
        platform::test::Tap((it->rect.left + it->rect.right) / 2, (it->rect.top + it->rect.bottom) / 2);
    });
}

void TapControl(int id) {
    platform::test::Call([id] {
        RECT r;
        ASSERT_TRUE(GetWindowRect(GetDlgItem(GetActiveWindow(), id), &r));
        // Taps the centre of the control's rectangle in screen coordinates, as GetWindowRect
        // reports them.
        platform::test::Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    });
}

TEST_F(FileDialogTest, DrivenByTaps) {
    // Into Backups, then inner.qif tapped twice.
    TapText(L"Backups");
    TapText(L"inner.qif");
    TapText(L"inner.qif");
    ASSERT_TRUE(GetOpenFileNameW(&ofn_));
    EXPECT_STREQ(file_, L"\\My Documents\\Backups\\inner.qif");

    // The text files through the Type button's menu, then Up, a text file and OK.
    platform::test::ClearDrawnTexts();
    // Texts drawn by the first dialog were cleared just above, so TapText cannot match a stale
    // "notes.txt" or menu item.
    TapControl(platform::kFileTypeButton);
    TapText(L"QIF Format Text File (*.TXT)", 0);
    TapControl(platform::kFileUpButton);
    TapText(L"notes.txt");
    TapControl(IDOK);
    // The start folder is set after the taps are queued. This still works because the taps run
    // only once the dialog is shown, and Up then leads from Backups to "\My Documents".
    ofn_.lpstrInitialDir = L"\\My Documents\\Backups";
    ASSERT_TRUE(GetOpenFileNameW(&ofn_));
    EXPECT_STREQ(file_, L"\\My Documents\\notes.txt");
    EXPECT_EQ(ofn_.nFilterIndex, 2u);
    // Were "b.qif" drawn, the listing of "\My Documents" would not have used the text filter
    // chosen from the menu.
    EXPECT_FALSE(platform::test::FindDrawnText(L"b.qif")) << "QIF files are not listed";
    ASSERT_EQ(platform::test::PopupMenus().size(), 1u);
    // The menu lists one item per filter of the record, so there are two.
    EXPECT_EQ(platform::test::PopupMenus()[0].items.size(), 2u);
}

}  // namespace
