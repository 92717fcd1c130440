#pragma once
// The store's in-app review prompt, asked for once in the life of the installation: the flow's
// information is requested when the component starts, and the flow is launched when the game
// asks; if launching fails the store's page of the application opens instead. OnUserRated is
// raised a second after either.

#include <memory>
#include <optional>
#include <string>

#include "host/clients/review/ReviewClient.h"
#include "host/core/Component.h"
#include "host/core/Event.h"
#include "host/core/Ref.h"

namespace KestrelvaneMediation {

class RateUsAPIScript : public host::Component {
    HOST_COMPONENT(RateUsAPIScript)
public:
    static constexpr const char* USER_RATED_KEY = "KestrelvaneMediation.RateUSAPI";
    static constexpr const char* STORE_PAGE = "https://play.google.com/store/apps/details?id=";

    static inline host::Ref<RateUsAPIScript> Instance;
    host::Event OnUserRated;
    // The application's package identifier, which the store page address ends with.
    std::string PackageName = "com.kestrelvane.lancer";

    // "KestrelvaneMediation.RateUSAPI": not 0 once the prompt was attempted; absent is false.
    static bool UserRated();
    static void SetUserRated();

    void Fields(host::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

    void RequestReview();
    void DirectlyOpen();
    void InvokeCallBack();
    // Review information is held (the last request succeeded and no launch used it yet).
    bool HasReviewInfo() const { return _playReviewInfo.has_value(); }

private:
    // What a review client's answer leaves for the main thread to read once `done` is set.
    struct Answer;

    host::Routine InitReview();
    host::Routine LaunchReview();
    host::Routine PlayCallBack();

    host::clients::ReviewClient* _reviewManager = nullptr;
    std::optional<host::clients::ReviewInfo> _playReviewInfo;
    host::RoutineId _requestSequence;
    bool requestRunning = false;
};

}  // namespace KestrelvaneMediation
