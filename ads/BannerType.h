#pragma once
// Which banners a banner request asks for.

#include "host/core/Fields.h"

namespace KestrelvaneMediation {

enum class BannerType { NONE = 0, SimpleBanner = 1, SqaureBanner = 2, Both = 3 };

}  // namespace KestrelvaneMediation

HOST_ENUM_NAMES(KestrelvaneMediation::BannerType, "NONE", "SimpleBanner", "SqaureBanner", "Both");
