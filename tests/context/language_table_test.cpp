// The language table: texts and message boxes looked up in a language file with the string table
// behind it, the file's texts put on dialogs, menus, the menu bar and tooltips, and the language
// files listed.
#include <context/LanguageTable.h>

#include <platform/dialog.h>
#include <platform/display.h>
#include <platform/host.h>
#include <platform/menu.h>
#include <platform/menubar.h>
#include <platform/messages.h>
#include <platform/process.h>
#include <platform/queue.h>
#include <platform/test/modal.h>
#include <platform/window.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Writes a language file into a folder of the program folder and returns its device path.
std::wstring WriteLanguageFile(const std::string& folder, const std::string& name, const std::string& text) {
    // The file is written in binary mode and truncated, so the CRLF line ends and odd bytes reach
    // the table exactly as given, and a file of the same name from an earlier test is replaced.
    fs::create_directories(platform::ProgramFolder() / folder);
    std::ofstream(platform::ProgramFolder() / folder / name, std::ios::binary | std::ios::trunc) << text;
    // The narrow names are widened one char at a time, which keeps only ASCII names unchanged. The
    // path is joined with backslashes under the program folder's device path.
    return std::wstring(platform::kProgramDevicePath) + L"\\" + std::wstring(folder.begin(), folder.end()) + L"\\" +
           std::wstring(name.begin(), name.end());
}

std::wstring DeviceFolder(const std::string& folder) {
    return std::wstring(platform::kProgramDevicePath) + L"\\" + std::wstring(folder.begin(), folder.end());
}

std::wstring Text(const CeString& text) { return text.GetText(); }

// Reads an item's text by command id into a 64-character buffer. An item without text, or a lookup
// that fails, leaves the buffer zeroed and returns an empty string.
std::wstring MenuText(HMENU menu, UINT command) {
    wchar_t text[64] = {};
    MENUITEMINFOW item{};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_TYPE;
    item.dwTypeData = text;
    item.cch = 64;
    GetMenuItemInfoW(menu, command, FALSE, &item);
    return text;
}

// Walks every button of the bar and returns the iString of the first one with the command. "?"
// marks a missing button, so it can't be mistaken for an empty label.
std::wstring ButtonText(HWND bar, UINT command) {
    const int count = static_cast<int>(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TBBUTTON button{};
        SendMessageW(bar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
        if (static_cast<UINT>(button.idCommand) == command) return reinterpret_cast<const wchar_t*>(button.iString);
    }
    return L"?";
}

// A toolbar of three buttons that keeps the tooltips it is given.
std::vector<std::wstring> g_tooltips;
// Counts TB_SETTOOLTIPS messages; tests zero it before the calls they count.
int g_tooltipCalls = 0;
// The fake reports three buttons. On TB_SETTOOLTIPS, wParam is the number of entries and lParam an
// array of text pointers, copied so the test can read them later; a null pointer becomes an empty
// string. All other messages go to the default procedure.
LRESULT ToolbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == TB_BUTTONCOUNT) return 3;
    if (message == TB_SETTOOLTIPS) {
        ++g_tooltipCalls;
        auto texts = reinterpret_cast<const LPCWSTR*>(lParam);
        g_tooltips.assign(wParam, L"");
        for (WPARAM i = 0; i < wParam; ++i)
            if (texts[i]) g_tooltips[i] = texts[i];
        return TRUE;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Entry 33067 is empty and 33068 holds a dword, so both test the fallback to the string table.
// Dialog entry 65535 is the 16-bit form of control id -1. The tooltips for toolbar 131 cover
// buttons 0 and 2 but not 1, and button 2's text runs past 63 characters.
const char kGerman[] =
    "[settings]\r\nlanguage=\"Deutsch\"\r\n"
    "[strings]\r\n33066=\"Konto\"\r\n33067=\"\"\r\n33068=dword:00000005\r\n"
    "[dialogs]\r\n1002=\"Version\"\r\n65535=\"Beschriftung\"\r\n"
    "[menus]\r\n32826=\"Bearbeiten\"\r\n32829=\"Ausschneiden\"\r\n7=\"Sieben\"\r\n"
    "[tooltips 131]\r\n0=\"Speichern\"\r\n2=\"Ein sehr langer Hinweis, der weit mehr als dreiundsechzig Zeichen hat\"\r\n";

class LanguageTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The display has to be running before the table opens. Open returns 0 on success.
        ASSERT_TRUE(platform::StartDisplay({1, true, 0}));
        ASSERT_EQ(table.Open(WriteLanguageFile("lang", "deutsch.lang", kGerman).c_str(), GetModuleHandleW(nullptr)), 0);
    }

    LanguageTable table;
};

}  // namespace

TEST_F(LanguageTableTest, ATextComesFromTheFileUnlessItIsEmptyOrANumber) {
    EXPECT_EQ(Text(table.GetString(33066, nullptr, true)), L"Konto");
    EXPECT_EQ(Text(table.GetString(33067, nullptr, true)), L"Cash") << "an empty value falls back";
    EXPECT_EQ(Text(table.GetString(33068, nullptr, true)), L"Credit Card") << "a number is no text";
    EXPECT_EQ(Text(table.GetString(33068, nullptr, false)), L"");
    // A length of 4 yields the three characters "Kon", so the length counts the terminating null.
    EXPECT_EQ(Text(table.GetString(33066, nullptr, true, 4)), L"Kon") << "cut to the length";
    EXPECT_EQ(Text(table.GetString(39999, nullptr, true)), L"") << "no entry anywhere";
}

TEST_F(LanguageTableTest, MessageBoxesShowTheFilesTextsAndNothingWhenATextIsMissing) {
    platform::test::ClearMessageBoxes();
    platform::test::AnswerMessageBox(IDYES);
    // Text id 33066 is in the file, while caption id 32884 is not and comes from the string table.
    EXPECT_EQ(table.MessageBox(nullptr, 33066, 32884, MB_YESNO), IDYES);
    ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(platform::test::MessageBoxes()[0].text, L"Konto");
    EXPECT_EQ(platform::test::MessageBoxes()[0].caption, L"Orvik Pursa") << "no translation: the string table";
    // -1 is the result when the text id is found in neither the file nor the string table.
    EXPECT_EQ(table.MessageBox(nullptr, 39999, 32884, MB_OK), -1) << "a text that exists nowhere";
    EXPECT_EQ(platform::test::MessageBoxes().size(), 1u) << "nothing shown";
}

TEST_F(LanguageTableTest, DialogControlsMenusAndTheMenuBarTakeTheFilesTexts) {
    HWND dialog = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    auto control = [&](int id, const wchar_t* text) {
        return CreateWindowExW(0, L"STATIC", text, WS_CHILD, 0, 0, 10, 10, dialog,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    };
    HWND version = control(1002, L"Version:");
    // Both controls with id -1 take the single 65535 entry.
    HWND label1 = control(-1, L"a"), label2 = control(-1, L"b");
    // 33066 has no [dialogs] entry, and the expected text is the string-table one, not the file's
    // [strings] value "Konto". Dialog controls fall back to the string table, not to the file's
    // strings.
    HWND stringOnly = control(33066, L"template");
    HWND neither = control(4711, L"kept");
    EXPECT_EQ(table.TranslateDialog(dialog), 0);
    wchar_t text[64];
    for (auto [window, expected] : std::vector<std::pair<HWND, const wchar_t*>>{
             {version, L"Version"}, {label1, L"Beschriftung"}, {label2, L"Beschriftung"}, {stringOnly, L"Bank"},
             {neither, L"kept"}}) {
        GetWindowTextW(window, text, 64);
        EXPECT_STREQ(text, expected);
    }

    HMENU menu = CreatePopupMenu(), inner = CreatePopupMenu();
    AppendMenuW(inner, MF_STRING, 32829, L"Cut");
    AppendMenuW(menu, MF_STRING, 8, L"Eight");
    AppendMenuW(menu, MF_SEPARATOR, 7, nullptr);
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), L"Edit");
    // The separator and the popup count as items, giving 3.
    EXPECT_EQ(CountMenuItems(menu), 3);
    EXPECT_EQ(GetMenuItemId(menu, 0), 8u);
    table.TranslateMenu(menu);
    EXPECT_EQ(MenuText(menu, 8), L"Eight") << "no translation: the resource text stays";
    EXPECT_EQ(MenuText(inner, 32829), L"Ausschneiden") << "submenus too";
    DestroyMenu(menu);

    HWND frame = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 300, nullptr, nullptr, nullptr,
                                 nullptr);
    SHMENUBARINFO info{};
    info.cbSize = sizeof(info);
    info.hwndParent = frame;
    // 131 selects the menu bar resource; its buttons are then translated from the [menus] section.
    info.nToolBarId = 131;
    info.hInstRes = GetModuleHandleW(nullptr);
    ASSERT_TRUE(SHCreateMenuBar(&info));
    table.TranslateMenuBar(info.hwndMB);
    EXPECT_EQ(ButtonText(info.hwndMB, 32826), L"Bearbeiten");
    EXPECT_EQ(ButtonText(info.hwndMB, 32808), L"New") << "a button without a translation keeps its label";
    // SHCMBM_GETSUBMENU with the button's command fetches the submenu behind that button. Its
    // items are translated too, and 32830, without an entry, keeps "Copy".
    HMENU edit = reinterpret_cast<HMENU>(SendMessageW(info.hwndMB, SHCMBM_GETSUBMENU, 0, 32826));
    EXPECT_EQ(MenuText(edit, 32829), L"Ausschneiden");
    EXPECT_EQ(MenuText(edit, 32830), L"Copy");
    DestroyWindow(frame);
    DestroyWindow(dialog);
}

TEST_F(LanguageTableTest, TooltipsAreTranslatedByButtonAndTheirEntryIsReused) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ToolbarProc;
    wc.lpszClassName = L"FakeToolbar";
    RegisterClassW(&wc);
    HWND toolbar = CreateWindowExW(0, L"FakeToolbar", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    table.TranslateTooltips(toolbar, 131);
    ASSERT_EQ(g_tooltips.size(), 3u);
    EXPECT_EQ(g_tooltips[0], L"Speichern");
    EXPECT_EQ(g_tooltips[1], L"") << "a button without a text has no tooltip";
    // The file's text for button 2 is longer than 63 characters and arrives cut to exactly 63.
    EXPECT_EQ(g_tooltips[2].size(), 63u) << "cut to 63 characters";

    // Once more: the toolbar lets go of the old texts first, then gets the new ones.
    g_tooltipCalls = 0;
    table.TranslateTooltips(toolbar, 131);
    // Two messages, one to release the previous array and one to send the new one, as the comment
    // above describes.
    EXPECT_EQ(g_tooltipCalls, 2);
    EXPECT_EQ(g_tooltips[0], L"Speichern");

    // This table is never opened, so it has no language file.
    LanguageTable none;
    g_tooltipCalls = 0;
    none.TranslateTooltips(toolbar, 131);
    EXPECT_EQ(g_tooltipCalls, 0) << "without a language file the toolbar keeps its tooltips";

    // Per the test's message, the first call for toolbar 131 fills this table's cache, and the
    // call for 132 then sends no tooltips at all.
    LanguageTable small(1024, 64, 1);
    small.Open(WriteLanguageFile("lang", "deutsch.lang", kGerman).c_str(), nullptr);
    small.TranslateTooltips(toolbar, 131);
    g_tooltipCalls = 0;
    small.TranslateTooltips(toolbar, 132);
    EXPECT_EQ(g_tooltipCalls, 0) << "a full cache leaves a further toolbar untranslated";
    DestroyWindow(toolbar);
}

TEST(LanguageFilesTest, TheFilesOfAFolderAreListedWithTheirNamesAndDamagedOnesLeftOut) {
    WriteLanguageFile("listing", "deutsch.lang", kGerman);
    WriteLanguageFile("listing", "plain.lang", "[strings]\r\n33066=\"x\"\r\n");
    // Three raw bytes with no sections make this file count as damaged. The .txt file is written
    // to show the pattern leaves it out.
    WriteLanguageFile("listing", "broken.lang", std::string("\0\1\2", 3));
    WriteLanguageFile("listing", "notes.txt", "[settings]\r\nlanguage=\"Notes\"\r\n");
    const std::wstring folder = DeviceFolder("listing");
    ASSERT_EQ(LanguageTable::CountLanguageFiles(folder.c_str(), L"\\*.lang"), 2);
    std::vector<std::wstring> files, names;
    // Files are numbered from 1. Indexes 0 and 3 fall outside the two listed files and give empty
    // results below.
    for (int n = 1; n <= 2; ++n) {
        files.push_back(Text(LanguageTable::GetLanguageFilePath(folder.c_str(), L"\\*.lang", n)));
        names.push_back(Text(LanguageTable::GetLanguageName(folder.c_str(), L"\\*.lang", n)));
    }
    // The listing order is not fixed, so the test works out which file came first and checks the
    // rest against that.
    const bool germanFirst = files[0] == L"deutsch.lang";
    EXPECT_EQ(files[germanFirst ? 1 : 0], L"plain.lang");
    EXPECT_EQ(names[germanFirst ? 0 : 1], L"Deutsch");
    EXPECT_EQ(names[germanFirst ? 1 : 0], L"") << "no settings section: listed without a name";
    // The name is matched without regard to case and gives the file's number from 1. The damaged
    // file is not listed, so it gives -1.
    EXPECT_EQ(LanguageTable::FindLanguageFile(folder.c_str(), L"\\*.lang", L"DEUTSCH.LANG"), germanFirst ? 1 : 2);
    EXPECT_EQ(LanguageTable::FindLanguageFile(folder.c_str(), L"\\*.lang", L"broken.lang"), -1);
    for (int n : {0, 3}) {
        EXPECT_EQ(Text(LanguageTable::GetLanguageFilePath(folder.c_str(), L"\\*.lang", n)), L"") << n;
        EXPECT_EQ(Text(LanguageTable::GetLanguageName(folder.c_str(), L"\\*.lang", n)), L"") << n;
    }
    EXPECT_TRUE(LanguageTable::IsLanguageFile((folder + L"\\missing.lang").c_str())) << "a missing file reads as empty";
}

// Hand-made files: the lines the format passes over are skipped and the rest is used, and a file
// an editor saved as UTF-8 with its mark is read as UTF-8; each is listed under its name.
TEST(LanguageFilesTest, LinesTheFormatSkipsAndTheUtf8MarkLeaveTheFileInUse) {
    // The settings section, which gives each file its listed name, is shared by every case.
    const std::string settings = "[settings]\r\nlanguage=\"Deutsch\"\r\n";
    const struct {
        const char* what;
        std::string bytes;
        const wchar_t* text;
    } cases[] = {
        {"a comment first", "; made by hand\r\n" + settings + "[strings]\r\n33066=\"Konto\"\r\n", L"Konto"},
        {"a comment in a section", settings + "[strings]\r\n# the accounts\r\n33066=\"Konto\"\r\n", L"Konto"},
        {"a value before any section", "33067=\"x\"\r\n" + settings + "[strings]\r\n33066=\"Konto\"\r\n", L"Konto"},
        {"a line without a value", settings + "[strings]\r\nnot a setting\r\n33066=\"Konto\"\r\n", L"Konto"},
        {"the UTF-8 mark", "\xEF\xBB\xBF" + settings + "[strings]\n33066=\"Kontoübersicht\"\n", L"Kontoübersicht"},
    };
    // Each case gets its own folder so that the listing check sees exactly one file.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = "hand-made-" + std::to_string(++n);
        const std::wstring path = WriteLanguageFile(folder, "file.lang", c.bytes);
        LanguageTable table;
        // The UTF-8 case uses bare LF line ends as well, so it also shows that lines without CR
        // are read.
        EXPECT_EQ(table.Open(path.c_str(), GetModuleHandleW(nullptr)), 0);
        EXPECT_TRUE(table.HasLanguageFile());
        EXPECT_EQ(Text(table.GetString(33066, nullptr, true)), c.text);
        EXPECT_EQ(Text(table.GetString(33067, nullptr, true)), L"Cash") << "a value outside a section is not read";
        const std::wstring listed = DeviceFolder(folder);
        EXPECT_EQ(LanguageTable::CountLanguageFiles(listed.c_str(), L"\\*.lang"), 1);
        EXPECT_EQ(Text(LanguageTable::GetLanguageName(listed.c_str(), L"\\*.lang", 1)), L"Deutsch");
    }
}
