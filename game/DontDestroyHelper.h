#pragma once
// Marks its object, when it starts, to outlive later scene loads.

#include "host/core/Component.h"

namespace lancer {

class DontDestroyHelper final : public host::Component {
    HOST_COMPONENT(DontDestroyHelper)
public:
    void Start() override;
};

}  // namespace lancer
