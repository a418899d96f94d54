// ".menu" files: one or more menus, each a block of items and popups.
//     menu 131
//         popup "Edit"
//             item 32832 "Undo"
//             separator
//             item 32829 "Cut" grayed
//         end
//     end
// Items may carry the words `grayed` and `checked`.
#include "compilers.h"
#include "source_line.h"

#include <vector>

namespace rc {

namespace {

constexpr std::uint32_t kGrayed = 0x01;
constexpr std::uint32_t kChecked = 0x08;
constexpr std::uint32_t kPopup = 0x10;
constexpr std::uint32_t kEnd = 0x80;

// Reads the items of one level up to its `end` line and writes them; `at` is the index of the
// line after the one that opened the level.
void CompileLevel(std::vector<SourceLine>& lines, std::size_t& at, const SourceLine& opener, Bytes& out, int depth) {
    if (depth > 16) opener.Fail("menus nest too deep");
    std::size_t lastFlagsAt = 0;
    bool any = false;
    for (; at < lines.size(); ++at) {
        SourceLine& line = lines[at];
        std::string word = line.Word();
        if (word == "end") {
            line.ExpectEnd();
            if (!any) opener.Fail("a menu level needs at least one item");
            out.PatchWord(lastFlagsAt, (out.Data()[lastFlagsAt] | (out.Data()[lastFlagsAt + 1] << 8)) | kEnd);
            ++at;
            return;
        }
        any = true;
        lastFlagsAt = out.Size();
        if (word == "separator") {
            line.ExpectEnd();
            out.Word(0);
            out.Word(0);
            out.Utf16("");
        } else if (word == "item" || word == "popup") {
            bool popup = word == "popup";
            std::uint32_t id = popup ? 0 : static_cast<std::uint32_t>(line.Number(1, 0xFFFF));
            std::string text = line.Text();
            std::uint32_t flags = popup ? kPopup : 0;
            while (!line.AtEnd()) {
                std::string option = line.Word();
                if (option == "grayed") flags |= kGrayed;
                else if (option == "checked") flags |= kChecked;
                else line.Fail("unknown item option '" + option + "' (grayed, checked)");
            }
            out.Word(flags);
            if (!popup) out.Word(id);
            out.Utf16(text);
            if (popup) {
                std::size_t inner = at + 1;
                CompileLevel(lines, inner, line, out, depth + 1);
                at = inner - 1;
            }
        } else {
            line.Fail("expected item, popup, separator or end, found '" + word + "'");
        }
    }
    opener.Fail("this block has no 'end'");
}

}  // namespace

void CompileMenus(const std::filesystem::path& file, ResourceSet& set) {
    std::vector<SourceLine> lines = ReadSourceFile(file);
    std::size_t at = 0;
    while (at < lines.size()) {
        SourceLine& head = lines[at];
        if (head.Word() != "menu") head.Fail("expected 'menu <id>'");
        auto id = static_cast<std::uint16_t>(head.Number(1, 0xFFFF));
        head.ExpectEnd();
        Bytes bytes;
        bytes.Word(0);  // version
        bytes.Word(0);  // offset of the items after the header
        ++at;
        CompileLevel(lines, at, head, bytes, 0);
        set.Add(type::Menu, id, std::move(bytes), head);
    }
}

}  // namespace rc
