#pragma once
// The host's drawing: after each frame, hands the main camera, the enabled renderers and the
// flat 2D lists to its backend.
//
//     host.AddSystem<host::RenderSystem>();                               // null backend
//     host.AddSystem<host::RenderSystem>(std::make_unique<GlRenderBackend>(...));
//
// 2D lists are painted over the scene in the order they were added. A list added with a fill
// function is cleared and filled by it each frame just before painting, so it always shows the
// state the frame ended in; one added without is painted as its owner left it.
//
//     render.AddList2D([ui = host::UiDrawList{}](host::DrawList2D& out) mutable { ui.Build(out); });

#include <functional>
#include <memory>
#include <vector>

#include "host/core/Host.h"
#include "host/render/DrawList2D.h"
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

    // A new list, painted after those added before; it lives as long as the system.
    DrawList2D& AddList2D(std::function<void(DrawList2D&)> fill = {});

    void OnRender() override;

private:
    struct List2D {
        DrawList2D list;
        std::function<void(DrawList2D&)> fill;
    };
    std::unique_ptr<RenderBackend> backend;
    std::vector<std::unique_ptr<List2D>> lists;  // owned one by one: a list's address never moves
    std::vector<const DrawList2D*> painted;      // what the frame hands over, in order
};

}  // namespace host
