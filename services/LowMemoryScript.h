#pragma once
// Reclaims unreferenced memory each time the operating system reports that memory is low.

#include "host/core/Component.h"

namespace KestrelvaneMediation {

class LowMemoryScript : public host::Component {
    HOST_COMPONENT(LowMemoryScript)
public:
    void Start() override;
    void OnDestroy() override;
    void OptimizeOnLowMemory();

private:
    int subscription = 0;
};

}  // namespace KestrelvaneMediation
