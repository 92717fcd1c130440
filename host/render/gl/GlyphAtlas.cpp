/*
 * Turns a pixel size and a code point into a rectangle of one shared alpha image, rasterising on
 * the first request and answering later ones from a map. Get() picks the font, Rasterise() draws
 * and trims the glyph, Place() finds it room, and MarkDirty() widens the region that TakeDirty()
 * hands over for upload. Space is not given back glyph by glyph: once Place() fails, overflowed
 * stays set until Reset() empties image and map together, which makes earlier texture coordinates
 * stale.
 */
#include "host/render/gl/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <SDL_ttf.h>

namespace host::gl {

namespace {
constexpr int PADDING = 1;  // between glyphs, so filtering never reads a neighbour
constexpr int SOLID = 4;    // side of the solid corner

// Size in the high 32 bits, code point in the low, so different pairs get different keys: size 16
// with 'A' gives 0x1000000041.
std::uint64_t Key(int pixels, char32_t codepoint) { return (static_cast<std::uint64_t>(pixels) << 32) | codepoint; }
}  // namespace

GlyphAtlas::GlyphAtlas(std::string fontPath) : path(std::move(fontPath)), pixels(SIZE * SIZE, 0) {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("the font library did not start: ") + TTF_GetError());
    if (TTF_Font* probe = TTF_OpenFont(path.c_str(), 16)) {
        TTF_SetFontHinting(probe, TTF_HINTING_LIGHT);
        fonts[16] = probe;
    } else {
        // Copied before TTF_Quit(), which is called here because the destructor does not run for
        // an object whose constructor threw.
        const std::string why = TTF_GetError();
        TTF_Quit();
        throw std::runtime_error("the font " + path + " cannot be opened: " + why);
    }
    // The middle of the solid corner, 2 / 1024, so filtering there blends only full texels.
    solidUV = (SOLID * 0.5f) / SIZE;
    Reset();
}

GlyphAtlas::~GlyphAtlas() {
    // Fonts are closed while the library is still running, so TTF_Quit() comes last.
    for (auto& [size, font] : fonts) TTF_CloseFont(font);
    TTF_Quit();
}

int GlyphAtlas::ClampPixels(float size) {
    // NaN is the one value unequal to itself; std::clamp would pass it through to lround.
    if (!(size == size)) return MIN_PIXELS;
    // The inner clamp keeps lround's result within int before the real limits apply: 12.5 becomes
    // 13, 300 becomes 256.
    return std::clamp(static_cast<int>(std::lround(std::clamp(size, 0.0f, 4096.0f))), MIN_PIXELS, MAX_PIXELS);
}

TTF_Font* GlyphAtlas::Font(int px) {
    if (auto it = fonts.find(px); it != fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), px);
    // Opened once at 16 already, so this fails only when memory does; the nearest size stands in.
    if (!font) return fonts.begin()->second;
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts[px] = font;
    return font;
}

float GlyphAtlas::LineSkip(int px) { return static_cast<float>(TTF_FontLineSkip(Font(ClampPixels(px)))); }
float GlyphAtlas::LineHeight(int px) { return static_cast<float>(TTF_FontHeight(Font(ClampPixels(px)))); }

void GlyphAtlas::Reset() {
    glyphs.clear();
    std::fill(pixels.begin(), pixels.end(), 0);
    for (int y = 0; y < SOLID; ++y)
        for (int x = 0; x < SOLID; ++x) pixels[y * SIZE + x] = 255;
    // The first shelf starts right of the solid corner, at x = 5, and counts as 4 tall so that the
    // next shelf clears the corner.
    shelfX = SOLID + PADDING;
    shelfY = 0;
    shelfHeight = SOLID;
    overflowed = false;
    MarkDirty(0, 0, SIZE, SIZE);
}

void GlyphAtlas::MarkDirty(int x, int y, int w, int h) {
    // An empty region takes the new rectangle as it is; joining it with the zeroed corners would
    // stretch it to the origin.
    if (dirtyX1 <= dirtyX0 || dirtyY1 <= dirtyY0) {
        dirtyX0 = x, dirtyY0 = y, dirtyX1 = x + w, dirtyY1 = y + h;
        return;
    }
    dirtyX0 = std::min(dirtyX0, x), dirtyY0 = std::min(dirtyY0, y);
    dirtyX1 = std::max(dirtyX1, x + w), dirtyY1 = std::max(dirtyY1, y + h);
}

AtlasRegion GlyphAtlas::TakeDirty() {
    AtlasRegion r{dirtyX0, dirtyY0, dirtyX1 - dirtyX0, dirtyY1 - dirtyY0};
    dirtyX0 = dirtyY0 = dirtyX1 = dirtyY1 = 0;
    return r;
}

// Gives out the next free spot on the current shelf: a 20 by 12 glyph placed first lands at (5, 0)
// and moves shelfX to 26. If the next glyph needs a new shelf, that begins at y = 13, one padding
// row under the tallest.
bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    if (w > SIZE || h > SIZE) return false;
    if (shelfX + w > SIZE) {
        shelfY += shelfHeight + PADDING;
        shelfX = 0;
        shelfHeight = 0;
    }
    if (shelfY + h > SIZE) return false;
    x = shelfX, y = shelfY;
    shelfX += w + PADDING;
    shelfHeight = std::max(shelfHeight, h);
    return true;
}

Glyph GlyphAtlas::Rasterise(TTF_Font* font, char32_t cp) {
    Glyph g;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, cp, &minX, &maxX, &minY, &maxY, &advance) == 0) g.advance = static_cast<float>(advance);
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
    if (!surface) return g;
    // The image of one character as a line would show it: its left edge is the pen, or the
    // glyph's own left when that lies before the pen; its top is the line's top.
    SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb) {
        SDL_LockSurface(argb);
        const int w = argb->w, h = argb->h;
        int x0 = w, y0 = h, x1 = -1, y1 = -1;
        scratch.assign(static_cast<std::size_t>(w) * h, 0);
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
            for (int x = 0; x < w; ++x) {
                const std::uint8_t a = static_cast<std::uint8_t>(row[x] >> 24);
                scratch[static_cast<std::size_t>(y) * w + x] = a;
                if (a) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        }
        SDL_UnlockSurface(argb);
        int ax = 0, ay = 0;
        // A blank such as a space has no covered pixel, so x1 stays -1: it takes no room and keeps
        // just its advance.
        if (x1 >= x0 && y1 >= y0) {
            const int gw = x1 - x0 + 1, gh = y1 - y0 + 1;
            if (Place(gw, gh, ax, ay)) {
                for (int y = 0; y < gh; ++y)
                    std::copy_n(&scratch[static_cast<std::size_t>(y0 + y) * w + x0], gw, &pixels[static_cast<std::size_t>(ay + y) * SIZE + ax]);
                MarkDirty(ax, ay, gw, gh);
                // Trimming cut x0 columns off the left, so the offset adds them back: with minX =
                // -2 and ink from column 0, the quad begins 2 pixels left of the pen.
                g.offsetX = static_cast<float>(std::min(0, minX) + x0);
                g.offsetY = static_cast<float>(y0);
                g.width = static_cast<float>(gw);
                g.height = static_cast<float>(gh);
                g.u0 = static_cast<float>(ax) / SIZE, g.v0 = static_cast<float>(ay) / SIZE;
                g.u1 = static_cast<float>(ax + gw) / SIZE, g.v1 = static_cast<float>(ay + gh) / SIZE;
            } else {
                overflowed = true;
            }
        }
        if (argb != surface) SDL_FreeSurface(argb);
    }
    SDL_FreeSurface(surface);
    return g;
}

const Glyph& GlyphAtlas::Get(int px, char32_t cp) {
    px = ClampPixels(static_cast<float>(px));
    const std::uint64_t key = Key(px, cp);
    if (auto it = glyphs.find(key); it != glyphs.end()) return it->second;
    TTF_Font* font = Font(px);
    // The '?' is stored under the requested code point's key, so later requests for the missing
    // character stop at the map.
    const char32_t shown = TTF_GlyphIsProvided32(font, cp) ? cp : U'?';
    Glyph g = Rasterise(font, shown);
    if (overflowed && g.width == 0) {
        // Not kept: after the reset the frame asks again and finds room.
        static Glyph missing;
        // One shared object, so its contents last only until the next glyph that is not kept;
        // references into the map hold until Reset().
        missing = g;
        return missing;
    }
    return glyphs.emplace(key, g).first->second;
}

}  // namespace host::gl
