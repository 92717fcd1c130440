/*
 * Resolves a clip's curves to component fields and moves those fields through time. Start does the
 * lookup by name once and keeps direct field pointers; Sample then writes through them. Advance
 * writes the pose before it runs the events that were passed, so an event sees the object already
 * moved. Events can call back into Start or Stop, and the generation counter is how a running step
 * notices.
 */
#include "host/render/ClipPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/core/FieldJson.h"
#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/math/Math.h"

namespace host {

namespace {

// The named properties: the field each writes and where its floats start.
struct PropertyField {
    const char* property;
    const char* field;
    std::size_t offset;
};
// Alpha shares the color field but starts at its fourth float, so an alpha curve leaves red, green
// and blue alone.
constexpr PropertyField Properties[] = {
    {"position", "localPosition", 0}, {"rotation", "localRotation", 0}, {"scale", "localScale", 0},
    {"color", "color", 0},            {"alpha", "color", 3},            {"anchoredPosition", "anchoredPosition", 0},
    {"fillAmount", "fillAmount", 0},
};

// How many floats a field of this kind holds; 0 when a curve cannot drive it.
std::size_t FloatsOf(FieldKind kind) {
    switch (kind) {
        case FieldKind::Float: return 1;
        case FieldKind::Vector2: return 2;
        case FieldKind::Vector3: return 3;
        case FieldKind::Vector4:
        case FieldKind::Color: return 4;
        case FieldKind::Rotation: return 3;  // Euler degrees
        default: return 0;
    }
}

const FieldRef* FieldNamed(const FieldCollector& fields, std::string_view name) {
    for (const auto& nf : fields.fields)
        if (nf.name == name) return &nf.field;
    return nullptr;
}

}  // namespace

// Fills `out` only on success; each failure logs a warning and returns false, and Start then drops
// the curve.
bool ClipPlayer::Bind(Object& rootObject, const AnimationCurve& curve, Binding& out) {
    const std::string what = clip->Name() + ": the curve of " + curve.property + " on \"" + curve.path + "\"";
    Transform* at = curve.path.empty() ? &rootObject.transform() : rootObject.transform().Find(curve.path);
    if (!at) {
        Log::Warning(what + " leads to no object below " + rootObject.Path() + "; it is left out");
        return false;
    }
    Object& object = at->gameObject();
    std::string componentName = curve.component, fieldName;
    std::size_t offset = 0;
    // The first dot splits the property: "Camera.fieldOfView" gives component "Camera" and field
    // "fieldOfView". This replaces any component the curve names separately.
    if (const auto dot = curve.property.find('.'); dot != std::string::npos) {
        componentName = curve.property.substr(0, dot);
        fieldName = curve.property.substr(dot + 1);
    } else {
        for (const auto& p : Properties)
            if (curve.property == p.property) {
                fieldName = p.field;
                offset = p.offset;
            }
        if (curve.property == "position" || curve.property == "rotation" || curve.property == "scale")
            componentName = "Transform";
    }
    // The named component, else the first on the object that has the field.
    for (const auto& c : object.Components()) {
        // An empty name matches any component, so the field name alone decides.
        if (!componentName.empty() && componentName != c->TypeName()) continue;
        FieldCollector fields;
        c->Fields(fields);
        const FieldRef* f = FieldNamed(fields, fieldName);
        if (!f) continue;
        const std::size_t floats = FloatsOf(f->kind);
        // Keeps Sample from writing past the field. Alpha on a Color needs 3 + 1 = 4 floats and
        // fits; three values on a Vector2 do not. The first component that has the field settles
        // the matter, even if it does not fit.
        if (floats == 0 || offset + curve.Channels() > floats) {
            Log::Warning(what + ": " + c->TypeName() + "." + fieldName + " cannot take " +
                         std::to_string(curve.Channels()) + " numbers; it is left out");
            return false;
        }
        // Points into the clip's own curve list, so that list must stay unchanged while the clip
        // is bound.
        out.curve = &curve;
        out.target = c.get();
        out.field = *f;
        out.offset = offset;
        out.euler = f->kind == FieldKind::Rotation;
        return true;
    }
    Log::Warning(what + ": " + object.Path() + " has no " + (componentName.empty() ? "component" : componentName) +
                 " with a field \"" + fieldName + "\"; it is left out");
    return false;
}

void ClipPlayer::Start(Object& rootObject, std::shared_ptr<AnimationClip> next) {
    // Raised first, so that a RunEvents call further up the stack stops after the event that led
    // here.
    ++generation;
    root = &rootObject;
    clip = std::move(next);
    bindings.clear();
    time = 0;
    ended = false;
    if (!clip) return;
    bindings.reserve(clip->curves.size());
    for (const auto& curve : clip->curves) {
        Binding b{&curve};
        // A curve without keys has no value to give, and Evaluate would read its first key.
        if (!curve.keys.empty() && Bind(rootObject, curve, b)) bindings.push_back(b);
    }
    Sample(0);
    // Advance leaves out the time it starts from, so events at 0 have to run here.
    RunEvents(0, 0, true);
}

void ClipPlayer::Stop() {
    ++generation;
    clip = nullptr;
    bindings.clear();
    time = 0;
    ended = true;
}

void ClipPlayer::Sample(float at) {
    float values[4];
    for (auto& b : bindings) {
        // The field pointer lies inside the component, so it may only be used while the component
        // still exists.
        Component* c = b.target.Get();
        if (!c) continue;  // gone while the clip plays
        b.curve->Evaluate(at, values);
        if (b.euler) {
            *static_cast<Quaternion*>(b.field.ptr) = math::Euler(values[0], values[1], values[2]);
        } else {
            // Float, vectors and colours are runs of floats.
            std::memcpy(static_cast<float*>(b.field.ptr) + b.offset, values, b.curve->Channels() * sizeof(float));
        }
        // Lets the component correct what was written, as Camera does when it clamps its field of
        // view.
        c->OnValidate();
    }
}

bool ClipPlayer::RunEvents(double from, double to, bool fromIncluded) {
    const unsigned mine = generation;
    const auto playing = clip;  // an event may replace the clip: keep this one alive meanwhile
    for (const auto& e : playing->events) {
        // Leaving out `from` makes an event on a step's edge run once: with steps 0 to 0.25 and
        // 0.25 to 0.5, an event at 0.25 belongs to the first.
        if (e.time < from || e.time > to || (!fromIncluded && e.time == from)) continue;
        // Looked up anew for each event, since an earlier one may have destroyed the object.
        Object* owner = root.Get();
        if (!owner) return false;
        Transform* at = e.path.empty() ? &owner->transform() : owner->transform().Find(e.path);
        if (!at) {
            Log::Error(e.origin + ": \"" + e.path + "\" leads to no object below " + owner->Path());
            continue;
        }
        InvokeOperation(at->gameObject(), e.component, e.op, e.argument, e.origin);
        if (generation != mine) return false;
    }
    return true;
}

bool ClipPlayer::Advance(double seconds) {
    if (!Playing() || !root) return false;
    const double length = clip->length;
    const double from = time;
    const double to = time + std::max(0.0, seconds);
    // The length test keeps fmod from dividing by zero. Negative seconds count as 0, so time does
    // not run backwards.
    if (clip->wrapMode == WrapMode::Loop && length > 0 && to >= length) {
        // Past the end: the rest of this lap's events, then the next lap's up to where it is now.
        // A step longer than a whole lap runs each event once.
        time = std::fmod(to - length, length);
        // With length 1, time 0.9 and a step of 0.3, `to` is 1.2 and the new time 0.2. Events in
        // (0.9, 1] run first, then those in [0, 0.2], all with the pose at 0.2 in place.
        Sample(static_cast<float>(time));
        // The second part is skipped when an event replaced the clip, as `time` and the events
        // would then belong to another one.
        if (RunEvents(from, length, false)) RunEvents(0, time, true);
        return Playing();
    }
    // Set before the events run: one at the very end may start a new clip, which resets the flag,
    // and the result then tells that the new clip plays.
    if (clip->wrapMode != WrapMode::Loop && to >= length) ended = true;
    time = ended ? length : to;
    Sample(static_cast<float>(time));
    RunEvents(from, time, false);
    return Playing();
}

}  // namespace host
