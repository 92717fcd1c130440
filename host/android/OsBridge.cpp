/*
 * Carries the game's calls to the operating system and keeps a model of what they put on screen.
 * Toasts and dialog steps are posted to the UI thread, which changes the models under their
 * mutexes, while readers take copies under the same locks. Starting an activity, opening an
 * address and starting a ping run on the caller's thread. These calls are reported through Record,
 * and a ping's answer comes back in a shared object that the caller polls.
 */
#include "host/android/OsBridge.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <thread>

#include "host/core/Log.h"
#include "host/core/Trace.h"
#include "host/device/Ping.h"

extern char** environ;

namespace host::android {

namespace {
std::atomic<OsBridge*> current{nullptr};

// `prefix` must be in lower case, since only the characters of `text` are lowered before the
// comparison.
bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// An address the opener may get: http or https, something after the scheme, and no
// whitespace or control characters (a real address has them percent-encoded).
bool IsWebAddress(const std::string& url) {
    std::size_t scheme = 0;
    if (StartsWithNoCase(url, "https://")) scheme = 8;
    else if (StartsWithNoCase(url, "http://")) scheme = 7;
    else return false;
    if (url.size() == scheme) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Without the cast a byte of 0x80 or above would be negative where char is signed and
        // would count as a control character.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

// Hands the address to the desktop's opener as its one argument; no shell is involved. The
// opener is reaped on a thread of its own so the frame never waits for it.
void LaunchOpener(const std::string& url) {
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        host::Log::Warning("openURL: the desktop has no opener for " + url);
        return;
    }
    // A finished child stays a zombie until it is waited for. The thread captures only the pid, so
    // it may outlive the bridge.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

// The virtual clock's answer: set once on the ping thread, read on the main thread.
class ProfilePing final : public PingAnswer {
public:
    bool IsDone() const override { return done.load(std::memory_order_acquire); }
    int Time() const override { return IsDone() ? time.load(std::memory_order_relaxed) : -1; }
    void Answer(int ms) {
        // The time is stored before the release store of `done`, so a reader that sees `done` true
        // also sees this time; in the other order it could still read the initial -1.
        time.store(ms, std::memory_order_relaxed);
        done.store(true, std::memory_order_release);
    }

private:
    std::atomic<int> time{-1};
    std::atomic<bool> done{false};
};

class HandshakePing final : public PingAnswer {
public:
    explicit HandshakePing(const std::string& address) : ping(address) {}
    bool IsDone() const override { return ping.IsDone(); }
    int Time() const override { return ping.Time(); }

private:
    host::Ping ping;
};
}  // namespace

double ToastSeconds(ToastLength length) { return length == ToastLength::Long ? 3.5 : 2.0; }

OsBridge::OsBridge(clients::SandboxTimeline& t, clients::EventStore* store, clients::OsProfile p, bool press)
    : timeline(t),
      profile(p),
      autoPress(press),
      worker(store ? std::make_unique<clients::SandboxWorker>("os", *store, "os") : nullptr),
      pingThread(t, "os-ping"),
      uiThread(t, "android-ui") {
    current.store(this);
}

OsBridge::~OsBridge() {
    // Clears the pointer only if it still names this bridge, so destroying an older one leaves a
    // newer one current.
    OsBridge* self = this;
    current.compare_exchange_strong(self, nullptr);
}

OsBridge* OsBridge::Current() { return current.load(); }

void OsBridge::Record(const std::string& op, nlohmann::json fields) {
    // The store gets the fields before "op" is added to them, because Store takes the operation as
    // an argument of its own.
    if (worker) worker->Store(op, "", fields);
    if (auto* trace = host::Trace::Recording()) {
        fields["op"] = op;
        trace->Emit("os", std::move(fields));
    }
}

void OsBridge::RunOnUiThread(std::function<void()> work) { uiThread.After(0, std::move(work)); }

void OsBridge::ShowToast(std::string text, ToastLength length) {
    RunOnUiThread([this, text = std::move(text), length] {
        Toast toast{text, timeline.Now(), ToastSeconds(length)};
        {
            std::lock_guard lock(toastsMutex);
            // A toast waits for the one before it to end: two short ones made at 10.0 are shown
            // from 10.0 to 12.0 and from 12.0 to 14.0. If the last one has already ended, the
            // toast keeps its own time.
            if (!toasts.empty()) toast.ShownAt = std::max(toast.ShownAt, toasts.back().ShownAt + toasts.back().Duration);
            toasts.push_back(toast);
        }
        Record("toast", {{"text", toast.Text}, {"at", toast.ShownAt}, {"duration", toast.Duration}});
    });
}

void OsBridge::PauseActivity() {
    RunOnUiThread([this] { Record("onPause", nlohmann::json::object()); });
}

void OsBridge::ResumeActivity() {
    RunOnUiThread([this] { Record("onResume", nlohmann::json::object()); });
}

void OsBridge::ShowDialog(AlertDialog shown) {
    RunOnUiThread([this, shown = std::move(shown)]() mutable {
        Record("showDialog", {{"title", shown.Title},
                              {"message", shown.Message},
                              {"positiveButton", shown.PositiveButton},
                              {"cancelable", shown.Cancelable}});
        std::uint64_t serial;
        {
            std::lock_guard lock(dialogMutex);
            dialog = std::move(shown);
            // Numbered under the lock that stores the dialog: when dialog 2 replaces dialog 1, the
            // check scheduled for 1 finds serial 2 and gives up.
            serial = ++dialogSerial;
        }
        if (!autoPress || profile.DialogOkAfter < 0) return;
        // The headless user: presses the button of this dialog, if it is still the open one.
        uiThread.After(profile.DialogOkAfter, [this, serial] {
            {
                std::lock_guard lock(dialogMutex);
                if (!dialog || dialogSerial != serial) return;
            }
            PressDialogButton();
        });
    });
}

std::optional<AlertDialog> OsBridge::OpenDialog() const {
    AlertDialog copy;
    if (!CopyOpenDialog(copy)) return std::nullopt;
    return copy;
}

bool OsBridge::CopyOpenDialog(AlertDialog& out) const {
    std::lock_guard lock(dialogMutex);
    if (!dialog) return false;
    // Copied field by field so the strings of `out` can reuse their buffers; the listener is left
    // out, so a reader cannot run it.
    out.Title = dialog->Title;
    out.Message = dialog->Message;
    out.PositiveButton = dialog->PositiveButton;
    out.Cancelable = dialog->Cancelable;
    out.OnPositive = nullptr;
    return true;
}

void OsBridge::PressDialogButton() {
    RunOnUiThread([this] {
        std::function<void()> listener;
        std::string button;
        {
            std::lock_guard lock(dialogMutex);
            // A second press posted before the first has run finds no dialog here, so the listener
            // runs once.
            if (!dialog) return;
            // Listener and label are taken out before reset() destroys them. The listener runs
            // after the lock is released, since it may call back into the bridge, and locking a
            // std::mutex twice on one thread is undefined.
            listener = std::move(dialog->OnPositive);
            button = dialog->PositiveButton;
            dialog.reset();
        }
        Record("dialogClick", {{"button", button}});
        if (listener) listener();
    });
}

bool OsBridge::StartActivity(const std::string& action, std::string* error) {
    // An empty action fails like one that no activity handles; failures are recorded too, but only
    // a success joins the list.
    const bool ok = !profile.StartActivityFails && !action.empty();
    const std::string why = ok ? "" : "No Activity found to handle Intent { act=" + action + " }";
    Record("startActivity", {{"action", action}, {"ok", ok}, {"error", why}});
    if (!ok) {
        if (error) *error = why;
        return false;
    }
    std::lock_guard lock(dialogMutex);
    startedActivities.push_back(action);
    return true;
}

std::vector<std::string> OsBridge::StartedActivities() const {
    std::lock_guard lock(dialogMutex);
    return startedActivities;
}

bool OsBridge::OpenURL(const std::string& url) {
    const bool accepted = IsWebAddress(url);
    Record("openURL", {{"url", url}, {"accepted", accepted}, {"opened", accepted && desktopOpener}});
    if (!accepted) {
        host::Log::Warning("openURL refused \"" + url + "\": only http and https addresses are opened");
        return false;
    }
    openedUrls.push_back(url);
    if (desktopOpener) LaunchOpener(url);
    return true;
}

std::shared_ptr<PingAnswer> OsBridge::StartPing(const std::string& address) {
    Record("ping", {{"address", address}});
    if (!timeline.VirtualClock()) return std::make_shared<HandshakePing>(address);
    auto answer = std::make_shared<ProfilePing>();
    // Any negative ping time becomes -1, the value for no answer. The lambda below shares
    // ownership of the answer, which therefore stays valid if the caller drops its pointer.
    const int ms = profile.PingTime < 0 ? -1 : profile.PingTime;
    pingThread.After(std::max(profile.PingLatency, clients::SandboxThread::SOON), [this, answer, ms, address] {
        answer->Answer(ms);
        Record("pingAnswer", {{"address", address}, {"time", ms}});
    });
    return answer;
}

std::optional<Toast> OsBridge::VisibleToast(double now) const {
    Toast toast;
    if (!CopyVisibleToast(now, toast)) return std::nullopt;
    return toast;
}

bool OsBridge::CopyVisibleToast(double now, Toast& out) const {
    std::lock_guard lock(toastsMutex);
    // The end of a toast is exclusive: at 12.0 one shown from 10.0 for 2 seconds is gone, and one
    // starting at 12.0 is found.
    for (const Toast& t : toasts)
        if (now >= t.ShownAt && now < t.ShownAt + t.Duration) {
            out = t;
            return true;
        }
    return false;
}

std::vector<Toast> OsBridge::Toasts() const {
    std::lock_guard lock(toastsMutex);
    return toasts;
}

}  // namespace host::android
