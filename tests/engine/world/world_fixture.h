// A fresh runtime with helpers that build small worlds: solid boxes, ground and a character.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/testing/harness.h"
#include "engine/world/character_controller.h"
#include "engine/world/collider.h"
#include "engine/world/transform3d.h"

namespace glm {
// The operator must live in namespace glm: argument-dependent lookup then finds it when a test
// streams a vec3 into a failure message from another namespace.
inline std::ostream& operator<<(std::ostream& os, const vec3& v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
}  // namespace glm

namespace engine::world {

// Tests derive from this to get a harness and static builders, which create objects in the current
// runtime and return the component a test is likely to adjust.
class WorldTest : public ::testing::Test {
protected:
    // The body of a destructor runs before members are destroyed, so the runtime is reset while
    // the harness still exists.
    ~WorldTest() override { Runtime::Get().Reset(); }

    static GameObject* Place(const std::string& name, glm::vec3 position, glm::vec3 euler = glm::vec3(0)) {
        GameObject* go = GameObject::Create(name);
        // Transform3D is a short-lived wrapper: what is set through it stays on the object's own
        // transform after it goes.
        Transform3D t(go->transform());
        t.SetPosition(position);
        t.SetEulerAngles(euler);
        return go;
    }
    // A solid box of `size` centred at `position`.
    static BoxCollider* Block(const std::string& name, glm::vec3 position, glm::vec3 size,
                              glm::vec3 euler = glm::vec3(0), int layer = 0) {
        GameObject* go = Place(name, position, euler);
        go->layer = layer;
        auto* box = go->AddComponent<BoxCollider>();
        box->size = ToVector3(size);
        return box;
    }
    static PlaneCollider* Ground(float y = 0, int layer = 0) {
        GameObject* go = Place("ground", {0, y, 0});
        go->layer = layer;
        auto* plane = go->AddComponent<PlaneCollider>();
        plane->size = {200, 200};
        return plane;
    }
    // A character 1.8 tall standing with its feet at `feet`.
    static CharacterController* Character(glm::vec3 feet) {
        GameObject* go = Place("character", feet);
        go->layer = 8;
        auto* c = go->AddComponent<CharacterController>();
        c->height = 1.8f;
        c->radius = 0.3f;
        // Half of the 1.8 height puts the bottom of the capsule at 0.9 - 0.9 = 0, so the object's
        // position is where the feet stand.
        c->center = {0, 0.9f, 0};
        c->stepOffset = 0.3f;
        c->skinWidth = 0.02f;
        return c;
    }
    static glm::vec3 PositionOf(const Component* c) { return Transform3D(c->transform()).position(); }

    testing::Harness h;
};

}  // namespace engine::world
