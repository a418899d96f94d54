// What the open and save dialogs decide: filters, the listing, and what a typed name leads to.
#include "file_dialog_fixture.h"

#include "commdlg/file_chooser.h"

#include <platform/host.h>
#include <platform/utf16.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using platform::commdlg::DialogKind;
using platform::commdlg::FileChooser;
using Kind = FileChooser::Outcome::Kind;

// The fixture's files include "c.QLXDB", which matches neither pattern in the record's filter, so
// it must never appear in a listing. "A.QIF" and "b.qif" differ in case, which lets the tests show
// that matching and ordering ignore case.
class FileChooserTest : public FileDialogFixture {
protected:
    void SetUp() override { Prepare({"b.qif", "A.QIF", "notes.txt", "c.QLXDB"}); }

    static std::vector<std::wstring> Names(const FileChooser& chooser) {
        std::vector<std::wstring> names;
        // Folders get a trailing backslash, so that one vector comparison checks the order of the
        // entries and whether each is a folder, e.g. "Backups\" beside "A.QIF".
        for (const auto& e : chooser.Entries()) names.push_back(e.isFolder ? e.name + L"\\" : e.name);
        return names;
    }
};

// In a filter string, a description and its pattern list alternate between NUL characters, and ';'
// separates patterns. A trailing description with no pattern list ("Half a pair") yields no entry,
// and a null filter yields the single all-files entry.
TEST_F(FileChooserTest, FiltersFromTheRecord) {
    struct Case {
        const wchar_t* filter;
        std::vector<std::pair<std::wstring, std::vector<std::wstring>>> expected;
    } cases[] = {
        {kQifFilter, {{L"QIF File (*.QIF)", {L"*.QIF"}}, {L"QIF Format Text File (*.TXT)", {L"*.TXT"}}}},
        {L"Image files (*.BMP, *.GIF)\0*.BMP;*.GIF\0", {{L"Image files (*.BMP, *.GIF)", {L"*.BMP", L"*.GIF"}}}},
        {L"Pursa DB (*.QLXDB)\0*.QLXDB\0Half a pair\0", {{L"Pursa DB (*.QLXDB)", {L"*.QLXDB"}}}},
        {nullptr, {{L"All files (*.*)", {L"*.*"}}}},
    };
    for (const auto& c : cases) {
        // The literals carry embedded NULs, so ReadFilters must walk the pairs itself rather than
        // stop at the first NUL.
        auto filters = platform::commdlg::ReadFilters(c.filter);
        ASSERT_EQ(filters.size(), c.expected.size());
        for (std::size_t i = 0; i < filters.size(); ++i) {
            EXPECT_EQ(filters[i].description, c.expected[i].first);
            EXPECT_EQ(filters[i].patterns, c.expected[i].second);
        }
    }
}

TEST_F(FileChooserTest, FoldersThenMatchingFiles) {
    FileChooser chooser(ofn_, DialogKind::Open);
    EXPECT_EQ(chooser.Folder(), L"\\My Documents");
    EXPECT_EQ(chooser.InitialName(), L"UQIF");
    // Folders come first, then files, and each group is ordered ignoring case: "archive" before
    // "Backups", "A.QIF" before "b.qif".
    EXPECT_EQ(Names(chooser), (std::vector<std::wstring>{L"archive\\", L"Backups\\", L"A.QIF", L"b.qif"}));
    // SelectFilter takes a zero-based index, so 1 is the *.TXT filter. The record reports it as
    // nFilterIndex 2 once the choice is stored.
    chooser.SelectFilter(1);
    EXPECT_EQ(Names(chooser), (std::vector<std::wstring>{L"archive\\", L"Backups\\", L"notes.txt"}));

    // The folder name is matched ignoring case, but Folder() shows the spelling on disk.
    ASSERT_TRUE(chooser.OpenFolder(L"BACKUPS"));
    EXPECT_EQ(chooser.Folder(), L"\\My Documents\\Backups");
    // This fixture puts no files under Backups, and it has no subfolders, so the listing is empty.
    EXPECT_TRUE(Names(chooser).empty());
    EXPECT_FALSE(chooser.OpenFolder(L"none"));
    ASSERT_TRUE(chooser.OpenParent());
    // Two steps up from "\My Documents\Backups" reach the root, and the root has no parent.
    ASSERT_TRUE(chooser.OpenParent());
    EXPECT_EQ(chooser.Folder(), L"\\");
    EXPECT_FALSE(chooser.OpenParent());
}

// A start folder is matched ignoring case and shown without its trailing separator. A missing
// folder, a file, or a null start folder all fall back to "\My Documents".
TEST_F(FileChooserTest, TheFolderShownFirst) {
    struct Case {
        const wchar_t* initial;
        const wchar_t* shown;
    } cases[] = {
        {L"\\my documents\\backups\\", L"\\My Documents\\Backups"},
        {L"\\", L"\\"},
        {L"\\Missing\\", L"\\My Documents"},
        {L"\\My Documents\\A.QIF", L"\\My Documents"},  // a file is no folder
        {nullptr, L"\\My Documents"},
    };
    for (const auto& c : cases) {
        ofn_.lpstrInitialDir = c.initial;
        // Each case builds a new chooser from the shared record, since only the constructor reads
        // lpstrInitialDir.
        EXPECT_EQ(FileChooser(ofn_, DialogKind::Open).Folder(), c.shown);
    }
}

TEST_F(FileChooserTest, WhatATypedNameLeadsTo) {
    fs::create_directories(platform::DeviceFolder() / "Other");
    // From the table: under flags 0x1006, Open refuses a missing name, while under 0 it accepts
    // it. Save asks before replacing under 0x1006 but not under 0x1004. Names are trimmed, matched
    // ignoring case and given the spelling on disk, and '/' is read as '\'. A name with no
    // extension gets lpstrDefExt. Folder names and ".." open a folder with an empty path.
    // Wildcards, paths through missing folders, and climbing above the root are refused.
    struct Case {
        DialogKind dialog;
        DWORD flags;
        const wchar_t* typed;
        Kind kind;
        const wchar_t* path;
    } cases[] = {
        {DialogKind::Open, 0x1006, L"A.QIF", Kind::Accept, L"\\My Documents\\A.QIF"},
        {DialogKind::Open, 0x1006, L" a.qif ", Kind::Accept, L"\\My Documents\\A.QIF"},
        {DialogKind::Open, 0x1006, L"/My Documents/b.qif", Kind::Accept, L"\\My Documents\\b.qif"},
        {DialogKind::Open, 0x1006, L"missing.qif", Kind::Refuse, L""},
        {DialogKind::Open, 0x1006, L"b", Kind::Refuse, L""},  // b.UQIF does not exist
        {DialogKind::Open, 0, L"missing.qif", Kind::Accept, L"\\My Documents\\missing.qif"},
        {DialogKind::Open, 0x1006, L"backups", Kind::OpenedFolder, L""},
        {DialogKind::Open, 0x1006, L"\\Other", Kind::OpenedFolder, L""},
        {DialogKind::Open, 0x1006, L"..", Kind::OpenedFolder, L""},
        {DialogKind::Open, 0x1006, L"", Kind::Nothing, L""},
        {DialogKind::Open, 0x1006, L"*.QIF", Kind::Refuse, L""},
        {DialogKind::Open, 0x1006, L"..\\..\\etc\\passwd", Kind::Refuse, L""},
        {DialogKind::Save, 0x1006, L"\\Nowhere\\x.qif", Kind::Refuse, L""},
        {DialogKind::Save, 0x1006, L"A.QIF", Kind::AskOverwrite, L"\\My Documents\\A.QIF"},
        {DialogKind::Save, 0x1004, L"A.QIF", Kind::Accept, L"\\My Documents\\A.QIF"},
        {DialogKind::Save, 0x1006, L"Pursa Backup", Kind::Accept, L"\\My Documents\\Pursa Backup.UQIF"},
        {DialogKind::Save, 0x1006, L"new.qif", Kind::Accept, L"\\My Documents\\new.qif"},  // must-exist is for opening
    };
    for (const auto& c : cases) {
        // Labels each failure with the typed text, since the cases share one loop.
        SCOPED_TRACE(platform::ToUtf8(c.typed));
        ofn_.Flags = c.flags;
        FileChooser chooser(ofn_, c.dialog);
        FileChooser::Outcome outcome = chooser.Choose(c.typed);
        EXPECT_EQ(outcome.kind, c.kind);
        EXPECT_EQ(outcome.path, c.path);
        // Only the refusing and asking outcomes carry a message for the user. Every other kind
        // must leave it empty.
        EXPECT_EQ(outcome.message.empty(), c.kind != Kind::Refuse && c.kind != Kind::AskOverwrite);
    }
}

TEST_F(FileChooserTest, TheChoiceInTheRecord) {
    FileChooser chooser(ofn_, DialogKind::Save);
    chooser.SelectFilter(1);
    // Eight characters hold only seven plus the NUL, so the title "Export.txt" is cut to
    // "Export.".
    wchar_t title[8];
    ofn_.lpstrFileTitle = title;
    ofn_.nMaxFileTitle = 8;
    ASSERT_EQ(chooser.Store(L"\\My Documents\\Export.txt", &ofn_), 0u);
    EXPECT_STREQ(file_, L"\\My Documents\\Export.txt");
    // "\My Documents\" is 14 characters long, so the name starts at index 14, and its extension
    // starts at 14 + 7 ("Export.") = 21.
    EXPECT_EQ(ofn_.nFileOffset, 14);
    EXPECT_EQ(ofn_.nFileExtension, 21);
    EXPECT_STREQ(title, L"Export.");  // cut to its buffer
    EXPECT_EQ(ofn_.nFilterIndex, 2u);

    ASSERT_EQ(chooser.Store(L"\\No extension", &ofn_), 0u);
    // "\No extension" has no dot, so the extension offset is the path length, 1 + 12 = 13.
    EXPECT_EQ(ofn_.nFileExtension, 13) << "the end of the path";

    // The 24-character path needs 25 slots with its NUL. With only 10 slots, Store fails and
    // writes the needed size into the first slot.
    ofn_.nMaxFile = 10;
    EXPECT_EQ(chooser.Store(L"\\My Documents\\Export.txt", &ofn_), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
    EXPECT_EQ(file_[0], 25) << "the size needed";
}

}  // namespace
