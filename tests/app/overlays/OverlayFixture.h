#pragma once
// The services' overlays over the sandbox clients a windowed run has (nobody answers but the
// taps), on a virtual clock, on a 540 x 960 portrait window at 160 dpi (a dp is a pixel).

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/overlays/ServiceOverlays.h"
#include "host/android/OsBridge.h"
#include "host/clients/AdOverlay.h"
#include "host/clients/EventStore.h"
#include "host/clients/SandboxTimeline.h"
#include "host/clients/admob/SandboxAdMob.h"
#include "host/clients/consent/SandboxConsent.h"
#include "host/clients/review/SandboxReview.h"
#include "host/core/Trace.h"
#include "host/prefs/DefaultPreferences.h"
#include "host/prefs/PrefsStore.h"
#include "host/render/DrawList2D.h"
#include "host/ui/Screen.h"
#include "tests/prefs/TempDir.h"

namespace app::overlays {

class OverlayFixture : public ::testing::Test {
protected:
    using Item = host::DrawList2D::Item;

    void SetUp() override {
        trace.SetKeepInMemory(true);
        host::Trace::SetCurrent(&trace);
        prefs = host::PrefsStore::Open(dir.Path(), nullptr);
        host::DefaultPreferences::Bind(&prefs->Os());
        store = host::clients::EventStore::Open(dir.Path());
        host::Screen::SetResolution(540, 960);
        host::Screen::SetDpi(160);
        MakeClients();
    }
    void TearDown() override {
        DropClients();
        host::Screen::Reset();
        host::DefaultPreferences::Unbind(&prefs->Os());
        host::Trace::SetCurrent(nullptr);
    }

    // The clients as a window has them; `answersItself` as a headless run has them instead.
    void MakeClients(bool answersItself = false, host::clients::ConsentProfile consentProfile = EeaProfile(),
                     host::clients::ReviewProfile reviewProfile = {}) {
        DropClients();
        ads = std::make_unique<host::clients::AdOverlay>(answersItself);
        consent = std::make_unique<host::clients::SandboxConsent>(timeline, *store, consentProfile, "DEVICE", answersItself);
        os = std::make_unique<host::android::OsBridge>(timeline, store.get(), host::clients::OsProfile{}, answersItself);
        review = std::make_unique<host::clients::SandboxReview>(timeline, *store, reviewProfile, answersItself);
        overlays = std::make_unique<ServiceOverlays>(OverlaySources{&timeline, ads.get(), consent.get(), os.get(), review.get()});
    }
    void DropClients() {
        overlays.reset();
        admob.reset();
        review.reset();
        os.reset();
        consent.reset();
        ads.reset();
    }
    // The direct ad network, drawing on this overlay.
    host::clients::SandboxAdMob& StartAdMob(const nlohmann::json& profile) {
        admob = std::make_unique<host::clients::SandboxAdMob>(timeline, *store, *ads, host::clients::AdMobProfile::FromJson(profile));
        return *admob;
    }
    static host::clients::ConsentProfile EeaProfile() {
        host::clients::ConsentProfile p;
        p.Geography = host::clients::DebugGeography::EEA;
        return p;
    }

    // The clock moves on; what the consent platform hands the main thread is run, as a frame does.
    void At(double t) {
        timeline.AdvanceTo(t);
        consent->RunOnMainThread();
        timeline.AdvanceTo(t + 0.001);
    }
    void After(double seconds) { At(timeline.Now() + seconds); }

    // This frame's overlays.
    void Draw() {
        list.Clear();
        overlays->Build(list);
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const Item& i : list.Items())
            if (i.kind == host::DrawList2D::Kind::Text) out.push_back(i.text);
        return out;
    }
    const Item* Text(std::string_view text) const {
        for (const Item& i : list.Items())
            if (i.kind == host::DrawList2D::Kind::Text && i.text == text) return &i;
        return nullptr;
    }
    bool Shows(std::string_view text) const { return Text(text) != nullptr; }
    // A tap in the middle of the drawn text (a button's label sits in its button).
    bool TapOn(std::string_view text) {
        const Item* item = Text(text);
        EXPECT_TRUE(item) << "nothing reads \"" << text << "\"";
        if (!item) return false;
        return overlays->Tap(item->x + item->w / 2, item->y + item->h / 2);
    }

    // The consent platform's form on screen, shown the way the consent flow shows it.
    void ShowConsentForm() {
        consent->Update({}, [](auto) {});
        After(1);
        consent->LoadConsentForm([this](std::shared_ptr<host::clients::ConsentForm> form, auto) {
            std::lock_guard lock(mutex);
            loadedForm = std::move(form);
        });
        After(1);
        std::shared_ptr<host::clients::ConsentForm> form;
        {
            std::lock_guard lock(mutex);
            form = loadedForm;
        }
        ASSERT_TRUE(form);
        form->Show([this](std::optional<host::clients::ConsentError> error) { Heard(error ? "dismissed with error" : "dismissed"); });
        After(0.1);
    }

    // A rewarded ad of the mediation network up, its reward due 30 s after the start.
    void OpenRewardedPanel() {
        host::clients::AdOverlay::FullScreenPanel panel;
        panel.Network = "max";
        panel.Format = "Rewarded";
        panel.Unit = "0123456789abcdef";
        panel.Placement = "OnAppPauseMaxReward";
        panel.Rewarded = true;
        panel.OpenedAt = timeline.Now();
        panel.RewardAt = 30;
        ads->OpenFullScreen(panel, [](std::uint64_t) {});
    }

    // The services' no-connection dialog, as the connectivity watch builds it; "OK pressed" is
    // heard when its button is.
    void ShowNoConnectionDialog() {
        host::android::AlertDialog dialog;
        dialog.Title = "No Internet Connection";
        dialog.Message = "No Internet Connection, Please Connect To Internet To Proceed";
        dialog.PositiveButton = "OK";
        dialog.Cancelable = false;
        dialog.OnPositive = [this] { Heard("OK pressed"); };
        os->ShowDialog(std::move(dialog));
        After(0.1);
    }

    // A review flow requested and launched, as the review prompt does.
    void LaunchReview() {
        review->RequestReviewFlow([this](int, std::optional<host::clients::ReviewInfo> info) {
            std::lock_guard lock(mutex);
            reviewInfo = info;
        });
        After(1);
        std::optional<host::clients::ReviewInfo> info;
        {
            std::lock_guard lock(mutex);
            info = reviewInfo;
        }
        review->LaunchReviewFlow(info, [this](int error) { Heard("launch ended " + std::to_string(error)); });
        After(0.1);
    }

    void Heard(std::string what) {
        std::lock_guard lock(mutex);
        heard.push_back(std::move(what));
    }
    std::vector<std::string> HeardSoFar() {
        std::lock_guard lock(mutex);
        return heard;
    }
    // The `op`s of one trace kind, in order.
    std::vector<std::string> Ops(std::string_view kind) const {
        std::vector<std::string> out;
        for (const auto& r : trace.Records(kind)) {
            const nlohmann::json& fields = r.contains("args") ? r["args"] : r;
            out.push_back(r.value("op", "") + (fields.contains("event") ? ":" + fields["event"].get<std::string>() : ""));
        }
        return out;
    }
    std::vector<nlohmann::json> Records(std::string_view kind, std::string_view op) const {
        std::vector<nlohmann::json> out;
        for (const auto& r : trace.Records(kind))
            if (r.value("op", "") == op) out.push_back(r);
        return out;
    }

    TempDir dir;
    host::Trace trace;
    std::unique_ptr<host::PrefsStore> prefs;
    std::unique_ptr<host::clients::EventStore> store;
    host::clients::SandboxTimeline timeline{true};
    std::unique_ptr<host::clients::AdOverlay> ads;
    std::unique_ptr<host::clients::SandboxAdMob> admob;
    std::unique_ptr<host::clients::SandboxConsent> consent;
    std::unique_ptr<host::android::OsBridge> os;
    std::unique_ptr<host::clients::SandboxReview> review;
    std::unique_ptr<ServiceOverlays> overlays;
    host::DrawList2D list;

    std::mutex mutex;  // the clients' threads answer into these
    std::vector<std::string> heard;
    std::shared_ptr<host::clients::ConsentForm> loadedForm;
    std::optional<host::clients::ReviewInfo> reviewInfo;
};

}  // namespace app::overlays
