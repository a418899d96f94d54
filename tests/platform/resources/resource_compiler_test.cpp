// The resource compiler the build runs over resources/: malformed files stop it with a message
// that names the file and line.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// posix_spawn is passed this so the compiler runs with the test's own environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// exitCode is the tool's exit status, or -1 if it did not exit normally. errors holds everything
// it wrote to standard error.
struct RunResult {
    int exitCode;
    std::string errors;
};

class ResourceCompilerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name carries the process id, so runs in separate processes do not share
        // files. Leftovers from an earlier run with the same id are removed first.
        folder_ = fs::temp_directory_path() / ("pursa-rc-test-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "in");
    }
    void TearDown() override { fs::remove_all(folder_); }

    void Write(const std::string& name, const std::string& content) {
        // Parent folders are made first, so names such as "strings/x.strings" can be written.
        fs::create_directories((folder_ / "in" / name).parent_path());
        // Binary mode writes the bytes exactly as given, which the invalid UTF-8 case needs.
        std::ofstream(folder_ / "in" / name, std::ios::binary) << content;
    }

    // Runs the compiler over the folder "in": for the program, or for a module with the ids
    // header "ids.h".
    RunResult Compile(bool module = false) {
        // Non-const strings are used because argv needs char*. They outlive the spawn and the
        // wait.
        std::string tool = PURSA_RC, in = (folder_ / "in").string(), out = (folder_ / "out.cpp").string(),
                    log = (folder_ / "errors.txt").string(), option = "--module", ids = (folder_ / "ids.h").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Descriptor 2 of the child goes to errors.txt, truncated on every run, so the log holds
        // only this run's messages.
        posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        char* programArgs[] = {tool.data(), in.data(), out.data(), nullptr};
        char* moduleArgs[] = {tool.data(), option.data(), in.data(), out.data(), ids.data(), nullptr};
        char** argv = module ? moduleArgs : programArgs;
        pid_t pid;
        int status = -1;
        // If the spawn fails, nothing is waited for and status stays -1.
        if (posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv, environ) == 0) ::waitpid(pid, &status, 0);
        posix_spawn_file_actions_destroy(&actions);
        std::ifstream errors(log);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                std::string(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>())};
    }

    // A missing file reads as an empty string.
    std::string Output(const char* file = "out.cpp") {
        std::ifstream in(folder_ / file);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path folder_;
};

// A valid first line for the typelib cases whose error is on a later line.
const char* const kLibraryLine = "library 1 L uuid \"{00000000-0000-0000-0000-000000000001}\" version 1 0\n";

TEST_F(ResourceCompilerTest, MalformedInputStopsWithFileAndLine) {
    struct Case {
        const char* file;
        std::string content;
        const char* message;
    } cases[] = {
        {"a.strings", "1 \"one\"\n2 two\n", "a.strings:2: error: expected a quoted text, found 'two'"},
        {"a.strings", "1 \"one\n", "a.strings:1: error: text without its closing quote"},
        {"a.strings", "1 \"one\"\n1 \"again\"\n", "a.strings:2: error: string 1 is already defined"},
        {"a.strings", "70000 \"big\"\n", "a.strings:1: error: 70000 is out of range"},
        {"a.strings", "5 \"\"\n", "a.strings:1: error: string 5 is empty"},
        {"a.strings", "5 \"bad \\q\"\n", "a.strings:1: error: unknown escape \\q"},
        {"a.strings", "5 \"\xC3\x28\"\n", "a.strings:1: error: text is not valid UTF-8"},
        {"a.strings", "5 \"bell\a\"\n", "a.strings:1: error: a text holds a control character"},
        {"m.menu", "menu 1\n  popup \"P\"\n    item 2 \"x\"\n  end\n", "m.menu:1: error: this block has no 'end'"},
        {"m.menu", "menu 1\n  popup \"P\"\n  end\nend\n", "m.menu:2: error: a menu level needs at least one item"},
        {"m.menu", "menu 1\n  item 2 \"x\" bold\nend\n", "m.menu:2: error: unknown item option 'bold'"},
        {"b.menubar", "menubar 1 menu 1\n  button 5 shiny\nend\n", "b.menubar:2: error: unknown button option 'shiny'"},
        {"d.dialog", "dialog 1\n  size 10 10\n  control static at 0 0 size 5 5\nend\n",
         "d.dialog:3: error: the control has no id"},
        {"d.dialog", "dialog 1\n  size 10 10\n  control slider id 1 size 5 5\nend\n",
         "d.dialog:3: error: unknown control class 'slider'"},
        {"d.dialog", "dialog 1\n  size 10 10\n  style WS_FANCY\nend\n", "d.dialog:3: error: unknown style name 'WS_FANCY'"},
        {"d.dialog", "dialog 1\n  caption \"no size\"\nend\n", "d.dialog:1: error: the dialog has no size"},
        {"v.version", "productversion 1 2 3 4\n", "v.version: error: no fileversion given"},
        {"v.version", "fileversion 1 2 3 4\nstrings \"0409\"\nend\n", "v.version:2: error: a strings block is named by eight"},
        {"p.images", "\"JPG\" 1 \"../outside.gif\"\n", "p.images:1: error: '"},
        {"p.images", "\"JPG\" 1 \"missing.gif\"\n", "does not exist"},
        {"p.images", "\"J-P\" 1 \"x.gif\"\n", "p.images:1: error: a type name holds only letters"},
        {"p.images", "bitmap 2 \"notapicture.bin\"\n", "p.images:1: error: '"},
        {"p.images", "icon 3 from \"/etc\" \"passwd\"\n", "p.images:1: error: '/etc' is neither in the resource folder"},
        {"p.images", "icon 3 from \"/usr/share/icons/../../../etc\" \"passwd\"\n", "is neither in the resource folder"},
        {"s.strip", "bitmap 5 size 4\n", "s.strip: error: no image line"},
        {"s.strip", "image \"x.gif\"\n", "s.strip: error: no bitmap line"},
        {"s.strip", "bitmap 5 size 4\nimage \"../outside.gif\"\n", "s.strip:2: error: '"},
        {"s.strip", "bitmap size 4\nimage \"x.gif\"\n", "s.strip:1: error: a bitmap line needs an id"},
        {"s.strip", "bitmap 5 size 4\nimage \"notapicture.bin\"\n", "s.strip:2: error: '"},
        {"m.menu", "menu 1\n item 2 \"a\"\nend\nmenu 1\n item 3 \"b\"\nend\n",
         "m.menu:4: error: a resource of this type with id 1 is already defined"},
        {"v.version", "fileversion 1 2 3 4\nfiletype driver\n",
         "v.version:2: error: a file type is application or dll"},
        {"t.typelib", "interface I uuid \"{00000000-0000-0000-0000-000000000001}\"\n",
         "t.typelib: error: the file starts with its library line"},
        {"t.typelib", "library 1 L version 1 0\n", "t.typelib:1: error: a library needs its uuid and its version"},
        {"t.typelib", "library 1 L uuid \"{1234}\" version 1 0\n", "t.typelib:1: error: '{1234}' is no GUID"},
        {"t.typelib",
         kLibraryLine + std::string("coclass C uuid \"{00000000-0000-0000-0000-000000000002}\" default I\n"),
         "t.typelib:2: error: 'I' is no interface defined above"},
        {"t.typelib", kLibraryLine + std::string("coclass C uuid \"{00000000-0000-0000-0000-000000000002}\"\n"),
         "t.typelib:2: error: a coclass names one default interface"},
        {"t.typelib", kLibraryLine + std::string("interface I dual\n"),
         "t.typelib:2: error: the interface needs its uuid"},
        {"t.typelib",
         kLibraryLine + std::string("interface I uuid \"{00000000-0000-0000-0000-000000000002}\"\n"
                                    "interface I uuid \"{00000000-0000-0000-0000-000000000003}\"\n"),
         "t.typelib:3: error: 'I' is already defined"},
        {"t.typelib", kLibraryLine + std::string("enum E\n"), "t.typelib:2: error: expected interface or coclass"},
        {"r.registry", "registry 101 HKEY_CLASSES_ROOT\nkey A begin\n  key B \"%MODULE\"\nend\n",
         "r.registry:3: error: a '%' starts no replacement"},
        {"r.registry", "registry 101 HKEY_CLASSES_ROOT\nkey A begin\n  key B\n",
         "r.registry:2: error: this key's block has no 'end'"},
        {"r.registry", "# no script\n", "r.registry: error: the script is empty"},
    };
    // outside.gif sits in folder_, one level above "in", so "../outside.gif" names a real file
    // outside the resource folder.
    std::ofstream(folder_ / "outside.gif") << "GIF89a";
    for (const Case& c : cases) {
        // Each case starts from an empty input folder that holds only its own file and the two
        // helper files.
        fs::remove_all(folder_ / "in");
        Write(c.file, c.content);
        // x.gif exists and starts as a GIF, and notapicture.bin is a file that is no picture. A
        // case that names either one fails for its own reason, not for a missing file.
        Write("notapicture.bin", "no picture here");
        Write("x.gif", "GIF89a");
        RunResult result = Compile();
        EXPECT_EQ(result.exitCode, 1) << c.file << ": " << c.content;
        // The message is matched as a substring, so some cases check only a fragment such as "does
        // not exist".
        EXPECT_NE(result.errors.find(c.message), std::string::npos)
            << "expected \"" << c.message << "\" in: " << result.errors;
        // out.cpp sits outside "in" and no run here succeeds, so it must never appear.
        EXPECT_FALSE(fs::exists(folder_ / "out.cpp")) << "a failed run leaves no output";
    }
}

// Two registration scripts for one resource id: the second is refused, whichever file it is in.
TEST_F(ResourceCompilerTest, ARegistrationScriptIdIsTakenOnce) {
    // Both files claim id 101.
    Write("a.registry", "registry 101 HKEY_CLASSES_ROOT\nkey A\n");
    Write("b.registry", "registry 101 HKEY_CLASSES_ROOT\nkey B\n");
    RunResult result = Compile(true);
    EXPECT_EQ(result.exitCode, 1);
    // The error names b.registry, the file whose script is refused.
    EXPECT_NE(result.errors.find("b.registry: error: a registration script with id 101 is already defined"),
              std::string::npos)
        << result.errors;
}

TEST_F(ResourceCompilerTest, WellFormedFolderGivesTheTable) {
    // The comment line, the blank line and the trailing comment are skipped. README.md is left
    // alone, so the run still succeeds.
    Write("strings/x.strings", "# comment\n\n16 \"sixteen\"  # trailing comment\n");
    Write("menus/x.menu", "menu 7\n  item 1 \"One\"\nend\n");
    Write("README.md", "not compiled\n");
    RunResult result = Compile();
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    std::string source = Output();
    // String 16 falls in block 2, since blocks hold 16 ids counted from 1: 16 / 16 + 1 = 2.
    EXPECT_NE(source.find("{nullptr, 6, nullptr, 2, r"), std::string::npos) << "string block 2";
    EXPECT_NE(source.find("{nullptr, 4, nullptr, 7, r"), std::string::npos) << "menu 7";
    EXPECT_NE(source.find("ProgramResources()"), std::string::npos);
}

// A module's folder becomes one block in the module file's own section, and its type library a
// header of its types and ids for the module's code.
TEST_F(ResourceCompilerTest, AModuleFolderGivesItsBlockAndItsIds) {
    Write("item.typelib",
          "library 1 ItemLib uuid \"{E93EED97-7BD0-4177-B6BC-56BAB7CF72F9}\" version 1 0 help \"Item Library\"\n"
          "interface IItem uuid \"{8d2f4f05-d37c-4a2e-a455-0879639f3947}\" dual\n"
          "coclass Item uuid \"{C320E1A2-9E3B-48BE-A23A-05ED7BCBD872}\" default IItem help \"Item Class\"\n");
    // filetype dll is one of the two accepted file types.
    Write("item.version", "fileversion 1 0 0 1\nfiletype dll\n");
    RunResult result = Compile(true);
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    std::string source = Output();
    // Module mode writes its block into the named section and leaves out ProgramResources.
    EXPECT_NE(source.find("section(\".pursa_resources\")"), std::string::npos);
    EXPECT_EQ(source.find("ProgramResources"), std::string::npos) << "no program table in a module";
    EXPECT_NE(source.find("0x50,0x52,0x53,0x31"), std::string::npos) << "the block's mark, PRS1";
    std::string ids = Output("ids.h");
    // The lowercase uuid of IItem comes back as uppercase hex, and a dual interface derives from
    // IDispatch.
    for (const char* declaration :
         {"namespace ItemLib {",
          "inline constexpr GUID kLibraryId{0xE93EED97, 0x7BD0, 0x4177, "
          "{0xB6, 0xBC, 0x56, 0xBA, 0xB7, 0xCF, 0x72, 0xF9}};",
          "struct IItem : IDispatch {\n    static constexpr IID kId{0x8D2F4F05, 0xD37C, 0x4A2E,",
          "struct Item {\n    static constexpr CLSID kId{0xC320E1A2,"})
        EXPECT_NE(ids.find(declaration), std::string::npos) << declaration << " in:\n" << ids;
}

}  // namespace
