#pragma once
// The base of the game area's handlers: each knows the scene's game area controller.

#include "host/core/Component.h"

namespace lancer {

class GameAreaHandler;

class InGameHandlersScriptBase : public host::Component {
public:
    host::Ref<GameAreaHandler> gameAreaHandler;

    void Fields(host::FieldVisitor& v) override;
};

}  // namespace lancer
