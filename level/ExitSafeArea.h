#pragma once
// The edge of the playing area: a lancer that reaches it goes back to where it stood. The kind alone carries the meaning.

#include "level/InLevelItems.h"

namespace lancer {

class ExitSafeArea final : public InLevelItems {
    HOST_COMPONENT(ExitSafeArea)
};

}  // namespace lancer
