/*
 * Turns logical fonts into opened SDL_ttf faces and provides measurements and glyph coverage from
 * them. For picks a file by weight and slant, converts the requested height into a pixel em size,
 * and keeps one face per file and size in a static map for the rest of the process. Each face
 * caches rendered lines keyed by their UTF-8 text. Failing to start SDL_ttf or to open a font file
 * aborts the process.
 */
#include "gdi/font_face.h"

#include "gdi/screen_scale.h"

#include <platform/utf16.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

namespace platform::gdi {

namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";
constexpr int kMaxEm = 512;             // sizes beyond any screen are drawn at this size
constexpr size_t kMaxRenderings = 2048;  // per face; the cache starts over when full

// Starts SDL_ttf lazily on the first open. Because any failure aborts, callers always receive a
// usable font.
TTF_Font* OpenFont(const std::string& file, int em) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        std::fprintf(stderr, "Orvik Pursa: cannot start the font engine: %s\n", TTF_GetError());
        std::abort();
    }
    TTF_Font* font = TTF_OpenFont((kFontFolder + file).c_str(), em);
    if (!font) {
        // The layer cannot show a single word without its font (package fonts-dejavu-extra).
        std::fprintf(stderr, "Orvik Pursa: cannot open the font %s%s: %s\n", kFontFolder,
                     file.c_str(), TTF_GetError());
        std::abort();
    }
    return font;
}

// The condensed faces come closest to the width of the device's own font, for which every
// label and column was laid out.
std::string FileFor(const LOGFONTW& description) {
    // A weight of 600 or more counts as bold, so 700 is bold and 400 is regular.
    bool bold = description.lfWeight >= 600;
    bool italic = description.lfItalic != 0;
    if (bold && italic) return "DejaVuSansCondensed-BoldOblique.ttf";
    if (bold) return "DejaVuSansCondensed-Bold.ttf";
    if (italic) return "DejaVuSansCondensed-Oblique.ttf";
    return "DejaVuSansCondensed.ttf";
}

// The system font's character height: 8 points at the screen's dots per inch.
int SystemEm() { return 96 * ScreenScale() * 80 / 720; }

}  // namespace

FontFace& FontFace::For(const Font& font) {
    // Faces are never freed, and unique_ptr keeps each face at the same address as the map grows,
    // so returned references stay valid.
    static std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> faces;
    const LOGFONTW& description = font.Description();
    std::string file = FileFor(description);
    auto faceOf = [&](int em) -> FontFace& {
        // Clamping keeps every em within 1..kMaxEm, so a zero or huge size never reaches the font
        // opener.
        em = std::clamp(em, 1, kMaxEm);
        std::unique_ptr<FontFace>& face = faces[{file, em}];
        if (!face) face = std::make_unique<FontFace>(OpenFont(file, em), em);
        return *face;
    };
    LONG height = description.lfHeight;
    if (font.IsSystem() || height == 0) return faceOf(SystemEm());
    // The most negative height cannot be negated, so it maps to kMaxEm.
    if (height < 0) return faceOf(height == INT32_MIN ? kMaxEm : -height);
    // A cell height: the character height whose ascent and descent together make it.
    int cell = std::min<LONG>(height, kMaxEm);
    FontFace& probe = faceOf(cell);
    // Scales the em by cell over probe height, rounding to nearest. For example, a cell of 20 with
    // a probe height of 23 gives (400 + 11) / 23 = 17.
    return faceOf((cell * cell + probe.Height() / 2) / probe.Height());
}

FontFace::FontFace(TTF_Font* font, int em) : font_(font), em_(em) {
    ascent_ = TTF_FontAscent(font);
    // SDL_ttf reports descent as a negative value, so subtracting it adds the depth below the
    // baseline.
    height_ = ascent_ - TTF_FontDescent(font);
    // A line skip smaller than ascent plus descent gives a leading of 0, never a negative value.
    externalLeading_ = std::max(TTF_FontLineSkip(font) - height_, 0);
}

FontFace::~FontFace() { TTF_CloseFont(font_); }

int FontFace::Width(std::wstring_view text) {
    if (text.empty()) return 0;
    int width = 0, height = 0;
    // A failed measurement counts as a width of zero.
    if (TTF_SizeUTF8(font_, ToUtf8(text).c_str(), &width, &height) != 0) return 0;
    return width;
}

const FontFace::Coverage& FontFace::Render(std::wstring_view text) {
    std::string utf8 = ToUtf8(text);
    auto found = rendered_.find(utf8);
    if (found != rendered_.end()) return found->second;
    // Clearing the cache invalidates references returned earlier, so a Coverage must be used
    // before the next Render call on the same face.
    if (rendered_.size() >= kMaxRenderings) rendered_.clear();

    Coverage coverage;
    // The text is rendered in opaque white, so only the alpha channel carries coverage. That alpha
    // is read from the top byte of each ARGB8888 pixel.
    if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font_, utf8.c_str(), SDL_Color{255, 255, 255, 255})) {
        SDL_Surface* argb = surface;
        if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
            argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(surface);
        }
        // If rendering or conversion fails, the coverage stays empty.
        if (argb) {
            coverage.width = argb->w;
            // Rows below Height() are dropped, so each coverage fits exactly one line.
            coverage.height = std::min(argb->h, height_);
            coverage.alpha.resize(static_cast<size_t>(coverage.width) * coverage.height);
            for (int y = 0; y < coverage.height; ++y) {
                auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
                for (int x = 0; x < coverage.width; ++x)
                    coverage.alpha[static_cast<size_t>(y) * coverage.width + x] = static_cast<unsigned char>(row[x] >> 24);
            }
            SDL_FreeSurface(argb);
        }
    }
    // Empty coverages from failures are cached too, so the same text is not rendered again.
    return rendered_.emplace(std::move(utf8), std::move(coverage)).first->second;
}

}  // namespace platform::gdi
