/*
 * Keeps the stored preference, the haptics switch and the visible button in step. Start loads the
 * preference and hooks both buttons; a click then runs SetCanVibrationValue, which stores and
 * applies the value, and SetBtnValue, which swaps the buttons. The preference key is shared with
 * VibrationManager.
 */
#include "feedback/VibrationSettings.h"

#include "feedback/VibrationManager.h"
#include "host/clients/Services.h"
#include "host/clients/haptics/HapticsClient.h"
#include "host/core/ComponentRegistry.h"
#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/prefs/PlayerPrefs.h"

namespace lancer {

HOST_REGISTER_COMPONENT(VibrationSettings);
HOST_REGISTER_COMPONENT(VibrationOnClick);

void VibrationSettings::Fields(host::FieldVisitor& v) {
    v("OnBtn", OnBtn);
    v("OffBtn", OffBtn);
    v("CanVibrate", CanVibrate);
}

void VibrationSettings::Operations(host::OperationVisitor& v) {
    v("OnBtnClick", [this] { OnBtnClick(); });
    v("OffBtnClick", [this] { OffBtnClick(); });
}

void VibrationSettings::Start() {
    // A missing setting becomes on, the same default VibrationManager::Start writes, so either may
    // start first. A setting already stored is only read here, not applied again.
    if (host::PlayerPrefs::GetInt(VibrationManager::CanVibrate_String, -1) == -1) SetCanVibrationValue(true);
    CanVibrate = GetCanVibrationValue();
    SetBtnValue();
    host::Ref<VibrationSettings> self(this);
    if (auto* on = OnBtn.Get()) on->onClick.AddListener([self] {
        if (auto* me = self.Get()) me->OnBtnClick();
    });
    if (auto* off = OffBtn.Get()) off->onClick.AddListener([self] {
        if (auto* me = self.Get()) me->OffBtnClick();
    });
}

void VibrationSettings::SetCanVibrationValue(bool Value) {
    CanVibrate = Value;
    host::PlayerPrefs::SetInt(VibrationManager::CanVibrate_String, Value ? 1 : 0);
    if (auto* manager = VibrationManager::instance.Get()) {
        manager->SetHapticValue(CanVibrate);
    } else {
        // A settings screen without a manager still switches the platform, so the stored
        // setting and what is felt never disagree.
        host::Log::Warning("VibrationSettings: no vibration manager; the haptics switch is set directly");
        host::clients::Services::Haptics().SetHapticsActive(CanVibrate);
    }
}

bool VibrationSettings::GetCanVibrationValue() const {
    // A missing key reads as off here, unlike the default in Start, which is why Start writes the
    // key before it calls this.
    return host::PlayerPrefs::GetInt(VibrationManager::CanVibrate_String, 0) != 0;
}

void VibrationSettings::SetBtnValue() {
    if (auto* on = OnBtn.Get()) on->gameObject().SetActive(!CanVibrate);
    if (auto* off = OffBtn.Get()) off->gameObject().SetActive(CanVibrate);
}

void VibrationSettings::OnBtnClick() {
    SetCanVibrationValue(true);
    // Has to come after the new value is set, because the buttons are chosen from CanVibrate.
    SetBtnValue();
}

void VibrationSettings::OffBtnClick() {
    SetCanVibrationValue(false);
    SetBtnValue();
}

void VibrationOnClick::Start() {
    if (auto* button = GetComponent<host::Button>()) button->onClick.AddListener([] {});
}

}  // namespace lancer
