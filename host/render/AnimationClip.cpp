/*
 * Interpolates keyed curves and turns loaded clip content into a form that can be played. Check
 * reports what is wrong by its place in the content and empties the curves it rejects. OnLoaded
 * relies on that: it removes curves without keys, puts the events in time order and prepares their
 * arguments and labels. Evaluate does no checking of its own and depends on the key order and
 * equal key sizes that Check enforces.
 */
#include "host/render/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "host/core/ComponentRegistry.h"

namespace host {

HOST_REGISTER_ASSET(AnimationClip);

// Needs at least one key, and room in `out` for Channels() floats. Element 0 of a key is its time,
// so value i sits at index i + 1.
void AnimationCurve::Evaluate(float time, float* out) const {
    const std::size_t n = Channels();
    // The first key later than `time`.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const std::vector<float>& key) { return t < key[0]; });
    // `begin` means the time is before the first key, `end` that it is at or after the last one.
    // Neither has two keys to blend between.
    if (next == keys.begin() || next == keys.end()) {
        const auto& key = next == keys.begin() ? keys.front() : keys.back();
        std::copy_n(key.begin() + 1, n, out);
        return;
    }
    // Here a[0] <= time < b[0]. Keys [0, 0, -900] and [0.3, 0, 0] at 0.15 give f = 0.5 and the
    // values 0 and -450. Where two keys share a time the later one becomes `a`, which makes a
    // jump.
    const auto& a = *(next - 1);
    const auto& b = *next;
    float f = b[0] > a[0] ? (time - a[0]) / (b[0] - a[0]) : 1.0f;
    // Constant keeps the earlier key's values until the next key's time. Smooth eases at both
    // keys: f = 0.25 becomes 0.15625, while 0 and 1 stay as they are.
    if (interpolation == CurveInterpolation::Constant) f = 0;
    else if (interpolation == CurveInterpolation::Smooth) f = f * f * (3 - 2 * f);
    for (std::size_t i = 0; i < n; ++i) out[i] = a[i + 1] + (b[i + 1] - a[i + 1]) * f;
}

namespace {

// How many values a key of each named property carries; 0 for "Component.field" (any count).
struct PropertyShape {
    const char* name;
    std::size_t minValues, maxValues;
};
constexpr PropertyShape Shapes[] = {
    {"position", 3, 3}, {"rotation", 3, 3}, {"scale", 3, 3},          {"color", 3, 4},
    {"alpha", 1, 1},    {"anchoredPosition", 2, 2}, {"fillAmount", 1, 1},
};

}  // namespace

void AnimationClip::Check(std::vector<std::pair<std::string, std::string>>& problems) {
    // The negated comparison also catches NaN, and isfinite catches infinity.
    if (!(length >= 0) || !std::isfinite(length)) {
        problems.emplace_back("/length", "a clip's length is a number of seconds, 0 or more; 1 is used");
        length = 1;
    }
    for (std::size_t c = 0; c < curves.size(); ++c) {
        AnimationCurve& curve = curves[c];
        const std::string at = "/curves/" + std::to_string(c);
        const PropertyShape* shape = nullptr;
        for (const auto& s : Shapes)
            if (curve.property == s.name) shape = &s;
        if (!shape && curve.property.find('.') == std::string::npos) {
            problems.emplace_back(at + "/property", "unknown property \"" + curve.property +
                                                        "\" (known: position, rotation, scale, color, alpha, anchoredPosition, "
                                                        "fillAmount, or Component.field); the curve is left out");
            // Only the keys are cleared here: erasing the curve would shift the indexes that later
            // problem paths report.
            curve.keys.clear();
            continue;
        }
        // A Component.field curve may carry one to four values, which fits the four-float buffer
        // that ClipPlayer::Sample evaluates into.
        const std::size_t lo = shape ? shape->minValues : 1, hi = shape ? shape->maxValues : 4;
        for (std::size_t k = 0; k < curve.keys.size(); ++k) {
            const auto& key = curve.keys[k];
            const std::string where = at + "/keys/" + std::to_string(k);
            std::string wrong;
            // The size test comes first, so the time tests can read key[0]. A position key holds 4
            // numbers, a color key 4 or 5. Equal neighbouring times pass the order test.
            if (key.size() < lo + 1 || key.size() > hi + 1)
                wrong = "a key of " + curve.property + " is [time" + (lo == 1 && hi == 1 ? ", value" : ", " + std::to_string(lo) +
                        (hi > lo ? " to " + std::to_string(hi) : "") + " values") + "], found " + std::to_string(key.size()) + " numbers";
            else if (key.size() != curve.keys.front().size())
                wrong = "every key of a curve carries as many values as the first";
            else if (k > 0 && key[0] < curve.keys[k - 1][0])
                wrong = "keys are in time order";
            else if (!std::all_of(key.begin(), key.end(), [](float f) { return std::isfinite(f); }))
                wrong = "a key's numbers are finite";
            if (!wrong.empty()) {
                problems.emplace_back(where, wrong + "; the curve is left out");
                // This destroys the vector `key` refers to, so the loop has to end here.
                curve.keys.clear();
                break;
            }
        }
    }
    for (std::size_t e = 0; e < events.size(); ++e) {
        const int arguments = events[e].text.has_value() + events[e].number.has_value() + events[e].whole.has_value() +
                              events[e].flag.has_value();
        if (events[e].op.empty())
            problems.emplace_back("/events/" + std::to_string(e), "an event names its operation (\"op\"); it is left out");
        else if (arguments > 1)
            problems.emplace_back("/events/" + std::to_string(e), "an event takes one argument at most; the first is used");
    }
    // Done after the loop so that the reported event indexes match the content.
    std::erase_if(events, [](const AnimationEvent& e) { return e.op.empty(); });
}

void AnimationClip::OnLoaded() {
    std::erase_if(curves, [](const AnimationCurve& c) { return c.keys.empty(); });
    // A stable sort keeps events with the same time in the order they were written.
    std::stable_sort(events.begin(), events.end(), [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    for (auto& e : events) {
        // The order of these tests decides which argument counts as the first when several are
        // given.
        if (e.text) e.argument = *e.text;
        else if (e.number) e.argument = *e.number;
        else if (e.whole) e.argument = *e.whole;
        else if (e.flag) e.argument = *e.flag;
        e.origin = (AssetPath().empty() ? Name() : AssetPath()) + " event \"" + e.op + "\" at " + std::to_string(e.time) + " s";
    }
}

std::string AnimationClip::Name() const {
    if (!name.empty()) return name;
    return std::filesystem::path(AssetPath()).filename().string();
}

}  // namespace host
