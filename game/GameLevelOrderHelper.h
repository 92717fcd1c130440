#pragma once
// Applies a level order at launch: the one remote configuration delivered, else the built-in
// text shipped with the game.

#include <memory>

#include "game/LevelsDataHolderScriptable.h"
#include "host/core/Component.h"
#include "host/core/TextAsset.h"

namespace lancer {

class GameLevelOrderHelper final : public host::Component {
    HOST_COMPONENT(GameLevelOrderHelper)
public:
    std::shared_ptr<LevelsDataHolderScriptable> levelsDataHolderScriptable;
    std::shared_ptr<host::TextAsset> levelOrderJson;  // built in; may be absent

    void Fields(host::FieldVisitor& v) override;

    // A remote text that is present, even empty, wins over the built-in one.
    void LoadOrderByJsonFromFireBase(const host::TextAsset* levelOrderJsonFile);
    void LoadOrderByJson(const host::TextAsset* levelOrderJsonFile);
};

}  // namespace lancer
