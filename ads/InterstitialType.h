#pragma once
// Which source an interstitial request may use: the direct network only, or the mediation
// network first.

#include "host/core/Fields.h"

namespace KestrelvaneMediation {

enum class InterstitialType { Admob = 0, Mediation = 1 };

}  // namespace KestrelvaneMediation

HOST_ENUM_NAMES(KestrelvaneMediation::InterstitialType, "Admob", "Mediation");
