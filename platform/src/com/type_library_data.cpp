/*
 * Turns a TYPELIB resource into LibraryData: a header with a marker, the library GUID, version,
 * type count, name and help, then one record per type with its kind, flags, GUID, implemented
 * interfaces, name and help, each part aligned to 4 bytes. Reader walks the bytes once and makes
 * any overrun a lasting failure that yields zero values, so ReadTypeLibrary checks Ok only at a
 * few points rather than after every read. Indices are checked in two passes: against the type
 * count while reading, and for the referenced type's kind once every type has been read.
 */
#include "com/type_library_data.h"

#include "resources/resource_store.h"

#include <platform/utf16.h>

#include <algorithm>

namespace platform::com {

namespace {

constexpr DWORD kMagic = 0x314C5450;  // "PTL1"

// Reads the resource front to back; every read past its end marks it damaged.
class Reader {
public:
    Reader(const BYTE* data, std::size_t size) : data_(data), size_(size) {}

    bool Ok() const { return ok_; }
    WORD Word() { return Have(2) ? resources::ReadWord(Take(2)) : 0; }
    DWORD Dword() { return Have(4) ? resources::ReadDword(Take(4)) : 0; }
    GUID Guid() {
        GUID guid{};
        guid.Data1 = Dword();
        guid.Data2 = Word();
        guid.Data3 = Word();
        if (Have(8)) std::copy_n(Take(8), 8, guid.Data4);
        return guid;
    }
    // A terminated UTF-16 text.
    std::wstring Text() {
        // Scans two bytes at a time for a zero pair; e.g. from at_ 10 with bytes 'A',0,0,0 the
        // scan stops at 12, the text is the 2 bytes before it, and at_ becomes 14.
        std::size_t end = at_;
        while (end + 1 < size_ && (data_[end] || data_[end + 1])) end += 2;
        if (end + 1 >= size_) {
            ok_ = false;
            return {};
        }
        std::wstring text = FromUtf16LE(data_ + at_, end - at_);
        at_ = end + 2;
        return text;
    }
    // Rounds up to a multiple of 4 but never past the end, e.g. 14 becomes 16.
    void AlignTo4() { at_ = std::min(size_, (at_ + 3) & ~static_cast<std::size_t>(3)); }
    std::size_t Left() const { return size_ - at_; }

private:
    // at_ never exceeds size_ (Take only follows Have, Text ends at most at size_, AlignTo4 is
    // capped), so the subtraction cannot wrap.
    bool Have(std::size_t n) {
        if (ok_ && n <= size_ - at_) return true;
        ok_ = false;
        return false;
    }
    const BYTE* Take(std::size_t n) {
        const BYTE* p = data_ + at_;
        at_ += n;
        return p;
    }

    const BYTE* data_;
    std::size_t size_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

}  // namespace

bool ReadTypeLibrary(const BYTE* data, std::size_t size, LibraryData* library) {
    Reader in(data, size);
    if (in.Dword() != kMagic) return false;
    library->guid = in.Guid();
    library->major = in.Word();
    library->minor = in.Word();
    const DWORD count = in.Dword();
    library->name = in.Text();
    library->help = in.Text();
    in.AlignTo4();
    // Each type takes at least its fixed part: no count can claim more types than bytes.
    constexpr std::size_t kSmallestType = 28;
    // 28 is the smallest record: 2+2+16+2 bytes of fixed fields plus two empty texts of 2 bytes
    // each, already a multiple of 4.
    if (!in.Ok() || count > in.Left() / kSmallestType) return false;
    library->types.clear();
    for (DWORD i = 0; i < count && in.Ok(); ++i) {
        TypeData type{};
        const WORD kind = in.Word();
        if (kind != TKIND_DISPATCH && kind != TKIND_COCLASS) return false;
        type.kind = static_cast<TYPEKIND>(kind);
        type.flags = in.Word();
        type.guid = in.Guid();
        const WORD implemented = in.Word();
        for (WORD n = 0; n < implemented && in.Ok(); ++n) {
            // A braced list is evaluated in order, so the index is read before the flags.
            ImplementedInterface entry{in.Word(), in.Word()};
            if (entry.type >= count) return false;
            type.implemented.push_back(entry);
        }
        type.name = in.Text();
        type.help = in.Text();
        in.AlignTo4();
        library->types.push_back(std::move(type));
    }
    if (!in.Ok()) return false;
    // Done after the loop because an entry may name a type that comes later in the resource.
    for (const TypeData& type : library->types)
        for (const ImplementedInterface& entry : type.implemented)
            if (library->types[entry.type].kind != TKIND_DISPATCH) return false;
    return true;
}

}  // namespace platform::com
