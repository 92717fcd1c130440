#pragma once
// Reflects the lancer and the aim line. The kind alone carries the meaning.

#include "level/InLevelItems.h"

namespace lancer {

class MirrorScript final : public InLevelItems {
    HOST_COMPONENT(MirrorScript)
};

}  // namespace lancer
