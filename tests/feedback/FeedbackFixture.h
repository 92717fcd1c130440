#pragma once
// A host over a small content folder, with a preference store bound to PlayerPrefs, the
// sandbox haptics bound to Services and the audio system running. Each test may start the same
// data directory twice to play a first and a later run.

#include <memory>
#include <string>

#include "host/audio/AudioSystem.h"
#include "host/clients/Services.h"
#include "host/clients/haptics/SandboxHaptics.h"
#include "host/prefs/PlayerPrefs.h"
#include "host/prefs/PrefsStore.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/prefs/TempDir.h"

class FeedbackTest : public coretest::HostTest {
protected:
    FeedbackTest() {
        dir.Write("data/Mixer.json", R"({"type": "AudioMixer", "name": "Main",
            "groups": [{"name": "Master"}, {"name": "Sfx", "parent": "Master", "volume": -6},
                       {"name": "Music", "parent": "Master", "volume": -12}],
            "exposedParameters": [{"name": "SfxVolume", "group": "Sfx", "value": -6},
                                  {"name": "MusicVolume", "group": "Music", "value": -12}]})");
        for (const char* name : {"Tap", "Back", "Play", "Theme"}) {
            dir.Write(std::string("data/sounds/") + name + ".json",
                      std::string(R"({"type": "AudioClip", "name": ")") + name +
                          R"(", "recipe": {"wave": "sine", "freq": 440, "seconds": 0.2}})");
        }
        OpenPrefs();
    }
    ~FeedbackTest() override {
        hostPtr.reset();
        ClosePrefs();
    }

    // A run of the scene: the host is made anew over the same data directory.
    host::Host& Run(const std::string& scene) {
        hostPtr.reset();
        haptics = std::make_unique<host::clients::SandboxHaptics>();
        host::clients::Services::Bind(static_cast<host::clients::HapticsClient*>(haptics.get()));
        auto& h = Start({{"Scene", scene}});
        audio = &h.AddSystem<host::AudioSystem>();
        h.LoadSceneNow(0);
        Frames(1);
        return h;
    }
    void OpenPrefs() {
        prefs = host::PrefsStore::Open(data.Path(), nullptr);
        host::PlayerPrefs::Bind(&prefs->App());
    }
    void ClosePrefs() {
        if (prefs) host::PlayerPrefs::Unbind(&prefs->App());
        prefs.reset();
    }

    TempDir data;
    std::unique_ptr<host::PrefsStore> prefs;
    std::unique_ptr<host::clients::SandboxHaptics> haptics;
    host::AudioSystem* audio = nullptr;
};
