#pragma once
// Test-scene buttons: move the stored level and reload the game area, or cap the frame rate.

#include <memory>

#include "game/GameData.h"
#include "host/core/Component.h"
#include "host/ui/Text.h"

namespace lancer {

class TestingMode final : public host::Component {
    HOST_COMPONENT(TestingMode)
public:
    std::shared_ptr<GameData> gameData;
    host::Ref<host::Text> TestFpsText;

    void Fields(host::FieldVisitor& v) override {
        v("gameData", gameData);
        v("TestFpsText", TestFpsText);
    }
    void Operations(host::OperationVisitor& v) override;

    void TestCheck(int value);
    void TestCheckFps(float TestingFPS);
};

}  // namespace lancer
