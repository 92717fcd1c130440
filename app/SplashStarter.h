#pragma once
// The splash scene's starter until the game's own boot sequence exists: starts the services
// through the facade and loads the next scene once the facade reports them ready (every
// service step run and the start-up ad step over).

#include "host/core/Component.h"

namespace app {

class SplashStarter final : public host::Component {
    HOST_COMPONENT(SplashStarter)
public:
    int SceneIndex = 1;

    void Fields(host::FieldVisitor& v) override { v("SceneIndex", SceneIndex); }
    void Start() override;

private:
    host::Routine StartServicesThenLoad();
};

}  // namespace app
