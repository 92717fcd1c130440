#include "host/ui/UiElement.h"

#include <algorithm>
#include <cstdint>

#include "host/core/Host.h"
#include "host/core/Object.h"
#include "host/core/Trace.h"
#include "host/ui/RectTransform.h"

namespace host {

namespace {

std::vector<UiElement*>& Shown() {
    static std::vector<UiElement*> shown;
    return shown;
}

// The objects of a panel being shown or hidden right now. The panel reports itself and notes
// the objects inside that its change takes along; those stay quiet when their turn comes.
struct Cascade {
    std::int64_t frame = -1;
    std::vector<Ref<Object>> objects;

    bool Take(const Object& o, std::int64_t now) {
        if (frame != now) {
            objects.clear();
            frame = now;
        }
        auto it = std::find_if(objects.begin(), objects.end(), [&](const Ref<Object>& r) { return r.Get() == &o; });
        if (it == objects.end()) return false;
        objects.erase(it);
        return true;
    }
};
Cascade showing, hiding;

HOST_RESET_AT_RUN_END([] {
    Shown().clear();
    showing = {};
    hiding = {};
});

bool HasElement(const Object& o, bool shownOnly, const UiElement* except) {
    for (auto& c : o.Components())
        if (auto* e = dynamic_cast<const UiElement*>(c.get()); e && e != except && (!shownOnly || e->shown()))
            return true;
    return false;
}

// Objects under `o` whose controls change with it: on show, those active under it that will
// come on; on hide, those on screen now.
void Expect(Cascade& cascade, const Object& o, bool show) {
    for (Transform* child : o.transform().Children()) {
        Object& c = child->gameObject();
        if (!c.activeSelf()) continue;
        if (show ? (HasElement(c, false, nullptr) && !HasElement(c, true, nullptr)) : HasElement(c, true, nullptr))
            cascade.objects.emplace_back(&c);
        Expect(cascade, c, show);
    }
}

void Report(const Object& o, const char* op) {
    if (auto* t = Trace::Recording()) t->Emit("ui", {{"op", op}, {"object", o.Path()}});
}

}  // namespace

UiElement::~UiElement() {
    auto& shown = Shown();
    shown.erase(std::remove(shown.begin(), shown.end(), this), shown.end());
}

const std::vector<UiElement*>& UiElement::ShownElements() { return Shown(); }

void UiElement::OnEnable() {
    if (isShown) return;
    const Object& o = gameObject();
    const bool objectWasShown = HasElement(o, true, this);
    isShown = true;
    Shown().push_back(this);
    if (objectWasShown) return;
    const std::int64_t now = host().Clocks().frameCount;
    if (showing.Take(o, now)) return;
    Report(o, "show");
    Expect(showing, o, true);
}

void UiElement::OnDisable() {
    if (!isShown) return;
    isShown = false;
    auto& shown = Shown();
    shown.erase(std::remove(shown.begin(), shown.end(), this), shown.end());
    const Object& o = gameObject();
    if (HasElement(o, true, this)) return;
    const std::int64_t now = host().Clocks().frameCount;
    if (hiding.Take(o, now)) return;
    Expect(hiding, o, false);
    Report(o, "hide");
}

Rect UiElement::ScreenRect() const { return RectTransform::RectOf(gameObject()); }

}  // namespace host
