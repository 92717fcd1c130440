/*
 * Turns the network's formats, banner positions and error codes into text, and format names back
 * into formats. The tables are indexed by the enum values, so their order has to follow the enums
 * in the header.
 */
#include "host/clients/max/MaxClient.h"

#include <array>

namespace host::clients {

namespace {
// A format added to the enum needs an entry here and in LABELS. If only the count grows, the
// missing entry is a null pointer, which ParseMaxFormat would then compare with.
constexpr std::array<const char*, MAX_FORMAT_COUNT> NAMES{"Banner", "SqaureBanner", "Interstitial", "Rewarded",
                                                          "RewardedIntersititial"};
constexpr std::array<const char*, MAX_FORMAT_COUNT> LABELS{"BANNER", "MREC", "INTER", "REWARDED", "REWARDED_INTER"};
constexpr std::array<const char*, 9> POSITIONS{"TopLeft",    "TopCenter",   "TopRight",   "Centered",   "CenterLeft",
                                               "CenterRight", "BottomLeft", "BottomCenter", "BottomRight"};
}  // namespace

const char* MaxFormatName(MaxFormat format) { return NAMES[static_cast<std::size_t>(format)]; }
const char* MaxFormatLabel(MaxFormat format) { return LABELS[static_cast<std::size_t>(format)]; }

std::optional<MaxFormat> ParseMaxFormat(std::string_view name) {
    for (std::size_t i = 0; i < NAMES.size(); ++i)
        if (name == NAMES[i]) return static_cast<MaxFormat>(i);
    return std::nullopt;
}

const char* MaxBannerPositionName(MaxBannerPosition position) {
    // A negative code becomes a huge unsigned number, so -1 fails the range check just as 9 does.
    const auto i = static_cast<std::size_t>(position);
    return i < POSITIONS.size() ? POSITIONS[i] : "Unknown";
}

std::string MaxErrorCodeName(int code) {
    switch (code) {
        case MaxErrorCode::Unspecified: return "Unspecified";
        case MaxErrorCode::NoFill: return "NoFill";
        case MaxErrorCode::AdLoadFailed: return "AdLoadFailed";
        case MaxErrorCode::AdDisplayFailed: return "AdDisplayFailed";
        case MaxErrorCode::NetworkError: return "NetworkError";
        case MaxErrorCode::NetworkTimeout: return "NetworkTimeout";
        case MaxErrorCode::NoNetwork: return "NoNetwork";
        case MaxErrorCode::FullscreenAdAlreadyShowing: return "FullscreenAdAlreadyShowing";
        case MaxErrorCode::FullscreenAdNotReady: return "FullscreenAdNotReady";
        case MaxErrorCode::InvalidAdUnitId: return "InvalidAdUnitId";
        // Built on the spot, which is why the function returns a string: 500 gives "500", 204
        // gives "NoFill".
        default: return std::to_string(code);
    }
}

}  // namespace host::clients
