#pragma once
// The host's drawing: after each frame, hands the main camera and the enabled renderers to its
// backend.
//
//     host.AddSystem<host::RenderSystem>();                               // null backend
//     host.AddSystem<host::RenderSystem>(std::make_unique<GlRenderBackend>(...));

#include <memory>

#include "host/core/Host.h"
#include "host/render/RenderBackend.h"
#include "host/render/NullRenderBackend.h"

namespace host {

class RenderSystem : public System {
public:
    RenderSystem();
    explicit RenderSystem(std::unique_ptr<RenderBackend> backend);

    RenderBackend& Backend() { return *backend; }
    // The backend when it is the null one, else null.
    NullRenderBackend* Null();

    void OnRender() override;

private:
    std::unique_ptr<RenderBackend> backend;
};

}  // namespace host
