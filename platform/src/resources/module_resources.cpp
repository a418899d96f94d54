/*
 * Reads a module's resources from a named section of a 64-bit little-endian ELF file. ReadSection
 * checks the ELF header, reads the section headers and their name table, and copies the bytes of
 * the matching section. ModuleResources::Read hands those bytes to a new object, and Index then
 * checks the block header and each 16-byte entry, building ResourceEntry records that point into
 * the block and into typeNames_. Those pointers stay valid only while the object lives and its
 * vectors are not resized.
 */
#include "resources/module_resources.h"

#include "resources/resource_store.h"

#include <platform/errors.h>
#include <platform/utf16.h>

#include <elf.h>

#include <cstring>
#include <fstream>

namespace platform::resources {

namespace {

constexpr char kSectionName[] = ".pursa_resources";
constexpr DWORD kBlockMagic = 0x31535250;  // "PRS1"
constexpr std::size_t kHeaderSize = 12, kEntrySize = 16;
// Far above any module's resources: a larger size is damage, not data.
constexpr std::uint64_t kLargestBlock = 64u << 20;

// Reads `size` bytes at `offset` of `in`; false when the file is shorter.
bool ReadAt(std::ifstream& in, std::uint64_t offset, void* to, std::size_t size) {
    // Clearing first resets the fail and eof bits left by an earlier short read, which would
    // otherwise make the seek and read do nothing.
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(static_cast<char*>(to), static_cast<std::streamsize>(size));
    return static_cast<std::size_t>(in.gcount()) == size;
}

// The bytes of the resource section of an ELF file, or the error that keeps them.
DWORD ReadSection(const std::filesystem::path& file, std::vector<BYTE>* bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return ERROR_FILE_NOT_FOUND;
    Elf64_Ehdr header;
    // Since e_shstrndx must be below e_shnum, at least one section header exists and the name
    // table index below is in range.
    if (!ReadAt(in, 0, &header, sizeof header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB ||
        header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shstrndx >= header.e_shnum)
        return ERROR_BAD_EXE_FORMAT;
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    if (!ReadAt(in, header.e_shoff, sections.data(), sections.size() * sizeof(Elf64_Shdr)))
        return ERROR_BAD_EXE_FORMAT;
    const Elf64_Shdr& namesSection = sections[header.e_shstrndx];
    if (namesSection.sh_size > kLargestBlock) return ERROR_BAD_EXE_FORMAT;
    std::vector<char> names(namesSection.sh_size);
    if (!ReadAt(in, namesSection.sh_offset, names.data(), names.size())) return ERROR_BAD_EXE_FORMAT;
    for (const Elf64_Shdr& section : sections) {
        // SHT_NOBITS sections have no bytes in the file, so they are skipped.
        if (section.sh_name >= names.size() || section.sh_type == SHT_NOBITS) continue;
        std::size_t room = names.size() - section.sh_name;
        // A name with no terminator before the end of the table is skipped, so strcmp never reads
        // past it.
        if (strnlen(names.data() + section.sh_name, room) == room ||
            std::strcmp(names.data() + section.sh_name, kSectionName) != 0)
            continue;
        if (section.sh_size > kLargestBlock) return ERROR_BAD_EXE_FORMAT;
        bytes->resize(section.sh_size);
        return ReadAt(in, section.sh_offset, bytes->data(), bytes->size()) ? ERROR_SUCCESS : ERROR_BAD_EXE_FORMAT;
    }
    // Every section was checked and none carried the name.
    return ERROR_RESOURCE_DATA_NOT_FOUND;
}

}  // namespace

std::shared_ptr<const ModuleResources> ModuleResources::Read(const std::filesystem::path& file, DWORD* error) {
    std::vector<BYTE> block;
    *error = ReadSection(file, &block);
    if (*error != ERROR_SUCCESS) return nullptr;
    auto resources = std::make_shared<ModuleResources>(std::move(block));
    if (!resources->Index()) {
        *error = ERROR_BAD_EXE_FORMAT;
        return nullptr;
    }
    return resources;
}

bool ModuleResources::Index() {
    // The section may be longer than the block (the compiler may pad it); the block says its size.
    if (block_.size() < kHeaderSize || ReadDword(block_.data()) != kBlockMagic) return false;
    const std::size_t size = ReadDword(block_.data() + 4), count = ReadDword(block_.data() + 8);
    // The entries must fit between the header and the block's stated size.
    if (size > block_.size() || count > (size - kHeaderSize) / kEntrySize) return false;
    const BYTE* base = block_.data();
    typeNames_.reserve(count);  // entries point at these names: no reallocation after
    for (std::size_t i = 0; i < count; ++i) {
        const BYTE* p = base + kHeaderSize + i * kEntrySize;
        const std::size_t nameAt = ReadDword(p), dataAt = ReadDword(p + 8), dataSize = ReadDword(p + 12);
        // Entry data must start on a 4-byte boundary and lie wholly inside the block.
        if (dataAt % 4 != 0 || dataAt > size || dataSize > size - dataAt) return false;
        ResourceEntry entry{nullptr, ReadWord(p + 4), nullptr, ReadWord(p + 6), base + dataAt,
                            static_cast<DWORD>(dataSize)};
        // A non-zero nameAt gives the offset of a UTF-16LE type name ending in a zero unit. For
        // example, a name at offset 40 with two units stops at end = 44 and converts 4 bytes. The
        // entry then carries that name, and its type id is set to 0.
        if (nameAt != 0) {
            std::size_t end = nameAt;
            while (end + 1 < size && (base[end] || base[end + 1])) end += 2;
            // A name that starts past the block or finds no terminator inside it rejects the whole
            // block.
            if (nameAt >= size || end + 1 >= size) return false;
            typeNames_.push_back(FromUtf16LE(base + nameAt, end - nameAt));
            entry.typeName = typeNames_.back().c_str();
            entry.typeId = 0;
        }
        entries_.push_back(entry);
    }
    // The table points into entries_, so entries_ must not grow after this.
    table_ = ResourceTable{entries_.data(), entries_.size()};
    return true;
}

}  // namespace platform::resources
