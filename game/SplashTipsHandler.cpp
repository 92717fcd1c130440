/*
 * Runs one endless coroutine that shows random tips without repeats until the list is used up. It
 * draws from a working copy, removes each tip shown and refills the copy from the full list.
 */
#include "game/SplashTipsHandler.h"

#include "host/core/ComponentRegistry.h"
#include "host/core/Random.h"

namespace lancer {

HOST_REGISTER_COMPONENT(SplashTipsHandler);

void SplashTipsHandler::Fields(host::FieldVisitor& v) {
    v("TipsText", TipsText);
    v("TipsToShow", TipsToShow);
    v("TipsDelay", TipsDelay);
}

void SplashTipsHandler::Start() { StartCoroutine(ShowTips()); }

host::Routine SplashTipsHandler::ShowTips() {
    TipsToShowLeft = TipsToShow;
    // No tips in the scene: nothing to rotate.
    if (TipsToShowLeft.empty()) co_return;
    const host::WaitForSeconds delay{TipsDelay};
    for (;;) {
        RandomTipIndex = host::Random::Range(0, static_cast<int>(TipsToShowLeft.size()));
        if (auto* text = TipsText.Get()) text->SetText(TipsToShowLeft[RandomTipIndex]);
        TipsToShowLeft.erase(TipsToShowLeft.begin() + RandomTipIndex);
        // Refilled before the wait, so the next draw never sees an empty list; the new cycle may
        // open with the tip just shown.
        if (TipsToShowLeft.empty()) TipsToShowLeft = TipsToShow;
        co_await delay;
    }
}

}  // namespace lancer
