// ".strip" files: a row of equal square images in one bitmap, as toolbars take them. Each
// `bitmap` line makes one strip (one or more ids) at a cell size from the pictures of a folder;
// every `image` line adds one cell, in order, named relative to that folder. Pictures of another
// size are scaled to the cell; transparent parts show the background colour (0xRRGGBB).
//     background 0xC0C0C0
//     bitmap 135 137 size 16 from "/usr/share/icons/Tango/16x16"
//     bitmap 136 size 32 from "/usr/share/icons/Tango/32x32"
//     image "actions/document-save.png"
#include "compilers.h"
#include "pictures.h"
#include "source_line.h"

#include <vector>

namespace rc {

namespace {

struct StripSize {
    std::vector<std::uint16_t> ids;
    int size = 0;
    std::filesystem::path folder;
    const SourceLine* line = nullptr;
};

// Draws `picture` scaled into the cell at `left` of `strip` over the background already there.
void DrawCell(SDL_Surface* strip, int left, int size, const SDL_Surface* picture) {
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const unsigned char* from = PixelAt(picture, x * picture->w / size, y * picture->h / size);
            unsigned char* to = PixelAt(strip, left + x, y);
            unsigned alpha = from[3];
            for (int c = 0; c < 3; ++c) to[c] = static_cast<unsigned char>((from[c] * alpha + to[c] * (255 - alpha) + 127) / 255);
        }
}

}  // namespace

void CompileStrip(const std::filesystem::path& file, const std::filesystem::path& root, ResourceSet& set) {
    std::vector<SourceLine> lines = ReadSourceFile(file);
    std::uint32_t background = 0xC0C0C0;
    std::vector<StripSize> sizes;
    std::vector<std::pair<const SourceLine*, std::string>> images;
    for (SourceLine& line : lines) {
        std::string key = line.Word();
        if (key == "background") {
            background = static_cast<std::uint32_t>(line.Number(0, 0xFFFFFF));
        } else if (key == "bitmap") {
            StripSize strip;
            strip.line = &line;
            while (!line.PeekWord("size")) strip.ids.push_back(static_cast<std::uint16_t>(line.Number(1, 0xFFFF)));
            if (strip.ids.empty()) line.Fail("a bitmap line needs an id");
            line.Word();
            strip.size = static_cast<int>(line.Number(1, 256));
            strip.folder = PictureFolder(line, file.parent_path(), root);
            sizes.push_back(std::move(strip));
        } else if (key == "image") {
            images.emplace_back(&line, line.Text());
        } else {
            line.Fail("expected background, bitmap or image, found '" + key + "'");
        }
        line.ExpectEnd();
    }
    if (sizes.empty()) FailFile(file, "no bitmap line");
    if (images.empty()) FailFile(file, "no image line");
    for (const StripSize& strip : sizes) {
        int width = strip.size * static_cast<int>(images.size());
        if (width > 16384) strip.line->Fail("the strip would be wider than 16384 pixels");
        Surface out(SDL_CreateRGBSurfaceWithFormat(0, width, strip.size, 32, SDL_PIXELFORMAT_BGRA32));
        if (!out) strip.line->Fail(std::string("cannot make the strip: ") + SDL_GetError());
        SDL_FillRect(out.get(), nullptr, SDL_MapRGB(out->format, (background >> 16) & 0xFF, (background >> 8) & 0xFF, background & 0xFF));
        for (std::size_t i = 0; i < images.size(); ++i) {
            const auto& [line, name] = images[i];
            Surface picture = LoadPicture(*line, FileIn(*line, strip.folder, name));
            DrawCell(out.get(), static_cast<int>(i) * strip.size, strip.size, picture.get());
        }
        for (std::uint16_t id : strip.ids) set.Add(type::Bitmap, id, BitmapResource(out.get()), *strip.line);
    }
}

}  // namespace rc
