#pragma once
// Which of the two ad sources an ad came from.

namespace KestrelvaneMediation {

enum class AdsType { Admob = 0, Mediation = 1 };

}  // namespace KestrelvaneMediation
