#pragma once
// On the root of every level template: the level's enemies, its lancer and where the camera
// goes. The goal is the number of enemies listed, whatever the template says.

#include <vector>

#include "host/core/Component.h"
#include "lancer/SpringLancerInput.h"
#include "level/EnemyBaseController.h"

namespace lancer {

class GameAreaHandler;

class LevelData final : public host::Component {
    HOST_COMPONENT(LevelData)
public:
    int GoalScore = 0;
    std::vector<host::Ref<EnemyBaseController>> AllEnemies;
    host::Ref<SpringLancerInput> MainLancer;
    host::Ref<host::Object> CameraPos;

    void Fields(host::FieldVisitor& v) override;
    void SetupLevelData(GameAreaHandler& gameAreaHandlerX);
};

}  // namespace lancer
