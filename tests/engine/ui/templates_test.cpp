// The controls read their fields from screen templates and work once loaded.
#include "engine/data/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui_test {
namespace {

// Sits on the screen's root and records the calls the controls make through their JSON listeners,
// so the test can check the number of clicks and the order of toggle changes.
class ScreenProbe : public Component {
public:
    COMPONENT_TYPE(ScreenProbe)
    void OnClickOk() { ++clicks; }
    void OnLanguage(bool on) { toggles.push_back(on); }
    int clicks = 0;
    std::vector<bool> toggles;
};
// The JSON names the component and its handlers by string, as in ScreenProbe.OnClickOk, so they
// have to be registered before the template is instantiated.
REGISTER_COMPONENT(ScreenProbe);
REGISTER_METHOD(ScreenProbe, OnClickOk);
REGISTER_METHOD_ARG(ScreenProbe, OnLanguage, bool);

// Paths start at the screen's root, not at the object that holds them: the toggle on en names its
// own child as en/check, and a dot as group or target finds the root's ToggleGroup and
// ScreenProbe. With anchors and pivots at zero, pos is a rect's bottom-left corner, so the click
// points in the test can be read off it.
const char* kScreen = R"({
  "name": "screen",
  "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "pos": [0, 0], "size": [720, 1280]},
  "components": [{"type": "ScreenProbe"}, {"type": "ToggleGroup", "allowSwitchOff": false}],
  "children": [
    {"name": "ok", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "pos": [0, 0], "size": [100, 100]},
     "components": [{"type": "Image", "color": "#FF0000FF", "sprite": "Sprites/panel", "imageType": 1, "border": [4, 4, 4, 4]},
                    {"type": "Button", "pressedScale": 0.9, "onClick": [{"target": ".", "method": "ScreenProbe.OnClickOk"}]}]},
    {"name": "en", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "pos": [200, 0], "size": [100, 100]},
     "components": [{"type": "Image"},
                    {"type": "Toggle", "isOn": true, "group": ".", "graphic": "en/check",
                     "onValueChanged": [{"target": ".", "method": "ScreenProbe.OnLanguage"}]}],
     "children": [{"name": "check", "components": [{"type": "Image", "raycastTarget": false}]}]},
    {"name": "ru", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "pos": [300, 0], "size": [100, 100]},
     "components": [{"type": "Image"},
                    {"type": "Toggle", "group": ".", "onValueChanged": [{"target": ".", "method": "ScreenProbe.OnLanguage"}]}]},
    {"name": "hp", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "pos": [0, 200], "size": [200, 20]},
     "components": [{"type": "Slider", "minValue": 0, "maxValue": 50, "value": 80, "wholeNumbers": true, "fillRect": "hp/fill"}],
     "children": [{"name": "fill", "components": [{"type": "Image", "imageType": 3, "fillMethod": 0}]}]},
    {"name": "name", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "pos": [0, 300], "size": [300, 60]},
     "components": [{"type": "Image"},
                    {"type": "InputField", "characterLimit": 4, "contentType": 1, "textComponent": "name/label"}],
     "children": [{"name": "label", "components": [{"type": "Text", "fontSize": 30, "alignment": 3, "richText": false,
                                                     "raycastTarget": false},
                                                    {"type": "Outline", "effectDistance": [2, -2], "shadowOnly": true}]}]},
    {"name": "grid", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "pos": [0, 400], "size": [300, 300]},
     "components": [{"type": "GridLayoutGroup", "cellSize": [90, 90], "spacing": [10, 10], "padding": [5, 0, 5, 0],
                     "constraint": 1, "constraintCount": 3, "startCorner": 0},
                    {"type": "CanvasGroup", "alpha": 0.5}, {"type": "RectMask2D"}],
     "children": [{"name": "a"}, {"name": "b"}]}
  ]
})";

using TemplatesTest = UiTest;

TEST_F(TemplatesTest, ControlsLoadAndWork) {
    auto result = Templates::TryInstantiateJson(Json::parse(kScreen), "screen", root);
    // Asserted, because the lines below dereference the object; a failure prints the loader's
    // error.
    ASSERT_NE(result.object, nullptr) << result.error;
    GameObject* s = result.object;
    auto* probe = s->GetComponent<ScreenProbe>();
    harness.Step();  // Start of the group and the grid's first layout

    auto* okImage = s->Find("ok")->GetComponent<Image>();
    EXPECT_EQ(okImage->type, Image::Type::Sliced);
    EXPECT_EQ(okImage->border.size(), 4u);
    Click({50, 50});
    EXPECT_EQ(probe->clicks, 1);

    auto* en = s->Find("en")->GetComponent<Toggle>();
    EXPECT_TRUE(en->isOn());
    // x 350 falls in ru, which spans 300 to 400. Turning it on makes the group turn en off. The
    // list holds just these two entries, so loading en as on must not have raised an event.
    Click({350, 50});
    EXPECT_EQ(probe->toggles, (std::vector<bool>{false, true}));  // en off first, then ru on
    EXPECT_FALSE(s->Find("en/check")->GetComponent<Image>()->enabled());

    auto* hp = s->Find("hp")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(hp->value(), 50);  // clamped to the range when enabled
    // The loaded 80 has become 50, the maximum, so the fill is 50 / 50 = 1.
    EXPECT_FLOAT_EQ(s->Find("hp/fill")->GetComponent<Image>()->fillAmount, 1);

    auto* input = s->Find("name")->GetComponent<InputField>();
    Click({10, 310});
    ASSERT_EQ(InputField::Focused(), input);
    // The content type drops the letter before the limit of 4 counts: 12a345 becomes 12345, then
    // 1234. Cutting first would leave 123.
    input->AppendText("12a345");
    EXPECT_EQ(s->Find("name/label")->GetComponent<Text>()->text, "1234");

    GameObject* b = s->Find("grid/b");
    // The grid's top edge is at 400 + 300 = 700. Child b is in the second column, so x = 5 + 90 +
    // 10 = 105 and y = 700 - 5 = 695.
    EXPECT_EQ(b->transform()->GetWorldCorners()[1], Vector3(105, 695, 0));
}

// Two numbers are not enough for a padding. The field stays at its default and a message naming it
// is logged, while the object and its component are still created, so one bad field does not lose
// the whole template.
TEST_F(TemplatesTest, MalformedPaddingIsReportedAndKept) {
    const char* grid = R"({"name": "g", "components": [{"type": "GridLayoutGroup", "padding": [1, 2]}]})";
    auto result = Templates::TryInstantiateJson(Json::parse(grid), "g", root);
    ASSERT_NE(result.object, nullptr) << result.error;
    EXPECT_EQ(result.object->GetComponent<GridLayoutGroup>()->padding, RectOffset{});
    EXPECT_TRUE(harness.Logged("padding"));
}

}  // namespace
}  // namespace engine::ui_test
