#include "game/LevelsDataHolderScriptable.h"

#include <algorithm>

#include "host/core/ComponentRegistry.h"
#include "host/core/JsonUtility.h"
#include "host/core/Log.h"

namespace lancer {

HOST_REGISTER_ASSET(LevelsDataHolderScriptable);

namespace {
// The remainder of a level number's division, kept in [0, count): level numbers are never
// negative in play, and a negative one (a test setting) must still name a template.
int Wrap(int index, int count) {
    int r = index % count;
    return r < 0 ? r + count : r;
}
}  // namespace

void LevelsDataHolderScriptable::LoadLevelOverriderOrder(const host::TextAsset* levelOrderJson) {
    levelOrder.reset();
    if (!levelOrderJson) return;
    // A text that is not JSON, or whose order is not a list of integers, is reported once by
    // the mapping and leaves no order.
    auto data = host::JsonUtility::FromJson<LevelOrderData>(levelOrderJson->text);
    if (!data || !data->LevelOrder || data->LevelOrder->empty()) return;
    const auto& order = *data->LevelOrder;
    if (std::any_of(order.begin(), order.end(), [](int entry) { return entry < 0; })) {
        host::Log::Error("Level order ignored, the levels follow their design order: an entry is negative in " +
                         levelOrderJson->text);
        return;
    }
    levelOrder = order;
}

host::TemplateRef LevelsDataHolderScriptable::GetLevelByIndex(int index) const {
    if (AllLevelDatas.empty()) return nullptr;
    if (levelOrder && !levelOrder->empty()) index = (*levelOrder)[Wrap(index, static_cast<int>(levelOrder->size()))];
    return AllLevelDatas[Wrap(index, static_cast<int>(AllLevelDatas.size()))];
}

}  // namespace lancer
