// The text engine: a font face is one font file at one pixel size, opened through SDL_ttf.
// Measuring and drawing go through the same face and the same layout, so the width a text is
// measured with is exactly the width it is drawn with.
#pragma once

#include "gdi/font.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct _TTF_Font;

namespace platform::gdi {

class FontFace {
public:
    // The face a font is drawn with: every face name maps to DejaVu Sans, weights from 600 up
    // to its bold cut, italic to its oblique cut; a negative height is the character (em)
    // height in pixels, a positive one the cell height, 0 the system font's size. The stock
    // system font is 8 points at the screen's dots per inch.
    static FontFace& For(const Font& font);

    int EmHeight() const { return em_; }
    int Height() const { return height_; }    // ascent + descent: one line
    int Ascent() const { return ascent_; }
    int Descent() const { return height_ - ascent_; }
    int ExternalLeading() const { return externalLeading_; }

    // The width of one line of text as it is drawn.
    int Width(std::wstring_view text);

    // The coverage (0 transparent .. 255 opaque) of a line of text drawn in one colour:
    // Width(text) × Height() values, row by row. The faces keep recent renderings.
    struct Coverage {
        int width = 0;
        int height = 0;
        std::vector<unsigned char> alpha;
    };
    const Coverage& Render(std::wstring_view text);

    FontFace(_TTF_Font* font, int em);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

private:
    _TTF_Font* font_;
    int em_;
    int height_;
    int ascent_;
    int externalLeading_;
    std::unordered_map<std::string, Coverage> rendered_;
};

}  // namespace platform::gdi
