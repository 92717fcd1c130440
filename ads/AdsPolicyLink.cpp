/*
 * Keeps the one bound policy in a file-local pointer; a later Bind replaces an earlier one, and
 * the reset at run end drops whatever is still bound.
 */
#include "ads/AdsPolicyLink.h"

#include <stdexcept>

#include "host/core/Host.h"

namespace KestrelvaneMediation {

namespace {
AdsPolicyLink* bound = nullptr;
HOST_RESET_AT_RUN_END([] { bound = nullptr; });
}  // namespace

AdsPolicyLink& AdsPolicyLink::Current() {
    if (!bound) throw std::logic_error("an ad adapter was used with no ads policy bound");
    return *bound;
}

void AdsPolicyLink::Bind(AdsPolicyLink* policy) { bound = policy; }

void AdsPolicyLink::Unbind(AdsPolicyLink* policy) {
    if (bound == policy) bound = nullptr;
}

}  // namespace KestrelvaneMediation
