// ".images" files: pictures and data files, one resource per line. Paths are relative to the
// list's folder, or to the folder named by `from "<folder>"` after the id (in the resource folder
// or a system icon theme), and may not leave it.
//     "JPG" 150 "images/background.gif"      a type of the program's own: the file's bytes
//     rcdata 300 "data/table.bin"            RT_RCDATA: the file's bytes
//     bitmap 135 "images/toolbar16.png"      RT_BITMAP: decoded, stored as a 24-bit bitmap
//     icon 128 "images/app16.png" "images/app32.png"
//                                            RT_GROUP_ICON with one 32-bit RT_ICON per picture
//     icon 129 from "/usr/share/icons/Tango" "16x16/apps/help-browser.png"
// Pictures are decoded with SDL2_image (PNG, GIF, BMP, JPEG ...).
#include "compilers.h"
#include "pictures.h"
#include "source_line.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <vector>

namespace rc {

namespace {

Bytes FileBytes(SourceLine& line, const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.eof() && in.fail()) line.Fail("'" + path.string() + "' cannot be read");
    Bytes bytes;
    bytes.Raw(data.data(), data.size());
    return bytes;
}

// An icon image: the header gives twice the height (colour rows, then the mask rows); 32-bit
// colour with alpha, and a 1-bit mask set where the picture is fully transparent.
Bytes IconImage(const SDL_Surface* s) {
    std::uint32_t maskStride = ((static_cast<std::uint32_t>(s->w) + 31) / 32) * 4;
    Bytes out;
    InfoHeader(out, s->w, s->h * 2, 32, static_cast<std::uint32_t>(s->h) * (static_cast<std::uint32_t>(s->w) * 4 + maskStride));
    for (int y = s->h - 1; y >= 0; --y)
        for (int x = 0; x < s->w; ++x) out.Raw(PixelAt(s, x, y), 4);
    for (int y = s->h - 1; y >= 0; --y) {
        std::vector<unsigned char> row(maskStride, 0);
        for (int x = 0; x < s->w; ++x)
            if (PixelAt(s, x, y)[3] == 0) row[static_cast<std::size_t>(x / 8)] |= static_cast<unsigned char>(0x80 >> (x % 8));
        out.Raw(row.data(), row.size());
    }
    return out;
}

std::uint16_t FreeIconId(const ResourceSet& set) {
    for (std::uint32_t id = 1; id <= 0xFFFF; ++id)
        if (!set.Has(type::Icon, static_cast<std::uint16_t>(id))) return static_cast<std::uint16_t>(id);
    throw InputError("no free icon image id");
}

void CompileIcon(SourceLine& line, std::uint16_t id, const std::filesystem::path& folder, ResourceSet& set) {
    std::vector<std::pair<Surface, std::uint16_t>> images;
    while (!line.AtEnd()) {
        Surface picture = LoadPicture(line, FileIn(line, folder, line.Text()));
        if (picture->w > 256 || picture->h > 256) line.Fail("an icon picture is at most 256 by 256 pixels");
        std::uint16_t imageId = FreeIconId(set);
        set.Add(type::Icon, imageId, IconImage(picture.get()));
        images.emplace_back(std::move(picture), imageId);
    }
    if (images.empty()) line.Fail("an icon needs at least one picture");
    Bytes group;
    group.Word(0);
    group.Word(1);  // icons
    group.Word(static_cast<std::uint32_t>(images.size()));
    for (const auto& [picture, imageId] : images) {
        unsigned char size[4] = {static_cast<unsigned char>(picture->w & 0xFF), static_cast<unsigned char>(picture->h & 0xFF), 0, 0};
        group.Raw(size, 4);
        group.Word(1);   // planes
        group.Word(32);  // bits per pixel
        std::uint32_t maskStride = ((static_cast<std::uint32_t>(picture->w) + 31) / 32) * 4;
        group.Dword(40 + static_cast<std::uint32_t>(picture->h) * (static_cast<std::uint32_t>(picture->w) * 4 + maskStride));
        group.Word(imageId);
    }
    set.Add(type::GroupIcon, id, std::move(group), line);
}

}  // namespace

void CompileImages(const std::filesystem::path& file, const std::filesystem::path& root, ResourceSet& set) {
    std::filesystem::path folder = file.parent_path();
    for (SourceLine& line : ReadSourceFile(file)) {
        TypeKey kind;
        std::string word;
        if (line.PeekText()) {
            kind.name = line.Text();
            if (kind.name.empty() || kind.name.size() > 32) line.Fail("a type name has 1 to 32 characters");
            for (char& c : kind.name) {
                if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') line.Fail("a type name holds only letters, digits and '_'");
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
        } else {
            word = line.Word();
        }
        auto id = static_cast<std::uint16_t>(line.Number(1, 0xFFFF));
        std::filesystem::path pictures = PictureFolder(line, folder, root);
        if (word == "icon") {
            CompileIcon(line, id, pictures, set);
            continue;
        }
        std::filesystem::path path = FileIn(line, pictures, line.Text());
        if (word == "bitmap") {
            Surface picture = LoadPicture(line, path);
            line.ExpectEnd();
            set.Add(type::Bitmap, id, BitmapResource(picture.get()), line);
            continue;
        }
        if (word == "rcdata") kind = type::RcData;
        else if (!word.empty()) line.Fail("expected icon, bitmap, rcdata or a type name in quotes, found '" + word + "'");
        line.ExpectEnd();
        set.Add(kind, id, FileBytes(line, path), line);
    }
}

}  // namespace rc
