// Each module shows the loading process its four server entry points and nothing else, and
// carries no platform of its own.
#include "new_menu_fixture.h"

#include <elf.h>

#include <fstream>
#include <iterator>
#include <set>

namespace {

struct ModuleSymbols {
    std::set<std::string> exported;  // defined global symbols of the dynamic table
    std::set<std::string> imported;  // undefined ones
};

// The dynamic symbol table of a 64-bit ELF file.
ModuleSymbols ReadDynamicSymbols(const std::filesystem::path& file) {
    ModuleSymbols symbols;
    std::ifstream in(file, std::ios::binary);
    std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (image.size() < sizeof(Elf64_Ehdr)) {
        ADD_FAILURE() << file << " is no ELF file";
        return symbols;
    }
    const auto* header = reinterpret_cast<const Elf64_Ehdr*>(image.data());
    const auto* sections = reinterpret_cast<const Elf64_Shdr*>(image.data() + header->e_shoff);
    for (int i = 0; i < header->e_shnum; ++i) {
        if (sections[i].sh_type != SHT_DYNSYM) continue;
        const char* names = image.data() + sections[sections[i].sh_link].sh_offset;
        const auto* table = reinterpret_cast<const Elf64_Sym*>(image.data() + sections[i].sh_offset);
        for (std::size_t s = 1; s < sections[i].sh_size / sizeof(Elf64_Sym); ++s) {
            int binding = ELF64_ST_BIND(table[s].st_info);
            if (binding != STB_GLOBAL && binding != STB_WEAK) continue;
            (table[s].st_shndx == SHN_UNDEF ? symbols.imported : symbols.exported).insert(names + table[s].st_name);
        }
    }
    return symbols;
}

TEST_F(NewMenuTest, EachModuleExportsExactlyTheFourEntryPoints) {
    const std::set<std::string> entryPoints = {"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer",
                                               "DllUnregisterServer"};
    for (const auto& b : kItemBuilds) {
        SCOPED_TRACE(b.name);
        ModuleSymbols symbols = ReadDynamicSymbols(std::filesystem::path(PURSA_MODULE_FOLDER) / b.hostFile);
        EXPECT_EQ(symbols.exported, entryPoints);
        // The registry it writes is the loading process's, not one of its own.
        EXPECT_TRUE(symbols.imported.count("_Z15RegCreateKeyExWP6HKEY__PKwjPwjjP19SECURITY_ATTRIBUTESPS0_Pj"));
        EXPECT_TRUE(symbols.imported.count("_Z15ShellExecuteExWP16SHELLEXECUTEINFO"));
    }
}

}  // namespace
