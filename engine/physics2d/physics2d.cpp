#include "engine/physics2d/physics2d.h"

#include <algorithm>
#include <mutex>

#include "engine/core/class_registry.h"
#include "engine/core/run.h"
#include "engine/physics2d/collider2d.h"

namespace escape {

namespace {

bool Takes(const Collider2D* c, int layerMask) {
    if (!c || !c->IsActiveAndEnabled()) return false;
    return (layerMask & (1 << c->Owner()->Layer())) != 0;
}

// Calls `fn` on every enabled component of the object, on a snapshot so that
// components added or removed by a call do not disturb the walk.
}  // namespace

Physics2D::Physics2D() {
    hookId_ = RunContext::Current().Frames().AddPhaseHook(FramePhase::Triggers, [this] { UpdateContacts(); });
}

Physics2D::~Physics2D() = default;  // the run's hooks go with the run

Physics2D& Physics2D::Current() { return RunContext::Current().Service<Physics2D>(); }

void Physics2D::Register(Collider2D* collider) { colliders_.Add(collider); }

void Physics2D::Unregister(Collider2D* collider) {
    colliders_.Remove(collider);
    // The objects it touched are told at once; the collider itself is going away.
    std::vector<Contact> ended;
    for (auto it = contacts_.begin(); it != contacts_.end();) {
        if (it->a.Get() == collider || it->b.Get() == collider) {
            ended.push_back(*it);
            it = contacts_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& c : ended) {
        Collider2D* other = c.a.Get() == collider ? c.b.Get() : c.a.Get();
        if (!other) continue;
        ForEachComponent(other->Owner(), [collider](Component& comp) { comp.OnTriggerExit2D(*collider); });
    }
}

size_t Physics2D::OverlapPointNonAlloc(Vec2 world, std::vector<Collider2D*>& out, int layerMask) const {
    out.clear();
    for (auto& r : colliders_) {
        Collider2D* c = r.Get();
        if (Takes(c, layerMask) && c->OverlapPoint(world)) out.push_back(c);
    }
    return out.size();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 world, int layerMask) const {
    std::vector<Collider2D*> out;
    OverlapPointNonAlloc(world, out, layerMask);
    return out;
}

Collider2D* Physics2D::OverlapPoint(Vec2 world, int layerMask) const {
    for (auto& r : colliders_) {
        Collider2D* c = r.Get();
        if (Takes(c, layerMask) && c->OverlapPoint(world)) return c;
    }
    return nullptr;
}

template <class Fn>
void Physics2D::ForEachComponent(SceneObject* object, Fn fn) {
    // A snapshot (one list per nesting depth, kept for the next frame), so
    // components added or removed by a call do not disturb the walk.
    if (!object || object->IsDestroyRequested()) return;
    const size_t depth = snapshotDepth_++;
    if (depth == snapshots_.size()) snapshots_.emplace_back();
    snapshots_[depth].clear();
    for (auto& c : object->Components()) snapshots_[depth].emplace_back(c.get());
    // By index: a nested walk may add a list and move this one.
    for (size_t i = 0; i < snapshots_[depth].size(); ++i) {
        Component* c = snapshots_[depth][i].Get();
        if (c && !c->IsDestroyRequested() && c->IsActiveAndEnabled()) fn(*c);
    }
    snapshots_[depth].clear();
    --snapshotDepth_;
}

void Physics2D::UpdateContacts() {
    colliders_.Prune();
    live_.clear();
    for (auto& r : colliders_) {
        if (Takes(r.Get(), -1)) live_.push_back(r.Get());
    }
    // Pairs are keyed by instance ids (smaller first), so the order of calls
    // does not depend on addresses.
    now_.clear();
    for (size_t i = 0; i < live_.size(); ++i) {
        for (size_t j = i + 1; j < live_.size(); ++j) {
            Collider2D* a = live_[i];
            Collider2D* b = live_[j];
            if (a->Owner() == b->Owner() || (!a->isTrigger && !b->isTrigger)) continue;
            if (!CollidersOverlap(*a, *b)) continue;
            if (a->InstanceId() > b->InstanceId()) std::swap(a, b);
            now_.push_back(Contact{Ref<Collider2D>(a), Ref<Collider2D>(b), a->InstanceId(), b->InstanceId()});
        }
    }
    std::sort(now_.begin(), now_.end());
    entered_.clear();
    stayed_.clear();
    exited_.clear();
    // Both lists are sorted by the pair of ids: one walk tells the three kinds apart.
    size_t i = 0, j = 0;
    while (i < now_.size() || j < contacts_.size()) {
        if (j == contacts_.size() || (i < now_.size() && now_[i] < contacts_[j])) {
            entered_.push_back(now_[i++]);
        } else if (i == now_.size() || contacts_[j] < now_[i]) {
            exited_.push_back(contacts_[j++]);
        } else {
            stayed_.push_back(now_[i++]);
            ++j;
        }
    }
    contacts_.swap(now_);

    auto call = [this](const Contact& c, void (Component::*fn)(Component&)) {
        // Either side may be destroyed by an earlier call of this pass.
        if (Collider2D* a = c.a.Get(); a && c.b) {
            Collider2D* b = c.b.Get();
            ForEachComponent(a->Owner(), [&](Component& comp) { if (c.b) (comp.*fn)(*b); });
        }
        if (Collider2D* b = c.b.Get(); b && c.a) {
            Collider2D* a = c.a.Get();
            ForEachComponent(b->Owner(), [&](Component& comp) { if (c.a) (comp.*fn)(*a); });
        }
    };
    for (auto& c : exited_) call(c, &Component::OnTriggerExit2D);
    for (auto& c : entered_) call(c, &Component::OnTriggerEnter2D);
    for (auto& c : stayed_) call(c, &Component::OnTriggerStay2D);
}

void RegisterPhysics2DTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        auto& r = ClassRegistry::Global();
        r.Register<Collider2D>("Collider2D")
            .Abstract()
            .Field("isTrigger", &Collider2D::isTrigger)
            .Field("offset", &Collider2D::offset);
        r.Register<BoxCollider2D>("BoxCollider2D").Base<Collider2D>().Field("size", &BoxCollider2D::size);
        r.Register<CircleCollider2D>("CircleCollider2D").Base<Collider2D>().Field("radius", &CircleCollider2D::radius);
    });
}

}  // namespace escape
