// The icon objects behind HICON: a picture with 8 bits of transparency per pixel.
#pragma once

#include <platform/types.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::resources {

struct Icon {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, rows top-down
    bool shared = false;
};

// Takes the icon into the table and returns its handle.
HICON AddIcon(std::shared_ptr<const Icon> icon);

// The system icon size in pixels: 32 times the screen scale.
int DefaultIconSize();

// The icon behind `handle`, or null.
std::shared_ptr<const Icon> FindIcon(HICON handle);

}  // namespace platform::resources
