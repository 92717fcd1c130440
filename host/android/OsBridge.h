#pragma once
// The bridge to the operating system: its UI thread and the toasts shown on it. The UI thread
// is a thread of its own that runs posted work in order, following the run's clock like the
// sandbox clients' threads (a headless run settles it before each frame). A toast is kept as a
// model, what is on screen when, for the window to draw; Android shows toasts one after another.
// So is the alert dialog: one modal dialog at a time, closed only by its positive button, which
// in a headless run the profile presses. Every call and answer is an `os` trace record and, when
// the bridge has an event store, a row of client "os".

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/clients/OsProfile.h"
#include "host/clients/SandboxTimeline.h"
#include "host/clients/SandboxWorker.h"
#include "host/core/Host.h"

namespace host::android {

enum class ToastLength { Short, Long };
// Android's lengths: 2 s and 3.5 s.
double ToastSeconds(ToastLength length);

struct Toast {
    std::string Text;
    double ShownAt = 0;   // seconds on the run's unscaled clock
    double Duration = 0;
};

// An alert dialog as the application builds it: texts, one positive button and whether the
// back key or a touch outside may close it.
struct AlertDialog {
    std::string Title;
    std::string Message;
    std::string PositiveButton;
    bool Cancelable = true;
    std::function<void()> OnPositive;  // run on the UI thread when the button is pressed
};

// A ping's answer as it arrives: round trip in milliseconds, -1 when there was none.
class PingAnswer {
public:
    virtual ~PingAnswer() = default;
    virtual bool IsDone() const = 0;
    // -1 while running and when the ping got no answer.
    virtual int Time() const = 0;
};

class OsBridge final : public host::System {
public:
    // `store`, when given, gets one row per call and answer; it must outlive the bridge.
    // autoPress: the profile's user presses a dialog's button (headless runs); a windowed run
    // leaves that to the person at the window.
    explicit OsBridge(clients::SandboxTimeline& timeline, clients::EventStore* store = nullptr,
                      clients::OsProfile profile = {}, bool autoPress = true);
    ~OsBridge() override;

    // The bridge of the running program, or null (no activity to show anything over).
    static OsBridge* Current();

    // Runs `work` on the UI thread. Any thread.
    void RunOnUiThread(std::function<void()> work);
    // Posts the toast to the UI thread, which makes it and shows it (traced `os`, op "toast").
    void ShowToast(std::string text, ToastLength length = ToastLength::Short);

    // The activity's pause and resume steps ("onPause", "onResume"), posted to the UI thread.
    void PauseActivity();
    void ResumeActivity();
    // Builds and shows the dialog on the UI thread; one dialog at a time (a second one while
    // one is open replaces it, as a new window over the old). Traced op "showDialog".
    void ShowDialog(AlertDialog dialog);
    // The dialog on screen, without its listener; empty when none.
    std::optional<AlertDialog> OpenDialog() const;
    // The same into a dialog the caller keeps (its strings keep their buffers); false, `out`
    // untouched, when none is open.
    bool CopyOpenDialog(AlertDialog& out) const;
    // The user presses the open dialog's positive button (the window, the input script, the
    // profile): on the UI thread it closes and its listener runs. Any thread.
    void PressDialogButton();
    void OnDialogButton() override { PressDialogButton(); }

    // Starts the activity that handles an intent with `action`. False (and the reason in *error)
    // when none does. Any thread; traced op "startActivity".
    bool StartActivity(const std::string& action, std::string* error = nullptr);
    // Every action started so far, in order.
    std::vector<std::string> StartedActivities() const;

    // Asks the system to open a web address (the browser, the store). Only http and https
    // addresses are opened; anything else, an empty address included, is refused with a log line.
    // A windowed run hands the address to the desktop's opener as one argument, never through a
    // shell; a headless run opens nothing and traces the request. Main thread; op "openURL".
    // True when the address was accepted.
    bool OpenURL(const std::string& url);
    // Every address accepted so far, in order. Main thread.
    const std::vector<std::string>& OpenedURLs() const { return openedUrls; }
    // The windowed shell lets addresses reach the desktop's opener.
    void SetDesktopOpener(bool enabled) { desktopOpener = enabled; }

    // A ping of `address`: on a virtual clock the profile answers, so runs repeat; on a real
    // clock the TCP handshake of host::Ping. Traced op "ping" and, once answered, "pingAnswer".
    std::shared_ptr<PingAnswer> StartPing(const std::string& address);

    // The toast on screen at `now` (the unscaled clock), if any.
    std::optional<Toast> VisibleToast(double now) const;
    // The same into a toast the caller keeps; false, `out` untouched, when none is on screen.
    bool CopyVisibleToast(double now, Toast& out) const;
    // Every toast shown so far, in order.
    std::vector<Toast> Toasts() const;

    // Records one call or answer: the `os` trace record and, with a store, its row. Any thread.
    void Record(const std::string& op, nlohmann::json fields);

private:
    clients::SandboxTimeline& timeline;
    const clients::OsProfile profile;
    const bool autoPress;
    bool desktopOpener = false;
    mutable std::mutex toastsMutex;  // written on the UI thread, read by the window
    std::vector<Toast> toasts;
    mutable std::mutex dialogMutex;  // the dialog lives on the UI thread, read by the window
    std::optional<AlertDialog> dialog;
    std::uint64_t dialogSerial = 0;  // which dialog a scheduled press is for
    std::vector<std::string> startedActivities;  // under dialogMutex
    std::vector<std::string> openedUrls;
    std::unique_ptr<clients::SandboxWorker> worker;
    clients::SandboxThread pingThread;
    clients::SandboxThread uiThread;  // last: stops before the models go
};

}  // namespace host::android
