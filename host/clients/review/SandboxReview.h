#pragma once
// The in-app review of a sandbox run: each step answers after the profile's latency with the
// profile's error code, on the "review" thread; every call and answer is a `review` trace
// record and an event-store row. Bound to Services while it lives.

#include <atomic>
#include <cstdint>

#include "host/clients/OsProfile.h"
#include "host/clients/SandboxTimeline.h"
#include "host/clients/SandboxWorker.h"
#include "host/clients/review/ReviewClient.h"

namespace host::clients {

class SandboxReview final : public ReviewClient, public host::System {
public:
    // The timeline and the store must outlive the client.
    SandboxReview(SandboxTimeline& timeline, EventStore& store, ReviewProfile profile);
    ~SandboxReview() override;

    void RequestReviewFlow(RequestAnswer answer) override;
    void LaunchReviewFlow(std::optional<ReviewInfo> info, LaunchAnswer answer) override;

    // The error code launching without review information answers.
    static constexpr int NO_REVIEW_INFO = -100;

private:
    const ReviewProfile profile;
    std::atomic<std::uint64_t> flows{0};
    SandboxWorker worker;
    SandboxThread thread;  // last: stops before the rest goes
};

}  // namespace host::clients
