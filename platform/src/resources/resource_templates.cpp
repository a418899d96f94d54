// Readers of the dialog, menu and menu-bar templates (formats in resource_templates.h). Every
// read is bounded by the size the caller gives.
#include <platform/resource_templates.h>

#include "resources/resource_store.h"

#include <platform/utf16.h>

namespace platform {

namespace {

// When this style bit is set, a point size and a face name follow the dialog caption.
constexpr DWORD kSetFont = 0x40;  // DS_SETFONT
// This flag marks the last item of a menu level.
constexpr WORD kEnd = 0x80;       // MF_END

// Reads little-endian fields from the start of a byte range; each fixed-size read checks the
// cursor against the size and returns false before moving past the end. Null data gets size 0, so
// every read fails.
class TemplateReader {
public:
    TemplateReader(const void* data, std::size_t size) : base_(static_cast<const BYTE*>(data)), size_(data ? size : 0) {}

    bool Word(WORD* out) {
        if (at_ + 2 > size_) return false;
        *out = resources::ReadWord(base_ + at_);
        at_ += 2;
        return true;
    }
    bool Short(SHORT* out) {
        WORD w;
        if (!Word(&w)) return false;
        *out = static_cast<SHORT>(w);
        return true;
    }
    bool Dword(DWORD* out) {
        if (at_ + 4 > size_) return false;
        *out = resources::ReadDword(base_ + at_);
        at_ += 4;
        return true;
    }
    // Reads UTF-16 units up to and including the zero terminator; it fails when the range ends
    // before a terminator.
    bool Text(std::wstring* out) {
        std::u16string units;
        for (WORD unit;;) {
            if (!Word(&unit)) return false;
            if (!unit) break;
            units.push_back(static_cast<char16_t>(unit));
        }
        *out = FromUtf16LE(units.data(), units.size() * 2);
        return true;
    }
    // A first word of 0 means empty, and 0xFFFF means an ordinal follows. Any other value is the
    // first unit of a text, so the cursor steps back two bytes to reread it.
    bool NameOrOrdinalField(NameOrOrdinal* out) {
        WORD first;
        if (!Word(&first)) return false;
        *out = NameOrOrdinal{};
        if (first == 0) return true;
        if (first == 0xFFFF) {
            out->isOrdinal = true;
            return Word(&out->ordinal);
        }
        at_ -= 2;
        return Text(&out->text);
    }
    // The count comes from the template itself and is checked against the remaining bytes.
    bool Bytes(std::size_t count, std::vector<BYTE>* out) {
        if (at_ + count > size_) return false;
        out->assign(base_ + at_, base_ + at_ + count);
        at_ += count;
        return true;
    }
    // Aligns relative to the template start, not to the memory address: offset 37 becomes 40.
    void AlignTo4() { at_ = (at_ + 3) & ~static_cast<std::size_t>(3); }

private:
    const BYTE* base_;
    std::size_t size_;
    std::size_t at_ = 0;
};

bool ReadRect(TemplateReader& in, SHORT* x, SHORT* y, SHORT* cx, SHORT* cy) {
    return in.Short(x) && in.Short(y) && in.Short(cx) && in.Short(cy);
}

// Depths 0 to 16 are allowed, so popups nest at most 17 levels. Popup items carry no id, and a
// popup's children follow its text directly. A level ends at an item flagged MF_END; running out
// of data first fails.
bool ReadMenuLevel(TemplateReader& in, std::vector<MenuTemplateItem>* out, int depth) {
    if (depth > 16) return false;
    for (;;) {
        MenuTemplateItem item;
        if (!in.Word(&item.flags)) return false;
        if (!item.IsPopup() && !in.Word(&item.id)) return false;
        if (!in.Text(&item.text)) return false;
        // The children are read before this popup's own MF_END is acted on, so a last popup still
        // gets its submenu.
        if (item.IsPopup() && !ReadMenuLevel(in, &item.items, depth + 1)) return false;
        bool last = (item.flags & kEnd) != 0;
        out->push_back(std::move(item));
        if (last) return true;
    }
}

}  // namespace

bool ReadDialogTemplate(const void* data, std::size_t size, DialogTemplate* out) {
    TemplateReader in(data, size);
    *out = DialogTemplate{};
    WORD count;
    if (!in.Dword(&out->style) || !in.Dword(&out->exStyle) || !in.Word(&count) ||
        !ReadRect(in, &out->x, &out->y, &out->cx, &out->cy) || !in.NameOrOrdinalField(&out->menu) ||
        !in.NameOrOrdinalField(&out->className) || !in.Text(&out->caption))
        return false;
    // The font fields are present only when the style asks for them.
    if ((out->style & kSetFont) && (!in.Word(&out->pointSize) || !in.Text(&out->faceName))) return false;
    for (WORD i = 0; i < count; ++i) {
        // Each item starts on a 4-byte boundary after the header or the previous item's creation
        // data.
        in.AlignTo4();
        DialogItemTemplate item;
        WORD extra;
        // `extra` is the byte count of the creation data that follows the title.
        if (!in.Dword(&item.style) || !in.Dword(&item.exStyle) || !ReadRect(in, &item.x, &item.y, &item.cx, &item.cy) ||
            !in.Word(&item.id) || !in.NameOrOrdinalField(&item.className) || !in.NameOrOrdinalField(&item.title) ||
            !in.Word(&extra) || !in.Bytes(extra, &item.creationData))
            return false;
        out->items.push_back(std::move(item));
    }
    return true;
}

bool ReadMenuTemplate(const void* data, std::size_t size, std::vector<MenuTemplateItem>* out) {
    TemplateReader in(data, size);
    out->clear();
    WORD version, offset;
    // Only version 0 with header offset 0 is accepted; the items start right after these two
    // words.
    if (!in.Word(&version) || !in.Word(&offset) || version != 0 || offset != 0) return false;
    return ReadMenuLevel(in, out, 0);
}

bool ReadMenuBarTemplate(const void* data, std::size_t size, MenuBarTemplate* out) {
    TemplateReader in(data, size);
    *out = MenuBarTemplate{};
    WORD count;
    if (!in.Word(&out->menuId) || !in.Word(&count)) return false;
    for (WORD i = 0; i < count; ++i) {
        MenuBarButtonTemplate button;
        // Each button is seven words, 14 bytes, and the read fails if any of them falls past the
        // end.
        if (!in.Word(&button.image) || !in.Word(&button.command) || !in.Word(&button.state) ||
            !in.Word(&button.style) || !in.Word(&button.label) || !in.Word(&button.data) || !in.Word(&button.submenu))
            return false;
        out->buttons.push_back(button);
    }
    return true;
}

}  // namespace platform
