#pragma once
// The connectivity watch: once the start-up has asked for its first ad, an offline device gets
// the operating system's no-connection dialog (when the stored switch allows it), at most once
// every TimeCheckAterTime seconds of game time and never while one is open. The dialog's "OK"
// opens the Wi-Fi settings. The button's listener runs on the UI thread while the main thread
// reads the open flag each frame, so the flag is an atomic shared with the listener.

#include <atomic>
#include <memory>
#include <string>

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace KestrelvaneMediation {

class SDKManager;

class InternetChecker : public host::Component {
    HOST_COMPONENT(InternetChecker)
public:
    static constexpr const char* DIALOG_TITLE = "No Internet Connection";
    static constexpr const char* DIALOG_MESSAGE = "No Internet Connection, Please Connect To Internet To Proceed";
    static constexpr const char* DIALOG_BUTTON = "OK";
    static constexpr const char* WIFI_SETTINGS_ACTION = "android.settings.WIFI_SETTINGS";

    host::Ref<SDKManager> sDKManager;
    host::Ref<host::Object> InternetDialogue;  // kept for the scene; nothing uses it
    float TimeCheckAterTime = 30;  // seconds of game time between two dialog attempts
    float LastCheckedTime = 0;
    // False until the start-up has requested its first ad.
    static inline std::atomic<bool> StartCheckingInternetConnection{false};

    bool DialogueIsOpened() const { return dialogueOpen->load(); }

    void Fields(host::FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    void ShowAndroidDialogue();
    void ShowIOSDialogue(bool) {}
    // Shows the dialog; `onOk` runs on the UI thread when "OK" is pressed, before the
    // activity's resume step.
    void ShowDialog(std::function<void()> onOk);
    // Opens the Wi-Fi settings and clears the open flag (the UI thread, from the listener).
    void OnInternetOkButtonClicked();
    static void OpenInternetSettings();

private:
    std::shared_ptr<std::atomic<bool>> dialogueOpen = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace KestrelvaneMediation
