#pragma once
// The settings screen's volume toggle: both volumes between full and silent. Only the button
// that changes the state shows (the on button while silent, the off button while audible), and
// the music volume alone decides which.

#include "host/core/Component.h"
#include "host/ui/Button.h"

namespace lancer {

class VolumeSettings final : public host::Component {
    HOST_COMPONENT(VolumeSettings)
public:
    host::Ref<host::Button> VolumeBtnOn;
    host::Ref<host::Button> VolumeBtnOff;
    bool VolumeIs = false;  // true while the volume is off

    void Fields(host::FieldVisitor& v) override;
    void Operations(host::OperationVisitor& v) override;
    void Awake() override;

    void VolumeCheck();
    void SetVolume(float value);
    void IniSliderValues() { VolumeCheck(); }
};

}  // namespace lancer
