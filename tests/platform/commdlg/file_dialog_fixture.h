// The fixture of the open and save dialogs' tests: "\My Documents" with the folders "Backups" and
// "archive" and the files a test names, and a record asking for a QIF file there.
#pragma once

#include <platform/commdlg.h>
#include <platform/host.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>

inline constexpr wchar_t kQifFilter[] = L"QIF File (*.QIF)\0*.QIF\0QIF Format Text File (*.TXT)\0*.TXT\0";

class FileDialogFixture : public ::testing::Test {
protected:
    // Makes the folders and `files` (paths below "\My Documents") and fills the record.
    void Prepare(std::initializer_list<const char*> files) {
        std::filesystem::path documents = platform::DeviceFolder() / "My Documents";
        std::filesystem::create_directory(documents / "Backups");
        std::filesystem::create_directory(documents / "archive");
        for (const char* name : files) std::ofstream(documents / name) << "x";
        ofn_.lStructSize = 76;
        ofn_.lpstrFilter = kQifFilter;
        ofn_.lpstrFile = file_;
        ofn_.nMaxFile = 256;
        ofn_.lpstrInitialDir = L"\\My Documents\\";
        ofn_.Flags = 0x1006;
        ofn_.lpstrDefExt = L"UQIF";
    }

    wchar_t file_[256] = L"UQIF";
    OPENFILENAMEW ofn_{};
};
