/*
 * Instantiates templates and compares the resulting objects with what the JSON asks for: field
 * values, object keys, references, nested templates and event calls. FieldProbe carries the bound
 * fields and events, and Receiver records the calls those events make. Apart from one inline tree,
 * the input comes from files under Prefabs, so the numbers and names expected here have to change
 * together with those files.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/data/templates.h"
#include "templates_probe.h"

namespace engine::templates_test {
namespace {

using ::testing::ElementsAre;

TEST_F(TemplatesTest, BindsEveryFieldKind) {
    GameObject* panel = Templates::Instantiate("Prefabs/panel");
    ASSERT_NE(panel, nullptr);
    auto* p = panel->GetComponent<FieldProbe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 3);
    EXPECT_FLOAT_EQ(p->speed, 1.5f);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->label, "hello");
    EXPECT_EQ(p->offset, Vector2(1, 2));
    EXPECT_EQ(p->point, Vector3(1, 2, 3));
    EXPECT_EQ(p->tint, Color::FromBytes(255, 0, 0, 128));
    EXPECT_EQ(p->mode, Mode::C);
    EXPECT_THAT(p->ids, ElementsAre(4, 5));
    EXPECT_THAT(p->weights, ElementsAre(0.25f, 0.5f));
    EXPECT_THAT(p->words, ElementsAre("a", "b"));
    // An alpha of 0.5 lies between 127/255 and 128/255, so the second colour has no exact form in
    // bytes, unlike the first.
    EXPECT_THAT(p->palette, ElementsAre(Color::FromBytes(0, 255, 0), Color{0, 0, 1, 0.5f}));
    EXPECT_THAT(p->points, ElementsAre(Vector2(1, 1), Vector2(2, 2)));
}

TEST_F(TemplatesTest, AppliesObjectKeysAndRect) {
    GameObject* panel = Templates::Instantiate("Prefabs/panel");
    ASSERT_NE(panel, nullptr);
    const Transform& t = *panel->transform();
    EXPECT_EQ(t.anchorMin, Vector2(0, 0));
    EXPECT_EQ(t.anchorMax, Vector2(1, 1));
    EXPECT_EQ(t.pivot, Vector2(0, 1));
    EXPECT_EQ(t.anchoredPosition, Vector2(5, 6));
    EXPECT_EQ(t.sizeDelta, Vector2(-20, -40));
    EXPECT_EQ(t.localScale, Vector3(2, 3, 1));
    EXPECT_FLOAT_EQ(t.localEulerAngles.z, 45);
    EXPECT_FLOAT_EQ(t.localZ, 1.5f);

    GameObject* title = panel->Find("title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->tag, "Title");
    EXPECT_EQ(title->layer, 5);
    GameObject* hidden = panel->Find("hidden");
    ASSERT_NE(hidden, nullptr);
    // The object and its component are switched off separately, and both states have to arrive.
    // The root stays active, since an inactive child does not affect its parent.
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_FALSE(hidden->GetComponent<FieldProbe>()->enabled());
    EXPECT_TRUE(panel->activeInHierarchy());
}

TEST_F(TemplatesTest, ResolvesReferencesToObjectsAndComponents) {
    GameObject* panel = Templates::Instantiate("Prefabs/panel");
    ASSERT_NE(panel, nullptr);
    auto* p = panel->GetComponent<FieldProbe>();
    GameObject* home = panel->Find("home");
    ASSERT_NE(home, nullptr);
    // References have to point into this very instance, so they are compared by address with
    // objects found under the same panel.
    EXPECT_EQ(p->target.get(), panel->Find("title"));
    EXPECT_EQ(p->other.get(), home->GetComponent<FieldProbe>());
    ASSERT_EQ(p->others.size(), 3u);
    EXPECT_EQ(p->others[0].get(), home->GetComponent<FieldProbe>());
    // An empty entry keeps its slot as null. Dropping it would shift the next entry from index 2
    // to 1.
    EXPECT_EQ(p->others[1].get(), nullptr);
    // A component may refer to itself, so references can't depend on the target being a different
    // object.
    EXPECT_EQ(p->others[2].get(), p);
}

TEST_F(TemplatesTest, NestedTemplateResolvesInsideItselfAndTakesOverrides) {
    GameObject* panel = Templates::Instantiate("Prefabs/panel");
    ASSERT_NE(panel, nullptr);
    GameObject* home = panel->Find("home");
    ASSERT_NE(home, nullptr);
    // "label" only exists inside the button template, so this ref proves it resolved there.
    EXPECT_EQ(home->GetComponent<FieldProbe>()->target.get(), home->Find("label"));
    EXPECT_EQ(home->transform()->anchoredPosition, Vector2(10, 20));
    EXPECT_EQ(home->transform()->sizeDelta, Vector2(100, 40));
    EXPECT_EQ(home->Find("label")->GetComponent<Receiver>()->note, "Home");
}

TEST_F(TemplatesTest, EventsCallRegisteredMethodsWithStaticAndDynamicArgs) {
    GameObject* panel = Templates::Instantiate("Prefabs/panel");
    ASSERT_NE(panel, nullptr);
    auto* p = panel->GetComponent<FieldProbe>();
    auto* title = panel->Find("title")->GetComponent<Receiver>();

    p->onClick.Invoke();
    EXPECT_EQ(title->hits, 1);
    p->onValue.Invoke(42);
    // Invoke passed only 42, so the 7 is the argument fixed in the template. A call with a fixed
    // argument ignores the invoked value, and a call without one receives it.
    EXPECT_THAT(title->taken, ElementsAre(7, 42));

    panel->Find("home")->GetComponent<FieldProbe>()->onClick.Invoke();
    // This handler sits inside the nested button template, so its target was looked up from the
    // button and not from the panel.
    EXPECT_THAT(panel->Find("home/label")->GetComponent<Receiver>()->names, ElementsAre("pressed"));

    // Destroyed at once and not at the end of the frame, so the invokes below already meet a dead
    // target.
    DestroyImmediate(panel->Find("title"));
    p->onClick.Invoke();  // the target is gone: skipped quietly
    p->onValue.Invoke(1);
    EXPECT_TRUE(h.logs().empty());
}

TEST_F(TemplatesTest, ArgumentThatDoesNotConvertIsReportedOnce) {
    // Both "" and "." stand for the object that holds the component. Take wants an integer, so
    // "abc" and 2.5 fail, while Named wants text and gets true as "true". The faults surface when
    // the event is invoked; the template itself still instantiates.
    Json tree = Json::parse(R"({
        "components": [
            { "type": "Receiver" },
            { "type": "FieldProbe",
              "onClick": [ { "target": "", "method": "Receiver.Take", "arg": "abc" },
                           { "target": ".", "method": "Receiver.Named", "arg": true },
                           { "target": "", "method": "Receiver.Take", "arg": 2.5 } ] } ] })");
    TemplateResult r = Templates::TryInstantiateJson(tree, "Inline");
    ASSERT_NE(r.object, nullptr) << r.error;
    auto* receiver = r.object->GetComponent<Receiver>();
    auto* p = r.object->GetComponent<FieldProbe>();
    p->onClick.Invoke();
    // The second round would repeat the reports if a bad call did not remember that it had already
    // made one.
    p->onClick.Invoke();
    EXPECT_TRUE(receiver->taken.empty());
    // The good call stands between the two bad ones and runs in both rounds, so a call that cannot
    // convert its argument doesn't stop the rest.
    EXPECT_THAT(receiver->names, ElementsAre("true", "true"));
    int reports = 0;
    // The comparison adds 1 for each matching line. Two bad calls in two rounds would give 4 if
    // each failure were logged.
    for (const auto& line : h.logs()) reports += line.find("Receiver.Take") != std::string::npos;
    EXPECT_EQ(reports, 2);  // once per call, not once per invoke
    EXPECT_TRUE(h.Logged("'abc'"));
    EXPECT_TRUE(h.Logged("'2.5'"));
}

TEST_F(TemplatesTest, InstantiatesUnderParent) {
    GameObject* holder = GameObject::Create("holder");
    GameObject* button = Templates::Instantiate("Prefabs/button", holder);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->parent(), holder);
    // The path starts below the object it is asked of: from the holder it includes "button", from
    // the button it does not.
    EXPECT_EQ(holder->Find("button/label"), button->Find("label"));
}

}  // namespace
}  // namespace engine::templates_test
