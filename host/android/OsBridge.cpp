#include "host/android/OsBridge.h"

#include <algorithm>

#include "host/core/Trace.h"

namespace host::android {

namespace {
std::atomic<OsBridge*> current{nullptr};
}

double ToastSeconds(ToastLength length) { return length == ToastLength::Long ? 3.5 : 2.0; }

OsBridge::OsBridge(clients::SandboxTimeline& t) : timeline(t), uiThread(t, "android-ui") { current.store(this); }

OsBridge::~OsBridge() {
    OsBridge* self = this;
    current.compare_exchange_strong(self, nullptr);
}

OsBridge* OsBridge::Current() { return current.load(); }

void OsBridge::RunOnUiThread(std::function<void()> work) { uiThread.After(0, std::move(work)); }

void OsBridge::ShowToast(std::string text, ToastLength length) {
    RunOnUiThread([this, text = std::move(text), length] {
        Toast toast{text, timeline.Now(), ToastSeconds(length)};
        {
            std::lock_guard lock(toastsMutex);
            if (!toasts.empty()) toast.ShownAt = std::max(toast.ShownAt, toasts.back().ShownAt + toasts.back().Duration);
            toasts.push_back(toast);
        }
        if (auto* trace = host::Trace::Current())
            trace->Emit("os", {{"op", "toast"}, {"text", toast.Text}, {"at", toast.ShownAt}, {"duration", toast.Duration}});
    });
}

void OsBridge::OpenURL(const std::string& url) {
    openedUrls.push_back(url);
    if (auto* trace = host::Trace::Current()) trace->Emit("os", {{"op", "openURL"}, {"url", url}});
}

std::optional<Toast> OsBridge::VisibleToast(double now) const {
    std::lock_guard lock(toastsMutex);
    for (const Toast& t : toasts)
        if (now >= t.ShownAt && now < t.ShownAt + t.Duration) return t;
    return std::nullopt;
}

std::vector<Toast> OsBridge::Toasts() const {
    std::lock_guard lock(toastsMutex);
    return toasts;
}

}  // namespace host::android
