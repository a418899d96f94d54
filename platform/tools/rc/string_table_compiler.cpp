// ".strings" files: one string per line, its id and its text in double quotes.
//     32820 "Orvik Pursa"
#include "compilers.h"
#include "source_line.h"

#include <platform/utf16.h>

namespace rc {

void StringTableCompiler::Read(const std::filesystem::path& file) {
    for (SourceLine& line : ReadSourceFile(file)) {
        auto id = static_cast<std::uint16_t>(line.Number(0, 0xFFFF));
        std::string text = line.Text();
        line.ExpectEnd();
        if (text.empty()) line.Fail("string " + std::to_string(id) + " is empty (an empty text is no entry: leave it out)");
        if (platform::Utf16Length(platform::FromUtf8(text)) > 0xFFFF) line.Fail("string " + std::to_string(id) + " is too long");
        if (!strings_.emplace(id, text).second) line.Fail("string " + std::to_string(id) + " is already defined");
    }
}

// Block n (the resource id n) holds strings 16·(n−1) to 16·(n−1)+15, each as a 16-bit count of
// UTF-16 units and the units, without terminator; a missing string has the count 0.
void StringTableCompiler::AddTo(ResourceSet& set) const {
    auto it = strings_.begin();
    while (it != strings_.end()) {
        std::uint32_t block = it->first / 16;
        Bytes bytes;
        for (std::uint32_t id = block * 16; id < block * 16 + 16; ++id) {
            if (it == strings_.end() || it->first != id) {
                bytes.Word(0);
                continue;
            }
            std::string units = platform::ToUtf16LE(platform::FromUtf8(it->second));
            bytes.Word(static_cast<std::uint32_t>(units.size() / 2));
            bytes.Raw(units.data(), units.size());
            ++it;
        }
        set.Add(type::String, static_cast<std::uint16_t>(block + 1), std::move(bytes));
    }
}

}  // namespace rc
