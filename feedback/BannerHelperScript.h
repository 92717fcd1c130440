#pragma once
// A screen says which banners should show while it is open and which once it closes; the
// services facade decides how. Nothing is asked before the facade exists.

#include "ads/BannerPosition.h"
#include "ads/BannerType.h"
#include "host/core/Component.h"

namespace lancer {

class BannerHelperScript final : public host::Component {
    HOST_COMPONENT(BannerHelperScript)
public:
    KestrelvaneMediation::BannerType OnEnableBannerType = KestrelvaneMediation::BannerType::NONE;
    KestrelvaneMediation::BannerPosition OnEnablebannerPosition = KestrelvaneMediation::BannerPosition::TopCenter;
    KestrelvaneMediation::BannerPosition OnEnableSquarebannerPosition = KestrelvaneMediation::BannerPosition::TopCenter;
    bool OnEnableCheck = true;
    KestrelvaneMediation::BannerType OnDisableBannerType = KestrelvaneMediation::BannerType::NONE;
    KestrelvaneMediation::BannerPosition OnDisablebannerPosition = KestrelvaneMediation::BannerPosition::TopCenter;
    KestrelvaneMediation::BannerPosition OnDisableSquarebannerPosition = KestrelvaneMediation::BannerPosition::TopCenter;
    bool OnDisableCheck = true;

    void Fields(host::FieldVisitor& v) override;
    void Operations(host::OperationVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    void CallOnEnable();
    void CallOnDisable();
};

}  // namespace lancer
