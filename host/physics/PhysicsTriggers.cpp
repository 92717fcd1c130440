// Trigger contacts found after a step, and the notifications of those that began.
#include "host/physics/PhysicsWorldImpl.h"

#include <algorithm>

#include "host/core/Object.h"

namespace host {

// The index is a contact's child index, which picks the collider within a body's compound. Bullet
// gives -1 for a shape that isn't a compound, so an index out of range falls back to the first
// collider.
Collider* PhysicsWorld::Impl::ColliderAt(const PhysicsEntry& e, int index) const {
    if (e.colliders.empty()) return nullptr;
    if (index >= 0 && std::size_t(index) < e.colliders.size()) return e.colliders[std::size_t(index)];
    return e.colliders.front();
}

void PhysicsWorld::Impl::FindTriggerContacts() {
    touching.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const PhysicsEntry* e0 = EntryOf(m->getBody0());
        const PhysicsEntry* e1 = EntryOf(m->getBody1());
        if (!e0 || !e1 || (!e0->hasTrigger && !e1->hasTrigger)) continue;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // Bullet also keeps points that are near but still apart; a positive distance is a
            // gap, not a touch.
            if (pt.getDistance() > 0) continue;
            Collider* a = ColliderAt(*e0, pt.m_index0);
            Collider* b = ColliderAt(*e1, pt.m_index1);
            if (!a || !b || a == b || (!a->isTrigger() && !b->isTrigger())) continue;
            // Ordering by serial gives a pair the same key whichever body Bullet lists first; the
            // duplicate removal and the comparison with the last step rely on it.
            if (a->Serial() > b->Serial()) std::swap(a, b);
            touching.push_back({a->Serial(), b->Serial(), a, b});
        }
    }
    std::sort(touching.begin(), touching.end());
    touching.erase(std::unique(touching.begin(), touching.end()), touching.end());
    events.clear();
    auto old = previousTouching.begin();
    // Both lists are sorted, so one walk finds the new pairs. With (1,4) and (2,3) before and
    // (2,3) and (2,5) now, (1,4) is passed over, (2,3) matches and only (2,5) becomes an event.
    for (const TriggerPair& p : touching) {
        while (old != previousTouching.end() && *old < p) ++old;
        if (old != previousTouching.end() && *old == p) continue;
        events.push_back({Ref<Collider>(p.a), Ref<Collider>(p.b)});
    }
    previousTouching.swap(touching);
}

// A collider that may still take part in a notification: in the world, and its object not
// on its way out (a fire ball destroyed by its first contact touches nothing more).
Collider* PhysicsWorld::Impl::Present(const Ref<Collider>& ref) {
    Collider* c = ref.Get();
    return c && c->entry && !c->gameObject().IsDestroying() ? c : nullptr;
}

void PhysicsWorld::Impl::Notify(const Ref<Collider>& self, const Ref<Collider>& other) {
    Collider* s = Present(self);
    if (!s || !Present(other)) return;
    receivers.clear();
    // Handlers may add or remove components, so the loop runs over a copy of weak references.
    for (const auto& c : s->gameObject().Components()) receivers.emplace_back(c.get());
    for (const Ref<Component>& r : receivers) {
        Component* c = r.Get();
        if (!c) continue;
        if (!Present(self)) break;
        Collider* o = Present(other);
        if (!o) break;
        c->OnTriggerEnter(*o);
    }
    receivers.clear();
}

void PhysicsWorld::Impl::DispatchTriggers() {
    for (std::size_t i = 0; i < events.size(); ++i) {
        Ref<Collider> a = events[i].a, b = events[i].b;
        if (!Present(a) || !Present(b)) continue;
        // The trigger's own object hears first.
        if (!a->isTrigger()) std::swap(a, b);
        // If both are triggers, the one with the lower serial hears first.
        Notify(a, b);
        Notify(b, a);
    }
    events.clear();
}

// A forgotten pair that still touches at the next search counts as newly begun. Erasing keeps the
// list sorted, as the walk there needs.
void PhysicsWorld::Impl::ForgetPairs(const Collider& c) {
    const std::uint64_t s = c.Serial();
    std::erase_if(previousTouching, [s](const TriggerPair& p) { return p.low == s || p.high == s; });
}

}  // namespace host
