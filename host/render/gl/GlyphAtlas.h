#pragma once
// Glyphs of one TrueType font (DejaVu Sans by default) rasterised with SDL_ttf on first use, at
// each pixel size asked for, and packed into one square alpha image that the backend keeps as
// a texture. Once the texts on screen have been seen, drawing them allocates nothing.
//
// A corner of the image is solid, so rectangles can be drawn from the same texture as text.

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

struct _TTF_Font;

namespace host::gl {

struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // in the image, 0..1
    float offsetX = 0, offsetY = 0;         // of the image from the pen and the line's top
    float width = 0, height = 0;            // pixels
    float advance = 0;
};

struct AtlasRegion {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

class GlyphAtlas {
public:
    static constexpr int SIZE = 1024;
    static constexpr int MIN_PIXELS = 4;
    static constexpr int MAX_PIXELS = 256;

    // Throws std::runtime_error naming the font when it cannot be opened.
    explicit GlyphAtlas(std::string fontPath);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // A glyph at a pixel size (kept within [MIN_PIXELS, MAX_PIXELS]); a character the font lacks
    // reads as '?'. When the image is full the glyph is left out (zero size, still advancing) and
    // Overflowed() is set: the caller starts its frame again after Reset().
    const Glyph& Get(int pixels, char32_t codepoint);
    // The distance between two lines' tops, and the height of one line, at a pixel size.
    float LineSkip(int pixels);
    float LineHeight(int pixels);

    bool Overflowed() const { return overflowed; }
    // Forgets every glyph and clears the image (all of it becomes dirty).
    void Reset();

    // Where a rectangle reads solid.
    float SolidU() const { return solidUV; }
    float SolidV() const { return solidUV; }

    // The image, one byte of coverage per pixel, rows top first.
    const std::vector<std::uint8_t>& Pixels() const { return pixels; }
    // The part changed since the last call (empty when none), for the texture upload.
    AtlasRegion TakeDirty();

    static int ClampPixels(float size);

private:
    _TTF_Font* Font(int pixels);
    Glyph Rasterise(_TTF_Font* font, char32_t codepoint);
    bool Place(int width, int height, int& x, int& y);
    void MarkDirty(int x, int y, int w, int h);

    std::string path;
    std::map<int, _TTF_Font*> fonts;
    std::unordered_map<std::uint64_t, Glyph> glyphs;
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> scratch;  // one glyph's coverage while it is trimmed
    // Shelf packing: rows of glyphs left to right, a new row under the tallest of the last.
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    int dirtyX0 = 0, dirtyY0 = 0, dirtyX1 = 0, dirtyY1 = 0;
    bool overflowed = false;
    float solidUV = 0;
};

}  // namespace host::gl
