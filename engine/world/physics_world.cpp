/*
 * Answers rays, overlap tests and capsule sweeps and reports new contacts, over a Bullet collision
 * world that detects but never moves anything. Each collider has one Body, whose Bullet object
 * leads back to it by its user pointer; the callbacks filter by that pointer. Queries that get
 * past their argument checks call Sync first, so poses changed since the last call count. The
 * contact pass compares the pairs touching now with those of the previous pass and tells handlers
 * of the new ones. A collider must be removed before it is destroyed, because its body keeps a raw
 * pointer.
 */
#include "engine/world/physics_world.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/world/transform3d.h"

namespace engine::world {

namespace {

// Rays and sweeps stop this far out; "infinite" queries use it.
constexpr float kFarthest = 100000;

btVector3 ToBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
glm::vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// Bullet's constructor takes w last, while glm's takes it first.
btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

Collider* ColliderOf(const btCollisionObject* object) {
    return object ? static_cast<Collider*>(object->getUserPointer()) : nullptr;
}

bool Accepts(const btCollisionObject* object, int layerMask, bool triggers, const Collider* ignore) {
    Collider* c = ColliderOf(object);
    return c && c != ignore && c->InLayers(layerMask) && (triggers || !c->isTrigger);
}

// The Bullet shape of a collider shape at a scale. Capsules are the cylinder between two caps.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s, glm::vec3 scale) {
    glm::vec3 a = glm::abs(scale);
    switch (s.kind) {
        case ColliderShape::Kind::Sphere:
            // A Bullet sphere stays round, so the largest axis wins: radius 0.5 at scale (1, 3, 2)
            // becomes 1.5.
            return std::make_unique<btSphereShape>(s.radius * std::max({a.x, a.y, a.z}));
        case ColliderShape::Kind::Capsule: {
            float r = s.radius * std::max(a.x, a.z);
            // Bullet's height leaves out the caps. Height 2 and radius 0.5 at scale 1 give 2 - 1 =
            // 1; at scale (3, 1, 1) the radius is 1.5 and 2 - 3 is clamped to 0, leaving a sphere.
            float h = std::max(0.f, s.height * a.y - 2 * r);
            return std::make_unique<btCapsuleShape>(r, h);
        }
        case ColliderShape::Kind::Box:
        default:
            return std::make_unique<btBoxShape>(ToBt(glm::max(s.halfExtents * a, glm::vec3(0.001f))));
    }
}

bool SameShape(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && a.halfExtents == b.halfExtents && a.radius == b.radius && a.height == b.height &&
           a.center == b.center;
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, int mask, bool triggers, const Collider* ignore)
        : ClosestRayResultCallback(from, to), mask_(mask), triggers_(triggers), ignore_(ignore) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(static_cast<btCollisionObject*>(proxy->m_clientObject), mask_, triggers_, ignore_);
    }
    int mask_;
    bool triggers_;
    const Collider* ignore_;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(int mask, bool triggers, const Collider* ignore) : mask_(mask), triggers_(triggers), ignore_(ignore) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(static_cast<btCollisionObject*>(proxy->m_clientObject), mask_, triggers_, ignore_);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet can report points that still have a gap; those are no overlap. A distance of
        // exactly 0 counts as a hit but adds no push.
        if (point.getDistance() > 0) return 0;
        hit = true;
        // The normal points from the second object to the first: out of the other collider when the
        // probe is the first.
        glm::vec3 normal = FromBt(point.m_normalWorldOnB);
        if (a->getCollisionObject() != probe) normal = -normal;
        float depth = -point.getDistance();
        // Only the deepest point sets the push: depths 0.02 and 0.05 give a move of 0.05 along the
        // second point's normal, not a sum.
        if (depth > deepest) {
            deepest = depth;
            push = normal * depth;
        }
        return 0;
    }
    int mask_;
    bool triggers_;
    const Collider* ignore_;
    const btCollisionObject* probe = nullptr;
    bool hit = false;
    float deepest = 0;
    glm::vec3 push{0};
};

// The nearest surface ahead; surfaces the shape is moving away from or along are not hits, so a
// capsule resting on the ground can slide and lift off it.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const Collider* ignore)
        : ClosestConvexResultCallback(from, to), direction_((to - from).normalized()), ignore_(ignore) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(static_cast<btCollisionObject*>(proxy->m_clientObject), kAllLayers, false, ignore_);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // Moving along a floor gives a dot product of 0 and is skipped; falling straight onto it
        // gives -1 and is kept. Skipping the base call leaves the closest fraction as it was, so a
        // farther surface can still be found.
        if (normal.dot(direction_) > -1e-4f) return 1;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    btVector3 direction_;
    const Collider* ignore_;
};

}  // namespace

struct PhysicsWorld::Impl {
    // Held by pointer so that its address stays fixed: the Bullet world keeps a raw pointer to
    // `object`, and `object` keeps one to `btShape`. The shape, scale, position and rotation are
    // those last handed to Bullet, kept to spot changes.
    struct Body {
        Collider* collider = nullptr;
        ColliderShape shape;
        glm::vec3 scale{1};
        std::unique_ptr<btCollisionShape> btShape;
        btCollisionObject object;
        glm::vec3 position{0};
        glm::quat rotation{1, 0, 0, 0};
    };

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    std::unordered_map<const Collider*, std::unique_ptr<Body>> bodies;
    std::set<std::pair<uint64_t, uint64_t>> touching;

    // Does Bullet work only for what changed. A missing btShape marks a new body and forces the
    // whole path.
    void Place(Body& body) {
        Transform3D t(body.collider->transform());
        ColliderShape shape = body.collider->shape();
        glm::vec3 scale = t.lossyScale();
        bool reshaped = !body.btShape || !SameShape(shape, body.shape) || scale != body.scale;
        if (reshaped) {
            body.shape = shape;
            body.scale = scale;
            body.btShape = MakeShape(shape, scale);
            body.object.setCollisionShape(body.btShape.get());
        }
        glm::vec3 position = t.TransformPoint(shape.center);
        glm::quat rotation = t.rotation();
        // A reshaped body goes on even at an unchanged pose, because its bounding box has to be
        // computed again.
        if (!reshaped && position == body.position && rotation == body.rotation) return;
        body.position = position;
        body.rotation = rotation;
        body.object.setWorldTransform(btTransform(ToBt(rotation), ToBt(position)));
        if (body.object.getBroadphaseHandle()) world.updateSingleAabb(&body.object);
    }
};

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: colliders leave it from their destructors, also while the process exits.
    static PhysicsWorld* instance = [] {
        auto* w = new PhysicsWorld();
        Runtime::Get().AddFrameHook(FrameStage::Input, [w] { w->DispatchContacts(); });
        Runtime::Get().AddResetHook([w] { w->Clear(); });
        return w;
    }();
    return *instance;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

// Clear runs while the Bullet world still exists. Left to member destruction, the bodies would go
// first and the world would hold dangling pointers.
PhysicsWorld::~PhysicsWorld() { Clear(); }

void PhysicsWorld::Add(Collider* collider) {
    if (impl_->bodies.count(collider)) return;
    auto body = std::make_unique<Impl::Body>();
    body->collider = collider;
    body->object.setUserPointer(collider);
    // Placing comes first because addCollisionObject reads the shape and transform to compute the
    // first bounding box; Place skips its own box update while there is no broadphase handle.
    impl_->Place(*body);
    impl_->world.addCollisionObject(&body->object);
    impl_->bodies.emplace(collider, std::move(body));
}

// A collider that was never added, or went with Clear, is ignored. Its pairs stay in `touching`
// until the next contact pass, so one taken out and put back between two passes does not begin its
// contacts again.
void PhysicsWorld::Remove(Collider* collider) {
    auto it = impl_->bodies.find(collider);
    if (it == impl_->bodies.end()) return;
    impl_->world.removeCollisionObject(&it->second->object);
    impl_->bodies.erase(it);
}

void PhysicsWorld::Clear() {
    for (auto& [collider, body] : impl_->bodies) impl_->world.removeCollisionObject(&body->object);
    impl_->bodies.clear();
    impl_->touching.clear();
}

void PhysicsWorld::Sync() {
    for (auto& [collider, body] : impl_->bodies) impl_->Place(*body);
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers, const Collider* ignore) {
    float length = std::min(maxDistance, kFarthest);
    // Written as a negation so that NaN is refused along with 0 and negative lengths. `hit` is
    // left untouched whenever the result is false.
    if (!(length > 0)) return false;
    Sync();
    btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + glm::normalize(ray.direction) * length);
    RayCallback callback(from, to, layerMask, triggers == QueryTriggerInteraction::Collide, ignore);
    impl_->world.rayTest(from, to, callback);
    if (!callback.hasHit()) return false;
    hit.point = FromBt(callback.m_hitPointWorld);
    hit.normal = glm::normalize(FromBt(callback.m_hitNormalWorld));
    hit.distance = callback.m_closestHitFraction * length;
    hit.collider = ColliderOf(callback.m_collisionObject);
    return true;
}

bool PhysicsWorld::CheckSphere(glm::vec3 center, float radius, int layerMask, QueryTriggerInteraction triggers) {
    if (!(radius > 0)) return false;
    Sync();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback callback(layerMask, triggers == QueryTriggerInteraction::Collide, nullptr);
    callback.probe = &probe;
    impl_->world.contactTest(&probe, callback);
    return callback.hit;
}

std::optional<SweepHit> PhysicsWorld::SweepCapsule(const CapsulePose& capsule, glm::vec3 motion,
                                                   const Collider* ignore) {
    float length = glm::length(motion);
    if (length < 1e-6f) return std::nullopt;
    Sync();
    // `height` runs from tip to tip, so both caps come off: 1.8 with radius 0.3 leaves 1.2. The
    // identity rotations below keep the capsule upright.
    btCapsuleShape shape(capsule.radius, std::max(0.f, capsule.height - 2 * capsule.radius));
    btTransform from(btQuaternion::getIdentity(), ToBt(capsule.center));
    btTransform to(btQuaternion::getIdentity(), ToBt(capsule.center + motion));
    SweepCallback callback(from.getOrigin(), to.getOrigin(), ignore);
    impl_->world.convexSweepTest(&shape, from, to, callback);
    if (!callback.hasHit()) return std::nullopt;
    SweepHit hit;
    hit.distance = callback.m_closestHitFraction * length;
    hit.normal = glm::normalize(FromBt(callback.m_hitNormalWorld));
    hit.point = FromBt(callback.m_hitPointWorld);
    hit.collider = ColliderOf(callback.m_hitCollisionObject);
    return hit;
}

glm::vec3 PhysicsWorld::Depenetration(const CapsulePose& capsule, const Collider* ignore) {
    Sync();
    btCapsuleShape shape(capsule.radius, std::max(0.f, capsule.height - 2 * capsule.radius));
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(capsule.center)));
    OverlapCallback callback(kAllLayers, false, ignore);
    callback.probe = &probe;
    impl_->world.contactTest(&probe, callback);
    return callback.push;
}

void PhysicsWorld::DispatchContacts() {
    if (impl_->bodies.empty()) {
        impl_->touching.clear();
        return;
    }
    Sync();
    // Fills the manifolds read below, so it has to follow Sync.
    impl_->world.performDiscreteCollisionDetection();
    struct Began {
        // Refs rather than plain pointers, since a handler told earlier may destroy a collider
        // still waiting in the list.
        Ref<Collider> a, b;
        glm::vec3 point;
    };
    std::set<std::pair<uint64_t, uint64_t>> now;
    std::vector<Began> began;
    btDispatcher& dispatcher = impl_->dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        Collider* a = ColliderOf(manifold->getBody0());
        Collider* b = ColliderOf(manifold->getBody1());
        if (!a || !b) continue;
        const btManifoldPoint* touch = nullptr;
        // A manifold may hold points that are still apart. The last one at distance 0 or less
        // gives the contact point; with none, the pair does not count as touching.
        for (int p = 0; p < manifold->getNumContacts(); ++p)
            if (manifold->getContactPoint(p).getDistance() <= 0) touch = &manifold->getContactPoint(p);
        if (!touch) continue;
        uint64_t idA = a->GetInstanceID(), idB = b->GetInstanceID();
        // Sorted so that the pair is the same whichever body comes first: IDs 9 and 4 give {4, 9}
        // either way.
        std::pair<uint64_t, uint64_t> key{std::min(idA, idB), std::max(idA, idB)};
        now.insert(key);
        if (!impl_->touching.count(key)) began.push_back({a, b, FromBt(touch->getPositionWorldOnB())});
    }
    // Stored before any handler runs, so a Clear from within a handler is not undone. Pairs that
    // parted drop out here and can begin again later.
    impl_->touching = std::move(now);

    auto tell = [](Collider* self, Collider* other, glm::vec3 point) {
        // Handlers are collected first, because a callback may add or remove components and upset
        // a loop over the live list.
        std::vector<Ref<Component>> handlers;
        for (auto& c : self->gameObject()->components())
            if (c->isActiveAndEnabled() && dynamic_cast<IContactHandler*>(c.get())) handlers.emplace_back(c.get());
        for (const Ref<Component>& ref : handlers) {
            Component* c = ref.get();
            // Checked again at its turn: an earlier handler may have destroyed or disabled it.
            if (!c || !c->isActiveAndEnabled()) continue;
            try {
                dynamic_cast<IContactHandler*>(c)->OnContactBegin({self, other, point});
            } catch (const std::exception& e) {
                Debug::LogError(std::string("contact handler on '") + c->name() + "' threw: " + e.what());
            }
        }
    };
    for (const Began& contact : began) {
        if (contact.a && contact.b) tell(contact.a.get(), contact.b.get(), contact.point);
        // Both sides are told, each with its own collider first. The refs are tested again because
        // the first side's handlers may have destroyed either collider.
        if (contact.a && contact.b) tell(contact.b.get(), contact.a.get(), contact.point);
    }
}

namespace Physics {

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().Raycast(ray, hit, maxDistance, layerMask, triggers);
}

bool CheckSphere(glm::vec3 center, float radius, int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().CheckSphere(center, radius, layerMask, triggers);
}

}  // namespace Physics

}  // namespace engine::world
