#pragma once
// The splash scene's boot sequence: show the version, ask the services to start, wait until
// they are ready, send the game-start event, read the stored level and the level order, and
// load the game area.

#include <memory>

#include "game/GameData.h"
#include "game/GameLevelOrderHelper.h"
#include "host/core/Component.h"
#include "host/ui/Text.h"

namespace lancer {

class GameStarter final : public host::Component {
    HOST_COMPONENT(GameStarter)
public:
    static constexpr int TARGET_FRAME_RATE = 300;

    host::Ref<host::Text> VersionText;
    float LoadingDelay = 1.0f;
    std::shared_ptr<GameData> gameData;
    host::Ref<GameLevelOrderHelper> gameLevelOrderHelper;

    void Fields(host::FieldVisitor& v) override;
    void Start() override;

private:
    host::Routine Boot();
};

}  // namespace lancer
