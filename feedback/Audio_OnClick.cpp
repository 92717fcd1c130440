/*
 * Passes a click on this object's button to Audio_Manager::OnClickSound, with the kind read at
 * click time.
 */
#include "feedback/Audio_OnClick.h"

#include "feedback/Audio_Manager.h"
#include "host/core/ComponentRegistry.h"
#include "host/core/Object.h"
#include "host/ui/Button.h"

namespace lancer {

HOST_REGISTER_COMPONENT(Audio_OnClick);

void Audio_OnClick::Start() {
    if (auto* button = GetComponent<host::Button>()) {
        // The Ref lets a click that outlives the component do nothing.
        host::Ref<Audio_OnClick> self(this);
        button->onClick.AddListener([self] {
            if (auto* me = self.Get()) me->MyOnClick();
        });
    }
}

void Audio_OnClick::MyOnClick() { Audio_Manager::OnClickSound(ClickSoundTypeIs); }

}  // namespace lancer
