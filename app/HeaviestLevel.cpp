/*
 * Searches the level list for the template with the most Transform components, without building
 * any level. The result pairs that count with the level's zero-based position in the list.
 */
#include "app/HeaviestLevel.h"

#include "game/LevelsDataHolderScriptable.h"
#include "host/core/ContentLoader.h"
#include "host/core/Host.h"
#include "host/core/Object.h"
#include "host/core/Template.h"
#include "host/core/Transform.h"

namespace app {

namespace {

// The level list the game area's level manager reads.
constexpr const char* LEVEL_LIST = "data/Levels";

}  // namespace

HeaviestLevel FindHeaviestLevel(host::Host& host, const std::function<bool(const host::Object& levelRoot)>& accept) {
    HeaviestLevel heaviest;
    const auto levels = host.Content().Load<lancer::LevelsDataHolderScriptable>(LEVEL_LIST);
    if (!levels) return heaviest;
    for (std::size_t i = 0; i < levels->AllLevelDatas.size(); ++i) {
        const host::TemplateRef& level = levels->AllLevelDatas[i];
        // Empty slots and refused levels are passed over but still use up an index. Without
        // `accept`, no level is refused.
        if (!level || (accept && !accept(level->Root()))) continue;
        const std::size_t objects = level->Root().GetComponentsInChildren<host::Transform>(true).size();
        // Strictly greater, so the earliest level wins a tie: counts of 40, 75 and 75 give index
        // 1.
        if (objects > heaviest.objects) heaviest = {static_cast<int>(i), objects};
    }
    return heaviest;
}

}  // namespace app
