/*
 * Resolves picture paths inside the folders a list may draw from, decodes files with SDL_image
 * into 32-bit BGRA surfaces, and writes uncompressed bitmap data from them. PictureFolder picks
 * the base folder for a line, FileIn resolves each file name against it, and LoadPicture decodes
 * the file. BitmapResource then writes InfoHeader followed by the rows it reads through PixelAt.
 * PixelAt's 4-byte pixel step relies on the BGRA32 conversion done in LoadPicture.
 */
#include "pictures.h"

#include "source_line.h"

#include <SDL_image.h>

#include <algorithm>

namespace rc {

namespace {

// Compares path components, so path must already be canonical. For example, base /r/img contains
// /r/img/a.png, but not /r/imgx/a.png, because "imgx" differs from "img".
bool Inside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    std::filesystem::path base = std::filesystem::weakly_canonical(folder);
    return std::mismatch(base.begin(), base.end(), path.begin(), path.end()).first == base.end();
}

}  // namespace

std::filesystem::path PictureFolder(SourceLine& line, const std::filesystem::path& listFolder,
                                    const std::filesystem::path& root) {
    if (!line.PeekWord("from")) return std::filesystem::weakly_canonical(listFolder);
    line.Word();
    // When the quoted folder is absolute, such as "/usr/share/icons/Tango", operator/ yields it
    // unchanged; otherwise it is taken relative to the list's folder.
    std::filesystem::path folder = std::filesystem::weakly_canonical(listFolder / line.Text());
    if (!Inside(folder, root) && !Inside(folder, kSystemIconFolder))
        line.Fail("'" + folder.string() + "' is neither in the resource folder nor in " + kSystemIconFolder.string());
    if (!std::filesystem::is_directory(folder))
        line.Fail("the folder '" + folder.string() + "' does not exist (is the icon theme installed?)");
    return folder;
}

std::filesystem::path FileIn(const SourceLine& line, const std::filesystem::path& folder, const std::string& name) {
    // weakly_canonical collapses ".." and resolves symlinks before the check, so "../secret"
    // cannot pass as a name inside the folder.
    std::filesystem::path path = std::filesystem::weakly_canonical(folder / name);
    if (!Inside(path, folder)) line.Fail("'" + path.string() + "' lies outside '" + folder.string() + "'");
    if (!std::filesystem::is_regular_file(path)) line.Fail("'" + path.string() + "' does not exist");
    return path;
}

Surface LoadPicture(const SourceLine& line, const std::filesystem::path& path) {
    Surface loaded(IMG_Load(path.string().c_str()));
    if (!loaded) line.Fail("'" + path.string() + "' is no picture: " + IMG_GetError());
    // Converting the surface makes every pixel exactly 4 bytes in B, G, R, A order, whatever the
    // source format was.
    Surface pixels(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_BGRA32, 0));
    if (!pixels) line.Fail("'" + path.string() + "' cannot be converted: " + SDL_GetError());
    return pixels;
}

const unsigned char* PixelAt(const SDL_Surface* picture, int x, int y) {
    // Rows are pitch bytes apart, and that can exceed width * 4.
    return static_cast<const unsigned char*>(picture->pixels) + y * picture->pitch + x * 4;
}

unsigned char* PixelAt(SDL_Surface* picture, int x, int y) {
    return static_cast<unsigned char*>(picture->pixels) + y * picture->pitch + x * 4;
}

void InfoHeader(Bytes& out, int width, int height, int bitCount, std::uint32_t imageSize) {
    for (std::uint32_t v : {40u, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)}) out.Dword(v);
    out.Word(1);
    out.Word(static_cast<std::uint32_t>(bitCount));
    for (std::uint32_t v : {0u /* BI_RGB */, imageSize, 0u, 0u, 0u, 0u}) out.Dword(v);
}

Bytes BitmapResource(const SDL_Surface* picture) {
    // Rows are padded to a multiple of 4 bytes. For a width of 5: 15 + 3 = 18, and 18 & ~3 = 16,
    // so each row gets 1 padding byte.
    std::uint32_t stride = (static_cast<std::uint32_t>(picture->w) * 3 + 3) & ~3u;
    Bytes out;
    InfoHeader(out, picture->w, picture->h, 24, stride * static_cast<std::uint32_t>(picture->h));
    const unsigned char padding[3] = {0, 0, 0};
    // Rows are written bottom-up. Copying only the first 3 bytes of each pixel keeps B, G, R and
    // drops alpha.
    for (int y = picture->h - 1; y >= 0; --y) {
        for (int x = 0; x < picture->w; ++x) out.Raw(PixelAt(picture, x, y), 3);
        out.Raw(padding, stride - static_cast<std::uint32_t>(picture->w) * 3);
    }
    return out;
}

}  // namespace rc
