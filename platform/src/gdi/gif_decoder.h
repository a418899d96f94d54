// Decoding the first image of a GIF in the layer itself rather than in the image library: that
// library's GIF decoder runs past its buffers on some damaged compressed data, and a picture's
// bytes are outside input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform::gdi {

struct GifImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // rows top-down; a transparent pixel has alpha 0
};

// The first image of a GIF that InspectPicture accepted, at the image's own size. Compressed
// data that ends early leaves the remaining pixels transparent; nothing for data that breaks
// the format (a code the table does not hold yet, a first code that is no colour) or an image
// without a colour table.
std::optional<GifImage> DecodeGif(const unsigned char* bytes, std::size_t size);

}  // namespace platform::gdi
