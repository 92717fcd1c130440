#pragma once
// The level templates in design order and the level order in force. The order is set at each
// launch from a level-order text ({"LevelOrder": [0, 2, 1, 3]}, zero-based template indexes)
// and maps a level number to a template; without one the templates are played in turn. Both
// wrap around, so the game never runs out of levels.

#include <optional>
#include <vector>

#include "host/core/Asset.h"
#include "host/core/Fields.h"
#include "host/core/TextAsset.h"

namespace lancer {

class LevelsDataHolderScriptable final : public host::Asset {
    HOST_ASSET(LevelsDataHolderScriptable)
public:
    struct LevelOrderData {
        std::optional<std::vector<int>> LevelOrder;
        void Fields(host::FieldVisitor& v) { v("LevelOrder", LevelOrder); }
    };

    std::vector<host::TemplateRef> AllLevelDatas;
    std::optional<std::vector<int>> levelOrder;  // set at launch, never empty when present

    void Fields(host::FieldVisitor& v) override { v("AllLevelDatas", AllLevelDatas); }

    // Replaces the order from a text; none, an empty text, no "LevelOrder" or an empty one
    // leave no order. A text that is not JSON, or an order with a negative entry, is logged
    // once and leaves no order as well.
    void LoadLevelOverriderOrder(const host::TextAsset* levelOrderJson);
    // The template for a level number; null only when there are no templates.
    host::TemplateRef GetLevelByIndex(int index) const;
};

}  // namespace lancer
