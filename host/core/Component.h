#pragma once
// The base of every behaviour attached to an object. Lifecycle, in the order the host calls it:
// Awake (when the object first becomes active), OnEnable (each time it becomes active and
// enabled), Start (once, before its first FixedUpdate or Update), FixedUpdate (each physics
// step), Update (each frame), LateUpdate (each frame, after routines and delayed calls),
// OnDisable, OnDestroy (at the end of the frame in which it was destroyed).

#include <array>
#include <cstring>
#include <functional>
#include <string_view>

#include "host/core/Event.h"
#include "host/core/Fields.h"
#include "host/core/Routine.h"

namespace host {

class Object;
class Transform;
class Collider;
class Host;

class OperationVisitor {
public:
    virtual ~OperationVisitor() = default;
    virtual void Op(std::string_view name, const std::function<void(const OpArg&)>& call) = 0;

    // Operations without an argument, or with one of bool, int, float or text.
    void operator()(std::string_view name, std::function<void()> call) {
        Op(name, [call](const OpArg&) { call(); });
    }
    template <class A>
    void operator()(std::string_view name, std::function<void(A)> call) {
        Op(name, [call](const OpArg& arg) {
            if (auto* v = std::get_if<std::decay_t<A>>(&arg)) call(*v);
            else call(std::decay_t<A>{});
        });
    }
};

// Which per-frame hooks a component type overrides, found at compile time so the frame loop
// only visits components that do something there.
enum HookMask : unsigned { HookFixedUpdate = 1, HookUpdate = 2, HookLateUpdate = 4 };

class Component : public Tracked {
public:
    ~Component() override;

    // Components come from pools by size: those made one after another lie one after another,
    // so the frame's passes over them read memory in order.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    Object& gameObject() const { return *object; }
    // Kept on the component: hooks read their placement every frame.
    Transform& transform() const { return *placement; }
    Host& host() const;

    bool enabled() const { return isEnabled; }
    void SetEnabled(bool value);
    // Sets the flag without calling hooks; for components not yet attached (copies, content).
    void SetEnabledSilently(bool value) { isEnabled = value; }
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

    // The type's registered name ("SpringLancerInput"); HOST_COMPONENT gives it.
    virtual const char* TypeName() const = 0;
    // An address unique to the most derived type that used HOST_COMPONENT: for a final type it
    // tells the type exactly, which is much cheaper than a dynamic_cast.
    virtual const void* TypeTag() const { return nullptr; }

    // Scene-settable fields and wired operations; see Fields.h and Event.h.
    virtual void Fields(FieldVisitor&) {}
    virtual void Operations(OperationVisitor&) {}
    // Called after fields were written from outside (content, overrides, a copy).
    virtual void OnValidate() {}

    // Timed sequences owned by this component.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    // Delayed calls on game time.
    template <class T> void Invoke(void (T::*method)(), float seconds);
    template <class T> void InvokeRepeating(void (T::*method)(), float seconds, float repeat);
    template <class T> void CancelInvoke(void (T::*method)());
    template <class T> bool IsInvoking(void (T::*method)()) const;
    void CancelInvoke();
    bool IsInvoking() const;

    // Hooks. Public so that the host's systems (physics, lifecycle) can raise them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}

    using InvokeKey = std::array<unsigned char, 16>;

private:
    friend class Object;
    friend class Host;

    template <class T> static InvokeKey KeyOf(void (T::*method)()) {
        static_assert(sizeof(method) <= sizeof(InvokeKey));
        InvokeKey key{};
        std::memcpy(key.data(), &method, sizeof(method));
        return key;
    }
    void ScheduleInvoke(InvokeKey key, std::function<void()> call, float delay, float repeat);
    void CancelInvokeKey(const InvokeKey& key);
    bool IsInvokingKey(const InvokeKey& key) const;

    Object* object = nullptr;
    Transform* placement = nullptr;
    unsigned hooks = 0;
    bool isEnabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false;  // OnEnable was the last of OnEnable/OnDisable called
    bool destroyRequested = false;
};

// Inside a component class: HOST_COMPONENT(SpringLancerInput)
#define HOST_COMPONENT(Type)                                            \
public:                                                                 \
    using HostComponentType = Type;                                     \
    static constexpr const char* StaticTypeName() { return #Type; }    \
    const char* TypeName() const override { return #Type; }            \
    static const void* StaticTypeTag() {                                \
        static const char tag = 0;                                      \
        return &tag;                                                    \
    }                                                                   \
    const void* TypeTag() const override { return StaticTypeTag(); }   \
                                                                        \
private:

// In the component's .cpp file, so content can create it by name: HOST_REGISTER_COMPONENT(SpringLancerInput)
#define HOST_REGISTER_COMPONENT(Type) \
    static const bool hostRegistered_##Type = ::host::ComponentRegistry::Register<Type>()

}  // namespace host
