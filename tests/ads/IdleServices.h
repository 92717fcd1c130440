#pragma once
// The program's services object after its start-up, with no ad to be had from either network
// and no banner refreshing, so nothing is pending: what an idle frame of it costs. Shared by the
// allocation test and the benchmarks.

#include <string>
#include <vector>

#include "analytics/ThreadDispatcher.h"
#include "tests/ads/ServicesRun.h"

struct IdleServices {
    static std::vector<std::string> NoFill() {
        std::vector<std::string> sets;
        for (const char* f : {"AppOpen", "Banner", "SqaureBanner", "Interstitial", "Rewarded", "RewardedIntersititial"})
            sets.push_back(std::string("sandbox.admob.") + f + ".fill=0");
        for (const char* f : {"Banner", "SqaureBanner", "Interstitial", "Rewarded"})
            sets.push_back(std::string("sandbox.max.") + f + ".fill=0");
        sets.push_back("sandbox.max.Banner.refreshSeconds=0");
        sets.push_back("sandbox.max.SqaureBanner.refreshSeconds=0");
        return sets;
    }

    IdleServices() : run(NoFill()) {
        run.Ready();
        run.Run(20);  // the loading sequence has run its course
        run.Ads().AdTimeExtra = -1;
        run.Run(ServicesRun::FRAME);
        Collect(run.Host().Find("Services")->transform());
    }

    // The services object's per-frame hooks, as the frame loop calls them.
    void Frame() {
        for (host::Component* c : components) c->Update();
        for (host::Component* c : components) c->LateUpdate();
        KestrelvaneMediation::ThreadDispatcher::DrainQueue();
    }

    ServicesRun run;
    std::vector<host::Component*> components;

private:
    void Collect(host::Transform& t) {
        for (auto& c : t.gameObject().Components()) components.push_back(c.get());
        for (int i = 0; i < t.childCount(); ++i) Collect(*t.GetChild(i));
    }
};
