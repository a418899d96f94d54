// ".typelib" files: a type library (resource "TYPELIB"), the description of a server's automation
// interfaces and classes. One library a file; interfaces come before the classes that name them:
//     library 1 PURSANEWITEMLib uuid "{...}" version 1 0 help "PursaNewItem 1.0 Type Library"
//     interface IPursaItem uuid "{...}" dual help "IPursaItem Interface"
//     coclass PursaItem uuid "{...}" default IPursaItem help "PursaItem Class"
// The types have no members. The binary form the layer reads (all little-endian):
//   DWORD "PTL1", GUID (DWORD, WORD, WORD, 8 bytes), WORD major, WORD minor, DWORD type count,
//   name and help (terminated UTF-16), padding to 4 bytes; then per type: WORD kind (4 a
//   dispatch interface, 5 a class), WORD type flags, GUID, WORD count of
//   implemented interfaces and per interface WORD type index and WORD flags (1 the default),
//   name and help, padding to 4 bytes.
#include "compilers.h"
#include "source_line.h"

#include <platform/com.h>
#include <platform/utf16.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace rc {

namespace {

constexpr std::uint32_t kMagic = 0x314C5450;  // "PTL1"
constexpr std::uint32_t kDispatch = 4, kClass = 5;
constexpr std::uint32_t kCanCreate = 0x0002, kDual = 0x0040, kAutomation = 0x0100, kDispatchable = 0x1000;
constexpr std::uint32_t kDefaultInterface = 1;

struct TypeEntry {
    std::uint32_t kind = 0;
    std::uint32_t flags = 0;
    GUID guid{};
    std::vector<std::uint16_t> implemented;  // type indexes; the first is the default
    std::string name, help;
};

GUID ReadGuid(SourceLine& line) {
    std::string text = line.Text();
    GUID guid{};
    if (CLSIDFromString(platform::FromUtf8(text).c_str(), &guid) != NOERROR)
        line.Fail("'" + text + "' is no GUID of the form \"{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}\"");
    return guid;
}

void PutGuid(Bytes& out, const GUID& guid) {
    out.Dword(guid.Data1);
    out.Word(guid.Data2);
    out.Word(guid.Data3);
    out.Raw(guid.Data4, sizeof guid.Data4);
}

}  // namespace

void CompileTypeLibrary(const std::filesystem::path& file, ResourceSet& set, std::vector<LibraryIds>* ids) {
    std::vector<SourceLine> lines = ReadSourceFile(file);
    if (lines.empty() || !lines.front().PeekWord("library")) FailFile(file, "the file starts with its library line");
    SourceLine& first = lines.front();
    first.Word();
    auto id = static_cast<std::uint16_t>(first.Number(1, 0xFFFF));
    TypeEntry library;
    library.name = first.Word();
    std::uint32_t major = 0, minor = 0;
    bool haveGuid = false, haveVersion = false;
    while (!first.AtEnd()) {
        std::string option = first.Word();
        if (option == "uuid") {
            library.guid = ReadGuid(first);
            haveGuid = true;
        } else if (option == "version") {
            major = static_cast<std::uint32_t>(first.Number(0, 0xFFFF));
            minor = static_cast<std::uint32_t>(first.Number(0, 0xFFFF));
            haveVersion = true;
        } else if (option == "help") {
            library.help = first.Text();
        } else {
            first.Fail("unknown library option '" + option + "'");
        }
    }
    if (!haveGuid || !haveVersion) first.Fail("a library needs its uuid and its version");

    std::vector<TypeEntry> types;
    auto indexOf = [&types](const std::string& name) {
        return std::find_if(types.begin(), types.end(), [&](const TypeEntry& t) { return t.name == name; });
    };
    for (std::size_t at = 1; at < lines.size(); ++at) {
        SourceLine& line = lines[at];
        std::string kind = line.Word();
        TypeEntry type;
        if (kind == "interface") {
            type.kind = kDispatch;
            type.flags = kDispatchable;
        } else if (kind == "coclass") {
            type.kind = kClass;
            type.flags = kCanCreate;
        } else {
            line.Fail("expected interface or coclass, found '" + kind + "'");
        }
        type.name = line.Word();
        if (indexOf(type.name) != types.end() || type.name == library.name)
            line.Fail("'" + type.name + "' is already defined");
        bool haveTypeGuid = false;
        while (!line.AtEnd()) {
            std::string option = line.Word();
            if (option == "uuid") {
                type.guid = ReadGuid(line);
                haveTypeGuid = true;
            } else if (option == "help") {
                type.help = line.Text();
            } else if (option == "dual" && type.kind != kClass) {
                type.flags |= kDual | kAutomation;
            } else if (option == "default" && type.kind == kClass) {
                std::string name = line.Word();
                auto implemented = indexOf(name);
                if (implemented == types.end() || implemented->kind == kClass)
                    line.Fail("'" + name + "' is no interface defined above");
                type.implemented.push_back(static_cast<std::uint16_t>(implemented - types.begin()));
            } else {
                line.Fail("unknown " + kind + " option '" + option + "'");
            }
        }
        if (!haveTypeGuid) line.Fail("the " + kind + " needs its uuid");
        if (type.kind == kClass && type.implemented.size() != 1) line.Fail("a coclass names one default interface");
        types.push_back(std::move(type));
    }

    Bytes out;
    out.Dword(kMagic);
    PutGuid(out, library.guid);
    out.Word(major);
    out.Word(minor);
    out.Dword(static_cast<std::uint32_t>(types.size()));
    out.Utf16(library.name);
    out.Utf16(library.help);
    out.AlignTo4();
    for (const TypeEntry& type : types) {
        out.Word(type.kind);
        out.Word(type.flags);
        PutGuid(out, type.guid);
        out.Word(static_cast<std::uint32_t>(type.implemented.size()));
        for (std::uint16_t index : type.implemented) {
            out.Word(index);
            out.Word(kDefaultInterface);
        }
        out.Utf16(type.name);
        out.Utf16(type.help);
        out.AlignTo4();
    }
    set.Add(type::TypeLib, id, std::move(out), first);

    LibraryIds defined{library.name, library.guid, {}};
    for (const TypeEntry& type : types) defined.types.push_back({type.name, type.guid, type.kind == kClass});
    ids->push_back(std::move(defined));
}

namespace {

// `guid` as a C++ initializer.
std::string Initializer(const GUID& g) {
    char text[128];
    std::snprintf(text, sizeof text,
                  "{0x%08X, 0x%04X, 0x%04X, {0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X}}",
                  g.Data1, g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5],
                  g.Data4[6], g.Data4[7]);
    return text;
}

}  // namespace

void WriteIdsHeader(std::ostream& out, const std::vector<LibraryIds>& ids) {
    out << "// Generated by pursa-rc from the type libraries of the resource folder; do not edit.\n"
           "#pragma once\n\n#include <platform/com.h>\n";
    for (const LibraryIds& library : ids) {
        out << "\nnamespace " << library.name << " {\n\ninline constexpr GUID kLibraryId" << Initializer(library.id)
            << ";\n";
        for (const LibraryIds::Type& type : library.types) {
            out << "\nstruct " << type.name;
            out << (type.isClass ? " {\n    static constexpr CLSID kId"
                                 : " : IDispatch {\n    static constexpr IID kId");
            out << Initializer(type.id) << ";\n};\n";
        }
        out << "\n}  // namespace " << library.name << "\n";
    }
}

}  // namespace rc
