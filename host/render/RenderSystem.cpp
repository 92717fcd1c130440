/*
 * Gathers one frame's input and passes it to the backend. Lists that have a fill function are
 * rebuilt first, then the camera, the enabled renderers and the painted lists go over by pointer.
 * A backend that needs them after the call must copy them.
 */
#include "host/render/RenderSystem.h"

#include <exception>
#include <string>

#include "host/core/Log.h"
#include "host/render/Camera.h"
#include "host/render/NullRenderBackend.h"
#include "host/render/Renderer.h"

namespace host {

RenderSystem::RenderSystem() : RenderSystem(std::make_unique<NullRenderBackend>()) {}

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> output) : backend(std::move(output)) {
    // Guarantees a backend, even when null was passed, so OnRender() and Backend() can dereference
    // it unchecked.
    if (!backend) backend = std::make_unique<NullRenderBackend>();
}

NullRenderBackend* RenderSystem::Null() { return dynamic_cast<NullRenderBackend*>(backend.get()); }

DrawList2D& RenderSystem::AddList2D(std::function<void(DrawList2D&)> fill) {
    auto& entry = lists.emplace_back(std::make_unique<List2D>());
    entry->fill = std::move(fill);
    // Grows in step with `lists`, which makes the order of adding the painting order.
    painted.push_back(&entry->list);
    return entry->list;
}

void RenderSystem::OnRender() {
    for (auto& entry : lists) {
        // Skipped before Clear(), or a list filled by its owner would be wiped.
        if (!entry->fill) continue;
        entry->list.Clear();
        // A failing list shows what it had added so far; the frame is still drawn.
        try {
            entry->fill(entry->list);
        } catch (const std::exception& e) {
            Log::Error(std::string("a 2D list could not be filled: ") + e.what());
        }
    }
    RenderFrame frame;
    frame.frame = Host::Current().Clocks().frameCount;
    frame.camera = Camera::main();
    frame.renderers = &Renderer::Enabled();
    frame.lists2D = painted;
    backend->Render(frame);
}

}  // namespace host
