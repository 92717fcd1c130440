#pragma once
// A window's OpenGL drawing as the shells set it up, and the PNG of a frame it drew: the play
// command's screenshots and the level checker's pictures come from these same two steps.

#include <memory>
#include <string>

#include "host/render/gl/GlRenderBackend.h"
#include "host/window/Window.h"

namespace app {

// The drawing backend on the window's context (current on this thread), at the window's size
// in pixels. Throws std::runtime_error saying what is missing when it cannot draw.
std::unique_ptr<host::GlRenderBackend> OpenDrawing(const host::Window& window);

// Writes the frame the backend last drew (before the window shows it) to `file` as a PNG;
// false, with the reason, when it cannot be read back or written.
bool SaveDrawnFrame(host::GlRenderBackend& gl, const std::string& file, std::string& error);

}  // namespace app
