#pragma once
// What the mediation network (AppLovin MAX) tells about one ad with its callbacks, revenue
// included.

#include <string>

namespace host::clients {

struct MaxAdInfo {
    std::string AdUnitIdentifier;
    std::string AdFormat;      // as the network names it: "BANNER", "MREC", "INTER", "REWARDED"
    std::string NetworkName;   // the network that served the impression
    double Revenue = 0;        // US dollars
    std::string Placement;     // the placement given at show, empty when none
};

}  // namespace host::clients
