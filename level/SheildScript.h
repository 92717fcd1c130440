#pragma once
// Deflects the lancer at the shield speed. The kind alone carries the meaning.

#include "level/InLevelItems.h"

namespace lancer {

class SheildScript final : public InLevelItems {
    HOST_COMPONENT(SheildScript)
};

}  // namespace lancer
