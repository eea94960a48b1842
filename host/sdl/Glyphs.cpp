/*
 * Finds a font file for a character, measures it, and draws its glyphs into shared texture pages
 * on demand. Find resolves a font name and character once to an open face and an advance;
 * Rasterize keys its finished glyphs by the address of that entry, the size and the outline.
 * Render draws with SDL_ttf, crops to the ink, takes a place from Reserve and copies the coverage
 * there. Glyphs point into the pages without owning them, so BeginFrame, which may drop both, must
 * run while no glyph of an earlier frame is still in use.
 */
#include "host/sdl/Glyphs.h"

#include "host/render/Sprite.h"
#include "host/sdl/SdlHandle.h"
#include "support/Algorithms.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstring>
#include <map>
#include <tuple>
#include <unordered_map>

namespace Host::Sdl {
namespace {

constexpr int kMeasuringSize = 512;
constexpr int kPageSide = 512;
constexpr int kPadding = 2;
constexpr std::size_t kMostPages = 12;

/// The file of the font that fits a pattern best among those that have the character.
std::string FindFontFile(FcConfig* config, const std::string& font, char32_t character) {
    const Handle<FcPattern, FcPatternDestroy> pattern(FcNameParse(reinterpret_cast<const FcChar8*>(font.c_str())));
    const Handle<FcCharSet, FcCharSetDestroy> characters(FcCharSetCreate());
    // Fontconfig gives no pattern for a name that it cannot parse.
    if (!pattern) {
        throw Support::ArgumentException("\"" + font + "\" does not name a font.");
    }
    FcCharSetAddChar(characters.get(), character);
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, characters.get());
    FcPatternAddBool(pattern.get(), FC_VARIABLE, FcFalse);
    // Fontconfig expects both substitutions before a match; they fill in the configured aliases
    // and the defaults that the name leaves open.
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultMatch;
    const Handle<FcPattern, FcPatternDestroy> match(FcFontMatch(config, pattern.get(), &result));
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
        throw Support::IOException("No font is installed.");
    }
    // The file name belongs to the match, so it is copied into the result before the match is
    // destroyed.
    return reinterpret_cast<const char*>(file);
}

/// The smallest rectangle that holds everything that is not transparent.
SDL_Rect InkOf(const SDL_Surface& surface) {
    // Starts empty, and a union with an empty rectangle gives the other one, so a picture without
    // ink, such as a space, returns an empty rectangle. The fourth byte of each pixel is read as
    // its alpha.
    SDL_Rect ink{};
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface.pixels) + y * surface.pitch;
        for (int x = 0; x < surface.w; ++x) {
            if (const SDL_Rect pixel{x, y, 1, 1}; row[x * 4 + 3] != 0) {
                SDL_UnionRect(&ink, &pixel, &ink);
            }
        }
    }
    return ink;
}

class Glyphs : public IGlyphSource {
public:
    Glyphs() {
        // Fontconfig aborts when it is shut down while another source still has fonts, so that waits for the exit.
        static const Support::ScopeExit shutDownFontconfig([] { FcFini(); });
        TTF_Init();
    }

    ~Glyphs() override {
        // The faces must be closed while SDL_ttf still runs; left to the member's own destructor,
        // they would be closed after TTF_Quit.
        m_faces.clear();
        TTF_Quit();
    }

    float Advance(const std::string& font, char32_t character) override { return Find(font, character).advance; }

    // The reference stays good while other glyphs are added, as the map does not move its entries,
    // but ends when BeginFrame clears them. An empty glyph is kept like any other, so a space is
    // not rendered again each time.
    const Glyph& Rasterize(const std::string& font, char32_t code, int pixelSize, int outline) override {
        const Character& character = Find(font, code);
        const auto [entry, isNew] = m_glyphs.try_emplace({&character, pixelSize, outline});
        if (isNew) {
            entry->second = Render(character.face, code, pixelSize, outline);
        }
        return entry->second;
    }

    void BeginFrame() override {
        // Pages are not freed one by one: with a thirteenth page everything goes, and what is
        // still needed is rendered anew. The glyphs go along with the pages that they point to,
        // while the characters and faces stay.
        if (m_pages.size() > kMostPages) {
            m_glyphs.clear();
            m_pages.clear();
            ForgetGlyphs();
        }
    }

private:
    struct Character {
        TTF_Font* face;
        float advance;
    };

    // Gives the face and the advance as a fraction of the font size: 256 pixels measured at size
    // 512 are kept as 0.5. A lookup that throws stores no character, so the next one searches
    // again.
    const Character& Find(const std::string& font, char32_t code) {
        // Every text on screen is looked up glyph by glyph in every frame, nearly always in the font of the glyph
        // before.
        if (m_lastFont == nullptr || m_lastFont->first != font) {
            m_lastFont = &*m_characters.try_emplace(font).first;
        }
        auto& characters = m_lastFont->second;
        if (const auto found = characters.find(code); found != characters.end()) {
            return found->second;
        }
        TTF_Font* face = Open(FindFontFile(m_config.get(), font, code));
        TTF_SetFontSize(face, kMeasuringSize);
        // Faces are shared between characters and sizes, and Render may have left an outline set
        // on this one.
        TTF_SetFontOutline(face, 0);
        int advance = 0;
        TTF_GlyphMetrics32(face, code, nullptr, nullptr, nullptr, nullptr, &advance);
        return characters.try_emplace(code, Character{face, static_cast<float>(advance) / kMeasuringSize})
            .first->second;
    }

    TTF_Font* Open(const std::string& file) {
        // Different font names may lead to the same file and then share one face. After a failure
        // the entry stays empty, and the next call tries to open the file again.
        auto& face = m_faces[file];
        if (!face) {
            face.reset(TTF_OpenFont(file.c_str(), kMeasuringSize));
            if (!face) {
                throw Support::IOException("Cannot open the font " + file + ": " + TTF_GetError());
            }
            // Hinting would fit a glyph to the pixel grid of each size, while the advance is
            // measured at one size and used for the others.
            TTF_SetFontHinting(face.get(), TTF_HINTING_NONE);
        }
        return face.get();
    }

    Glyph Render(TTF_Font* face, char32_t code, int pixelSize, int outline) {
        TTF_SetFontOutline(face, 0);
        TTF_SetFontSize(face, pixelSize);
        int left = 0, top = 0;
        // Measured without the outline, which is then added by hand below. These are the left edge
        // and the top above the baseline.
        TTF_GlyphMetrics32(face, code, &left, nullptr, nullptr, &top, nullptr);
        TTF_SetFontOutline(face, outline);
        const SurfaceHandle surface(TTF_RenderGlyph32_Blended(face, code, {255, 255, 255, 255}));
        const SDL_Rect ink = surface ? InkOf(*surface) : SDL_Rect();
        // Ink of more than 508 pixels on a side cannot fit a page with its padding, and gives the
        // same empty glyph as no ink at all.
        if (SDL_RectEmpty(&ink) || std::max(ink.w, ink.h) > kPageSide - 2 * kPadding) {
            return {};
        }
        const Vector2Int place = Reserve({ink.w, ink.h});
        CopyInk(*surface, ink, place);

        // A pixel of the padding is drawn too, so that edges are smoothed rather than cut.
        const Vector2 size(ink.w + 2, ink.h + 2);
        // Page rows count from the top, texture coordinates from the bottom. Ink 10 high placed at
        // row 2 has its lower edge, with one pixel of padding, at 512 - 2 - 10 - 1 = 499.
        const Vector2 uv = Vector2(place.x - 1, kPageSide - place.y - ink.h - 1) / float{kPageSide};
        // Relative to the pen on the baseline, with y upwards. For left 1, top 10, ink 8 by 10 and
        // no outline, the corner is (0, -1) and the opposite one (10, 11).
        const Vector2 corner(left - outline - 1, top + outline - ink.h - 1);
        return {m_pages.back().get(), Rect::FromCorners(uv, uv + size / float{kPageSide}),
                Rect::FromCorners(corner, corner + size)};
    }

    /// Fills the last page row by row.
    Vector2Int Reserve(Vector2Int size) {
        // A row that is full is followed by one below its tallest glyph.
        if (m_cursor.x + size.x + kPadding > kPageSide) {
            m_cursor = {kPadding, m_rowEnd + kPadding};
        }
        // Testing for no pages also discards the stale cursor that remains after BeginFrame has
        // cleared them.
        if (m_pages.empty() || m_cursor.y + size.y + kPadding > kPageSide) {
            std::vector<std::uint8_t>& pixels =
                m_pages.emplace_back(Texture::FromSize(Vector2Int(kPageSide)))->EditPixels();
            for (std::size_t i = 0; i < pixels.size(); ++i) {
                // White even where transparent, so that smoothing at a glyph's edge mixes in no
                // dark colour.
                pixels[i] = i % 4 == 3 ? 0 : 255;
            }
            m_cursor = Vector2Int(kPadding);
            m_rowEnd = 0;
        }
        m_rowEnd = std::max(m_rowEnd, m_cursor.y + size.y);
        // Hands out the old cursor and moves on: from (2, 2), ink 20 wide gives (2, 2) and leaves
        // the cursor at (24, 2).
        return std::exchange(m_cursor, m_cursor + Vector2Int(size.x + kPadding, 0));
    }

    void CopyInk(const SDL_Surface& surface, const SDL_Rect& ink, Vector2Int place) {
        std::vector<std::uint8_t>& pixels = m_pages.back()->EditPixels();
        for (int y = 0; y < ink.h; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(surface.pixels) + (ink.y + y) * surface.pitch;
            for (int x = 0; x < ink.w; ++x) {
                // Copies the alpha alone, as the page is white already. The place must come from
                // the Reserve just before, since the last page is the one written to.
                pixels[((place.y + y) * kPageSide + place.x + x) * 4 + 3] = row[(ink.x + x) * 4 + 3];
            }
        }
    }

    Handle<FcConfig, FcConfigDestroy> m_config{FcInitLoadConfigAndFonts()};
    std::map<std::string, Handle<TTF_Font, TTF_CloseFont>> m_faces;
    // The standard library has no hash for tuples.
    struct GlyphKeyHash {
        std::size_t operator()(const std::tuple<const Character*, int, int>& key) const {
            const auto [character, size, outline] = key;
            return std::hash<const Character*>()(character) ^
                   (static_cast<std::size_t>(size) * 0x9E3779B97F4A7C15ULL + static_cast<std::size_t>(outline));
        }
    };

    /// The characters of each font; a character's place stays for as long as the source does.
    std::unordered_map<std::string, std::unordered_map<char32_t, Character>> m_characters;
    std::pair<const std::string, std::unordered_map<char32_t, Character>>* m_lastFont = nullptr;
    std::unordered_map<std::tuple<const Character*, int, int>, Glyph, GlyphKeyHash> m_glyphs;
    std::vector<std::shared_ptr<Texture>> m_pages;
    Vector2Int m_cursor;
    int m_rowEnd = 0;
};

} // namespace

std::unique_ptr<IGlyphSource> CreateGlyphSource() {
    return std::make_unique<Glyphs>();
}

} // namespace Host::Sdl
