// pursa-rc: compiles a resource folder into a C++ source that defines the program's resource
// table (platform::ProgramResources()), or, with --module, the resources of a server module (a
// block in the module file that the layer reads). The build runs it; a malformed file stops the
// build with "file:line: error: message".
//
//     pursa-rc [--module] <resource folder> <output .cpp> [<ids header .h>]
//
// The ids header, when asked for, declares what the folder's type libraries define, with their ids.
// Files are recognised by extension: .strings, .menu, .menubar, .dialog, .version, .images,
// .strip, .typelib, .registry (formats in resources/README.md); other files are left alone
// (pictures are read through the .images lists that name them).
#include "compilers.h"
#include "source_line.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Writes `output` whole or not at all: through a temporary file renamed over it.
template <class Write>
void WriteFile(const std::filesystem::path& output, Write write) {
    std::filesystem::path temporary = output;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        write(out);
        if (!out.flush()) rc::FailFile(temporary, "cannot be written");
    }
    std::filesystem::rename(temporary, output);
}

void Compile(bool module, const std::filesystem::path& root, const std::filesystem::path& output,
             const std::filesystem::path& idsHeader) {
    if (!std::filesystem::is_directory(root)) rc::FailFile(root, "is not a folder");
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());

    rc::ResourceSet set;
    rc::StringTableCompiler strings;
    std::vector<rc::LibraryIds> ids;
    bool versionSeen = false;
    for (const auto& file : files) {
        std::string extension = file.extension().string();
        if (extension == ".strings") strings.Read(file);
        else if (extension == ".menu") rc::CompileMenus(file, set);
        else if (extension == ".menubar") rc::CompileMenuBars(file, set);
        else if (extension == ".dialog") rc::CompileDialogs(file, set);
        else if (extension == ".images") rc::CompileImages(file, root, set);
        else if (extension == ".strip") rc::CompileStrip(file, root, set);
        else if (extension == ".typelib") rc::CompileTypeLibrary(file, set, &ids);
        else if (extension == ".registry") rc::CompileRegistrationScript(file, set);
        else if (extension == ".version") {
            if (versionSeen) rc::FailFile(file, "a second .version file (the program has one version resource)");
            versionSeen = true;
            rc::CompileVersion(file, set);
        }
    }
    strings.AddTo(set);

    if (!idsHeader.empty()) WriteFile(idsHeader, [&](std::ostream& out) { rc::WriteIdsHeader(out, ids); });
    WriteFile(output, [&](std::ostream& out) {
        if (module)
            set.WriteModuleSource(out);
        else
            set.WriteSource(out);
    });
}

}  // namespace

int main(int argc, char** argv) {
    bool module = argc > 1 && std::string(argv[1]) == "--module";
    int first = module ? 2 : 1;
    if (argc - first != 2 && argc - first != 3) {
        std::cerr << "usage: pursa-rc [--module] <resource folder> <output .cpp> [<ids header .h>]\n";
        return 2;
    }
    try {
        Compile(module, argv[first], argv[first + 1], argc - first == 3 ? argv[first + 2] : "");
    } catch (const rc::InputError& error) {
        std::cerr << error.what() << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "pursa-rc: error: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
