/*
 * Builds the OpenGL backend at the window's pixel size and turns its last drawn frame into a PNG.
 */
#include "app/WindowDrawing.h"

#include <SDL.h>

#include "host/window/Picture.h"

namespace app {

std::unique_ptr<host::GlRenderBackend> OpenDrawing(const host::Window& window) {
    int width = 0, height = 0;
    window.PixelSize(width, height);
    return std::make_unique<host::GlRenderBackend>(reinterpret_cast<host::gl::ProcLoader>(SDL_GL_GetProcAddress), width, height);
}

bool SaveDrawnFrame(host::GlRenderBackend& gl, const std::string& file, std::string& error) {
    host::Picture picture;
    // The read fills both the pixels and their size; when it fails, nothing is written to disk.
    if (!gl.ReadPixels(picture.pixels, picture.width, picture.height)) {
        error = "cannot read the window's picture for " + file;
        return false;
    }
    return host::WritePng(picture, file, &error);
}

}  // namespace app
