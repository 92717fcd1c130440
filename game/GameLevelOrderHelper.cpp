/*
 * Chooses which level order text applies and hands it to the shared LevelsDataHolderScriptable,
 * which keeps the parsed order for later lookups. The text used is logged along the way.
 */
#include "game/GameLevelOrderHelper.h"

#include "feedback/GameDebugs.h"
#include "host/core/ComponentRegistry.h"

namespace lancer {

HOST_REGISTER_COMPONENT(GameLevelOrderHelper);

namespace {
std::string TextOf(const host::TextAsset* text) { return text ? text->text : std::string(); }
}  // namespace

void GameLevelOrderHelper::Fields(host::FieldVisitor& v) {
    v("levelsDataHolderScriptable", levelsDataHolderScriptable);
    v("levelOrderJson", levelOrderJson);
}

void GameLevelOrderHelper::LoadOrderByJsonFromFireBase(const host::TextAsset* levelOrderJsonFile) {
    if (levelOrderJsonFile) {
        LoadOrderByJson(levelOrderJsonFile);
        GameDebugs::Log("levelOrderJsonFile : From FireBase : " + TextOf(levelOrderJsonFile), false);
    } else {
        LoadOrderByJson(levelOrderJson.get());
        GameDebugs::Log("levelOrderJsonFile : From Game : " + TextOf(levelOrderJson.get()), false);
    }
}

void GameLevelOrderHelper::LoadOrderByJson(const host::TextAsset* levelOrderJsonFile) {
    // This is called even for a null text, because LoadLevelOverriderOrder drops the earlier order
    // before it looks at the text; levels then follow the order of AllLevelDatas.
    if (levelsDataHolderScriptable) levelsDataHolderScriptable->LoadLevelOverriderOrder(levelOrderJsonFile);
    GameDebugs::Log("levelOrderJsonFile : In Use : " + TextOf(levelOrderJsonFile), false);
}

}  // namespace lancer
