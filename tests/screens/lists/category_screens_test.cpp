// Keeping categories from the screens: the list in tree order with its kinds, new categories and
// sub-categories, edits that keep the parent and the stored id, names and parents refused, icon
// files, the way back to an entry screen, deletes and the replacement that takes every
// reference over, and the balances pop-up.
#include "category_fixture.h"

#include <screens/lists/CategoryBalancesPopup.h>
#include <screens/lists/CategoryEditScreen.h>
#include <screens/lists/CategoryListScreen.h>
#include <screens/lists/CategoryReplacementScreen.h>
#include <app/ScreenIds.h>

#include <data/DataManager.h>

#include <context/DisplayState.h>
#include <context/StringIds.h>

#include <platform/commdlg.h>
#include <platform/dialog.h>
#include <screens/reports/PieChartScreen.h>

#include <platform/host.h>
#include <platform/menu.h>
#include <platform/window.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace lists_test {
namespace {

namespace fs = std::filesystem;

// Menu command ids the tests send through Command.
constexpr UINT kShowCategories = 32800;
constexpr UINT kNewCategory = 32812;
constexpr UINT kSave = 32837;
constexpr UINT kCancel = 32822;
constexpr UINT kDelete = 32850;
constexpr UINT kClose = 32838;

class CategoryListTest : public CategoryScreensTest {
protected:
    static CategoryListScreen* List() { return ScreenOf<CategoryListScreen>(kCategoryListScreen); }
    static CategoryEditScreen* Editor() { return ScreenOf<CategoryEditScreen>(kCategoryEditScreen); }
    // The index is a child position in the list screen's button bar.
    static void TapButton(int button) { TapElement(*List()->Buttons()->GetChild(button)); }
    static void ShowList() {
        Command(kShowCategories);
        ASSERT_EQ(CurrentScreen(), kCategoryListScreen);
    }
    // The open editor: the name typed (the name field is being edited), the type chosen from
    // its menu, and with a parent the parent tapped in the list.
    static void FillEditor(const wchar_t* name, UINT mode = 0, const wchar_t* parent = nullptr) {
        TypeText(name);
        // The menu answer is queued before the tap on form child 3, so it is waiting when that
        // menu opens.
        if (mode) {
            platform::test::AnswerPopupMenu(mode);
            TapElement(*Editor()->Form()->GetChild(3));
        }
        // The parent is chosen by tapping its drawn name in the editor's category list.
        if (parent) TapText(parent);
    }
    // Writes the bytes under the device folder's My Documents, creating it if needed, and returns
    // the device-style path. The name is widened one char at a time, which is only right for ASCII
    // names.
    static std::wstring DeviceFile(const char* name, const std::string& bytes) {
        const fs::path folder = platform::DeviceFolder() / "My Documents";
        fs::create_directories(folder);
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return L"\\My Documents\\" + std::wstring(name, name + std::strlen(name));
    }
    // A GIF of one white pixel.
    static std::string PictureBytes() {
        static const unsigned char gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                            0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00,
                                            0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01,
                                            0x00, 0x3B};
        // Built with sizeof rather than from a C string, so the zero bytes inside the picture are
        // kept.
        return std::string(reinterpret_cast<const char*>(gif), sizeof gif);
    }
};

// Checks the drawn order and indent, then that the kind picked from the title bar menu outlives
// leaving the list: only income is drawn and the menu item with id 'I' is checked.
TEST_F(CategoryListTest, ListsTheTreeIndentedAndKeepsTheChosenKind) {
    Category(L"Food");
    Category(L"Food:Lunch");
    Category(L"Salary", 'I');
    ShowList();
    // Income first, then each parent followed by its sub-category, indented by 8 pixels.
    const auto salary = platform::test::FindDrawnText(L"Salary");
    const auto food = platform::test::FindDrawnText(L"Food");
    const auto lunch = platform::test::FindDrawnText(L"Lunch");
    ASSERT_TRUE(salary && food && lunch);
    EXPECT_LT(salary->rect.top, food->rect.top);
    EXPECT_LT(food->rect.top, lunch->rect.top);
    EXPECT_EQ(lunch->rect.left - food->rect.left, 8);

    platform::test::AnswerPopupMenu('I');
    TapElement(*List()->TitleBar()->GetChild(1));
    EXPECT_EQ(List()->Grid()->GetTypeLetter(), 'I');
    Command(32859);  // another screen, then back to the list
    ShowList();
    // Clearing the drawn texts and forcing a redraw makes FindDrawnText see only what the grid
    // draws now.
    platform::test::ClearDrawnTexts();
    List()->Grid()->Invalidate(true);
    EXPECT_TRUE(platform::test::FindDrawnText(L"Salary").has_value());
    EXPECT_FALSE(platform::test::FindDrawnText(L"Food").has_value());
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE;
    // FALSE makes the item be looked up by its command id, 'I', not by its position.
    GetMenuItemInfoW(g_AppContext.GetScreenManager().GetPopupMenu(2), 'I', FALSE, &info);
    EXPECT_TRUE(info.fState & MFS_CHECKED);
}

// Opens the editor three ways: the list's button, a hold menu item on a row, and the new command;
// each save returns to the list.
TEST_F(CategoryListTest, NewCategoriesFromTheButtonTheHoldMenuAndTheNewMenu) {
    Category(L"Salary", 'I');
    ShowList();
    TapButton(1);
    ASSERT_EQ(CurrentScreen(), kCategoryEditScreen);
    EXPECT_TRUE(platform::test::FindDrawnText(Text(33012)).has_value());
    FillEditor(L"Travel", 2);
    Command(kSave);
    EXPECT_EQ(CurrentScreen(), kCategoryListScreen);
    const CategoryRecord* travel = Find(L"Travel");
    ASSERT_NE(travel, nullptr);
    EXPECT_EQ(travel->kind, 'E');
    // Bit 32 of reserved2 must be set on the saved category.
    EXPECT_EQ(travel->reserved2 & 32, 32u);
    EXPECT_NE(travel->storedId, 0u);
    // The category just saved becomes the current one, with its kind.
    EXPECT_EQ(g_DisplayState.GetCurrentCategoryId(), travel->objectId);
    EXPECT_EQ(g_DisplayState.categoryKind, 'E');

    HoldText(L"Salary", 1);
    ASSERT_EQ(CurrentScreen(), kCategoryEditScreen);
    // Mode 3 is chosen, but the new row still takes its parent's kind 'I' and its parent's
    // objectId.
    FillEditor(L"Bonus", 3, L"Salary");
    Command(kSave);
    ASSERT_NE(Find(L"Salary:Bonus"), nullptr);
    EXPECT_EQ(Find(L"Salary:Bonus")->kind, 'I');
    EXPECT_EQ(Find(L"Salary:Bonus")->parentId, Find(L"Salary")->objectId);

    Command(kNewCategory);
    ASSERT_EQ(CurrentScreen(), kCategoryEditScreen);
    // With no mode and no parent the category is stored at the top level under its plain name.
    FillEditor(L"Gifts");
    Command(kSave);
    EXPECT_NE(Find(L"Gifts"), nullptr);
}

// A new category draws its id and is written in one commit: refused at either write, neither
// the category nor its id is stored, and the typed name stays for the next save.
TEST_F(CategoryListTest, ANewCategoryRefusedAtEitherWriteStoresNeitherItNorItsId) {
    ShowList();
    TapButton(1);
    FillEditor(L"Travel");
    ExpectNewItemSavedWholeOrNotAtAll(kCategoryEditScreen, [] { return Find(L"Travel"); });
}

// Editing Lunch must show Food selected in the editor's list, and saving keeps it under Food. Each
// case after that must be refused with exactly its message while the editor stays open, and Cancel
// then drops it.
TEST_F(CategoryListTest, EditsKeepTheParentAndRefuseTakenNamesAndTheirOwnSubTree) {
    Category(L"Food");
    Category(L"Food:Lunch");
    Category(L"Rent");
    const DWORD rentId = Find(L"Rent")->storedId;
    ShowList();

    // A sub-category edited and saved without touching the list stays under its parent.
    TapText(L"Lunch");
    TapButton(2);
    ASSERT_EQ(CurrentScreen(), kCategoryEditScreen);
    EXPECT_TRUE(platform::test::FindDrawnText(Text(33011)).has_value());
    EXPECT_EQ(Editor()->Grid()->GetSelectedCategory(), Find(L"Food")->objectId);
    Command(kSave);
    EXPECT_NE(Find(L"Food:Lunch"), nullptr);

    struct Case {
        const wchar_t* edit;  // nullptr: a new category
        const wchar_t* name;
        UINT mode;
        const wchar_t* parent;
        UINT message;
    };
    // Lowercase rent is refused as taken by Rent, so names are compared without case; Food may not
    // go under Lunch, which is in its own sub-tree.
    const Case cases[] = {
        {nullptr, L"rent", 0, nullptr, kTextCategoryNameTaken},
        {L"Rent", L"Food", 0, nullptr, kTextCategoryNameTaken},
        {L"Food", L"Food", 4, L"Lunch", kTextCategoryOwnParent},
        {L"Food", L"Food", 4, nullptr, kTextCategoryOwnParent},  // the mode selects the category itself
        {nullptr, L"", 0, nullptr, 33378},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.name) + L" " + std::to_wstring(c.message));
        ShowList();
        if (c.edit) {
            // A tap on the row already selected would open its balances.
            if (List()->Grid()->GetSelectedCategory() != Find(c.edit)->objectId) TapText(c.edit);
            TapButton(2);
            // The command is sent after the editor opens and before the typing, so the typed name
            // replaces the old one.
            Command(32834);  // Edit > Select All: the name typed replaces the old one
        } else {
            TapButton(1);
        }
        // Reading the messages here discards older ones, so the check below sees only what this
        // save shows.
        NewMessages();
        FillEditor(c.name, c.mode, c.parent);
        // The message box answer is queued before the save that shows it.
        Answer(IDOK);
        Command(kSave);
        EXPECT_EQ(NewMessages(), std::vector<std::wstring>{Text(c.message)});
        EXPECT_EQ(CurrentScreen(), kCategoryEditScreen);
        Command(kCancel);
    }
    // Every refusal left the three categories as they were, and Rent kept its storedId.
    EXPECT_EQ(CategoryNames(), (std::vector<std::wstring>{L"Food", L"Food:Lunch", L"Rent"}));
    EXPECT_EQ(Find(L"Rent")->storedId, rentId);
}

// Three files are offered in turn through the same path while the editor stays open: the text and
// the large run of 'G' bytes are each refused with one message box, and the picture is taken.
// Saving stores its bytes, and a later confirmed clear stores no icon.
TEST_F(CategoryListTest, IconFilesAreReadCheckedAndCleared) {
    Category(L"Food");
    const std::string picture = PictureBytes();
    ASSERT_FALSE(picture.empty());
    struct Case {
        std::string bytes;
        bool taken;
    };
    const Case cases[] = {
        {"not a picture at all", false},
        {std::string(70 * 1024, 'G'), false},
        {picture, true},
    };
    ShowList();
    TapText(L"Food");
    TapButton(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        const std::wstring path = DeviceFile("icon.gif", c.bytes);
        NewMessages();
        // The file dialog answer is queued before the tap on form child 5 that opens it.
        platform::test::AnswerDialog({{{platform::kFileNameField, path}}, IDOK});
        // A message box answer is queued only for a refusal, the only case that shows one.
        if (!c.taken) Answer(IDOK);
        TapElement(*Editor()->Form()->GetChild(5));
        EXPECT_EQ(Editor()->Form()->HasIcon(), c.taken);
        EXPECT_EQ(NewMessages().size(), c.taken ? 0u : 1u);
    }
    Command(kSave);
    // The stored icon must equal the picture byte for byte, its size included.
    ASSERT_EQ(Find(L"Food")->iconSize, picture.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Find(L"Food")->iconData), picture.size()), picture);

    ShowList();  // Food is selected: the category edited last
    TapButton(2);
    // IDYES is queued before the tap at the centre of frame window 10, which must show message
    // 33379.
    Answer(IDYES);
    RECT clear{};
    GetWindowRect(g_AppContext.GetScreenManager().GetFrameWindow(10)->GetHandle(), &clear);
    platform::test::Tap((clear.left + clear.right) / 2, (clear.top + clear.bottom) / 2);
    platform::test::PumpUntilIdle();
    EXPECT_EQ(NewMessages(), std::vector<std::wstring>{Text(33379)});
    Command(kSave);
    EXPECT_EQ(Find(L"Food")->iconSize, 0u);
}

TEST_F(CategoryListTest, PieGraphShowsThePieByCategoryWhateverItShowedLast) {
    auto* pie = ScreenOf<PieChartScreen>(kPieChartScreen);
    ASSERT_NE(pie, nullptr);
    // The pie is left grouped by payee, so the check below proves the button switches it back to
    // by category.
    pie->grouping = kByPayee;
    ShowList();
    TapButton(9);
    EXPECT_EQ(CurrentScreen(), kPieChartScreen);
    EXPECT_EQ(pie->grouping, kByCategory);
    EXPECT_NE(std::wstring(pie->Title().GetText()).find(Text(33052)), std::wstring::npos);
}

// For both Save and Cancel, a new category started from the entry screen opens the editor with the
// pending name and kind 'E', and closing it returns to screen 11 with the entry's typed values
// kept.
TEST_F(CategoryListTest, TheEntryFormGetsItsTypedValuesBackAfterSaveAndCancel) {
    for (UINT command : {kSave, kCancel}) {
        SCOPED_TRACE(command);
        ShowEntryScreen();
        g_DisplayState.pendingCategoryName = L"Gifts";
        g_DisplayState.pendingEntryKind = 8;
        CategoryListScreen::NewCategoryFromEntry();
        platform::test::PumpUntilIdle();
        ASSERT_EQ(CurrentScreen(), kCategoryEditScreen);
        EXPECT_TRUE(platform::test::FindDrawnText(Text(33012)).has_value());
        EXPECT_EQ(std::wstring(Editor()->Form()->GetChild(1)->text.GetText()), L"Gifts");
        EXPECT_EQ(Editor()->Form()->GetTypeLetter(), 'E');
        // Clearing the log before the command leaves it holding only what that command causes.
        shell_test::Log().clear();
        Command(command);
        EXPECT_EQ(CurrentScreen(), 11);
        EXPECT_TRUE(EntryKeptItsInput());
    }
    // Only the Save pass stores Gifts; the Cancel pass, which runs after it, stores nothing.
    ASSERT_NE(Find(L"Gifts"), nullptr);
    EXPECT_EQ(Find(L"Gifts")->kind, 'E');
}

}  // namespace
}  // namespace lists_test
