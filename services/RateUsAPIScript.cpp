/*
 * Requests review information ahead of time, launches the prompt with it, and falls back to the
 * store page. InitReview and LaunchReview are coroutines that wait on an Answer filled in by the
 * review client's callback. They share _playReviewInfo and requestRunning, through which a launch
 * without information waits for a fresh request. Both ways out, the prompt and DirectlyOpen, end
 * in PlayCallBack.
 */
#include "services/RateUsAPIScript.h"

#include <atomic>
#include <mutex>

#include "host/android/OsBridge.h"
#include "host/clients/Services.h"
#include "host/core/ComponentRegistry.h"
#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/prefs/PlayerPrefs.h"

namespace KestrelvaneMediation {

HOST_REGISTER_COMPONENT(RateUsAPIScript);

HOST_RESET_AT_RUN_END([] { RateUsAPIScript::Instance = nullptr; });

using host::clients::ReviewClient;
using host::clients::ReviewInfo;

// Written once on the review client's thread, then read on the main thread.
struct RateUsAPIScript::Answer {
    // Set with release order and polled with acquire order, so whoever sees true also sees the
    // fields written before it.
    std::atomic<bool> done{false};
    std::mutex mutex;
    int error = ReviewClient::NO_ERROR;
    std::optional<ReviewInfo> info;

    // The launch callback passes only an error and leaves `info` empty.
    void Set(int e, std::optional<ReviewInfo> i = std::nullopt) {
        {
            std::lock_guard lock(mutex);
            error = e;
            info = std::move(i);
        }
        done.store(true, std::memory_order_release);
    }
};

bool RateUsAPIScript::UserRated() { return host::PlayerPrefs::GetInt(USER_RATED_KEY, 0) != 0; }
void RateUsAPIScript::SetUserRated() { host::PlayerPrefs::SetInt(USER_RATED_KEY, 1); }

void RateUsAPIScript::Fields(host::FieldVisitor& v) {
    v("OnUserRated", OnUserRated);
    v("PackageName", PackageName);
}

void RateUsAPIScript::Awake() {
    // The first instance keeps the slot; a later one leaves it alone.
    if (!Instance) Instance = this;
    gameObject().DontDestroyOnLoad();
}

void RateUsAPIScript::Start() { _requestSequence = StartCoroutine(InitReview()); }

host::Routine RateUsAPIScript::InitReview() {
    requestRunning = true;
    // Looked up once and kept; a null result is looked up again by the next request.
    if (!_reviewManager) _reviewManager = host::clients::Services::Find<ReviewClient>();
    if (!_reviewManager) {
        requestRunning = false;
        co_return;
    }
    // Shared with the callback, so an answer arriving after this coroutine was stopped still has
    // somewhere to write.
    auto answer = std::make_shared<Answer>();
    _reviewManager->RequestReviewFlow([answer](int error, std::optional<ReviewInfo> info) { answer->Set(error, std::move(info)); });
    const host::WaitUntil answered{[answer] { return answer->done.load(std::memory_order_acquire); }};
    co_await answered;
    {
        std::lock_guard lock(answer->mutex);
        // A failed request leaves _playReviewInfo as it was.
        if (answer->error == ReviewClient::NO_ERROR) _playReviewInfo = answer->info;
    }
    requestRunning = false;
}

void RateUsAPIScript::RequestReview() {
    if (UserRated()) return;
    SetUserRated();  // first: the prompt is attempted once, even if this run ends now
    StartCoroutine(LaunchReview());
}

host::Routine RateUsAPIScript::LaunchReview() {
    if (!_playReviewInfo) {
        // An older request may still be waiting; stopping it leaves one coroutine in charge of
        // requestRunning.
        if (_requestSequence) StopCoroutine(_requestSequence);
        _requestSequence = StartCoroutine(InitReview());
        const host::WaitUntil requested{[this] { return !requestRunning; }};
        co_await requested;
    }
    int error = ReviewClient::NO_ERROR;
    if (_reviewManager) {
        auto answer = std::make_shared<Answer>();
        _reviewManager->LaunchReviewFlow(_playReviewInfo, [answer](int e) { answer->Set(e); });
        const host::WaitUntil launched{[answer] { return answer->done.load(std::memory_order_acquire); }};
        co_await launched;
        // Taken after the wait, so the lock is not held across a suspension.
        std::lock_guard lock(answer->mutex);
        error = answer->error;
    } else {
        error = -1;  // no review client at all: the store page is the way left
    }
    // Dropped whatever the result, so information is used for one launch at most.
    _playReviewInfo.reset();
    if (error != ReviewClient::NO_ERROR) {
        DirectlyOpen();
        co_return;
    }
    SetUserRated();
    StartCoroutine(PlayCallBack());
}

void RateUsAPIScript::DirectlyOpen() {
    host::Log::Info("Opening Directly");
    if (host::android::OsBridge* bridge = host::android::OsBridge::Current()) bridge->OpenURL(STORE_PAGE + PackageName);
    SetUserRated();
    StartCoroutine(PlayCallBack());
}

void RateUsAPIScript::InvokeCallBack() { StartCoroutine(PlayCallBack()); }

host::Routine RateUsAPIScript::PlayCallBack() {
    co_await host::WaitForSeconds{1.0f};
    OnUserRated.Invoke();
}

}  // namespace KestrelvaneMediation
