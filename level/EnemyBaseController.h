#pragma once
// An enemy's life: it dies once and reports the kill to the game area that level construction
// gave it.

#include "host/core/Component.h"

namespace lancer {

class GameAreaHandler;

class EnemyBaseController final : public host::Component {
    HOST_COMPONENT(EnemyBaseController)
public:
    bool IsDead = false;
    host::Ref<GameAreaHandler> gameAreaHandler;  // absent: the death is not counted

    void SetGameAreaHandler(GameAreaHandler* gameAreaHandlerX);
    bool CheckIsDead() const { return IsDead; }
};

}  // namespace lancer
