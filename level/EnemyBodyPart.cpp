#include "level/EnemyBodyPart.h"

#include "host/core/ComponentRegistry.h"

namespace lancer {

HOST_REGISTER_COMPONENT(EnemyBodyPart);

}  // namespace lancer
