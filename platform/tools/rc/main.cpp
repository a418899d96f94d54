// pursa-rc: compiles a resource folder into a C++ source that defines the program's resource
// table (platform::ProgramResources()). The build runs it; a malformed file stops the build with
// "file:line: error: message".
//
//     pursa-rc <resource folder> <output .cpp>
//
// Files are recognised by extension: .strings, .menu, .menubar, .dialog, .version, .images, .strip
// (formats in resources/README.md); other files are left alone (pictures are read through the
// .images lists that name them).
#include "compilers.h"
#include "source_line.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <vector>

namespace {

void Compile(const std::filesystem::path& root, const std::filesystem::path& output) {
    if (!std::filesystem::is_directory(root)) rc::FailFile(root, "is not a folder");
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());

    rc::ResourceSet set;
    rc::StringTableCompiler strings;
    bool versionSeen = false;
    for (const auto& file : files) {
        std::string extension = file.extension().string();
        if (extension == ".strings") strings.Read(file);
        else if (extension == ".menu") rc::CompileMenus(file, set);
        else if (extension == ".menubar") rc::CompileMenuBars(file, set);
        else if (extension == ".dialog") rc::CompileDialogs(file, set);
        else if (extension == ".images") rc::CompileImages(file, root, set);
        else if (extension == ".strip") rc::CompileStrip(file, root, set);
        else if (extension == ".version") {
            if (versionSeen) rc::FailFile(file, "a second .version file (the program has one version resource)");
            versionSeen = true;
            rc::CompileVersion(file, set);
        }
    }
    strings.AddTo(set);

    std::filesystem::path temporary = output;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        set.WriteSource(out);
        if (!out.flush()) rc::FailFile(temporary, "cannot be written");
    }
    std::filesystem::rename(temporary, output);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: pursa-rc <resource folder> <output .cpp>\n";
        return 2;
    }
    try {
        Compile(argv[1], argv[2]);
    } catch (const rc::InputError& error) {
        std::cerr << error.what() << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "pursa-rc: error: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
