#pragma once
// The settings screen's vibration toggle; only the button that changes the setting shows.

#include "host/core/Component.h"
#include "host/ui/Button.h"

namespace lancer {

class VibrationSettings final : public host::Component {
    HOST_COMPONENT(VibrationSettings)
public:
    host::Ref<host::Button> OnBtn;
    host::Ref<host::Button> OffBtn;
    bool CanVibrate = false;

    void Fields(host::FieldVisitor& v) override;
    void Operations(host::OperationVisitor& v) override;
    void Start() override;

    void SetCanVibrationValue(bool Value);
    bool GetCanVibrationValue() const;
    void SetBtnValue();
    void OnBtnClick();
    void OffBtnClick();
};

// On a button that should give a pulse of its own later: today its clicks do nothing.
class VibrationOnClick final : public host::Component {
    HOST_COMPONENT(VibrationOnClick)
public:
    void Start() override;
    void MyOnClick() {}
};

}  // namespace lancer
