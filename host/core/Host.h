#pragma once
// The game host: objects, the frame loop, scenes, routines, delayed calls, destruction and the
// systems (physics, input, rendering, ...) that plug into the loop.
//
// One frame, in order:
//   1. clocks advance; systems read input (System::OnInput)
//   2. pending Start calls
//   3. each physics step due: FixedUpdate, then System::OnFixedStep (simulate, triggers)
//   4. Update
//   5. routines and delayed calls that are due
//   6. LateUpdate (the dispatch queue drains here)
//   7. end of frame: destroyed objects go, a requested scene load happens, then a memory reclaim
//      asked for during the frame
//   8. System::OnRender
//
// Nothing is freed while hooks run: a hook may destroy, reclaim or load a scene at any point of
// the frame and every pass still walks live components to its end.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/core/ComponentRegistry.h"
#include "host/core/Event.h"
#include "host/core/Object.h"
#include "host/core/Random.h"
#include "host/core/Routine.h"

namespace host {

class Trace;
class ContentLoader;
class RoutineScheduler;
class Template;

// A part of the host with its own state per run, called at fixed points of the frame.
class System {
public:
    virtual ~System() = default;
    virtual void OnInput() {}
    virtual void OnFixedStep(float dt) {}
    virtual void OnRender() {}
    // The application was paused or resumed, or is quitting (after components were told).
    virtual void OnPause(bool paused) {}
    virtual void OnQuit() {}
    // The user pressed the positive button of the dialog on screen (input scripts, the window).
    virtual void OnDialogButton() {}
    // An object is about to be freed (end of frame, scene load, host shut-down).
    virtual void OnObjectDestroyed(Object&) {}
};

struct HostOptions {
    std::filesystem::path contentRoot;  // the folder holding scenes/, data/, levels/ ...
    std::uint64_t seed = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    // Content field overrides ("Services/SDKManager.AD_TIME" -> 5), applied as scenes load.
    std::vector<std::pair<std::string, std::string>> overrides;
};

class Host {
public:
    explicit Host(HostOptions options = {});
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The host of this run; components reach it through it.
    static Host& Current();
    static Host* TryCurrent();

    const HostOptions& Options() const { return options; }
    ContentLoader& Content() { return *content; }

    // ---- objects ----
    Object& CreateObject(std::string name, Transform* parent = nullptr);
    // An object of a template: kept out of the scene, never awake, only copied.
    Object& CreatePrototype(std::string name, Transform* parent = nullptr);
    // A copy of a template under a parent, or at a position and rotation (world).
    Object* Instantiate(const Template& source, Transform* parent = nullptr);
    Object* Instantiate(const Template& source, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
    // A copy of a live object and its children (fields, wiring and references inside it).
    Object* Instantiate(const Object& original, Transform* parent = nullptr);
    void Destroy(Object& object, float delaySeconds = 0);
    void Destroy(Component& component);
    // Root objects of the scene (and the surviving ones), in creation order.
    const std::vector<Object*>& Roots() const { return roots; }
    // By path of names from a root ("Services/AdsManager"), or null.
    Object* Find(std::string_view path) const;
    std::size_t ObjectCount() const { return objects.size(); }

    // ---- scenes ----
    // Loads a scene by build index at the end of the frame.
    void LoadScene(int buildIndex);
    int ActiveScene() const { return sceneIndex; }
    int SceneCount() const;
    // Builds a scene now (start of a run); normally use LoadScene. Asked while hooks run, it
    // becomes a LoadScene: the scene is built at the end of the frame. False for no such scene.
    bool LoadSceneNow(int buildIndex);

    // ---- the frame ----
    void Step(double realDeltaSeconds);
    bool QuitRequested() const { return quitRequested; }
    void RequestQuit() { quitRequested = true; }

    // ---- lifecycle notifications from the platform ----
    void NotifyPause(bool paused);
    void NotifyQuit();
    void NotifyLowMemory();
    void NotifyDialogButton();
    Signal<> lowMemory;
    // Frees what nothing refers to any more: templates and shared data no object holds. Asked
    // while hooks run (a routine, the low-memory answer), it happens at the end of the frame.
    void ReclaimUnusedMemory();

    // ---- systems ----
    // Called in the order added; torn down in the reverse order, so a system may hold parts of
    // the ones added before it.
    template <class T, class... Args> T& AddSystem(Args&&... args) {
        auto sys = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *sys;
        const std::size_t slot = SystemSlot<T>();
        if (systemBySlot.size() <= slot) systemBySlot.resize(slot + 1, nullptr);
        systemBySlot[slot] = sys.get();
        systems.push_back(std::move(sys));
        return ref;
    }
    // Components ask for systems many times a frame: an index by type, not a hashed lookup.
    template <class T> T* GetSystem() const {
        const std::size_t slot = SystemSlot<T>();
        return slot < systemBySlot.size() ? static_cast<T*>(systemBySlot[slot]) : nullptr;
    }

    // ---- clocks (the Time statics read these) ----
    struct Clock {
        double time = 0, deltaTime = 0, unscaledTime = 0, unscaledDeltaTime = 0;
        double fixedTime = 0, realtime = 0;
        float timeScale = 1, fixedDeltaTime = 0.02f, maximumDeltaTime = 1.0f / 3.0f;
        std::int64_t frameCount = 0;
        int targetFrameRate = -1;
        bool inFixedStep = false;
        bool paused = false;
        // Clocks add up frame times; a wait of exactly n frames must not miss its frame by a rounding.
        static constexpr double EPSILON = 1e-7;
    };
    Clock& Clocks() { return clock; }
    const Clock& Clocks() const { return clock; }
    RandomGenerator& Rng() { return rng; }

    // Routines alive (started, not yet ended or stopped).
    std::size_t RoutineCount() const;

    // Statics of component classes, reset when a run ends so the next run starts fresh.
    static void AtRunEnd(std::function<void()> reset);

private:
    friend class Object;
    friend class Component;
    friend class ContentLoader;
    friend class Transform;
    friend struct Routine::Awaiter;

    // Routines and delayed calls of components.
    RoutineScheduler& Routines() { return *scheduler; }

    // Called by Object as components come and go.
    void RegisterComponent(Component& component);
    void QueueAwake(Component& component);
    void QueueStart(Component& component);
    // While held, new components wait for their Awake until the batch is complete
    // (a scene or a template copy is built whole, references resolved, then woken). A batch
    // opened by a hook while a batch wakes (an Instantiate in an Awake) is a batch of its own:
    // its components wake when it closes, the rest of the outer batch after.
    class AwakeBatch {
    public:
        explicit AwakeBatch(Host& host);
        ~AwakeBatch();
    private:
        Host& host;
    };
    // Held while hooks run (the frame's passes, waking, destroying): freeing objects then would
    // pull them from under the pass, so memory reclaims and scene loads wait for the frame's end.
    class HookScope {
    public:
        explicit HookScope(Host& host);
        ~HookScope();
    private:
        Host& host;
    };
    // Whether a registered component gets its per-frame hooks now (inline: it runs for every
    // component in every frame; registered components are never prototypes).
    // enabledCalled stands for "enabled and active in the hierarchy" (OnEnable was the last of
    // OnEnable/OnDisable called), so the check reads the component alone, not its object.
    static bool Runs(const Component& c) { return c.started && c.enabledCalled && !c.destroyRequested; }
    template <void (Component::*Hook)()>
    void RunHook(const std::vector<Component*>& list, const char* hookName);
    Object& NewObject(std::string name, Transform* parent, bool prototype);
    void RunPendingStarts();
    void EndOfFrame();
    // The deferred reclaim, once no hook runs.
    void RunDeferred();
    void Reclaim();
    void FreeDestroyed();
    void UnloadScene();
    void FlushAwake();
    void Wake(Component& component);
    void MarkDestroyed(Object& object);
    void RemoveObject(Object& object);
    void PublishClock();

    HostOptions options;
    std::unique_ptr<ContentLoader> content;
    Clock clock;
    RandomGenerator rng;

    std::vector<std::unique_ptr<Object>> objects;  // every live and prototype object
    std::vector<Object*> roots;
    std::vector<Component*> fixedUpdaters, updaters, lateUpdaters;
    std::vector<Component*> pendingStart;
    std::vector<Component*> pendingAwake;
    int awakeBatchDepth = 0;
    std::vector<Object*> destroyQueue;
    std::vector<Component*> componentDestroyQueue;
    struct DelayedDestroy { Ref<Object> object; double at; };
    std::vector<DelayedDestroy> delayedDestroys;
    bool listsDirty = false;

    std::unique_ptr<RoutineScheduler> scheduler;
    int hookDepth = 0;
    bool inFrame = false;
    bool reclaimPending = false;

    int sceneIndex = -1;
    std::optional<int> pendingScene;
    bool quitRequested = false;
    bool quitNotified = false;

    std::vector<std::unique_ptr<System>> systems;
    // By system type's slot; null where that type was not added.
    std::vector<System*> systemBySlot;
    static std::size_t NextSystemSlot();
    template <class T> static std::size_t SystemSlot() {
        static const std::size_t slot = NextSystemSlot();
        return slot;
    }
};

// Short forms for component code.
inline Object* Instantiate(const Template& t, Transform* parent = nullptr) { return Host::Current().Instantiate(t, parent); }
inline Object* Instantiate(const Template& t, const Vector3& p, const Quaternion& r, Transform* parent = nullptr) {
    return Host::Current().Instantiate(t, p, r, parent);
}
inline void Destroy(Object& o, float delay = 0) { Host::Current().Destroy(o, delay); }
inline void Destroy(Component& c) { Host::Current().Destroy(c); }

// Reset a class static when the run ends: HOST_RESET_AT_RUN_END([] { Instance = nullptr; });
#define HOST_RESET_AT_RUN_END_CAT2(a, b) a##b
#define HOST_RESET_AT_RUN_END_CAT(a, b) HOST_RESET_AT_RUN_END_CAT2(a, b)
#define HOST_RESET_AT_RUN_END(fn) \
    static const bool HOST_RESET_AT_RUN_END_CAT(hostReset_, __LINE__) = (::host::Host::AtRunEnd(fn), true)

}  // namespace host
