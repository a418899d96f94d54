// ".dialog" files: dialog templates in dialog units.
//     dialog 100
//         size 138 101
//         style WS_POPUP | WS_CAPTION
//         caption "About"
//         font 8 "Tahoma"
//         control static id -1 at 15 18 size 20 20 icon 128 style SS_ICON
//         control static id 1002 at 7 54 size 73 10 text ""
//     end
// `at` defaults to 0 0; `style` and `exstyle` take the platform's style names or numbers joined
// by '|'; a `font` line adds DS_SETFONT. A control's class is button, edit, static, listbox,
// scrollbar, combobox or a class name in quotes; its style always holds WS_CHILD | WS_VISIBLE;
// its title is `text "..."`, `icon <id>` (a resource ordinal) or nothing; id -1 is 0xFFFF.
#include "compilers.h"
#include "source_line.h"

#include <vector>

namespace rc {

namespace {

// Every control's style starts from kChild | kVisible, and `style` lines only OR bits into it, so
// a control can never drop them; Write ORs kSetFont into the dialog style whenever a `font` line
// was read.
constexpr std::uint32_t kChild = 0x40000000;
constexpr std::uint32_t kVisible = 0x10000000;
constexpr std::uint32_t kSetFont = 0x40;

// One table serves dialogs and every control class, so names from different families share values:
// SS_RIGHT, BS_CHECKBOX, ES_RIGHT and CBS_DROPDOWN are all 0x2, and what the bit means depends on
// the control's class. The function-local static builds the map once, on first use.
const std::map<std::string, std::uint32_t>& StyleNames() {
    static const std::map<std::string, std::uint32_t> names = {
        {"WS_POPUP", 0x80000000}, {"WS_CHILD", kChild}, {"WS_VISIBLE", kVisible}, {"WS_DISABLED", 0x08000000},
        {"WS_CLIPSIBLINGS", 0x04000000}, {"WS_CLIPCHILDREN", 0x02000000}, {"WS_CAPTION", 0x00C00000},
        {"WS_BORDER", 0x00800000}, {"WS_DLGFRAME", 0x00400000}, {"WS_VSCROLL", 0x00200000},
        {"WS_HSCROLL", 0x00100000}, {"WS_SYSMENU", 0x00080000}, {"WS_GROUP", 0x00020000},
        {"WS_TABSTOP", 0x00010000},
        {"DS_ABSALIGN", 0x01}, {"DS_SETFONT", kSetFont}, {"DS_MODALFRAME", 0x80}, {"DS_SETFOREGROUND", 0x200},
        {"DS_CENTER", 0x800},
        {"SS_LEFT", 0x0}, {"SS_CENTER", 0x1}, {"SS_RIGHT", 0x2}, {"SS_ICON", 0x3}, {"SS_LEFTNOWORDWRAP", 0xC},
        {"SS_BITMAP", 0xE}, {"SS_NOPREFIX", 0x80}, {"SS_NOTIFY", 0x100}, {"SS_CENTERIMAGE", 0x200},
        {"BS_PUSHBUTTON", 0x0}, {"BS_DEFPUSHBUTTON", 0x1}, {"BS_CHECKBOX", 0x2}, {"BS_AUTOCHECKBOX", 0x3},
        {"BS_RADIOBUTTON", 0x4}, {"BS_GROUPBOX", 0x7}, {"BS_AUTORADIOBUTTON", 0x9}, {"BS_LEFT", 0x100},
        {"BS_RIGHT", 0x200}, {"BS_CENTER", 0x300}, {"BS_MULTILINE", 0x2000},
        {"ES_LEFT", 0x0}, {"ES_CENTER", 0x1}, {"ES_RIGHT", 0x2}, {"ES_MULTILINE", 0x4}, {"ES_UPPERCASE", 0x8},
        {"ES_LOWERCASE", 0x10}, {"ES_PASSWORD", 0x20}, {"ES_AUTOVSCROLL", 0x40}, {"ES_AUTOHSCROLL", 0x80},
        {"ES_NOHIDESEL", 0x100}, {"ES_READONLY", 0x800}, {"ES_WANTRETURN", 0x1000}, {"ES_NUMBER", 0x2000},
        {"SBS_HORZ", 0x0}, {"SBS_VERT", 0x1},
        {"LBS_NOTIFY", 0x1}, {"LBS_SORT", 0x2}, {"CBS_DROPDOWN", 0x2}, {"CBS_DROPDOWNLIST", 0x3},
    };
    return names;
}

// Names accepted after `exstyle`, on both dialog and control lines.
const std::map<std::string, std::uint32_t>& ExStyleNames() {
    static const std::map<std::string, std::uint32_t> names = {
        {"WS_EX_DLGMODALFRAME", 0x1}, {"WS_EX_NOPARENTNOTIFY", 0x4}, {"WS_EX_TOPMOST", 0x8},
        {"WS_EX_WINDOWEDGE", 0x100}, {"WS_EX_CLIENTEDGE", 0x200}, {"WS_EX_CONTROLPARENT", 0x10000},
        {"WS_EX_STATICEDGE", 0x20000},
    };
    return names;
}

// Lower-case class words mapped to the predefined class ordinals that Write stores after a 0xFFFF
// marker. The lookup is exact, so "Button" is not found and has to be given in quotes instead.
const std::map<std::string, std::uint16_t>& ClassAtoms() {
    static const std::map<std::string, std::uint16_t> atoms = {
        {"button", 0x80}, {"edit", 0x81}, {"static", 0x82}, {"listbox", 0x83}, {"scrollbar", 0x84}, {"combobox", 0x85},
    };
    return atoms;
}

// One parsed control line. A classAtom of 0 means className holds a quoted class name. iconTitle
// chooses the icon ordinal over text as the title.
struct Control {
    std::uint32_t style = kChild | kVisible, exStyle = 0;
    std::int64_t x = 0, y = 0, cx = 0, cy = 0;
    // Read from -1 to 0xFFFF and cast, so -1 is stored as 0xFFFF, the same as writing 65535.
    std::uint16_t id = 0;
    std::uint16_t classAtom = 0;
    std::string className;
    bool iconTitle = false;
    std::uint16_t icon = 0;
    std::string text;
};

// cx and cy start at -1 and only a `size` line (minimum 0) changes them, so CompileDialogs can
// tell that no size was given.
struct Dialog {
    std::uint32_t style = 0, exStyle = 0;
    std::int64_t x = 0, y = 0, cx = -1, cy = -1;
    std::string caption;
    bool font = false;
    std::uint16_t pointSize = 0;
    std::string face;
    std::vector<Control> controls;
};

// Both numbers lie in [min, 0x7FFF]. Positions pass -0x8000 and sizes pass 0, so every value fits
// the signed 16-bit word that Write emits.
void Coordinates(SourceLine& line, std::int64_t* a, std::int64_t* b, std::int64_t min) {
    *a = line.Number(min, 0x7FFF);
    *b = line.Number(min, 0x7FFF);
}

// Parses what follows the `control` keyword: the class first, then fields in any order. A repeated
// at, size, text or icon overwrites the earlier value, while repeated style or exstyle fields
// accumulate.
Control ReadControl(SourceLine& line) {
    Control control;
    // A quoted class leaves classAtom at 0, which makes Write store the name as a string.
    if (line.PeekText()) {
        control.className = line.Text();
    } else {
        std::string name = line.Word();
        auto found = ClassAtoms().find(name);
        if (found == ClassAtoms().end()) line.Fail("unknown control class '" + name + "' (or give a class name in quotes)");
        control.classAtom = found->second;
    }
    bool haveId = false, haveSize = false;
    while (!line.AtEnd()) {
        std::string key = line.Word();
        if (key == "id") {
            control.id = static_cast<std::uint16_t>(line.Number(-1, 0xFFFF));
            haveId = true;
        } else if (key == "at") {
            Coordinates(line, &control.x, &control.y, -0x8000);
        } else if (key == "size") {
            Coordinates(line, &control.cx, &control.cy, 0);
            haveSize = true;
        } else if (key == "text") {
            control.text = line.Text();
        } else if (key == "icon") {
            // When both text and icon are given, Write checks iconTitle first, so the icon wins
            // and the text is not written.
            control.iconTitle = true;
            control.icon = static_cast<std::uint16_t>(line.Number(1, 0xFFFF));
        } else if (key == "style") {
            control.style |= line.Flags(StyleNames());
        } else if (key == "exstyle") {
            control.exStyle |= line.Flags(ExStyleNames());
        } else {
            line.Fail("unknown control field '" + key + "' (id, at, size, text, icon, style, exstyle)");
        }
    }
    // `at` may be left out (0 0), but id and size are required. An id of -1 is the explicit way to
    // say "none".
    if (!haveId) line.Fail("the control has no id (use id -1 for none)");
    if (!haveSize) line.Fail("the control has no size");
    return control;
}

// Lays out the dialog in the DLGTEMPLATE form: style, extended style, item count, x, y, cx, cy,
// then menu, class and caption. The point size and face follow only when a font was given, and
// each control item comes after them.
Bytes Write(const Dialog& dialog) {
    Bytes bytes;
    bytes.Dword(dialog.style | (dialog.font ? kSetFont : 0));
    bytes.Dword(dialog.exStyle);
    // The count fits in a word because CompileDialogs refuses more than 0xFFFF controls.
    bytes.Word(static_cast<std::uint32_t>(dialog.controls.size()));
    for (std::int64_t v : {dialog.x, dialog.y, dialog.cx, dialog.cy}) bytes.Word(static_cast<std::uint32_t>(v));
    bytes.Word(0);  // no menu
    bytes.Word(0);  // the dialog class
    bytes.Utf16(dialog.caption);
    if (dialog.font) {
        bytes.Word(dialog.pointSize);
        bytes.Utf16(dialog.face);
    }
    for (const Control& control : dialog.controls) {
        // Each item must start on a 4-byte boundary. The caption, face and earlier items' strings
        // have variable lengths, so the padding is recomputed before every item.
        bytes.AlignTo4();
        bytes.Dword(control.style);
        bytes.Dword(control.exStyle);
        for (std::int64_t v : {control.x, control.y, control.cx, control.cy}) bytes.Word(static_cast<std::uint32_t>(v));
        bytes.Word(control.id);
        // The ordinal form is 0xFFFF followed by the atom, e.g. 0xFFFF 0x0082 for `static`.
        if (control.classAtom) {
            bytes.Word(0xFFFF);
            bytes.Word(control.classAtom);
        } else {
            bytes.Utf16(control.className);
        }
        if (control.iconTitle) {
            bytes.Word(0xFFFF);
            bytes.Word(control.icon);
        } else {
            bytes.Utf16(control.text);
        }
        // The final word is the item's creation-data size, here always empty.
        bytes.Word(0);  // no creation data
    }
    return bytes;
}

}  // namespace

// Each `dialog <id>` ... `end` block becomes one dialog resource. `at` is shared by the outer and
// inner loops, so after a block ends the outer loop resumes at the next `dialog` line.
void CompileDialogs(const std::filesystem::path& file, ResourceSet& set) {
    std::vector<SourceLine> lines = ReadSourceFile(file);
    std::size_t at = 0;
    while (at < lines.size()) {
        SourceLine& head = lines[at++];
        if (head.Word() != "dialog") head.Fail("expected 'dialog <id>'");
        auto id = static_cast<std::uint16_t>(head.Number(1, 0xFFFF));
        head.ExpectEnd();
        Dialog dialog;
        bool ended = false;
        // The loop stops either at `end` or at the end of the file; the second case is reported
        // against the block's head line.
        while (at < lines.size() && !ended) {
            SourceLine& line = lines[at++];
            std::string key = line.Word();
            if (key == "end") ended = true;
            else if (key == "size") Coordinates(line, &dialog.cx, &dialog.cy, 0);
            else if (key == "at") Coordinates(line, &dialog.x, &dialog.y, -0x8000);
            else if (key == "style") dialog.style = line.Flags(StyleNames());
            else if (key == "exstyle") dialog.exStyle = line.Flags(ExStyleNames());
            else if (key == "caption") dialog.caption = line.Text();
            else if (key == "font") {
                dialog.font = true;
                dialog.pointSize = static_cast<std::uint16_t>(line.Number(1, 0x7FFF));
                dialog.face = line.Text();
            } else if (key == "control") {
                dialog.controls.push_back(ReadControl(line));
                if (dialog.controls.size() > 0xFFFF) line.Fail("too many controls");
            } else {
                line.Fail("expected size, at, style, exstyle, caption, font, control or end, found '" + key + "'");
            }
            // This runs after every key, including `end` and `control`, so leftover words on any
            // line are an error.
            line.ExpectEnd();
        }
        if (!ended) head.Fail("this block has no 'end'");
        // A cx of -1 can only remain when no `size` line was seen, because sizes are read with a
        // minimum of 0.
        if (dialog.cx < 0) head.Fail("the dialog has no size");
        set.Add(type::Dialog, id, Write(dialog), head);
    }
}

}  // namespace rc
