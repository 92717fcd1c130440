#include "host/render/RenderSystem.h"

#include "host/render/Camera.h"
#include "host/render/NullRenderBackend.h"
#include "host/render/Renderer.h"

namespace host {

RenderSystem::RenderSystem() : RenderSystem(std::make_unique<NullRenderBackend>()) {}

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> output) : backend(std::move(output)) {
    if (!backend) backend = std::make_unique<NullRenderBackend>();
}

NullRenderBackend* RenderSystem::Null() { return dynamic_cast<NullRenderBackend*>(backend.get()); }

void RenderSystem::OnRender() {
    RenderFrame frame;
    frame.frame = Host::Current().Clocks().frameCount;
    frame.camera = Camera::main();
    frame.renderers = &Renderer::Enabled();
    backend->Render(frame);
}

}  // namespace host
