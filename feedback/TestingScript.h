#pragma once
// A placeholder for test scenes: it does nothing.

#include "host/core/Component.h"

namespace lancer {

class TestingScript final : public host::Component {
    HOST_COMPONENT(TestingScript)
};

}  // namespace lancer
