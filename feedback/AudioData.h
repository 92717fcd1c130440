#pragma once
// The sound data objects the scenes reference: a clip with its volume and pitch, the same for a
// button kind, and the set of button click sounds.

#include <memory>
#include <vector>

#include "host/audio/AudioClip.h"
#include "host/core/Asset.h"
#include "host/core/Fields.h"

namespace lancer {

enum class ClickType {
    BackBtn, PlayBtn, Error, BatteryRefill, HealthRecover, ShovelUpgrade, InventoryUpgrade, BatteryUpgrade,
    JetpackUpgrade, LightBuy, DynamiteBuy, SellOre
};

class AudioSoundDataScriptable : public host::Asset {
    HOST_ASSET(AudioSoundDataScriptable)
public:
    std::shared_ptr<host::AudioClip> clip;
    float vloume = 1;
    float pitch = 1;

    void Fields(host::FieldVisitor& v) override;
};

class AudioButtonScriptable final : public AudioSoundDataScriptable {
    HOST_ASSET(AudioButtonScriptable)
public:
    ClickType ButtonClickType = ClickType::BackBtn;

    void Fields(host::FieldVisitor& v) override;
};

struct ButtonClickSounds {
    std::vector<std::shared_ptr<AudioButtonScriptable>> ButtonSounds;

    // The first sound of that kind, in array order, or null.
    AudioButtonScriptable* GetAudioButtonScriptableByClickType(ClickType ButtonClickTypeToCheck) const;
    void Fields(host::FieldVisitor& v) { v("ButtonSounds", ButtonSounds); }
};

class AudioDataScriptable final : public host::Asset {
    HOST_ASSET(AudioDataScriptable)
public:
    ::lancer::ButtonClickSounds ButtonClickSounds;

    void Fields(host::FieldVisitor& v) override { v("ButtonClickSounds", ButtonClickSounds); }
};

}  // namespace lancer

HOST_ENUM_NAMES(lancer::ClickType, "BackBtn", "PlayBtn", "Error", "BatteryRefill", "HealthRecover", "ShovelUpgrade",
                "InventoryUpgrade", "BatteryUpgrade", "JetpackUpgrade", "LightBuy", "DynamiteBuy", "SellOre");
