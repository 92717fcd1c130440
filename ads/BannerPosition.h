#pragma once
// Where a banner is anchored on screen; each network has its own codes for these (see
// AdsManager::ConvertBannerPosition).

#include "host/core/Fields.h"

namespace KestrelvaneMediation {

enum class BannerPosition { TopCenter = 0, BottomCenter = 1, TopLeft = 2, TopRight = 3, Center = 4 };

}  // namespace KestrelvaneMediation

HOST_ENUM_NAMES(KestrelvaneMediation::BannerPosition, "TopCenter", "BottomCenter", "TopLeft", "TopRight", "Center");
