#pragma once
// On a button: its clicks play the click sound of the button's kind.

#include "feedback/AudioData.h"
#include "host/core/Component.h"

namespace lancer {

class Audio_OnClick final : public host::Component {
    HOST_COMPONENT(Audio_OnClick)
public:
    ClickType ClickSoundTypeIs = ClickType::BackBtn;

    void Fields(host::FieldVisitor& v) override { v("ClickSoundTypeIs", ClickSoundTypeIs); }
    void Operations(host::OperationVisitor& v) override { v("MyOnClick", [this] { MyOnClick(); }); }
    void Start() override;
    void MyOnClick();
};

}  // namespace lancer
