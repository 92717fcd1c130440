/*
 * Plays the store's review flow on a timeline: a request yields a numbered token, and a launch
 * ends with an error code. Calls are recorded at once, while answers are queued on the client's
 * thread and recorded there just before the callback runs. Queued tasks share a Launch, and
 * whichever reaches EndLaunch first answers it. The launch whose card is up is also held in
 * shownLaunch, guarded by promptMutex.
 */
#include "host/clients/review/SandboxReview.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "host/clients/Services.h"

namespace host::clients {

SandboxReview::SandboxReview(SandboxTimeline& timeline, EventStore& store, ReviewProfile p, bool answers)
    : profile(p), autoAnswer(answers), worker("review", store, "review"), thread(timeline, "review") {
    Services::Bind(static_cast<ReviewClient*>(this));
}

SandboxReview::~SandboxReview() { Services::Unbind(static_cast<ReviewClient*>(this)); }

void SandboxReview::RequestReviewFlow(RequestAnswer answer) {
    worker.Record("requestReviewFlow", "", [] { return nlohmann::json::object(); });
    const int error = profile.RequestError;
    thread.After(std::max(profile.RequestLatency, SandboxThread::SOON), [this, error, answer = std::move(answer)] {
        std::optional<ReviewInfo> info;
        // The number goes up only on success: the first granted flow is review-flow-1, and a
        // failed request answers without information.
        if (error == NO_ERROR) info = ReviewInfo{"review-flow-" + std::to_string(++flows)};
        worker.Record("requestReviewFlowAnswer", "", [error, info] {
            return nlohmann::json{{"error", error}, {"token", info ? info->Token : ""}};
        });
        if (answer) answer(error, info);
    });
}

void SandboxReview::LaunchReviewFlow(std::optional<ReviewInfo> info, LaunchAnswer answer) {
    worker.Record("launchReviewFlow", "", [info] { return nlohmann::json{{"token", info ? info->Token : ""}}; });
    const int error = info ? profile.LaunchError : NO_REVIEW_INFO;
    // A launch without information skips the profile's latency and waits only SOON, the floor for
    // the others.
    const double latency = std::max(info ? profile.LaunchLatency : SandboxThread::SOON, SandboxThread::SOON);
    auto launch = std::make_shared<Launch>();
    launch->answer = std::move(answer);
    if (error == NO_ERROR) {
        // A flow that fails shows nothing; one that goes well shows its card.
        std::shared_ptr<Launch> replaced;
        {
            std::lock_guard lock(promptMutex);
            replaced = std::exchange(shownLaunch, launch);
        }
        // The store shows one card at a time: a card nobody answered ends with the new one.
        if (replaced && !autoAnswer) thread.After(SandboxThread::SOON, [this, replaced] { EndLaunch(replaced, NO_ERROR); });
    }
    // Without autoAnswer a good launch queues nothing here and stays open until AnswerPrompt or a
    // newer launch ends it.
    if (error != NO_ERROR || autoAnswer) thread.After(latency, [this, launch, error] { EndLaunch(launch, error); });
}

void SandboxReview::EndLaunch(const std::shared_ptr<Launch>& launch, int error) {
    LaunchAnswer answer;
    {
        std::lock_guard lock(promptMutex);
        // A tap and the timed end can both be queued for one launch; the second finds it closed
        // and does nothing.
        if (!launch->open) return;
        launch->open = false;
        // A newer card may already have taken this place, and it must stay.
        if (shownLaunch == launch) shownLaunch.reset();
        answer = std::move(launch->answer);
    }
    worker.Record("launchReviewFlowAnswer", "", [error] { return nlohmann::json{{"error", error}}; });
    // Runs outside promptMutex, so the callback may launch again or ask PromptShown without
    // deadlocking.
    if (answer) answer(error);
}

bool SandboxReview::PromptShown() const {
    std::lock_guard lock(promptMutex);
    return shownLaunch != nullptr;
}

bool SandboxReview::AnswerPrompt(int stars) {
    if (stars < 0 || stars > MAX_STARS) return false;
    std::shared_ptr<Launch> launch;
    {
        std::lock_guard lock(promptMutex);
        // The card goes at the tap; the app hears of it from the store's thread.
        launch = std::move(shownLaunch);
        shownLaunch = nullptr;
    }
    if (!launch) return false;
    worker.Record("answerReviewPrompt", "", [stars] {
        return nlohmann::json{{"answer", stars > 0 ? "rated" : "notNow"}, {"stars", stars}};
    });
    thread.After(SandboxThread::SOON, [this, launch] { EndLaunch(launch, NO_ERROR); });
    return true;
}

}  // namespace host::clients
