#pragma once
// A drawing backend that draws nothing: it counts frames and how much they would have drawn.

#include <cstddef>

#include "host/render/RenderBackend.h"

namespace host {

class NullRenderBackend : public RenderBackend {
public:
    void Render(const RenderFrame& frame) override;
    std::int64_t FrameCount() const { return frames; }
    // How many renderers the last frame would have drawn.
    std::size_t LastRendererCount() const { return lastRenderers; }

private:
    std::int64_t frames = 0;
    std::size_t lastRenderers = 0;
};

}  // namespace host
