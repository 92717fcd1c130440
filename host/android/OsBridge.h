#pragma once
// The bridge to the operating system: its UI thread and the toasts shown on it. The UI thread
// is a thread of its own that runs posted work in order, following the run's clock like the
// sandbox clients' threads (a headless run settles it before each frame). A toast is kept as a
// model, what is on screen when, for the window to draw; Android shows toasts one after another.

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/clients/SandboxTimeline.h"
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

class OsBridge final : public host::System {
public:
    explicit OsBridge(clients::SandboxTimeline& timeline);
    ~OsBridge() override;

    // The bridge of the running program, or null (no activity to show anything over).
    static OsBridge* Current();

    // Runs `work` on the UI thread. Any thread.
    void RunOnUiThread(std::function<void()> work);
    // Posts the toast to the UI thread, which makes it and shows it (traced `os`, op "toast").
    void ShowToast(std::string text, ToastLength length = ToastLength::Short);

    // Asks the system to open an address (the browser, the store), as given, even when empty.
    // Main thread; traced `os`, op "openURL".
    void OpenURL(const std::string& url);
    // Every address opened so far, in order. Main thread.
    const std::vector<std::string>& OpenedURLs() const { return openedUrls; }

    // The toast on screen at `now` (the unscaled clock), if any.
    std::optional<Toast> VisibleToast(double now) const;
    // Every toast shown so far, in order.
    std::vector<Toast> Toasts() const;

private:
    clients::SandboxTimeline& timeline;
    mutable std::mutex toastsMutex;  // written on the UI thread, read by the window
    std::vector<Toast> toasts;
    std::vector<std::string> openedUrls;
    clients::SandboxThread uiThread;  // last: stops before the toasts go
};

}  // namespace host::android
