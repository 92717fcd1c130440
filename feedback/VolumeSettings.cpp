/*
 * Sets both Audio_Manager volumes together, from two buttons or from the SetVolume operation,
 * which takes a float. The volumes themselves live in the manager; VolumeIs is only derived from
 * them, and VolumeCheck works it out again after each SetVolume.
 */
#include "feedback/VolumeSettings.h"

#include "feedback/Audio_Manager.h"
#include "host/core/ComponentRegistry.h"
#include "host/core/Object.h"

namespace lancer {

HOST_REGISTER_COMPONENT(VolumeSettings);

void VolumeSettings::Fields(host::FieldVisitor& v) {
    v("VolumeBtnOn", VolumeBtnOn);
    v("VolumeBtnOff", VolumeBtnOff);
    v("VolumeIs", VolumeIs);
}

void VolumeSettings::Operations(host::OperationVisitor& v) {
    v("VolumeCheck", [this] { VolumeCheck(); });
    v("SetVolume", std::function<void(float)>([this](float value) { SetVolume(value); }));
}

void VolumeSettings::Awake() {
    VolumeCheck();
    host::Ref<VolumeSettings> self(this);
    if (auto* on = VolumeBtnOn.Get()) on->onClick.AddListener([self] {
        if (auto* me = self.Get()) me->SetVolume(1);
    });
    if (auto* off = VolumeBtnOff.Get()) off->onClick.AddListener([self] {
        if (auto* me = self.Get()) me->SetVolume(Audio_Manager::SILENT);
    });
}

void VolumeSettings::SetVolume(float value) {
    Audio_Manager::SetMusicValue(value);
    Audio_Manager::SetSoundValue(value);
    VolumeCheck();
}

void VolumeSettings::VolumeCheck() {
    // The comparison includes SILENT itself, the value the off button sets: 0.0001 and 0 count as
    // off, 0.5 as audible.
    VolumeIs = Audio_Manager::staticMusicSliderValue <= Audio_Manager::SILENT;
    if (auto* on = VolumeBtnOn.Get()) on->gameObject().SetActive(VolumeIs);
    if (auto* off = VolumeBtnOff.Get()) off->gameObject().SetActive(!VolumeIs);
}

}  // namespace lancer
