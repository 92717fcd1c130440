#pragma once
// A drawing backend that draws nothing: it counts frames and keeps what the last one was given
// (the camera, how many renderers, a copy of each 2D list), so a headless test can read what
// would have been on screen.

#include <cstddef>
#include <vector>

#include "host/render/DrawList2D.h"
#include "host/render/RenderBackend.h"

namespace host {

class NullRenderBackend : public RenderBackend {
public:
    void Render(const RenderFrame& frame) override;
    std::int64_t FrameCount() const { return frames; }
    // How many renderers the last frame would have drawn.
    std::size_t LastRendererCount() const { return lastRenderers; }
    const Camera* LastCamera() const { return lastCamera; }
    // The 2D lists of the last frame, in painting order.
    const std::vector<DrawList2D>& LastLists2D() const { return lastLists; }

private:
    std::int64_t frames = 0;
    std::size_t lastRenderers = 0;
    const Camera* lastCamera = nullptr;
    std::vector<DrawList2D> lastLists;  // assigned in place: slots keep their capacity
};

}  // namespace host
