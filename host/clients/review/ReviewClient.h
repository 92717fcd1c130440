#pragma once
// The store's in-app review: first a request for a review flow, which answers the flow's
// information, then the launch of that flow over the game. Each step answers once, on the
// client's own thread, with an error code (NO_ERROR when it went well). The store never tells
// whether the user rated.

#include <functional>
#include <optional>
#include <string>

namespace host::clients {

struct ReviewInfo {
    std::string Token;  // identifies the flow the request granted
};

class ReviewClient {
public:
    static constexpr int NO_ERROR = 0;
    using RequestAnswer = std::function<void(int error, std::optional<ReviewInfo> info)>;
    using LaunchAnswer = std::function<void(int error)>;

    virtual ~ReviewClient() = default;
    // Any thread; `answer` runs on the client's thread.
    virtual void RequestReviewFlow(RequestAnswer answer) = 0;
    // Launching without information (a failed request) answers an error.
    virtual void LaunchReviewFlow(std::optional<ReviewInfo> info, LaunchAnswer answer) = 0;
};

}  // namespace host::clients
