// ".registry" files: a server's registration script (resource "REGISTRY"), which the registrar
// runs when the server registers and unregisters; its language is the registrar's
// (platform/registrar.h). The file is checked by the registrar's own reader, so the build refuses
// exactly what the registrar would, and stored as written: the script is the resource.
#include "compilers.h"
#include "source_line.h"

#include <platform/registrar.h>

#include <fstream>
#include <iterator>

namespace rc {

void CompileRegistrationScript(const std::filesystem::path& file, ResourceSet& set) {
    std::ifstream in(file, std::ios::binary);
    if (!in) FailFile(file, "cannot be read");
    const std::string text(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
    UINT id = 0;
    platform::ScriptError error;
    if (!platform::CheckRegistrationScript(text, &id, &error)) FailAt(file, error.line, error.message);
    if (set.Has(type::Registry, static_cast<std::uint16_t>(id)))
        FailFile(file, "a registration script with id " + std::to_string(id) + " is already defined");
    Bytes bytes;
    bytes.Raw(text.data(), text.size());
    set.Add(type::Registry, static_cast<std::uint16_t>(id), std::move(bytes));
}

}  // namespace rc
