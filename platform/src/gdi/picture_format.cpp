/*
 * Checks a picture's bytes before anything decodes them. InspectPicture picks GIF, JPEG, PNG or
 * BMP by the leading signature, and the matching function walks that format's structure through
 * Reader, whose reads fail instead of running past the end. The result is the format and the
 * picture's sides, and only when SaneSides accepts them; any failed read or unexpected value gives
 * nothing. DecodePicture decodes only what this accepted.
 */
#include "gdi/picture_format.h"

#include <cstdint>
#include <cstring>

namespace platform::gdi {

namespace {

// Reads that never go past the end: every accessor answers whether the bytes were there.
class Reader {
public:
    Reader(const unsigned char* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

    // Never computes `at + count`: with size 10, at 8 and count 4 the test becomes 4 <= 2 and
    // fails, and an `at` already past the end fails the first test, so callers may advance offsets
    // unchecked.
    bool Has(std::size_t at, std::size_t count) const { return at <= size_ && count <= size_ - at; }
    bool U8(std::size_t at, std::uint32_t& out) const {
        if (!Has(at, 1)) return false;
        out = bytes_[at];
        return true;
    }
    bool U16LE(std::size_t at, std::uint32_t& out) const {
        if (!Has(at, 2)) return false;
        out = bytes_[at] | (bytes_[at + 1] << 8);
        return true;
    }
    bool U16BE(std::size_t at, std::uint32_t& out) const {
        if (!Has(at, 2)) return false;
        out = (bytes_[at] << 8) | bytes_[at + 1];
        return true;
    }
    bool U32LE(std::size_t at, std::uint32_t& out) const {
        // The top byte is widened before the shift by 24, because a byte promoted to int and
        // shifted that far could overflow the int.
        if (!Has(at, 4)) return false;
        out = bytes_[at] | (bytes_[at + 1] << 8) | (bytes_[at + 2] << 16) |
              (static_cast<std::uint32_t>(bytes_[at + 3]) << 24);
        return true;
    }
    bool U32BE(std::size_t at, std::uint32_t& out) const {
        if (!Has(at, 4)) return false;
        out = (static_cast<std::uint32_t>(bytes_[at]) << 24) | (bytes_[at + 1] << 16) |
              (bytes_[at + 2] << 8) | bytes_[at + 3];
        return true;
    }
    bool Matches(std::size_t at, const char* text, std::size_t count) const {
        return Has(at, count) && std::memcmp(bytes_ + at, text, count) == 0;
    }
    std::size_t Size() const { return size_; }

private:
    const unsigned char* bytes_;
    std::size_t size_;
};

// Takes 64-bit sides so that the product cannot overflow and PNG's unsigned 32-bit sides beyond
// the int range are refused, not wrapped.
bool SaneSides(std::int64_t width, std::int64_t height) {
    return width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

// Skips GIF data sub-blocks (a length byte, that many bytes, ... a zero length); false when
// the bytes end first.
bool SkipSubBlocks(const Reader& r, std::size_t& at) {
    std::uint32_t length = 0;
    while (true) {
        if (!r.U8(at, length)) return false;
        // On success, `at` ends just past the terminating zero.
        ++at;
        if (length == 0) return true;
        if (!r.Has(at, length)) return false;
        at += length;
    }
}

std::optional<PictureHeader> InspectGif(const Reader& r) {
    std::uint32_t screenWidth, screenHeight, flags;
    if (!r.U16LE(6, screenWidth) || !r.U16LE(8, screenHeight) || !r.U8(10, flags)) return std::nullopt;
    std::size_t at = 13;
    // A colour table of 2^(n+1) three-byte entries follows; n = 7 skips 768 bytes. The skip is not
    // bounded here, so the next read fails if it overshoots.
    if (flags & 0x80) at += 3u << ((flags & 7) + 1);
    while (true) {
        std::uint32_t block;
        if (!r.U8(at, block)) return std::nullopt;
        if (block == 0x21) {  // extension: label, then sub-blocks
            at += 2;
            if (!SkipSubBlocks(r, at)) return std::nullopt;
        } else if (block == 0x2C) {  // the first image: descriptor, table, code size, data
            std::uint32_t width, height, imageFlags, codeSize;
            if (!r.U16LE(at + 5, width) || !r.U16LE(at + 7, height) || !r.U8(at + 9, imageFlags))
                return std::nullopt;
            at += 10;
            if (imageFlags & 0x80) at += 3u << ((imageFlags & 7) + 1);
            if (!r.U8(at, codeSize) || codeSize < 1 || codeSize > 11) return std::nullopt;
            ++at;
            if (!SkipSubBlocks(r, at)) return std::nullopt;
            // The logical screen must pass as well as the image, though only the image's sides are
            // returned.
            if (!SaneSides(width, height) || !SaneSides(screenWidth, screenHeight)) return std::nullopt;
            return PictureHeader{PictureFormat::Gif, static_cast<int>(width), static_cast<int>(height)};
        } else {
            return std::nullopt;  // the trailer before any image, or garbage
        }
    }
}

// Every marker from 0xC0 to 0xCF except three that carry tables or are reserved.
bool IsStartOfFrame(std::uint32_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<PictureHeader> InspectJpeg(const Reader& r) {
    std::size_t at = 2;
    std::uint32_t width = 0, height = 0;
    bool sawFrame = false, sawScan = false;
    while (true) {
        std::uint32_t byte;
        // The loop ends only at the end-of-image marker, so data cut off before it is refused.
        if (!r.U8(at, byte) || byte != 0xFF) return std::nullopt;
        std::uint32_t marker = 0xFF;
        while (marker == 0xFF) {  // fill bytes
            if (!r.U8(++at, marker)) return std::nullopt;
        }
        ++at;
        if (marker == 0xD9) break;  // end of image
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
        std::uint32_t length;
        // The length counts its own two bytes, and the whole segment must be present.
        if (!r.U16BE(at, length) || length < 2 || !r.Has(at, length)) return std::nullopt;
        if (IsStartOfFrame(marker)) {
            // The decoder sizes the picture from the first frame header: a second one could
            // only make the sizes checked here differ from those it allocates for.
            if (sawFrame || !r.U16BE(at + 3, height) || !r.U16BE(at + 5, width)) return std::nullopt;
            sawFrame = true;
        }
        at += length;
        if (marker == 0xDA) {  // entropy-coded data runs up to the next marker
            sawScan = true;
            while (true) {
                std::uint32_t b, next;
                if (!r.U8(at, b)) return std::nullopt;
                if (b != 0xFF) {
                    ++at;
                    continue;
                }
                if (!r.U8(at + 1, next)) return std::nullopt;
                if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
                    at += 2;  // a stuffed byte or a restart marker
                    continue;
                }
                break;  // a marker: the outer loop reads it
            }
        }
    }
    // Reaching the end marker is not enough: at least one frame header and one scan must also have
    // been seen.
    if (!sawFrame || !sawScan || !SaneSides(width, height)) return std::nullopt;
    return PictureHeader{PictureFormat::Jpeg, static_cast<int>(width), static_cast<int>(height)};
}

std::optional<PictureHeader> InspectPng(const Reader& r) {
    std::uint32_t headerLength, width, height;
    // The first chunk must be a 13-byte IHDR; width and height are its first two fields.
    if (!r.U32BE(8, headerLength) || headerLength != 13 || !r.Matches(12, "IHDR", 4) ||
        !r.U32BE(16, width) || !r.U32BE(20, height))
        return std::nullopt;
    std::size_t at = 8;
    while (true) {
        std::uint32_t length;
        // Length, type, data and CRC make 12 bytes plus the data; widening to size_t stops length
        // + 4 from wrapping near 2^32. The loop accepts only after an IEND chunk, and CRCs are not
        // checked.
        if (!r.U32BE(at, length) || !r.Has(at + 8, std::size_t{length} + 4)) return std::nullopt;
        bool end = r.Matches(at + 4, "IEND", 4);
        at += 12 + std::size_t{length};
        if (end) break;
    }
    if (!SaneSides(width, height)) return std::nullopt;
    return PictureHeader{PictureFormat::Png, static_cast<int>(width), static_cast<int>(height)};
}

std::optional<PictureHeader> InspectBmp(const Reader& r) {
    std::uint32_t pixelsAt, headerSize, bits, compression = 0;
    std::int64_t width, height;
    if (!r.U32LE(10, pixelsAt) || !r.U32LE(14, headerSize)) return std::nullopt;
    // A 12-byte header has 16-bit sides and no compression field, so compression stays 0; 40 bytes
    // or more means signed 32-bit sides.
    if (headerSize == 12) {
        std::uint32_t w, h;
        if (!r.U16LE(18, w) || !r.U16LE(20, h) || !r.U16LE(24, bits)) return std::nullopt;
        width = w;
        height = h;
    } else if (headerSize >= 40) {
        std::uint32_t w, h;
        if (!r.U32LE(18, w) || !r.U32LE(22, h) || !r.U16LE(28, bits) || !r.U32LE(30, compression))
            return std::nullopt;
        width = static_cast<std::int32_t>(w);
        height = static_cast<std::int32_t>(h);
        if (height < 0) height = -height;  // rows stored top-down
    } else {
        return std::nullopt;
    }
    if (!SaneSides(width, height)) return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return std::nullopt;
    if (compression == 0 || compression == 3) {  // uncompressed rows, maybe with bit fields
        // Rows are padded to 4-byte words: 10 pixels at 24 bits give (240 + 31) / 32 * 4 = 32
        // bytes, and every row must lie inside the buffer from pixelsAt on.
        const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
        if (pixelsAt + rowBytes * static_cast<std::uint64_t>(height) > r.Size()) return std::nullopt;
    } else if (compression == 1 || compression == 2) {  // run-length encoded
        // Run-length data has no fixed size, so only its start is checked.
        if (pixelsAt >= r.Size()) return std::nullopt;
    } else {
        return std::nullopt;
    }
    return PictureHeader{PictureFormat::Bmp, static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace

std::optional<PictureHeader> InspectPicture(const unsigned char* bytes, std::size_t size) {
    Reader r(bytes, size);
    // Input shorter than a signature fails Matches and falls through.
    if (r.Matches(0, "GIF87a", 6) || r.Matches(0, "GIF89a", 6)) return InspectGif(r);
    if (r.Matches(0, "\xFF\xD8", 2)) return InspectJpeg(r);
    if (r.Matches(0, "\x89PNG\r\n\x1A\n", 8)) return InspectPng(r);
    if (r.Matches(0, "BM", 2)) return InspectBmp(r);
    return std::nullopt;
}

}  // namespace platform::gdi
