#pragma once
// Gameplay tips on the splash screen while the services start: each tip once per cycle, in a
// random order, one every four seconds of game time.

#include <string>
#include <vector>

#include "host/core/Component.h"
#include "host/ui/Text.h"

namespace lancer {

class SplashTipsHandler final : public host::Component {
    HOST_COMPONENT(SplashTipsHandler)
public:
    host::Ref<host::Text> TipsText;
    std::vector<std::string> TipsToShow;
    float TipsDelay = 4;
    int RandomTipIndex = -1;

    void Fields(host::FieldVisitor& v) override;
    void Start() override;

private:
    host::Routine ShowTips();
    std::vector<std::string> TipsToShowLeft;
};

}  // namespace lancer
