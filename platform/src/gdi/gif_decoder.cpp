#include "gdi/gif_decoder.h"

#include "gdi/picture_format.h"

#include <array>

namespace platform::gdi {

namespace {

constexpr int kMaxCodes = 4096;  // codes are at most 12 bits wide

struct Cursor {
    const unsigned char* bytes;
    std::size_t size;
    std::size_t at = 0;

    bool Has(std::size_t count) const { return at <= size && count <= size - at; }
    unsigned U8(std::size_t offset) const { return bytes[at + offset]; }
    unsigned U16(std::size_t offset) const { return bytes[at + offset] | (bytes[at + offset + 1] << 8); }
};

// Appends the data of the sub-blocks at the cursor (length bytes, each followed by that many
// bytes, up to a zero length); false when the bytes end first.
bool ReadSubBlocks(Cursor& c, std::vector<unsigned char>* out) {
    while (true) {
        if (!c.Has(1)) return false;
        unsigned length = c.U8(0);
        ++c.at;
        if (length == 0) return true;
        if (!c.Has(length)) return false;
        if (out) out->insert(out->end(), c.bytes + c.at, c.bytes + c.at + length);
        c.at += length;
    }
}

// Codes of a variable width, least significant bit first.
class CodeReader {
public:
    explicit CodeReader(const std::vector<unsigned char>& data) : data_(data) {}
    // The next code of `width` bits; false at the end of the data.
    bool Next(int width, int& code) {
        while (count_ < width) {
            if (at_ >= data_.size()) return false;
            bits_ |= static_cast<std::uint32_t>(data_[at_++]) << count_;
            count_ += 8;
        }
        code = static_cast<int>(bits_ & ((1u << width) - 1));
        bits_ >>= width;
        count_ -= width;
        return true;
    }

private:
    const std::vector<unsigned char>& data_;
    std::size_t at_ = 0;
    std::uint32_t bits_ = 0;
    int count_ = 0;
};

// The colour indexes of the image in the order they are stored; false when the data breaks
// the format. Stops once `count` indexes are there.
bool Decompress(const std::vector<unsigned char>& data, int codeSize, std::size_t count,
                std::vector<unsigned char>& indexes) {
    const int clear = 1 << codeSize, end = clear + 1;
    std::array<std::uint16_t, kMaxCodes> prefix{};
    std::array<unsigned char, kMaxCodes> suffix{};
    std::array<unsigned char, kMaxCodes + 1> stack{};
    int width = codeSize + 1, next = clear + 2, previous = -1;
    unsigned char first = 0;
    CodeReader reader(data);
    int code = 0;
    while (indexes.size() < count && reader.Next(width, code)) {
        if (code == clear) {
            width = codeSize + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end) break;
        if (previous < 0) {
            if (code >= clear) return false;  // nothing in the table yet to refer to
            first = static_cast<unsigned char>(code);
            indexes.push_back(first);
            previous = code;
            continue;
        }
        if (code > next || (code == next && next >= kMaxCodes)) return false;
        const int incoming = code;
        std::size_t depth = 0;
        if (code == next) {  // the code being defined: the previous string and its first index
            stack[depth++] = first;
            code = previous;
        }
        // Table entries refer only to earlier entries, so the walk ends at a colour index.
        while (code >= clear) {
            if (depth >= kMaxCodes) return false;
            stack[depth++] = suffix[code];
            code = prefix[code];
        }
        first = static_cast<unsigned char>(code);
        stack[depth++] = first;
        while (depth > 0 && indexes.size() < count) indexes.push_back(stack[--depth]);
        if (next < kMaxCodes) {
            prefix[next] = static_cast<std::uint16_t>(previous);
            suffix[next] = first;
            ++next;
            if (next == (1 << width) && width < 12) ++width;
        }
        previous = incoming;
    }
    return true;
}

// The row that the n-th stored row fills in an interlaced image of `height` rows.
int InterlacedRow(int n, int height) {
    static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        const int rows = height > kStart[pass] ? (height - kStart[pass] + kStep[pass] - 1) / kStep[pass] : 0;
        if (n < rows) return kStart[pass] + n * kStep[pass];
        n -= rows;
    }
    return height - 1;  // not reached: there are `height` stored rows
}

}  // namespace

std::optional<GifImage> DecodeGif(const unsigned char* bytes, std::size_t size) {
    Cursor c{bytes, size};
    if (!c.Has(13)) return std::nullopt;
    const unsigned screenFlags = c.U8(10);
    c.at = 13;
    const unsigned char* globalTable = nullptr;
    std::size_t globalEntries = 0;
    if (screenFlags & 0x80) {
        globalEntries = std::size_t{2} << (screenFlags & 7);
        if (!c.Has(3 * globalEntries)) return std::nullopt;
        globalTable = bytes + c.at;
        c.at += 3 * globalEntries;
    }
    int transparent = -1;
    while (true) {
        if (!c.Has(1)) return std::nullopt;
        const unsigned block = c.U8(0);
        if (block == 0x21) {  // an extension; the graphic control one names the transparent index
            if (!c.Has(2)) return std::nullopt;
            const bool control = c.U8(1) == 0xF9;
            c.at += 2;
            if (control && c.Has(5) && c.U8(0) >= 4) transparent = (c.U8(1) & 1) ? static_cast<int>(c.U8(4)) : -1;
            if (!ReadSubBlocks(c, nullptr)) return std::nullopt;
            continue;
        }
        if (block != 0x2C || !c.Has(11)) return std::nullopt;
        break;
    }
    GifImage image;
    image.width = static_cast<int>(c.U16(5));
    image.height = static_cast<int>(c.U16(7));
    const unsigned imageFlags = c.U8(9);
    if (image.width < 1 || image.height < 1 || image.width > kMaxPictureSide || image.height > kMaxPictureSide ||
        static_cast<long>(image.width) * image.height > kMaxPicturePixels)
        return std::nullopt;
    c.at += 10;
    const unsigned char* table = globalTable;
    std::size_t entries = globalEntries;
    if (imageFlags & 0x80) {
        entries = std::size_t{2} << (imageFlags & 7);
        if (!c.Has(3 * entries)) return std::nullopt;
        table = bytes + c.at;
        c.at += 3 * entries;
    }
    if (!table || !c.Has(1)) return std::nullopt;
    const int codeSize = static_cast<int>(c.U8(0));
    ++c.at;
    if (codeSize < 1 || codeSize > 11) return std::nullopt;
    std::vector<unsigned char> data;
    if (!ReadSubBlocks(c, &data)) return std::nullopt;

    const std::size_t count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    std::vector<unsigned char> indexes;
    indexes.reserve(count);
    if (!Decompress(data, codeSize, count, indexes)) return std::nullopt;

    image.argb.assign(count, 0);  // pixels the data never reached stay transparent
    const bool interlaced = (imageFlags & 0x40) != 0;
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        const int storedRow = static_cast<int>(i / static_cast<std::size_t>(image.width));
        const int x = static_cast<int>(i % static_cast<std::size_t>(image.width));
        const int y = interlaced ? InterlacedRow(storedRow, image.height) : storedRow;
        const unsigned index = indexes[i];
        std::uint32_t rgb = 0;  // an index past the table is black
        if (index < entries) rgb = (table[3 * index] << 16) | (table[3 * index + 1] << 8) | table[3 * index + 2];
        const std::uint32_t alpha = static_cast<int>(index) == transparent ? 0 : 0xFF000000u;
        image.argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)] =
            alpha | rgb;
    }
    return image;
}

}  // namespace platform::gdi
