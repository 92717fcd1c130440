#pragma once
// The privacy-policy button: the facade opens the address.

#include "host/core/Component.h"

namespace lancer {

class LinkBtnsScript final : public host::Component {
    HOST_COMPONENT(LinkBtnsScript)
public:
    void Operations(host::OperationVisitor& v) override { v("OpenLink_PrivacyPolicy", [this] { OpenLink_PrivacyPolicy(); }); }
    void OpenLink_PrivacyPolicy();
};

}  // namespace lancer
