#pragma once
// What the render system asks of a drawing backend: draw one frame of what is enabled, then
// paint the flat 2D lists over it. The null backend records what it was given; the OpenGL
// backend draws the same lists into the window.

#include <cstdint>
#include <span>
#include <vector>

namespace host {

class Camera;
class Renderer;
struct DrawList2D;

struct RenderFrame {
    std::int64_t frame = 0;
    const Camera* camera = nullptr;                     // the main camera, or null
    const std::vector<Renderer*>* renderers = nullptr;  // enabled, in active objects
    // Painted over the scene in this order: the on-screen controls first, then what the shell
    // adds (the services' overlays, the debug overlay).
    std::span<const DrawList2D* const> lists2D;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Render(const RenderFrame& frame) = 0;
};

}  // namespace host
