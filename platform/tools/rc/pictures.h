// Picture files for the resource compilers: where they may come from, decoding them, and the
// platform's uncompressed bitmap form.
#pragma once

#include "resource_set.h"

#include <SDL.h>

#include <filesystem>
#include <memory>

namespace rc {

class SourceLine;

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
// A decoded picture, 32-bit pixels with bytes B, G, R, A in memory.
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Icon themes of the system that pictures may be taken from besides the resource folder.
inline const std::filesystem::path kSystemIconFolder = "/usr/share/icons";

// The folder that the line's file names are relative to: `from "<folder>"` when the line says
// so next (the folder must lie in the resource folder or a system icon theme), else
// `listFolder`.
std::filesystem::path PictureFolder(SourceLine& line, const std::filesystem::path& listFolder,
                                    const std::filesystem::path& root);

// The file `name` inside `folder`; fails at `line` when it leaves the folder or does not exist.
std::filesystem::path FileIn(const SourceLine& line, const std::filesystem::path& folder, const std::string& name);

Surface LoadPicture(const SourceLine& line, const std::filesystem::path& path);
// One pixel's bytes B, G, R, A.
const unsigned char* PixelAt(const SDL_Surface* picture, int x, int y);
unsigned char* PixelAt(SDL_Surface* picture, int x, int y);

// The picture as an RT_BITMAP: BITMAPINFOHEADER and 24-bit rows bottom-up.
Bytes BitmapResource(const SDL_Surface* picture);
// A BITMAPINFOHEADER of an uncompressed picture without colour table.
void InfoHeader(Bytes& out, int width, int height, int bitCount, std::uint32_t imageSize);

}  // namespace rc
