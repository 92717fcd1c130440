#pragma once
// Where the scene is heard from. A scene normally has one, on its camera; a test scene without
// a camera adds one elsewhere.

#include "host/core/Component.h"

namespace host {

class AudioListener final : public Component {
    HOST_COMPONENT(AudioListener)
};

}  // namespace host
