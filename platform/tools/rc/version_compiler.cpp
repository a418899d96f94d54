// ".version" files: the version resource (RT_VERSION 1) of the program or a module.
//     fileversion 2 1 0 0
//     productversion 2 1 0 0
//     filetype dll                 (a module; the default is an application)
//     strings "040904b0"
//         FileVersion "2, 1, 0, 0"
//     end
// Each `strings` block is named by its language and code page in eight hexadecimal digits; the
// list of translations is made from those names.
#include "compilers.h"
#include "source_line.h"

#include <cctype>
#include <vector>

namespace rc {

namespace {

// One strings block: its eight-digit name and its name/text pairs in file order.
struct StringBlock {
    std::string name;
    std::vector<std::pair<std::string, std::string>> values;
};

// Writes a node of the version tree: length, value length, type, key, value, children, each part
// on a 4-byte boundary; `children` appends the child nodes.
template <class Children>
void Node(Bytes& out, const std::string& key, int type, std::uint32_t valueLength, const Bytes* value, Children children) {
    // Aligning first makes every node, children included, start on a 4-byte boundary. The length
    // patched in at the end counts from after that padding, so it covers the node and what its
    // children appended. The first word is a placeholder for it.
    out.AlignTo4();
    std::size_t start = out.Size();
    out.Word(0);
    out.Word(valueLength);
    out.Word(static_cast<std::uint32_t>(type));
    out.Utf16(key);
    if (value) {
        out.AlignTo4();
        out.Raw(value->Data().data(), value->Size());
    }
    children();
    // The length field has 16 bits, so a node over 65535 bytes cannot be written; this error
    // carries no file place.
    if (out.Size() - start > 0xFFFF) throw InputError("the version resource is too large");
    out.PatchWord(start, static_cast<std::uint32_t>(out.Size() - start));
}

void Nothing() {}

// Packs a.b.c.d into two dwords of two 16-bit parts each: "2 1 0 0" gives high 0x00020001 and low
// 0.
void FourNumbers(SourceLine& line, std::uint32_t* high, std::uint32_t* low) {
    std::uint32_t n[4];
    for (auto& v : n) v = static_cast<std::uint32_t>(line.Number(0, 0xFFFF));
    *high = (n[0] << 16) | n[1];
    *low = (n[2] << 16) | n[3];
}

// Requiring exactly eight hexadecimal digits means the stoul on the block name always parses and
// fits in 32 bits.
bool IsHex8(const std::string& text) {
    if (text.size() != 8) return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

void CompileVersion(const std::filesystem::path& file, ResourceSet& set) {
    std::vector<SourceLine> lines = ReadSourceFile(file);
    if (lines.empty()) FailFile(file, "no version given");
    std::uint32_t fileHigh = 0, fileLow = 0, productHigh = 0, productLow = 0;
    bool haveFileVersion = false;
    std::uint32_t fileType = 1;  // an application
    std::vector<StringBlock> blocks;
    // The index advances inside the body because a strings block also consumes its entry lines and
    // its end line.
    for (std::size_t at = 0; at < lines.size();) {
        SourceLine& line = lines[at++];
        std::string key = line.Word();
        if (key == "fileversion") {
            FourNumbers(line, &fileHigh, &fileLow);
            haveFileVersion = true;
        } else if (key == "productversion") {
            FourNumbers(line, &productHigh, &productLow);
        } else if (key == "filetype") {
            std::string type = line.Word();
            if (type == "application") fileType = 1;
            else if (type == "dll") fileType = 2;
            else line.Fail("a file type is application or dll, not '" + type + "'");
        } else if (key == "strings") {
            StringBlock block{line.Text(), {}};
            if (!IsHex8(block.name)) line.Fail("a strings block is named by eight hexadecimal digits, as \"040904b0\"");
            bool ended = false;
            // Entries run until a line whose first word is end. Running out of lines first fails
            // at the strings line.
            while (at < lines.size() && !ended) {
                SourceLine& entry = lines[at++];
                std::string name = entry.Word();
                if (name == "end") ended = true;
                else block.values.emplace_back(name, entry.Text());
                entry.ExpectEnd();
            }
            if (!ended) line.Fail("this block has no 'end'");
            blocks.push_back(std::move(block));
        } else {
            line.Fail("expected fileversion, productversion, filetype or strings, found '" + key + "'");
        }
        line.ExpectEnd();
    }
    if (!haveFileVersion) FailFile(file, "no fileversion given");

    // The fixed part in the standard VS_FIXEDFILEINFO layout: signature, structure version 1.0,
    // file and product versions, flags mask 0x3F with no flags set, OS 0, file type, subtype 0 and
    // no date. That is thirteen dwords, 52 bytes. The product version stays 0 when not given.
    Bytes fixed;
    for (std::uint32_t v : {0xFEEF04BDu, 0x00010000u, fileHigh, fileLow, productHigh, productLow, 0x3Fu, 0u, 0u,
                            fileType, 0u, 0u, 0u})
        fixed.Dword(v);
    Bytes translations;
    for (const StringBlock& block : blocks) {
        // Each name gives its high word, then its low word: "040904b0" gives 0x0409 then 0x04B0,
        // four bytes per block in block order.
        std::uint32_t code = static_cast<std::uint32_t>(std::stoul(block.name, nullptr, 16));
        translations.Word(code >> 16);
        translations.Word(code & 0xFFFF);
    }

    Bytes out;
    Node(out, "VS_VERSION_INFO", 0, static_cast<std::uint32_t>(fixed.Size()), &fixed, [&] {
        // Without strings blocks the root holds only the fixed part, with neither StringFileInfo
        // nor VarFileInfo.
        if (blocks.empty()) return;
        Node(out, "StringFileInfo", 1, 0, nullptr, [&] {
            for (const StringBlock& block : blocks)
                Node(out, block.name, 1, 0, nullptr, [&] {
                    for (const auto& [name, text] : block.values) {
                        Bytes value;
                        value.Utf16(text);
                        // Type 1 marks text, and its value length counts UTF-16 units including
                        // the terminator: "2, 1, 0, 0" has 10 characters, 22 bytes, so 11.
                        Node(out, name, 1, static_cast<std::uint32_t>(value.Size() / 2), &value, Nothing);
                    }
                });
        });
        Node(out, "VarFileInfo", 1, 0, nullptr, [&] {
            Node(out, "Translation", 0, static_cast<std::uint32_t>(translations.Size()), &translations, Nothing);
        });
    });
    // Stored as version resource 1, so a second version file fails at this file's first line.
    set.Add(type::Version, 1, std::move(out), lines.front());
}

}  // namespace rc
