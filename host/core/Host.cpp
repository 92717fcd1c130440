#include "host/core/Host.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "host/core/ContentLoader.h"
#include "host/core/HookGuard.h"
#include "host/core/Log.h"
#include "host/core/ObjectCopy.h"
#include "host/core/RoutineScheduler.h"
#include "host/core/Template.h"
#include "host/core/Trace.h"

namespace host {

namespace {
Host* current = nullptr;

std::vector<std::function<void()>>& RunEndResets() {
    static std::vector<std::function<void()>> resets;
    return resets;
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

std::size_t Host::NextSystemSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

void Host::AtRunEnd(std::function<void()> reset) { RunEndResets().push_back(std::move(reset)); }

Host::Host(HostOptions opts) : options(std::move(opts)), rng(options.seed) {
    if (current) throw std::logic_error("a host is already running in this process");
    current = this;
    clock.fixedDeltaTime = options.fixedDeltaTime;
    clock.maximumDeltaTime = options.maximumDeltaTime;
    scheduler = std::make_unique<RoutineScheduler>(*this);
    content = std::make_unique<ContentLoader>(*this, options.contentRoot);
    PublishClock();
}

Host::~Host() {
    // Everything ends with the run: objects (their OnDisable and OnDestroy run), then the
    // templates, then the systems the components talked to, then the class statics.
    // Systems go in the reverse of the order they were added: a later one may hold parts of an
    // earlier one (a client thread on the sandbox timeline).
    for (Object* r : std::vector<Object*>(roots)) MarkDestroyed(*r);
    FreeDestroyed();
    scheduler->Clear();
    content.reset();
    objects.clear();
    systemBySlot.clear();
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
    // The batch is taken out whole: a batch that a hook opens meanwhile (an Instantiate in an
    // Awake) gathers and wakes only its own components. Nothing is freed while hooks run, so
    // the taken components stay valid.
    HookScope scope(*this);
    std::vector<Component*> batch;
    batch.swap(pendingAwake);
    for (Component* c : batch)
        if (!c->awoken && !c->destroyRequested && !c->gameObject().IsDestroying() &&
            c->gameObject().activeInHierarchy())
            Wake(*c);
    // Keep the larger buffer for the next batch.
    if (pendingAwake.empty() && batch.capacity() > pendingAwake.capacity()) {
        batch.clear();
        pendingAwake.swap(batch);
    }
}

Host::HookScope::HookScope(Host& h) : host(h) { ++host.hookDepth; }
Host::HookScope::~HookScope() {
    if (--host.hookDepth == 0 && !host.inFrame) host.RunDeferred();
}

void Host::RunDeferred() {
    if (!reclaimPending) return;
    reclaimPending = false;
    Reclaim();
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
    inFrame = true;
    ++clock.frameCount;
    clock.unscaledDeltaTime = realDelta;
    clock.unscaledTime += realDelta;
    const double clamped = std::min<double>(realDelta, clock.maximumDeltaTime);
    clock.deltaTime = clamped * clock.timeScale;
    clock.time += clock.deltaTime;
    PublishClock();

    {
        HookScope passes(*this);
        for (auto& s : systems) s->OnInput();
        RunPendingStarts();

        // Physics steps due on game time; none while the time scale is 0.
        const double step = clock.fixedDeltaTime;
        while (step > 0 && clock.fixedTime + step <= clock.time + Clock::EPSILON) {
            clock.fixedTime += step;
            clock.inFixedStep = true;
            RunHook<&Component::FixedUpdate>(fixedUpdaters, "FixedUpdate");
            for (auto& s : systems) s->OnFixedStep(static_cast<float>(step));
            clock.inFixedStep = false;
            RunPendingStarts();
        }

        RunPendingStarts();
        RunHook<&Component::Update>(updaters, "Update");
        scheduler->RunDue();
        scheduler->RunDueInvokes();
        RunHook<&Component::LateUpdate>(lateUpdaters, "LateUpdate");
    }
    EndOfFrame();
    {
        HookScope render(*this);
        for (auto& s : systems) s->OnRender();
    }
    inFrame = false;
    RunDeferred();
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
            if (d.object && clock.time + Clock::EPSILON >= d.at) { MarkDestroyed(*d.object); d.object = nullptr; }
        std::erase_if(delayedDestroys, [](const DelayedDestroy& d) { return !d.object; });
    }
    FreeDestroyed();
    if (pendingScene) {
        const int index = *pendingScene;
        pendingScene.reset();
        LoadSceneNow(index);
    }
    // The frame's passes are over: a reclaim they asked for happens now.
    RunDeferred();
}

void Host::FreeDestroyed() {
    HookScope scope(*this);
    while (!destroyQueue.empty() || !componentDestroyQueue.empty()) {
        std::vector<Component*> comps;
        comps.swap(componentDestroyQueue);
        for (Component* c : comps) {
            Object& o = c->gameObject();
            if (o.destroyRequested) continue;  // goes with its object below
            scheduler->StopAll(*c);
            scheduler->CancelInvokes(*c, nullptr);
            if (c->enabledCalled) { c->enabledCalled = false; Guarded(*c, "OnDisable", [&] { c->OnDisable(); }); }
            if (c->awoken) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
            listsDirty = true;
        }
        std::vector<Object*> objs;
        objs.swap(destroyQueue);
        for (Object* o : objs) {
            for (auto& cp : o->components) {
                Component* c = cp.get();
                scheduler->StopAll(*c);
                scheduler->CancelInvokes(*c, nullptr);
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
    for (Transform* c : std::vector<Transform*>(t.children)) {
        c->SettlePose();  // made local while its parent is still there
        c->parentTransform = nullptr;  // freed alongside
    }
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
    if (hookDepth > 0) {
        pendingScene = buildIndex;
        return true;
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
    HookScope scope(*this);
    for (auto& c : LiveComponents(roots))
        if (Component* comp = c.Get()) Guarded(*comp, "OnApplicationPause", [&] { comp->OnApplicationPause(paused); });
    for (auto& s : systems) s->OnPause(paused);
}

void Host::NotifyQuit() {
    // The platform says it once; a script's quit and the end of a run must not say it twice.
    if (quitNotified) return;
    quitNotified = true;
    Emit("os", {{"op", "quit"}});
    HookScope scope(*this);
    for (auto& c : LiveComponents(roots))
        if (Component* comp = c.Get()) Guarded(*comp, "OnApplicationQuit", [&] { comp->OnApplicationQuit(); });
    for (auto& s : systems) s->OnQuit();
    quitRequested = true;
}

void Host::ReclaimUnusedMemory() {
    if (hookDepth > 0 || inFrame) {
        reclaimPending = true;
        return;
    }
    Reclaim();
}

void Host::Reclaim() {
    const std::size_t released = content->ReleaseUnused();
    Emit("os", {{"op", "reclaimMemory"}, {"released", released}});
}

void Host::NotifyDialogButton() {
    Emit("os", {{"op", "dialogButton"}});
    for (auto& s : systems) s->OnDialogButton();
}

void Host::NotifyLowMemory() {
    Emit("os", {{"op", "lowMemory"}});
    HookScope scope(*this);
    lowMemory();
}

// ---------------------------------------------------------------- routines

std::size_t Host::RoutineCount() const { return scheduler->Count(); }

}  // namespace host
