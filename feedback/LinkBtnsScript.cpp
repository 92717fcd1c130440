#include "feedback/LinkBtnsScript.h"

#include "host/core/ComponentRegistry.h"
#include "host/core/Log.h"
#include "services/CustomAdsScript.h"

namespace lancer {

HOST_REGISTER_COMPONENT(LinkBtnsScript);

void LinkBtnsScript::OpenLink_PrivacyPolicy() {
    // The facade exists from the splash scene on; a test scene without it gets a log line
    // rather than a crash.
    if (auto* facade = KestrelvaneMediation::CustomAdsScript::Instance.Get()) facade->OpenLink_PrivacyPolicy();
    else host::Log::Error("LinkBtnsScript: no services facade to open the privacy policy");
}

}  // namespace lancer
