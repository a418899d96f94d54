// ".menubar" files: the buttons of a menu bar and the menu whose top-level entries they open.
//     menubar 131 menu 131
//         button 32808 dropdown label 32793 submenu 0
//         button 32837 image 7 hidden data 32837
//     end
// A button is enabled, visible and sized to its content unless it says `disabled` or `hidden`;
// `dropdown` makes it open its submenu with an arrow. `image` is the index in the bar's
// bitmap, `label` a string id, `data` the button's data word, `submenu` the index of the
// menu's top-level entry.
#include "compilers.h"
#include "source_line.h"

#include <vector>

namespace rc {

namespace {

constexpr std::uint32_t kStateEnabled = 0x04;
constexpr std::uint32_t kStateHidden = 0x08;
constexpr std::uint32_t kStyleDropDown = 0x08;
constexpr std::uint32_t kStyleAutoSize = 0x10;
constexpr std::uint32_t kNoImage = 0xFFFE;
constexpr std::uint32_t kNoSubmenu = 0xFFFF;

}  // namespace

void CompileMenuBars(const std::filesystem::path& file, ResourceSet& set) {
    std::vector<SourceLine> lines = ReadSourceFile(file);
    std::size_t at = 0;
    while (at < lines.size()) {
        SourceLine& head = lines[at++];
        if (head.Word() != "menubar") head.Fail("expected 'menubar <id> menu <menu id>'");
        auto id = static_cast<std::uint16_t>(head.Number(1, 0xFFFF));
        if (head.Word() != "menu") head.Fail("expected 'menu <menu id>'");
        auto menu = static_cast<std::uint32_t>(head.Number(1, 0xFFFF));
        head.ExpectEnd();
        Bytes bytes;
        bytes.Word(menu);
        bytes.Word(0);  // button count, set below
        std::uint32_t count = 0;
        bool ended = false;
        while (at < lines.size() && !ended) {
            SourceLine& line = lines[at++];
            std::string word = line.Word();
            if (word == "end") {
                line.ExpectEnd();
                ended = true;
                continue;
            }
            if (word != "button") line.Fail("expected button or end, found '" + word + "'");
            std::uint32_t command = static_cast<std::uint32_t>(line.Number(0, 0xFFFF));
            std::uint32_t image = kNoImage, state = kStateEnabled, style = kStyleAutoSize, label = 0, data = 0,
                          submenu = kNoSubmenu;
            while (!line.AtEnd()) {
                std::string option = line.Word();
                if (option == "image") image = static_cast<std::uint32_t>(line.Number(0, 0xFFFD));
                else if (option == "label") label = static_cast<std::uint32_t>(line.Number(1, 0xFFFF));
                else if (option == "data") data = static_cast<std::uint32_t>(line.Number(0, 0xFFFF));
                else if (option == "submenu") submenu = static_cast<std::uint32_t>(line.Number(0, 0xFFFE));
                else if (option == "hidden") state |= kStateHidden;
                else if (option == "disabled") state &= ~kStateEnabled;
                else if (option == "dropdown") style |= kStyleDropDown;
                else line.Fail("unknown button option '" + option + "' (image, label, data, submenu, hidden, disabled, dropdown)");
            }
            for (std::uint32_t word16 : {image, command, state, style, label, data, submenu}) bytes.Word(word16);
            ++count;
        }
        if (!ended) head.Fail("this block has no 'end'");
        bytes.PatchWord(2, count);
        set.Add(type::RcData, id, std::move(bytes), head);
    }
}

}  // namespace rc
