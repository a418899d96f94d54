// Checking a picture's bytes before a decoder sees them: which format it is, how large it says
// it is, and whether every byte its structure announces is there.
#pragma once

#include <cstddef>
#include <optional>

namespace platform::gdi {

enum class PictureFormat { Gif, Jpeg, Bmp, Png };

struct PictureHeader {
    PictureFormat format;
    int width;
    int height;
};

// The largest side and the most pixels a picture may announce; larger ones are refused before
// decoding, so that a few hostile bytes cannot ask for gigabytes of pixels.
inline constexpr int kMaxPictureSide = 4096;
inline constexpr long kMaxPicturePixels = 8L * 1024 * 1024;

// The header of a complete GIF (up to the end of its first image), JPEG (up to the end of
// image marker, with one frame header), PNG (up to its end chunk) or BMP (all pixel rows
// present); nothing for any other bytes, a truncated or inconsistent structure, a side of 0 or
// above kMaxPictureSide, or more than kMaxPicturePixels.
std::optional<PictureHeader> InspectPicture(const unsigned char* bytes, std::size_t size);

}  // namespace platform::gdi
