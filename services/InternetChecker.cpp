/*
 * Watches for a lost connection by polling in Update, which passes through its checks and then
 * calls ShowAndroidDialogue. That method refuses to open a second dialog while the shared flag is
 * set, and otherwise hands ShowDialog a listener that opens the settings and clears the flag. The
 * activity is paused before the dialog is built and resumed by its button.
 */
#include "services/InternetChecker.h"

#include <exception>
#include <stdexcept>

#include "host/android/OsBridge.h"
#include "host/core/ComponentRegistry.h"
#include "host/core/Object.h"
#include "host/core/Time.h"
#include "host/device/SystemInfo.h"
#include "services/Print.h"
#include "services/SDKManager.h"

namespace KestrelvaneMediation {

HOST_REGISTER_COMPONENT(InternetChecker);

// The switch is static and outlives the component, so it has to be cleared for the next run.
HOST_RESET_AT_RUN_END([] { InternetChecker::StartCheckingInternetConnection = false; });

void InternetChecker::Fields(host::FieldVisitor& v) {
    v("sDKManager", sDKManager);
    v("InternetDialogue", InternetDialogue);
    v("TimeCheckAterTime", TimeCheckAterTime);
}

void InternetChecker::Start() {
    StartCheckingInternetConnection = false;
    dialogueOpen->store(false);
    // Counting from now makes the first dialog wait a full interval too, unless the time is
    // exactly 0, which Update takes as no earlier check.
    LastCheckedTime = host::Time::time();
}

void InternetChecker::Update() {
    // Reachability is at hand and the stored switch is a read of the store, so the switch is
    // only read while the device is offline: either one alone lets the frame do nothing.
    if (!StartCheckingInternetConnection) return;
    if (host::SystemInfo::InternetReachability() != host::NetworkReachability::NotReachable) return;
    if (!SDKManager::ShowInternetDialogue()) return;
    const float now = host::Time::time();
    // With the default of 30, an attempt at 100 seconds holds back the next until 130.
    if (LastCheckedTime != 0 && now - LastCheckedTime < TimeCheckAterTime) return;
    ShowAndroidDialogue();
    // Stamped even when ShowAndroidDialogue returned early because a dialog was open, so the
    // interval runs from the last attempt.
    LastCheckedTime = now;
}

void InternetChecker::ShowAndroidDialogue() {
    if (host::SystemInfo::InternetReachability() != host::NetworkReachability::NotReachable || dialogueOpen->load()) return;
    // The listener may run after this component is gone: it holds the flag, not the component.
    ShowDialog([open = dialogueOpen] {
        OpenInternetSettings();
        open->store(false);
    });
    dialogueOpen->store(true);
}

void InternetChecker::ShowDialog(std::function<void()> onOk) {
    try {
        host::android::OsBridge* activity = host::android::OsBridge::Current();
        if (!activity) throw std::runtime_error("no current activity");
        activity->PauseActivity();
        host::android::AlertDialog dialog;
        dialog.Title = DIALOG_TITLE;
        dialog.Message = DIALOG_MESSAGE;
        dialog.PositiveButton = DIALOG_BUTTON;
        dialog.Cancelable = false;
        dialog.OnPositive = [onOk = std::move(onOk), activity] {
            if (onOk) onOk();
            activity->ResumeActivity();
        };
        activity->ShowDialog(std::move(dialog));
    } catch (const std::exception& e) {
        Print::Log({Print::error, "Show Internet Dialogue", e.what()});
    }
}

void InternetChecker::OnInternetOkButtonClicked() {
    OpenInternetSettings();
    dialogueOpen->store(false);
}

void InternetChecker::OpenInternetSettings() {
    try {
        host::android::OsBridge* activity = host::android::OsBridge::Current();
        if (!activity) throw std::runtime_error("no current activity");
        std::string error;
        // Turns a refused start into an exception, so that it shares the log line with a missing
        // activity.
        if (!activity->StartActivity(WIFI_SETTINGS_ACTION, &error)) throw std::runtime_error(error);
    } catch (const std::exception& e) {
        Print::Log({Print::error, "OpenInternetSettings", e.what()});
    }
}

}  // namespace KestrelvaneMediation
