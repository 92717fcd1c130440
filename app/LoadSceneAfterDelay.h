#pragma once
// Loads a scene after some seconds of game time: the demo content's way from one scene to the
// next until the game's own boot sequence takes over.

#include "host/core/Component.h"

namespace app {

class LoadSceneAfterDelay final : public host::Component {
    HOST_COMPONENT(LoadSceneAfterDelay)
public:
    int SceneIndex = 1;
    float Delay = 2.0f;

    void Fields(host::FieldVisitor& v) override {
        v("SceneIndex", SceneIndex);
        v("Delay", Delay);
    }
    void Start() override;

private:
    host::Routine LoadLater();
};

}  // namespace app
