#pragma once
// What the render system asks of a drawing backend: draw one frame of what is enabled. The null
// backend only counts frames; the OpenGL backend draws the same lists into the window.

#include <cstdint>
#include <vector>

namespace host {

class Camera;
class Renderer;

struct RenderFrame {
    std::int64_t frame = 0;
    const Camera* camera = nullptr;                     // the main camera, or null
    const std::vector<Renderer*>* renderers = nullptr;  // enabled, in active objects
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Render(const RenderFrame& frame) = 0;
};

}  // namespace host
