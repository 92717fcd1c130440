#include "host/core/Host.h"

#include <algorithm>
#include <stdexcept>

#include "host/core/ContentLoader.h"
#include "host/core/Log.h"
#include "host/core/ObjectCopy.h"
#include "host/core/Template.h"
#include "host/core/Trace.h"

namespace host {

namespace {
Host* current = nullptr;

// Clocks add up frame times; a wait of exactly n frames must not miss its frame by a rounding.
constexpr double TIME_EPSILON = 1e-7;

std::vector<std::function<void()>>& RunEndResets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

template <class F>
void Guarded(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(hook) + " of " + c.TypeName() + " on " + c.gameObject().Path() + " failed: " + e.what());
    } catch (...) {
        Log::Error(std::string(hook) + " of " + c.TypeName() + " on " + c.gameObject().Path() + " failed");
    }
}

void Emit(std::string_view kind, nlohmann::json fields) {
    if (auto* t = Trace::Current()) t->Emit(kind, std::move(fields));
}
}  // namespace

Host& Host::Current() {
    if (!current) throw std::logic_error("no host is running");
    return *current;
}
Host* Host::TryCurrent() { return current; }

void Host::AtRunEnd(std::function<void()> reset) { RunEndResets().push_back(std::move(reset)); }

Host::Host(HostOptions opts) : options(std::move(opts)), rng(options.seed) {
    if (current) throw std::logic_error("a host is already running in this process");
    current = this;
    clock.fixedDeltaTime = options.fixedDeltaTime;
    runningRoutines.reserve(16);  // nesting depth; kept small so resuming never allocates
    clock.maximumDeltaTime = options.maximumDeltaTime;
    content = std::make_unique<ContentLoader>(*this, options.contentRoot);
    PublishClock();
}

Host::~Host() {
    // Everything ends with the run: objects (their OnDisable and OnDestroy run), then the
    // templates, then the systems the components talked to, then the class statics.
    for (Object* r : std::vector<Object*>(roots)) MarkDestroyed(*r);
    FreeDestroyed();
    for (auto& r : routines)
        if (r.handle) r.handle.destroy();
    routines.clear();
    invokes.clear();
    content.reset();
    objects.clear();
    systemIndex.clear();
    // Last added first: a system may use those added before it (a client's thread runs on the
    // timeline) up to its end.
    while (!systems.empty()) systems.pop_back();
    for (auto& reset : RunEndResets()) reset();
    current = nullptr;
}

// ---------------------------------------------------------------- objects

Object& Host::CreateObject(std::string name, Transform* parent) { return NewObject(std::move(name), parent, false); }

Object& Host::CreatePrototype(std::string name, Transform* parent) { return NewObject(std::move(name), parent, true); }

Object& Host::NewObject(std::string name, Transform* parent, bool prototype) {
    auto obj = std::make_unique<Object>(*this, std::move(name), prototype);
    Object& o = *obj;
    o.slot = objects.size();
    objects.push_back(std::move(obj));
    if (parent) o.transform().AttachInitial(*parent);
    else if (!prototype) roots.push_back(&o);  // templates stay out of the scene
    return o;
}

Object* Host::Instantiate(const Template& source, Transform* parent) {
    AwakeBatch batch(*this);
    return content->Instantiate(source, parent, nullptr, nullptr);
}

Object* Host::Instantiate(const Template& source, const Vector3& position, const Quaternion& rotation,
                          Transform* parent) {
    AwakeBatch batch(*this);
    return content->Instantiate(source, parent, &position, &rotation);
}

Object* Host::Instantiate(const Object& original, Transform* parent) {
    AwakeBatch batch(*this);
    return CopyObject(*this, original, parent, false);
}

void Host::Destroy(Object& object, float delaySeconds) {
    if (object.IsPrototype()) return;
    if (delaySeconds > 0) {
        delayedDestroys.push_back({Ref<Object>(&object), clock.time + delaySeconds});
        return;
    }
    MarkDestroyed(object);
}

void Host::Destroy(Component& component) {
    if (&component == &component.gameObject().transform()) {
        Log::Warning("a Transform cannot be destroyed on its own; destroy its object instead: " +
                     component.gameObject().Path());
        return;
    }
    if (component.destroyRequested || component.gameObject().IsPrototype()) return;
    component.destroyRequested = true;
    componentDestroyQueue.push_back(&component);
}

void Host::MarkDestroyed(Object& object) {
    if (object.destroyRequested) return;
    object.destroyRequested = true;
    destroyQueue.push_back(&object);
    for (Transform* c : object.transform().Children()) MarkDestroyed(c->gameObject());
}

Object* Host::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (Object* r : roots) {
        if (r->name != first || r->destroyRequested) continue;
        if (slash == std::string_view::npos) return r;
        if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

void Host::RegisterComponent(Component& c) {
    if (c.hooks & HookFixedUpdate) fixedUpdaters.push_back(&c);
    if (c.hooks & HookUpdate) updaters.push_back(&c);
    if (c.hooks & HookLateUpdate) lateUpdaters.push_back(&c);
}

void Host::QueueAwake(Component& c) { pendingAwake.push_back(&c); }

void Host::QueueStart(Component& c) {
    if (!c.started) pendingStart.push_back(&c);
}

Host::AwakeBatch::AwakeBatch(Host& h) : host(h) { ++host.awakeBatchDepth; }
Host::AwakeBatch::~AwakeBatch() {
    if (--host.awakeBatchDepth == 0) host.FlushAwake();
}

void Host::FlushAwake() {
    // Hooks may create more components; those wake in their turn, in order.
    for (std::size_t i = 0; i < pendingAwake.size(); ++i) {
        Component* c = pendingAwake[i];
        if (!c->awoken && !c->destroyRequested && !c->gameObject().IsDestroying() &&
            c->gameObject().activeInHierarchy())
            Wake(*c);
    }
    pendingAwake.clear();
}

void Host::Wake(Component& c) {
    c.awoken = true;
    Guarded(c, "Awake", [&] { c.Awake(); });
    if (c.isEnabled && !c.enabledCalled && !c.destroyRequested && c.gameObject().activeInHierarchy()) {
        c.enabledCalled = true;
        QueueStart(c);
        Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    }
}

void Host::RunPendingStarts() {
    if (pendingStart.empty()) return;
    // Starts may enable further components; they are started in this same pass.
    for (std::size_t i = 0; i < pendingStart.size(); ++i) {
        Component* c = pendingStart[i];
        if (c->started || c->destroyRequested || !c->isActiveAndEnabled()) continue;
        c->started = true;
        Guarded(*c, "Start", [&] { c->Start(); });
    }
    std::erase_if(pendingStart, [](Component* c) { return c->started || c->destroyRequested; });
}

// ---------------------------------------------------------------- the frame

void Host::PublishClock() {
    if (auto* t = Trace::Current()) t->SetClock(clock.frameCount, clock.time, clock.realtime);
}

void Host::Step(double realDelta) {
    if (realDelta < 0) realDelta = 0;
    clock.realtime += realDelta;
    if (clock.paused) {
        // A paused application runs no frames; only the platform's events are read, so that
        // the resume gets through.
        PublishClock();
        for (auto& s : systems) s->OnInput();
        return;
    }
    ++clock.frameCount;
    clock.unscaledDeltaTime = realDelta;
    clock.unscaledTime += realDelta;
    const double clamped = std::min<double>(realDelta, clock.maximumDeltaTime);
    clock.deltaTime = clamped * clock.timeScale;
    clock.time += clock.deltaTime;
    PublishClock();

    for (auto& s : systems) s->OnInput();
    RunPendingStarts();

    // Physics steps due on game time; none while the time scale is 0.
    const double step = clock.fixedDeltaTime;
    while (step > 0 && clock.fixedTime + step <= clock.time + TIME_EPSILON) {
        clock.fixedTime += step;
        clock.inFixedStep = true;
        RunHook<&Component::FixedUpdate>(fixedUpdaters, "FixedUpdate");
        for (auto& s : systems) s->OnFixedStep(static_cast<float>(step));
        clock.inFixedStep = false;
        RunPendingStarts();
    }

    RunPendingStarts();
    RunHook<&Component::Update>(updaters, "Update");
    RunRoutines();
    RunInvokes();
    RunHook<&Component::LateUpdate>(lateUpdaters, "LateUpdate");
    EndOfFrame();
    for (auto& s : systems) s->OnRender();
}

template <void (Component::*Hook)()>
void Host::RunHook(const std::vector<Component*>& list, const char* hookName) {
    // Components added by a hook wait for the next frame; the list may grow (and move) meanwhile,
    // so it is indexed afresh each time. Components lie apart on the heap: asking for the next
    // few ahead of time hides most of the wait for memory. One guard covers the whole pass; a
    // hook that throws is reported and the pass goes on with the next component.
    constexpr std::size_t AHEAD = 8;
    const std::size_t n = list.size();
    std::size_t i = 0;
    while (i < n) {
        try {
            for (; i < n; ++i) {
                if (i + AHEAD < n) __builtin_prefetch(list[i + AHEAD]);
                Component* c = list[i];
                if (Runs(*c)) (c->*Hook)();
            }
        } catch (const std::exception& e) {
            Log::Error(std::string(hookName) + " of " + list[i]->TypeName() + " on " + list[i]->gameObject().Path() + " failed: " + e.what());
            ++i;
        } catch (...) {
            Log::Error(std::string(hookName) + " of " + list[i]->TypeName() + " on " + list[i]->gameObject().Path() + " failed");
            ++i;
        }
    }
}

void Host::EndOfFrame() {
    if (!delayedDestroys.empty()) {
        for (auto& d : delayedDestroys)
            if (d.object && clock.time + TIME_EPSILON >= d.at) { MarkDestroyed(*d.object); d.object = nullptr; }
        std::erase_if(delayedDestroys, [](const DelayedDestroy& d) { return !d.object; });
    }
    FreeDestroyed();
    if (pendingScene) {
        const int index = *pendingScene;
        pendingScene.reset();
        LoadSceneNow(index);
    }
}

void Host::FreeDestroyed() {
    while (!destroyQueue.empty() || !componentDestroyQueue.empty()) {
        std::vector<Component*> comps;
        comps.swap(componentDestroyQueue);
        for (Component* c : comps) {
            Object& o = c->gameObject();
            if (o.destroyRequested) continue;  // goes with its object below
            StopRoutines(*c);
            CancelInvokes(*c, nullptr);
            if (c->enabledCalled) { c->enabledCalled = false; Guarded(*c, "OnDisable", [&] { c->OnDisable(); }); }
            if (c->awoken) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
            listsDirty = true;
        }
        std::vector<Object*> objs;
        objs.swap(destroyQueue);
        for (Object* o : objs) {
            for (auto& cp : o->components) {
                Component* c = cp.get();
                StopRoutines(*c);
                CancelInvokes(*c, nullptr);
                if (c->enabledCalled) { c->enabledCalled = false; Guarded(*c, "OnDisable", [&] { c->OnDisable(); }); }
            }
            for (auto& cp : o->components) {
                Component* c = cp.get();
                c->destroyRequested = true;
                if (c->awoken) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
            }
            for (auto& s : systems) s->OnObjectDestroyed(*o);
        }
        auto dead = [](Component* c) { return c->destroyRequested || c->gameObject().IsDestroying(); };
        if (listsDirty || !objs.empty()) {
            std::erase_if(fixedUpdaters, dead);
            std::erase_if(updaters, dead);
            std::erase_if(lateUpdaters, dead);
            std::erase_if(pendingStart, dead);
            std::erase_if(pendingAwake, dead);
            listsDirty = false;
        }
        // Lone components: out of their objects.
        for (Component* c : comps) {
            Object& o = c->gameObject();
            if (o.destroyRequested) continue;
            std::erase_if(o.components, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        // Objects: children before parents, so no freed parent is touched.
        for (auto it = objs.rbegin(); it != objs.rend(); ++it) RemoveObject(**it);
    }
}

void Host::RemoveObject(Object& o) {
    Transform& t = o.transform();
    for (Transform* c : std::vector<Transform*>(t.children)) c->parentTransform = nullptr;  // freed alongside
    t.children.clear();
    if (t.parentTransform) t.DetachFromParent();
    else std::erase(roots, &o);
    const std::size_t slot = o.slot;
    if (slot < objects.size() && objects[slot].get() == &o) {
        std::unique_ptr<Object> doomed = std::move(objects[slot]);
        if (slot + 1 != objects.size()) {
            objects[slot] = std::move(objects.back());
            objects[slot]->slot = slot;
        }
        objects.pop_back();
    }
}

// ---------------------------------------------------------------- scenes

void Host::LoadScene(int buildIndex) { pendingScene = buildIndex; }

int Host::SceneCount() const { return content->SceneCount(); }

void Host::UnloadScene() {
    for (Object* r : std::vector<Object*>(roots))
        if (!r->survives) MarkDestroyed(*r);
    FreeDestroyed();
}

bool Host::LoadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        Log::Error("there is no scene with build index " + std::to_string(buildIndex) + " (" +
                   std::to_string(SceneCount()) + " in the build)");
        return false;
    }
    UnloadScene();
    sceneIndex = buildIndex;
    Emit("scene", {{"op", "load"}, {"index", buildIndex}});
    AwakeBatch batch(*this);
    return content->BuildScene(buildIndex);
}

// ---------------------------------------------------------------- lifecycle

namespace {
std::vector<Ref<Component>> LiveComponents(const std::vector<Object*>& roots) {
    std::vector<Ref<Component>> out;
    std::vector<Object*> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy() || o->IsDestroying()) continue;
        for (auto& c : o->Components())
            if (c->isActiveAndEnabled()) out.emplace_back(c.get());
        auto& kids = o->transform().Children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    return out;
}
}  // namespace

void Host::NotifyPause(bool paused) {
    if (clock.paused == paused) return;
    clock.paused = paused;
    Emit("os", {{"op", paused ? "pause" : "resume"}});
    for (auto& c : LiveComponents(roots))
        if (Component* comp = c.Get()) Guarded(*comp, "OnApplicationPause", [&] { comp->OnApplicationPause(paused); });
    for (auto& s : systems) s->OnPause(paused);
}

void Host::NotifyQuit() {
    // The platform says it once; a script's quit and the end of a run must not say it twice.
    if (quitNotified) return;
    quitNotified = true;
    Emit("os", {{"op", "quit"}});
    for (auto& c : LiveComponents(roots))
        if (Component* comp = c.Get()) Guarded(*comp, "OnApplicationQuit", [&] { comp->OnApplicationQuit(); });
    for (auto& s : systems) s->OnQuit();
    quitRequested = true;
}

void Host::ReclaimUnusedMemory() {
    const std::size_t released = content->ReleaseUnused();
    Emit("os", {{"op", "reclaimMemory"}, {"released", released}});
}

void Host::NotifyDialogButton() {
    Emit("os", {{"op", "dialogButton"}});
    for (auto& s : systems) s->OnDialogButton();
}

void Host::NotifyLowMemory() {
    Emit("os", {{"op", "lowMemory"}});
    lowMemory();
}

// ---------------------------------------------------------------- routines

RoutineId Host::StartRoutine(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    const std::uint64_t id = nextRoutineId++;
    routines.push_back({h, &owner, id});
    // Runs at once up to its first wait.
    runningRoutines.push_back(id);
    h.resume();
    runningRoutines.pop_back();
    if (h.done() || std::find_if(routines.begin(), routines.end(), [id](const RoutineEntry& e) { return e.id == id && e.stopped; }) != routines.end()) {
        for (auto& e : routines)
            if (e.id == id) {
                if (auto err = e.handle.promise().error) {
                    try { std::rethrow_exception(err); } catch (const std::exception& ex) {
                        Log::Error(std::string("a routine of ") + owner.TypeName() + " on " + owner.gameObject().Path() + " failed: " + ex.what());
                    } catch (...) {}
                }
                e.handle.destroy();
                e.handle = {};
                e.stopped = true;
            }
    }
    return RoutineId{id};
}

std::uint64_t Host::StartChildRoutine(Routine::Handle parent, Routine child) {
    Component* owner = nullptr;
    for (auto& e : routines)
        if (e.handle == parent) owner = e.owner;
    if (!owner) return 0;
    return StartRoutine(*owner, std::move(child)).value;
}

void Host::StopRoutine(RoutineId id) {
    for (auto& e : routines) {
        if (e.id != id.value || e.stopped) continue;
        e.stopped = true;
        if (!IsRunning(e.id) && e.handle) { e.handle.destroy(); e.handle = {}; }
    }
}

void Host::StopRoutines(const Component& owner) {
    for (auto& e : routines) {
        if (e.owner != &owner || e.stopped) continue;
        e.stopped = true;
        // A routine that stops its own owner is destroyed once it has suspended.
        if (!IsRunning(e.id) && e.handle) { e.handle.destroy(); e.handle = {}; }
    }
}

bool Host::IsRunning(std::uint64_t id) const {
    return std::find(runningRoutines.begin(), runningRoutines.end(), id) != runningRoutines.end();
}

bool Host::RoutineRunning(std::uint64_t id) const {
    for (auto& e : routines)
        if (e.id == id) return !e.stopped;
    return false;
}

std::size_t Host::RoutineCount() const {
    std::size_t n = 0;
    for (auto& e : routines) n += e.stopped ? 0 : 1;
    return n;
}

void Host::RunRoutines() {
    bool anyEnded = false;
    for (std::size_t i = 0, n = routines.size(); i < n; ++i) {
        if (routines[i].stopped || !routines[i].handle) { anyEnded = true; continue; }
        const WaitState& w = routines[i].handle.promise().wait;
        if (w.frame >= clock.frameCount) continue;
        bool ready = false;
        switch (w.kind) {
            case WaitKind::None:
            case WaitKind::Frame: ready = true; break;
            case WaitKind::GameTime: ready = clock.time + TIME_EPSILON >= w.until; break;
            case WaitKind::RealTime: ready = clock.realtime + TIME_EPSILON >= w.until; break;
            case WaitKind::Until: ready = !w.predicate || !*w.predicate || (*w.predicate)(); break;
            case WaitKind::Routine: ready = !RoutineRunning(w.routine); break;
        }
        if (!ready) continue;
        const std::uint64_t id = routines[i].id;
        Routine::Handle h = routines[i].handle;
        runningRoutines.push_back(id);
        h.resume();
        runningRoutines.pop_back();
        // Resuming may have started routines (the vector may have moved): index again.
        RoutineEntry& e = routines[i];
        if (h.done() || e.stopped) {
            if (auto err = h.promise().error) {
                try { std::rethrow_exception(err); } catch (const std::exception& ex) {
                    Log::Error(std::string("a routine of ") + e.owner->TypeName() + " on " + e.owner->gameObject().Path() + " failed: " + ex.what());
                } catch (...) {}
            }
            h.destroy();
            e.handle = {};
            e.stopped = true;
            anyEnded = true;
        }
    }
    if (anyEnded)
        std::erase_if(routines, [](const RoutineEntry& e) { return e.stopped && !e.handle; });
}

// ---------------------------------------------------------------- delayed calls

void Host::ScheduleInvoke(Component& owner, Component::InvokeKey key, std::function<void()> call, float delay,
                          float repeat) {
    invokes.push_back({&owner, key, std::move(call), clock.time + std::max(0.0f, delay), repeat});
}

void Host::CancelInvokes(const Component& owner, const Component::InvokeKey* key) {
    for (auto& e : invokes)
        if (e.owner == &owner && (!key || e.key == *key)) e.cancelled = true;
}

bool Host::HasInvoke(const Component& owner, const Component::InvokeKey* key) const {
    for (auto& e : invokes)
        if (!e.cancelled && e.owner == &owner && (!key || e.key == *key)) return true;
    return false;
}

void Host::RunInvokes() {
    if (invokes.empty()) return;
    bool anyDone = false;
    for (std::size_t i = 0, n = invokes.size(); i < n; ++i) {
        if (invokes[i].cancelled) { anyDone = true; continue; }
        if (clock.time + TIME_EPSILON < invokes[i].due) continue;
        // The call may schedule more; keep it out of the vector while it runs.
        auto call = std::move(invokes[i].call);
        Component* owner = invokes[i].owner;
        const float repeat = invokes[i].repeat;
        if (repeat > 0) invokes[i].due += repeat;
        else invokes[i].cancelled = true;
        Guarded(*owner, "a delayed call", call);
        if (repeat > 0 && !invokes[i].cancelled) invokes[i].call = std::move(call);
        anyDone = anyDone || invokes[i].cancelled;
    }
    if (anyDone) std::erase_if(invokes, [](const InvokeEntry& e) { return e.cancelled; });
}

}  // namespace host
