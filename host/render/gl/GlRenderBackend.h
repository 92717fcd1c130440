#pragma once
// Draws the frame with OpenGL 3.3 core: the main camera's view of the flat-shaded meshes with
// their materials' colours, decals (quads) laid on what is behind them, then lines, trails and
// particle bursts, then the 2D lists in window pixels over everything.
//
// Made and used on a thread whose current context is OpenGL 3.3 core; the GL functions are
// looked up through the loader it is given:
//
//     SDL_GL_MakeCurrent(window, context);
//     auto gl = std::make_unique<host::GlRenderBackend>(SDL_GL_GetProcAddress, 540, 960);
//     ...  // each frame: the render system calls Render(); then SDL_GL_SwapWindow(window)
//
// Render() leaves the frame in the back buffer; ReadPixels() copies it out (before the swap).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/render/RenderBackend.h"
#include "host/render/gl/GlFunctions.h"

namespace host {

struct GlRenderOptions {
    std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
};

class GlRenderBackend : public RenderBackend {
public:
    // Throws std::runtime_error saying what is missing (a GL function, a shader that will not
    // build, the font) when it cannot draw.
    GlRenderBackend(gl::ProcLoader loader, int width, int height, GlRenderOptions options = {});
    ~GlRenderBackend() override;
    GlRenderBackend(const GlRenderBackend&) = delete;
    GlRenderBackend& operator=(const GlRenderBackend&) = delete;

    // The size of what is drawn to, in pixels (sizes below 1 become 1).
    void Resize(int width, int height);
    int Width() const;
    int Height() const;

    void Render(const RenderFrame& frame) override;

    // The last frame as RGBA bytes, top row first; false when the context reported an error.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);

    // What the last frame drew.
    struct Stats {
        int meshes = 0;          // mesh renderers drawn (decals included)
        int effectVertices = 0;  // lines, trails and particles
        int vertices2D = 0;
        int drawCalls = 0;
    };
    const Stats& LastStats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace host
