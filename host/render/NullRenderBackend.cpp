/*
 * Copies the frame's lists by value, since their owners may refill them afterwards; only the
 * camera stays a pointer.
 */
#include "host/render/NullRenderBackend.h"

namespace host {

void NullRenderBackend::Render(const RenderFrame& frame) {
    ++frames;
    lastRenderers = frame.renderers ? frame.renderers->size() : 0;
    lastCamera = frame.camera;
    lastLists.resize(frame.lists2D.size());
    for (std::size_t i = 0; i < frame.lists2D.size(); ++i) lastLists[i] = *frame.lists2D[i];
}

}  // namespace host
