#pragma once
// The in-app review of a sandbox run: each step answers after the profile's latency with the
// profile's error code, on the "review" thread; every call and answer is a `review` trace
// record and an event-store row. Bound to Services while it lives. A launched flow that goes
// well puts the store's review card over the game until it ends: after the launch latency in
// a headless run, when the person at the window rates or says "Not now" otherwise.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "host/clients/OsProfile.h"
#include "host/clients/SandboxTimeline.h"
#include "host/clients/SandboxWorker.h"
#include "host/clients/review/ReviewClient.h"

namespace host::clients {

class SandboxReview final : public ReviewClient, public host::System {
public:
    // The timeline and the store must outlive the client. autoAnswer: a launched flow ends by
    // itself after the profile's latency; otherwise it waits for AnswerPrompt.
    SandboxReview(SandboxTimeline& timeline, EventStore& store, ReviewProfile profile, bool autoAnswer = true);
    ~SandboxReview() override;

    void RequestReviewFlow(RequestAnswer answer) override;
    void LaunchReviewFlow(std::optional<ReviewInfo> info, LaunchAnswer answer) override;

    // The error code launching without review information answers.
    static constexpr int NO_REVIEW_INFO = -100;
    static constexpr int MAX_STARS = 5;

    // ---- the user's side (the window) ----
    // The review card of a launched flow is up. Any thread.
    bool PromptShown() const;
    // The user's answer on the card: 1 to MAX_STARS stars submitted, 0 for "Not now". The flow
    // then ends as the store ends it: the app only hears that it ended, without error. False,
    // with nothing done, when no card is up or `stars` is out of range. Any thread.
    bool AnswerPrompt(int stars);

private:
    struct Launch {
        LaunchAnswer answer;
        bool open = true;  // not answered yet
    };
    // Answers the launched flow with `error`, unless it was answered already. Client thread.
    void EndLaunch(const std::shared_ptr<Launch>& launch, int error);

    const ReviewProfile profile;
    const bool autoAnswer;
    std::atomic<std::uint64_t> flows{0};
    mutable std::mutex promptMutex;           // guards the flows' state: the card is read by the window
    std::shared_ptr<Launch> shownLaunch;      // the flow whose card is up
    SandboxWorker worker;
    SandboxThread thread;  // last: stops before the rest goes
};

}  // namespace host::clients
