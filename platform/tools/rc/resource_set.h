// The resources compiled so far, and the C++ source that hands them to the layer.
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace rc {

class SourceLine;

// Little-endian bytes of a resource as it is built.
class Bytes {
public:
    void Word(std::uint32_t value);  // the low 16 bits
    void Dword(std::uint32_t value);
    // UTF-8 text as terminated UTF-16.
    void Utf16(const std::string& utf8);
    void Raw(const void* data, std::size_t size);
    void AlignTo4();
    // Overwrites the 16-bit word at `at`.
    void PatchWord(std::size_t at, std::uint32_t value);

    std::size_t Size() const { return bytes_.size(); }
    const std::vector<unsigned char>& Data() const { return bytes_; }

private:
    std::vector<unsigned char> bytes_;
};

// A resource type: an integer id, or a custom name (upper case).
struct TypeKey {
    std::uint16_t id = 0;
    std::string name;
    auto operator<=>(const TypeKey&) const = default;
};

namespace type {
inline const TypeKey Bitmap{2, ""};
inline const TypeKey Icon{3, ""};
inline const TypeKey Menu{4, ""};
inline const TypeKey Dialog{5, ""};
inline const TypeKey String{6, ""};
inline const TypeKey RcData{10, ""};
inline const TypeKey GroupIcon{14, ""};
inline const TypeKey Version{16, ""};
inline const TypeKey TypeLib{0, "TYPELIB"};
inline const TypeKey Registry{0, "REGISTRY"};
}  // namespace type

class ResourceSet {
public:
    // Adds a resource; a second one of the same type and id fails at `where`.
    void Add(const TypeKey& type, std::uint16_t id, Bytes bytes, const SourceLine& where);
    // The same, for resources that no single line defines (string blocks, icon images).
    void Add(const TypeKey& type, std::uint16_t id, Bytes bytes);
    bool Has(const TypeKey& type, std::uint16_t id) const;

    // Writes the C++ source that defines platform::ProgramResources().
    void WriteSource(std::ostream& out) const;
    // Writes the C++ source of a server module's resources: one block in the module file's
    // section ".pursa_resources", which the layer reads from the file (see Directory).
    void WriteModuleSource(std::ostream& out) const;

private:
    // The resources as one block, without pointers:
    //   DWORD "PRS1", DWORD the block's size, DWORD count, then per resource DWORD the offset of
    //   its type's name (0 for an integer type), WORD type id, WORD name id, DWORD the offset of
    //   its data, DWORD its size; then the type names (terminated UTF-16) and the data, each on
    //   a 4-byte boundary.
    Bytes Directory() const;

    std::map<std::pair<TypeKey, std::uint16_t>, Bytes> resources_;
};

}  // namespace rc
