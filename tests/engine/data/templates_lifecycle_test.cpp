/*
 * Checks how object trees built from templates come to life and how they are cloned. The tests
 * build a tree from a prefab or inline JSON, then read the journal that FieldProbe writes in Awake
 * and Start, or look at fields and references in the result. Building an active tree runs Awake at
 * once, while Start waits for the harness to step a frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/component.h"
#include "engine/data/templates.h"
#include "templates_probe.h"

namespace engine::templates_test {
namespace {

using ::testing::UnorderedElementsAre;

TEST_F(TemplatesTest, AwakeRunsForTheWholeBoundTreeBeforeAnyStart) {
    GameObject* panel = Templates::Instantiate("Prefabs/panel");
    ASSERT_NE(panel, nullptr);
    // Refs are already resolved in every Awake; the inactive child has not woken.
    EXPECT_THAT(Journal(), UnorderedElementsAre("Awake:panel:target=title", "Awake:home:target=label"));
    h.Step();
    // Two Awakes plus two Starts. Asserted, because begin() + 2 below needs at least two entries.
    ASSERT_EQ(Journal().size(), 4u);
    EXPECT_THAT(std::vector(Journal().begin() + 2, Journal().end()),
                UnorderedElementsAre("Start:panel", "Start:home"));
}

TEST_F(TemplatesTest, InactiveRootWakesWhenActivated) {
    Json tree = Json::parse(R"({"name": "late", "active": false, "components": [{"type": "FieldProbe"}]})");
    TemplateResult r = Templates::TryInstantiateJson(tree, "Inline");
    ASSERT_NE(r.object, nullptr) << r.error;
    EXPECT_FALSE(r.object->activeSelf());
    EXPECT_TRUE(Journal().empty());
    // Activation runs the held-back Awake at once, without a frame. The JSON sets no target, hence
    // null.
    r.object->SetActive(true);
    EXPECT_THAT(Journal(), UnorderedElementsAre("Awake:late:target=null"));
}

TEST_F(TemplatesTest, CloneRebuildsTheTreeWithItsOwnReferences) {
    GameObject* panel = Templates::Instantiate("Prefabs/panel");
    ASSERT_NE(panel, nullptr);
    panel->name = "renamed";
    panel->GetComponent<FieldProbe>()->count = 99;  // live state is not copied, template data is

    GameObject* copy = Templates::Clone(panel);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, panel);
    // The live name is carried over, although count goes back to the template's 3.
    EXPECT_EQ(copy->name, "renamed");
    auto* p = copy->GetComponent<FieldProbe>();
    EXPECT_EQ(p->count, 3);
    EXPECT_EQ(p->target.get(), copy->Find("title"));
    // The event is bound inside the copy too, so the copy's title takes the hit and the original's
    // stays at 0.
    p->onClick.Invoke();
    EXPECT_EQ(copy->Find("title")->GetComponent<Receiver>()->hits, 1);
    EXPECT_EQ(panel->Find("title")->GetComponent<Receiver>()->hits, 0);
}

TEST_F(TemplatesTest, CloneOfANestedChildKeepsItsOverrides) {
    GameObject* panel = Templates::Instantiate("Prefabs/panel");
    ASSERT_NE(panel, nullptr);
    GameObject* copy = Templates::Clone(panel->Find("home"), panel);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), panel);
    // Cloning only the child must still give it the values that the enclosing template set on it.
    EXPECT_EQ(copy->transform()->anchoredPosition, Vector2(10, 20));
    EXPECT_EQ(copy->Find("label")->GetComponent<Receiver>()->note, "Home");
    EXPECT_EQ(copy->GetComponent<FieldProbe>()->target.get(), copy->Find("label"));
}

TEST_F(TemplatesTest, CloneRefusesObjectsNotMadeFromTemplates) {
    GameObject* plain = GameObject::Create("plain");
    EXPECT_EQ(Templates::Clone(plain), nullptr);
    EXPECT_TRUE(h.Logged("cannot clone 'plain'"));

    GameObject* panel = Templates::Instantiate("Prefabs/panel");
    ASSERT_NE(panel, nullptr);
    uint64_t id = panel->GetInstanceID();
    DestroyImmediate(panel);
    GameObject* other = GameObject::Create("other");
    // With a fresh id, nothing remembered for the destroyed panel can apply to this plain object.
    ASSERT_NE(other->GetInstanceID(), id);
    EXPECT_EQ(Templates::Clone(other), nullptr);
}

}  // namespace
}  // namespace engine::templates_test
