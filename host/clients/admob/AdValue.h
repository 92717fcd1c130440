#pragma once
// The revenue of one direct-network (AdMob) impression, as its paid callback hands it over.

#include <cstdint>
#include <string>

namespace host::clients {

struct AdValue {
    enum class PrecisionType { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };

    std::int64_t Value = 0;      // millionths of the currency unit
    std::string CurrencyCode;    // ISO 4217, e.g. "USD"
    PrecisionType Precision = PrecisionType::Unknown;
};

}  // namespace host::clients
