// Components the template tests bind, and a fixture pointing resources at tests/fixtures.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/data/registry.h"
#include "engine/data/resources.h"
#include "engine/testing/harness.h"

namespace engine::templates_test {

enum class Mode { A, B, C };

// Every kind of field a template can set; records its lifecycle in Journal().
class FieldProbe : public Component {
public:
    COMPONENT_TYPE(FieldProbe)

    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    Vector2 offset;
    Vector3 point;
    Color tint;
    Mode mode = Mode::A;
    std::vector<int> ids;
    std::vector<float> weights;
    std::vector<std::string> words;
    std::vector<Color> palette;
    std::vector<Vector2> points;
    Ref<GameObject> target;
    Ref<FieldProbe> other;
    std::vector<Ref<FieldProbe>> others;
    Event<> onClick;
    Event<int> onValue;

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
};

// Target for events bound by templates. Each method leaves a trace that a test can count or
// compare, and only note can be set from a template, since Bind offers nothing else.
class Receiver : public Component {
public:
    COMPONENT_TYPE(Receiver)

    std::string note;
    int hits = 0;
    std::vector<int> taken;
    std::vector<std::string> names;

    void Bind(Fields& f) override { f.Field("note", note); }
    void Hit() { ++hits; }
    void Take(int v) { taken.push_back(v); }
    void Named(std::string s) { names.push_back(std::move(s)); }
};

// "Awake:<object>:target=<name or null>", "Start:<object>".
std::vector<std::string>& Journal();

// Goes from the assets folder to its sibling, so /repo/assets gives /repo/tests/fixtures. The
// macro must not end in a slash: parent_path would then strip only the slash.
inline std::filesystem::path FixtureRoot() {
    return std::filesystem::path(TRIO_ASSETS_DIR).parent_path() / "tests" / "fixtures";
}

class TemplatesTest : public ::testing::Test {
protected:
    // The root must be set before a test loads a prefab, and the journal still holds the entries
    // of the test before.
    void SetUp() override {
        Resources::SetRoot(FixtureRoot());
        Journal().clear();
    }
    // A member, so each test gets a fresh harness, built before SetUp runs.
    testing::Harness h;
};

}  // namespace engine::templates_test
