// The QIF export screen driven as a user drives it: opened from the program menu, the account
// and the Actions chosen, Save with a file name typed in the dialog; checked in the file
// written, in the list shown after it and in the stored settings.
#include "lists_fixture.h"
#include "picker_taps.h"

#include <screens/reports/ChartScreenIds.h>
#include <screens/reports/QifExportScreen.h>

#include <screens/lists/PickerPopups.h>

#include <data/DataManager.h>

#include <context/DisplayState.h>

#include <platform/commdlg.h>
#include <platform/dialog.h>
#include <platform/host.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using lists_test::ListsTest;
namespace fs = std::filesystem;

class QifExportScreenTest : public ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        checking_ = AddAccount(L"Checking");
        savings_ = AddAccount(L"Savings");
        Add(Transaction(checking_, -12.5, Hours(2026, 12, 1)));
        Add(Transaction(savings_, 40.0, Hours(2026, 12, 2)));
        // One read from a file earlier (imported, flag 4), unchanged since.
        TransactionRecord imported = Transaction(savings_, 7.25, Hours(2026, 11, 2));
        imported.flags = 4;
        Add(imported);
        // No account chosen on a QIF screen yet in this run (the display state outlives a test).
        g_DisplayState.SetQifAccountId(0);
        Command(32775);
        ASSERT_EQ(CurrentScreen(), kQifExportScreen);
    }

    static QifExportScreen& Screen() { return *ScreenOf<QifExportScreen>(kQifExportScreen); }
    static int Listed() { return g_DataManager.transactions.GetFilteredCount(); }

    // Save with that file name typed into the dialog.
    static void SaveAs(const wchar_t* name) {
        platform::test::AnswerDialog({{{platform::kFileNameField, name}}, IDOK});
        Command(32837);
    }

    static std::string Written(const char* name) {
        std::ifstream file(platform::DeviceFolder() / "My Documents" / name, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    static void Choose(int child, UINT answer) {
        platform::test::AnswerPopupMenu(answer);
        TapElement(*Screen().Form()->GetChild(child));
    }

    AccountRecord checking_;
    AccountRecord savings_;
};

TEST_F(QifExportScreenTest, AllAccountsAreExportedAndModifiedOnlyThenHasNothingLeft) {
    EXPECT_EQ(Listed(), 2) << "the two created on the handheld";
    SaveAs(L"All.QIF");
    ASSERT_FALSE(platform::test::Dialogs().empty());
    for (const auto& control : platform::test::Dialogs().back().controls) {
        if (control.id == platform::kFileNameField) {
            EXPECT_EQ(control.text, L"UQIF");
        }
    }
    const std::string text = Written("All.QIF");
    EXPECT_NE(text.find("Checking"), std::string::npos);
    EXPECT_NE(text.find("-12.50"), std::string::npos);
    EXPECT_NE(text.find("40.00"), std::string::npos);
    EXPECT_EQ(text.find("7.25"), std::string::npos) << "an imported one is no change";
    EXPECT_EQ(Listed(), 0) << "what was exported is no longer changed since the last export";

    // Modified Only a second time: nothing to export, and no dialog.
    const size_t dialogs = platform::test::Dialogs().size();
    Answer(IDOK);
    Command(32837);
    EXPECT_EQ(MessageTexts().back(),
              L"There is nothing to export. To export all, please select Export All under Actions.");
    EXPECT_EQ(platform::test::Dialogs().size(), dialogs);

    platform::test::AnswerPopupMenu(6);
    TapText(L"Actions");
    EXPECT_EQ(Screen().flagMask, kExportAll);
    EXPECT_EQ(Listed(), 1) << "the imported one; the two exported are stamped";
}

TEST_F(QifExportScreenTest, ANameTypedWithoutExtensionIsSavedAsQif) {
    SaveAs(L"Plain");
    EXPECT_NE(Written("Plain.QIF").find("Checking"), std::string::npos);
    EXPECT_FALSE(fs::exists(platform::DeviceFolder() / "My Documents" / "Plain"));
}

TEST_F(QifExportScreenTest, OneAccountChosenWithThePickerIsExportedAlone) {
    const AccountRecord* all = g_DataManager.accounts.FindById(0xFFFFFFFFu);
    ASSERT_NE(all, nullptr);
    const POINT header = CentreOf(all->name);
    platform::test::Tap(header.x, header.y);
    TapPickerRowWhenShown(24, L"Savings");
    platform::test::PumpUntilIdle();
    EXPECT_EQ(Screen().account, savings_.objectId);
    EXPECT_EQ(Listed(), 1);
    SaveAs(L"Savings.QIF");
    const std::string text = Written("Savings.QIF");
    EXPECT_NE(text.find("40.00"), std::string::npos);
    EXPECT_EQ(text.find("-12.50"), std::string::npos);
}

TEST_F(QifExportScreenTest, TheFormatsAreStoredAsChosen) {
    Choose(QifExportOptionsForm::kNumberValue, 1);
    EXPECT_EQ(Setting(L"QIFNumFormat"), 1u);
    Choose(QifExportOptionsForm::kDateArrow, 3);
    EXPECT_EQ(Setting(L"QIFDate"), 3u);
    EXPECT_TRUE(platform::test::FindDrawnText(L"Year/Month/Day").has_value());
}

}  // namespace
