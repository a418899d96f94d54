// The application context's program folder and the language file it opens from the settings.
#include <app/AppContext.h>

#include <foundation/CeRegKey.h>

#include <platform/host.h>
#include <platform/registry.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

TEST(AppContextTest, LocalizedStringsComeFromTheLanguageFileFirst) {
    g_AppContext.LoadLanguage();
    EXPECT_TRUE(LoadLocalizedString(33066).IsEqual(L"Bank")) << "no language file: the string table";

    std::string longText(1100, 'x');
    std::ofstream(platform::ProgramFolder() / "deutsch.lang", std::ios::binary)
        << "[settings]\r\nlanguage=\"Deutsch\"\r\n[strings]\r\n33066=\"Konto\"\r\n33067=\"\"\r\n"
        << "40000=\"" << longText << "\"\r\n";
    CeRegKey key(1);
    key.Create(HKEY_CURRENT_USER, L"SOFTWARE\\ORVIK\\PURSA", nullptr);
    key.SetString(L"Language", L"deutsch.lang");
    g_AppContext.InitModulePaths();
    EXPECT_TRUE(g_AppContext.GetProgramFolder().IsEqual(L"\\Program Files\\Orvik Pursa\\"));
    g_AppContext.LoadLanguage();
    EXPECT_TRUE(g_AppContext.GetLanguageTable().HasLanguageFile());
    EXPECT_TRUE(LoadLocalizedString(33066).IsEqual(L"Konto"));
    EXPECT_TRUE(LoadLocalizedString(33067).IsEqual(L"Cash")) << "an empty translation falls back";
    EXPECT_TRUE(LoadLocalizedString(39999).IsEmpty());
    EXPECT_EQ(LoadLocalizedString(40000).GetLength(), 1023);
    EXPECT_TRUE(g_AppContext.GetLanguageTable().GetString(33067, L"strings", false).IsEmpty());

    key.DeleteValue(L"Language");
    g_AppContext.LoadLanguage();
    EXPECT_FALSE(g_AppContext.GetLanguageTable().HasLanguageFile());
}
