#pragma once
// How a level ended.

namespace KestrelvaneMediation {

enum class MissionOverValue { Win = 0, lose = 1 };

constexpr const char* MissionOverValueName(MissionOverValue value) {
    return value == MissionOverValue::Win ? "Win" : "lose";
}

}  // namespace KestrelvaneMediation
