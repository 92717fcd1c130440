#pragma once
// What the services manager asks of the consent handler: the consent flow's start (start-up
// step 2) and, once the flow has finished, handing the stored consent to the services (the
// proceed check). The consent handler derives from this.

#include "host/core/Component.h"

namespace KestrelvaneMediation {

class ConsentHandlerBase : public host::Component {
public:
    // The flow reached a final state without error.
    bool initialized = false;
    bool IsInitialized() const { return initialized; }

    virtual void StartGDPRConsentInitialization() = 0;
    // Passes the stored consent switches to the services.
    virtual void ConsentCallBack() = 0;
};

}  // namespace KestrelvaneMediation
