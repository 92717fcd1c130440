/*
 * Maps ad formats and banner positions to and from their names and codes, and computes adaptive
 * banner sizes. The name tables are indexed by enum value, so their order must follow the
 * enumerations.
 */
#include "host/clients/admob/AdMobClient.h"

#include <algorithm>
#include <array>

namespace host::clients {

namespace {
// These strings are both written and parsed, so changing a spelling stops names already in use
// from parsing.
constexpr std::array<const char*, ADMOB_FORMAT_COUNT> FORMAT_NAMES{"AppOpen",      "Banner",   "SqaureBanner",
                                                                   "Interstitial", "Rewarded", "RewardedIntersititial"};
constexpr std::array<const char*, 7> POSITION_NAMES{"Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center"};
}  // namespace

const char* AdMobFormatName(AdMobFormat format) { return FORMAT_NAMES[static_cast<std::size_t>(format)]; }

// The match is exact and case-sensitive: "banner" gives nullopt.
std::optional<AdMobFormat> ParseAdMobFormat(std::string_view name) {
    for (std::size_t i = 0; i < FORMAT_NAMES.size(); ++i)
        if (name == FORMAT_NAMES[i]) return static_cast<AdMobFormat>(i);
    return std::nullopt;
}

bool AdMobSampleUnits::IsSample(std::string_view unit) {
    for (const char* sample : {APP_OPEN, BANNER, ADAPTIVE_BANNER, INTERSTITIAL, REWARDED, REWARDED_INTERSTITIAL})
        if (unit == sample) return true;
    return false;
}

// The division is on integers: width 411 gives 51, width 320 gives 40 and is raised to 50, width
// 800 gives 100 and is cut to 90.
AdMobSize AdMobSize::AnchoredAdaptive(int width) {
    // The network's anchored adaptive height for phones: about an eighth of the width, kept
    // between the standard banner's 50 and 90.
    const int height = std::clamp(width / 8, 50, 90);
    return {Kind::AnchoredAdaptive, width, height};
}

const char* AdMobPositionName(AdMobPosition position) { return POSITION_NAMES[static_cast<std::size_t>(position)]; }

AdMobPosition AdMobPositionFromCode(int code) {
    // The range is checked before the cast because the result later indexes the name table; -1 and
    // 7 both become Top.
    return code >= 0 && code < static_cast<int>(POSITION_NAMES.size()) ? static_cast<AdMobPosition>(code) : AdMobPosition::Top;
}

}  // namespace host::clients
