#pragma once
// Reflection of a component's scene-settable fields. Each component lists its fields once:
//
//     void Fields(FieldVisitor& v) override { v("Speed", Speed); v("Target", Target); }
//
// The same list loads content, applies --set overrides, maps JSON records and writes fields to
// the trace. A visitor sees each field as a FieldRef: a kind, the address and the operations
// its kind needs (array resize, reference type checks, ...), all made at compile time.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "host/core/Ref.h"
#include "host/math/Math.h"

namespace host {

class Object;
class Component;
class Transform;
class Asset;
class Template;
class Event;
class FieldVisitor;

enum class FieldKind {
    Bool, Int, Float, Double, String,
    Vector2, Vector3, Vector4, Rotation, Color,
    Enum, ObjectRef, ComponentRef, AssetRef, TemplateRef, Event,
    Array, Optional, Record,
};

struct FieldRef;

struct ArrayOps {
    std::size_t (*size)(const void*);
    void (*resize)(void*, std::size_t);
    FieldRef (*at)(void*, std::size_t);
};
struct OptionalOps {
    bool (*has)(const void*);
    void (*emplace)(void*);
    void (*reset)(void*);
    FieldRef (*value)(void*);
};
struct EnumOps {
    int (*get)(const void*);
    void (*set)(void*, int);
    const std::vector<std::string_view>* names;  // may be null: integers only
};
struct ComponentRefOps {
    Component* (*get)(const void*);
    // Sets the reference when the component is of the field's type; false otherwise.
    bool (*set)(void*, Component*);
    // Finds a component of the field's type on an object, or null.
    Component* (*find)(Object&);
    const char* typeName;
};
struct AssetRefOps {
    const Asset* (*get)(const void*);
    std::shared_ptr<Asset> (*share)(const void*);
    bool (*set)(void*, const std::shared_ptr<Asset>&);
    const char* typeName;
};
struct RecordOps {
    void (*fields)(void*, FieldVisitor&);
};

struct FieldRef {
    FieldKind kind;
    void* ptr;
    const void* ops = nullptr;

    template <class Ops> const Ops& As() const { return *static_cast<const Ops*>(ops); }
};

// Names for an enum's values in content ("Interstitial" as well as 3). Specialise by
// HOST_ENUM_NAMES(Type, "First", "Second", ...) at namespace scope of host.
template <class E>
struct EnumNames {
    static const std::vector<std::string_view>* Get() { return nullptr; }
};
#define HOST_ENUM_NAMES(E, ...)                                          \
    template <>                                                          \
    struct host::EnumNames<E> {                                          \
        static const std::vector<std::string_view>* Get() {             \
            static const std::vector<std::string_view> names{__VA_ARGS__}; \
            return &names;                                               \
        }                                                                \
    }

// A field holding a reference to an object template (a level, an enemy, a label).
using TemplateRef = std::shared_ptr<const Template>;

template <class T> FieldRef MakeFieldRef(T& value);

namespace detail {
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsShared : std::false_type {};
template <class T> struct IsShared<std::shared_ptr<T>> : std::true_type { using Target = T; };
template <class T>
concept HasFields = requires(T& t, FieldVisitor& v) { t.Fields(v); };

template <class V> struct ArrayOpsFor {
    static std::size_t Size(const void* p) { return static_cast<const V*>(p)->size(); }
    static void Resize(void* p, std::size_t n) { static_cast<V*>(p)->resize(n); }
    static FieldRef At(void* p, std::size_t i) { return MakeFieldRef((*static_cast<V*>(p))[i]); }
    static inline const ArrayOps ops{&Size, &Resize, &At};
};
template <class O> struct OptionalOpsFor {
    static bool Has(const void* p) { return static_cast<const O*>(p)->has_value(); }
    static void Emplace(void* p) { static_cast<O*>(p)->emplace(); }
    static void Reset(void* p) { static_cast<O*>(p)->reset(); }
    static FieldRef Value(void* p) { return MakeFieldRef(**static_cast<O*>(p)); }
    static inline const OptionalOps ops{&Has, &Emplace, &Reset, &Value};
};
template <class E> struct EnumOpsFor {
    static int Get(const void* p) { return static_cast<int>(*static_cast<const E*>(p)); }
    static void Set(void* p, int v) { *static_cast<E*>(p) = static_cast<E>(v); }
    static inline const EnumOps ops{&Get, &Set, EnumNames<E>::Get()};
};
template <class T> struct RecordOpsFor {
    static void Fields(void* p, FieldVisitor& v) { static_cast<T*>(p)->Fields(v); }
    static inline const RecordOps ops{&Fields};
};
}  // namespace detail

// Defined in Object.h, where components are complete.
template <class T> struct ComponentRefOpsFor;
template <class T> struct AssetRefOpsFor;

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Visit(std::string_view name, const FieldRef& field) = 0;

    template <class T>
    void operator()(std::string_view name, T& value) { Visit(name, MakeFieldRef(value)); }
};

}  // namespace host

namespace host {

template <class T>
FieldRef MakeFieldRef(T& value) {
    using U = std::remove_cv_t<T>;
    void* p = const_cast<U*>(&value);
    if constexpr (std::is_same_v<U, bool>) return {FieldKind::Bool, p};
    else if constexpr (std::is_enum_v<U>) {
        static_assert(sizeof(U) <= sizeof(int), "enum fields are stored as int");
        return {FieldKind::Enum, p, &detail::EnumOpsFor<U>::ops};
    } else if constexpr (std::is_same_v<U, int> || std::is_same_v<U, std::int32_t>) return {FieldKind::Int, p};
    else if constexpr (std::is_same_v<U, float>) return {FieldKind::Float, p};
    else if constexpr (std::is_same_v<U, double>) return {FieldKind::Double, p};
    else if constexpr (std::is_same_v<U, std::string>) return {FieldKind::String, p};
    else if constexpr (std::is_same_v<U, Vector2>) return {FieldKind::Vector2, p};
    else if constexpr (std::is_same_v<U, Vector3>) return {FieldKind::Vector3, p};
    else if constexpr (std::is_same_v<U, Vector4>) return {FieldKind::Vector4, p};
    else if constexpr (std::is_same_v<U, Quaternion>) return {FieldKind::Rotation, p};
    else if constexpr (std::is_same_v<U, Color>) return {FieldKind::Color, p};
    else if constexpr (std::is_same_v<U, Event>) return {FieldKind::Event, p};
    else if constexpr (std::is_same_v<U, TemplateRef>) return {FieldKind::TemplateRef, p};
    else if constexpr (std::is_same_v<U, Ref<Object>>) return {FieldKind::ObjectRef, p};
    else if constexpr (detail::IsRef<U>::value) {
        return {FieldKind::ComponentRef, p, &ComponentRefOpsFor<typename detail::IsRef<U>::Target>::ops};
    } else if constexpr (detail::IsShared<U>::value) {
        return {FieldKind::AssetRef, p, &AssetRefOpsFor<typename detail::IsShared<U>::Target>::ops};
    } else if constexpr (detail::IsVector<U>::value) return {FieldKind::Array, p, &detail::ArrayOpsFor<U>::ops};
    else if constexpr (detail::IsOptional<U>::value) return {FieldKind::Optional, p, &detail::OptionalOpsFor<U>::ops};
    else if constexpr (detail::HasFields<U>) return {FieldKind::Record, p, &detail::RecordOpsFor<U>::ops};
    else static_assert(sizeof(U) == 0, "this type cannot be a content field");
}

}  // namespace host
