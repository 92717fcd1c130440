#pragma once
// What the core tests share: a throw-away content folder, a captured log, a trace kept in
// memory, and a few small components and an asset that record what the host does to them.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/core/Asset.h"
#include "host/core/ComponentRegistry.h"
#include "host/core/ContentLoader.h"
#include "host/core/Host.h"
#include "host/core/Log.h"
#include "host/core/Template.h"
#include "host/core/Trace.h"

namespace coretest {

// Every hook of every Probe, as "Object.Hook", in the order the host called them.
std::vector<std::string>& Journal();
// The journal entries naming one hook ("Start"), in order.
std::vector<std::string> JournalOf(const std::string& hook);

// A content folder under the system's temp directory, removed afterwards.
class ContentDir {
public:
    ContentDir();
    ~ContentDir();
    ContentDir(const ContentDir&) = delete;
    ContentDir& operator=(const ContentDir&) = delete;
    void Write(const std::string& relative, const std::string& text) const;
    const std::filesystem::path& Root() const { return root; }

private:
    std::filesystem::path root;
};

// Lines the host logged while it lives (the echo to stderr is off meanwhile).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    struct Line {
        host::LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;
    // Lines containing every one of the given pieces.
    std::vector<std::string> Matching(std::initializer_list<std::string> pieces) const;
    std::vector<std::string> Errors() const;
};

enum class ProbeMode { Idle, Hunt, Flee };

}  // namespace coretest

HOST_ENUM_NAMES(coretest::ProbeMode, "Idle", "Hunt", "Flee");

namespace coretest {

// A shared data object.
class ProbeData final : public host::Asset {
    HOST_ASSET(ProbeData)
public:
    ProbeData() { ++Made; }
    int Value = 0;
    std::string Title;
    void Fields(host::FieldVisitor& v) override {
        v("Value", Value);
        v("Title", Title);
    }
    static int Made;
};

struct ProbeStats {
    int Hits = 0;
    float Range = 1.5f;
    void Fields(host::FieldVisitor& v) {
        v("Hits", Hits);
        v("Range", Range);
    }
};

// Records its hooks in the journal; tests hang actions on the hooks.
class Probe : public host::Component {
    HOST_COMPONENT(Probe)
public:
    std::string Label = "none";
    std::string AccessToken;  // a secret: never logged
    int Count = 3;
    float Speed = 2.5f;
    bool Flag = false;
    host::Vector3 Offset{1, 2, 3};
    ProbeMode Mode = ProbeMode::Idle;
    std::vector<int> Numbers;
    std::optional<int> Limit;
    ProbeStats Stats;
    host::Ref<host::Object> Target;
    host::Ref<Probe> Buddy;
    host::Ref<host::Transform> Anchor;
    std::vector<host::Ref<host::Object>> Targets;
    std::shared_ptr<ProbeData> Data;
    host::TemplateRef Spawn;
    host::Event OnHit;

    std::function<void(Probe&)> onAwake, onEnable, onStart, onFixedUpdate, onUpdate, onLateUpdate, onDisable,
        onDestroy;
    // What Awake saw: content fields and references are in place before it.
    int countAtAwake = -1;
    bool buddyAtAwake = false;
    bool pausedSeen = false;
    int pauseCalls = 0;
    int quitCalls = 0;

    void Fields(host::FieldVisitor& v) override;
    void Operations(host::OperationVisitor& v) override;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void Mark(const std::string& what) const;
};

// A second kind, so references can miss by type.
class Other final : public host::Component {
    HOST_COMPONENT(Other)
public:
    float Weight = 0;
    void Fields(host::FieldVisitor& v) override { v("Weight", Weight); }
};

// One host per test, with a content folder and a captured log; the journal starts empty.
class HostTest : public ::testing::Test {
protected:
    HostTest();
    ~HostTest() override;
    // Builds the host over the content written so far (scenes/build.json is written for
    // the scenes named, each from its own text).
    host::Host& Start(std::vector<std::pair<std::string, std::string>> scenes = {},
                      host::HostOptions options = {});
    host::Host& H() { return *hostPtr; }
    void Frames(int n, double dt = 1.0 / 60);
    host::Object& Find(const std::string& path);
    template <class T> T& Get(const std::string& path) {
        T* c = Find(path).GetComponent<T>();
        if (!c) throw std::runtime_error(path + " has no such component");
        return *c;
    }

    ContentDir dir;
    LogCapture log;
    host::Trace trace;
    std::unique_ptr<host::Host> hostPtr;
};

}  // namespace coretest
