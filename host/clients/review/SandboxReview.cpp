#include "host/clients/review/SandboxReview.h"

#include <algorithm>

#include "host/clients/Services.h"

namespace host::clients {

SandboxReview::SandboxReview(SandboxTimeline& timeline, EventStore& store, ReviewProfile p)
    : profile(p), worker("review", store, "review"), thread(timeline, "review") {
    Services::Bind(static_cast<ReviewClient*>(this));
}

SandboxReview::~SandboxReview() { Services::Unbind(static_cast<ReviewClient*>(this)); }

void SandboxReview::RequestReviewFlow(RequestAnswer answer) {
    worker.Record("requestReviewFlow", "", [] { return nlohmann::json::object(); });
    const int error = profile.RequestError;
    thread.After(std::max(profile.RequestLatency, SandboxThread::SOON), [this, error, answer = std::move(answer)] {
        std::optional<ReviewInfo> info;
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
    const double latency = info ? profile.LaunchLatency : SandboxThread::SOON;
    thread.After(std::max(latency, SandboxThread::SOON), [this, error, answer = std::move(answer)] {
        worker.Record("launchReviewFlowAnswer", "", [error] { return nlohmann::json{{"error", error}}; });
        if (answer) answer(error);
    });
}

}  // namespace host::clients
