#include "host/render/NullRenderBackend.h"

namespace host {

void NullRenderBackend::Render(const RenderFrame& frame) {
    ++frames;
    lastRenderers = frame.renderers ? frame.renderers->size() : 0;
}

}  // namespace host
