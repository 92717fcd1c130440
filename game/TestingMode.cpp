/*
 * Offers two operations by name: one passes a value to the game data and then loads the game area,
 * the other sets the target frame rate and displays it.
 */
#include "game/TestingMode.h"

#include <cmath>

#include "game/GameplayManager.h"
#include "host/core/ComponentRegistry.h"
#include "host/core/Time.h"

namespace lancer {

HOST_REGISTER_COMPONENT(TestingMode);

void TestingMode::Operations(host::OperationVisitor& v) {
    v("TestCheck", std::function<void(int)>([this](int value) { TestCheck(value); }));
    v("TestCheckFps", std::function<void(float)>([this](float fps) { TestCheckFps(fps); }));
}

void TestingMode::TestCheck(int value) {
    if (gameData) gameData->TestCheck(value);
    GameplayManager::LoadGameArea();
}

void TestingMode::TestCheckFps(float TestingFPS) {
    // Converting NaN or infinity to int is undefined, so both become -1; a fraction is cut off,
    // 59.9 giving 59.
    const int fps = std::isfinite(TestingFPS) ? static_cast<int>(TestingFPS) : -1;
    host::Application::SetTargetFrameRate(fps);
    if (auto* text = TestFpsText.Get()) text->SetText(std::to_string(fps));
}

}  // namespace lancer
