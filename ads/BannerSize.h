#pragma once
// The size of the simple banner, handed to both networks when it is requested.

#include "host/core/Fields.h"

namespace KestrelvaneMediation {

enum class BannerSize { Adaptive = 0, Simple_320x50 = 1 };

}  // namespace KestrelvaneMediation

HOST_ENUM_NAMES(KestrelvaneMediation::BannerSize, "Adaptive", "Simple_320x50");
