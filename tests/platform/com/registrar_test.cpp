// The registrar: small scripts run over HKEY_CLASSES_ROOT, and what they leave there.
#include <platform/errors.h>
#include <platform/registrar.h>
#include <platform/registry.h>
#include <platform/registry_text.h>
#include <platform/utf16.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Every refused script is expected to return this HRESULT.
constexpr HRESULT kRefused = HRESULT_FROM_WIN32(ERROR_INVALID_DATA);

// The cases expect MODULE's text, '%' signs included, to be inserted exactly as given, while a
// '%%' in a script's own text becomes one '%'.
const platform::ScriptReplacement kReplacements[] = {
    {L"MODULE", L"\\Program Files\\50%OFF%.dll"},  // a '%' in a replacement is no replacement
    {L"ID", L"{0000000A-0000-0000-0000-000000000001}"},
};

// Every key below `path` of HKEY_CLASSES_ROOT as a line "path", and every value as a line
// "path|name=text" ("@" for the unnamed one), sorted. Each value must be a REG_SZ sized in
// UTF-16 bytes with its terminator.
void Collect(const std::wstring& path, std::vector<std::string>* lines) {
    // Subkey names are gathered and the key is closed before recursing, so each level holds just
    // one open handle. At the root the path is empty, so no line is written for the root itself.
    HKEY key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    if (!path.empty()) lines->push_back(platform::ToUtf8(path));
    wchar_t name[256];
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = 256, type = 0;
        if (RegEnumValueW(key, i, name, &nameLength, nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS) break;
        std::wstring text;
        EXPECT_EQ(type, REG_SZ) << platform::ToUtf8(path + L"|" + name);
        EXPECT_TRUE(platform::RegQueryText(key, name, 256, &text));
        DWORD size = 0;
        RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size);
        // A REG_SZ's size counts UTF-16 bytes with the terminator, so "n" must be stored as (1 +
        // 1) * 2 = 4 bytes.
        EXPECT_EQ(size, (platform::Utf16Length(text) + 1) * 2);
        lines->push_back(platform::ToUtf8(path + L"|" + (*name ? name : L"@") + L"=" + text));
    }
    std::vector<std::wstring> subKeys;
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = 256;
        if (RegEnumKeyExW(key, i, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        // Below the root, names are joined with a backslash; at the root, the name alone is the
        // path.
        subKeys.push_back(path.empty() ? name : path + L"\\" + name);
    }
    RegCloseKey(key);
    for (const std::wstring& subKey : subKeys) Collect(subKey, lines);
}

// Sorting makes the lines independent of enumeration order; since '\' sorts before '|', "A\D.1"
// comes before "A|@=a".
std::vector<std::string> Tree() {
    std::vector<std::string> lines;
    Collect(L"", &lines);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Names are collected first and deleted afterwards, because deleting while enumerating would shift
// the indexes. The ASSERT requires each delete to succeed even for keys that hold subkeys.
void ClearClassesRoot() {
    std::vector<std::wstring> keys;
    wchar_t name[256];
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = 256;
        if (RegEnumKeyExW(HKEY_CLASSES_ROOT, i, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        keys.push_back(name);
    }
    for (const std::wstring& key : keys) ASSERT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, key.c_str()), ERROR_SUCCESS);
}

HRESULT RunScript(const std::string& body, bool registering, platform::ScriptError* error = nullptr) {
    return platform::RunRegistrationScript("registry 1 HKEY_CLASSES_ROOT\n" + body, registering, kReplacements, error);
}

TEST(RegistrarTest, ScriptsWriteAndRemoveWhatTheirMarksSay) {
    struct Case {
        const char* what;
        std::string before;  // registered first
        std::string script;
        bool registering;
        // The expected tree after the script, in Tree's sorted form.
        std::vector<std::string> after;
    } cases[] = {
        {"nested keys with their texts and values", "",
         "key A \"a\" begin\n"
         "    value Named \"n\"\n"
         "    key B begin   # a comment\n"
         "        key C \"c \\\"quoted\\\" \\\\ \xE2\x82\xAC\"\n"
         "    end\n"
         "    key \"D.1\"\n"
         "end\n"
         "key E\n",
         true,
         {"A", "A\\B", "A\\B\\C", "A\\B\\C|@=c \"quoted\" \\ \xE2\x82\xAC", "A\\D.1", "A|@=a", "A|Named=n", "E"}},
        {"replacements in names and texts, taken as they stand", "",
         "key \"%ID%\" \"%MODULE%\" begin\n"
         "    value \"Path%ID%\" \"at %MODULE%, 100%%\"\n"
         "end\n",
         true,
         {"{0000000A-0000-0000-0000-000000000001}",
          "{0000000A-0000-0000-0000-000000000001}|@=\\Program Files\\50%OFF%.dll",
          "{0000000A-0000-0000-0000-000000000001}|Path{0000000A-0000-0000-0000-000000000001}="
          "at \\Program Files\\50%OFF%.dll, 100%"}},
        {"an unmarked key is written into, keeping what else it holds",
         "key A \"old\" begin\n value Foreign \"f\"\n key Other\nend\n",
         "key A \"a\" begin\n key B\nend\n", true, {"A", "A\\B", "A\\Other", "A|@=a", "A|Foreign=f"}},
        {"a replaced key loses what an earlier registration left",
         "key A begin\n key Stale begin\n  value Old \"o\"\n end\n value Old \"o\"\nend\n",
         "key A \"a\" replace begin\n key Fresh\nend\n", true, {"A", "A\\Fresh", "A|@=a"}},
        {"unmarked and replaced keys are removed whole, with what the script does not name",
         "key A \"a\" begin\n value Foreign \"f\"\n key Other\nend\nkey R begin\n key Foreign\nend\nkey Z\n",
         "key A begin\n key B\nend\nkey R replace\n", false, {"Z"}},
        {"a kept key stays, with its values, and only its subkeys go",
         "key Shared \"s\" begin\n value Foreign \"f\"\n key Ours begin\n  key Deep\n end\nend\n",
         "key Shared keep begin\n key Ours\nend\n", false, {"Shared", "Shared|@=s", "Shared|Foreign=f"}},
        {"keys already missing are no failure, and a kept one is not made", "",
         "key Missing keep begin\n key Inner\nend\nkey Gone replace\nkey Never\n", false, {}},
    };
    // Every case starts from an empty HKEY_CLASSES_ROOT. For example, the fifth case unregisters A
    // and R whole, including Foreign and Other, which it never names, while Z, which it does not
    // mention, stays.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearClassesRoot();
        if (!c.before.empty()) {
            ASSERT_EQ(RunScript(c.before, true), S_OK);
        }
        platform::ScriptError error;
        // The error's line and message are printed only when the run fails.
        EXPECT_EQ(RunScript(c.script, c.registering, &error), S_OK) << error.line << ": " << error.message;
        EXPECT_EQ(Tree(), c.after);
    }
}

// A malformed script, or one whose replacements cannot be made, is refused before anything is
// written or removed, with the line at fault. The check the resource compiler runs refuses the
// same scripts with the same words, save those whose fault only the replacements show.
TEST(RegistrarTest, AMalformedScriptChangesNothing) {
    const std::string header = "registry 1 HKEY_CLASSES_ROOT\nkey Present\nkey New\n";  // lines 1 to 3
    std::string deep;
    for (int i = 0; i < 33; ++i) deep += "key K begin\n";
    struct Case {
        std::string text;
        int line;
        const char* message;
        // Set for faults that only the replacements reveal; CheckRegistrationScript is given no
        // replacements, so it cannot see them and accepts those scripts.
        bool byReplacement = false;
    } cases[] = {
        {header + "key X \"a\" begin\n  value V \"v\"\n", 4, "this key's block has no 'end'"},
        {header + "end\n", 4, "'end' without a block to close"},
        {header + "value V \"v\"\n", 4, "a value belongs inside a key's block"},
        {header + "key X keep replace\n", 4, "a key has one removal mark"},
        {header + "key X shiny\n", 4, "unknown key option 'shiny'"},
        {header + "key X \"no end\n", 4, "text without its closing quote"},
        {header + "key X \"bad \\q\"\n", 4, "unknown escape"},
        {header + "key \"a\\\\b\"\n", 4, "the key name 'a\\b' holds a '\\'"},
        {header + "key \"%UNKNOWN%\"\n", 4, "no replacement is handed for %UNKNOWN%", true},
        {header + "key X \"100%\"\n", 4, "a '%' starts no replacement"},
        {header + "key \"%MODULE%\"\n", 4, "the key name '\\Program Files\\50%OFF%.dll' holds a '\\'", true},
        {header + "delete X\n", 4, "expected key, value or end, found 'delete'"},
        {header + deep, 36, "keys nest too deep"},
        {"registry 1 HKEY_EVERYONE\nkey Present\n", 1, "unknown root 'HKEY_EVERYONE'"},
        {"registry 70000 HKEY_CLASSES_ROOT\n", 1, "70000 is out of range"},
        {"key Present\n", 1, "the script starts with its registry statement"},
        {"# nothing but a comment\n", 0, "the script is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Registering and unregistering must refuse the same script in the same way.
        for (bool registering : {true, false}) {
            ClearClassesRoot();
            HKEY present;
            ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, L"Present", 0, nullptr, 0, 0, nullptr, &present, nullptr),
                      ERROR_SUCCESS);
            RegCloseKey(present);
            platform::ScriptError error;
            // Called directly rather than through RunScript, since each text carries its own
            // registry statement or none.
            EXPECT_EQ(platform::RunRegistrationScript(c.text, registering, kReplacements, &error), kRefused);
            EXPECT_EQ(error.line, c.line);
            EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
            EXPECT_EQ(Tree(), std::vector<std::string>{"Present"});
        }
        UINT id = 0;
        platform::ScriptError error;
        // The check returns true only for the cases marked byReplacement; its id output is not
        // examined.
        EXPECT_EQ(platform::CheckRegistrationScript(c.text, &id, &error), c.byReplacement);
        if (!c.byReplacement) {
            EXPECT_EQ(error.line, c.line);
            EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
        }
    }
}

// A module's script is its resource "REGISTRY": here the test program's own, from the fixture.
TEST(RegistrarTest, RunsTheScriptAModuleCarries) {
    // A null module means the test program itself: its resource 7 holds the script, and resource 8
    // does not exist.
    ClearClassesRoot();
    EXPECT_EQ(platform::RunRegistrationScript(nullptr, 7, true, kReplacements), S_OK);
    EXPECT_EQ(Tree(), (std::vector<std::string>{"Fixture", "Fixture|@=\\Program Files\\50%OFF%.dll"}));
    EXPECT_EQ(platform::RunRegistrationScript(nullptr, 7, false, kReplacements), S_OK);
    EXPECT_EQ(Tree(), std::vector<std::string>{});
    EXPECT_EQ(platform::RunRegistrationScript(nullptr, 8, true, kReplacements),
              HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND));
}

}  // namespace
