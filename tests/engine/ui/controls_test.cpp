/*
 * Exercises buttons, toggles with their group, sliders and input fields through simulated pointer
 * input and direct calls. Each fixture builds its controls under the shared root and records
 * change events in a list, so tests can check the order and number of notifications as well as the
 * final state. Constructors attach listeners after the initial state is set where that state would
 * otherwise be logged.
 */
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui_test {
namespace {

using Strings = std::vector<std::string>;
using ControlsTest = UiTest;

// Press feedback goes to the image's tint and the transform's scale, and both return on release.
// The disabled tint is checked after a frame step, as interactable is a plain field that is simply
// assigned.
TEST_F(ControlsTest, ButtonTintFollowsPressAndInteractable) {
    Image* img = ImageBox("b", root, 0, 0, 100, 100);
    auto* b = img->gameObject()->AddComponent<Button>();
    b->pressedScale = 0.9f;
    Down({50, 50});
    EXPECT_EQ(img->tint, b->pressedColor);
    EXPECT_FLOAT_EQ(b->transform()->localScale.x, 0.9f);
    Up({50, 50});
    EXPECT_EQ(img->tint, b->normalColor);
    EXPECT_FLOAT_EQ(b->transform()->localScale.x, 1);

    b->interactable = false;
    harness.Step();
    EXPECT_EQ(img->tint, b->disabledColor);
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    Click({50, 50});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(img->color, Color::white());  // feedback never touches the colour itself
}

// Three toggles side by side, each 100 wide, with t0 on at the start. Every toggle logs its
// changes as name and state.
class ToggleGroupTest : public UiTest {
protected:
    ToggleGroupTest() {
        group = root->AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            Image* bg = ImageBox("t" + std::to_string(i), root, i * 100.f, 0, 100, 100);
            Image* check = ImageBox("check", bg->gameObject(), 0, 0, 50, 50);
            // Keeps the check mark from taking the click meant for the toggle beneath it.
            check->raycastTarget = false;
            auto* t = bg->gameObject()->AddComponent<Toggle>();
            t->graphic = check;
            // State and group are set before the listener is added, so the setup leaves the log
            // empty.
            t->SetIsOnWithoutNotify(i == 0);
            t->SetGroup(group);
            t->onValueChanged.AddListener([this, i](bool on) { log.push_back("t" + std::to_string(i) + (on ? ":on" : ":off")); });
            toggles.push_back(t);
        }
    }
    ToggleGroup* group;
    std::vector<Toggle*> toggles;
};

TEST_F(ToggleGroupTest, SwitchingOnTurnsThePreviousOffFirst) {
    Click({150, 50});
    EXPECT_EQ(log, (Strings{"t0:off", "t1:on"}));
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_FALSE(toggles[0]->graphic->enabled());
    EXPECT_TRUE(toggles[1]->graphic->enabled());
}

TEST_F(ToggleGroupTest, LastOnStaysOnUnlessSwitchOffIsAllowed) {
    Click({50, 50});
    EXPECT_TRUE(toggles[0]->isOn());
    EXPECT_EQ(log, (Strings{"t0:on"}));  // refused switch-off reports the value it kept

    log.clear();
    group->allowSwitchOff = true;
    Click({50, 50});
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_EQ(log, (Strings{"t0:off"}));
    EXPECT_FALSE(group->AnyTogglesOn());
}

// Turning t2 on quietly still switches t0 off, and that side effect is silent too.
// SetAllTogglesOff does notify, but only for t2, the one that was on.
TEST_F(ToggleGroupTest, QuietSetsAndSetAllOff) {
    toggles[2]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(toggles[0]->isOn());
    group->SetAllTogglesOff();
    EXPECT_EQ(log, (Strings{"t2:off"}));
    EXPECT_EQ(group->ActiveToggles().size(), 0u);
}

// The toggles leave the group so that all three can be on at once. On rejoining, t1 turns t0 off
// and t2 turns t1 off, which leaves t2.
TEST_F(ToggleGroupTest, GroupStartKeepsExactlyOneOn) {
    for (Toggle* t : toggles) t->SetGroup(nullptr);
    for (Toggle* t : toggles) t->SetIsOnWithoutNotify(true);
    for (Toggle* t : toggles) t->SetGroup(group);  // each joining while on turns the others off
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[2]}));
    group->SetAllTogglesOff(false);
    harness.Step();  // Start: a group that needs one on picks the first
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[0]}));
}

// The slider spans x 100 to 300, and the fill starts with no size of its own, so its width comes
// from the anchors the slider sets.
class SliderTest : public UiTest {
protected:
    SliderTest() {
        GameObject* s = Box("slider", root, 100, 100, 200, 40);
        s->AddComponent<Image>();
        GameObject* area = Box("fillArea", s, 0, 0, 200, 40);
        fill = Box("fill", area, 0, 0, 0, 0);
        slider = s->AddComponent<Slider>();
        slider->fillRect = fill;
        slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
    }
    Slider* slider;
    GameObject* fill;
    std::vector<float> values;
};

// A press at x 150 is 50 of 200 along, so 0.25 of the range 0 to 10 gives 2.5. Releasing at the
// same clamped point adds no further notification.
TEST_F(SliderTest, PressAndDragSetTheValueAlongTheRect) {
    slider->SetMaxValue(10);
    Down({150, 120});
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    EXPECT_FLOAT_EQ(fill->transform()->anchorMax.x, 0.25f);
    Move({400, 120});  // past the end: clamped
    Up({400, 120});
    EXPECT_EQ(values, (std::vector<float>{2.5f, 10}));
}

// 42.6 rounds to 43. Shrinking the range pulls the value down to the new maximum and notifies, so
// each range change that moves the value shows up in the list.
TEST_F(SliderTest, WholeNumbersAndRangeChangesClamp) {
    slider->SetMaxValue(100);
    slider->SetWholeNumbers(true);
    slider->SetValue(42.6f);
    EXPECT_FLOAT_EQ(slider->value(), 43);
    slider->SetMaxValue(20);
    EXPECT_FLOAT_EQ(slider->value(), 20);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
    slider->SetMaxValue(0);  // empty range: no division by zero
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0);
    EXPECT_EQ(values, (std::vector<float>{43, 20, 0}));
}

// A filled image shows progress through fillAmount, so the anchor stays at 1; moving both would
// shrink the fill twice.
TEST_F(SliderTest, FilledImageTakesTheFillAmount) {
    auto* img = fill->AddComponent<Image>();
    img->type = Image::Type::Filled;
    slider->SetValue(0.75f);
    EXPECT_FLOAT_EQ(img->fillAmount, 0.75f);
    EXPECT_FLOAT_EQ(fill->transform()->anchorMax.x, 1);
}

// Label and hint cover the whole field, so they are no raycast targets and clicks reach the field.
// The separate box gives tests something else to click.
class InputFieldTest : public UiTest {
protected:
    InputFieldTest() {
        GameObject* go = Box("input", root, 0, 0, 300, 60);
        go->AddComponent<Image>();
        label = Box("text", go, 0, 0, 300, 60)->AddComponent<Text>();
        label->raycastTarget = false;
        hint = Box("hint", go, 0, 0, 300, 60)->AddComponent<Text>();
        hint->raycastTarget = false;
        field = go->AddComponent<InputField>();
        field->textComponent = label;
        field->placeholder = hint;
        field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
        ImageBox("elsewhere", root, 400, 400, 100, 100);
    }
    InputField* field;
    Text* label;
    Text* hint;
    Strings ended;
};

// Text is ignored until the field has focus. Backspace removes one character, and the hint is
// hidden while there is text.
TEST_F(InputFieldTest, ClickFocusesAndClickingElsewhereEndsTheEdit) {
    field->AppendText("ignored");
    EXPECT_EQ(field->text(), "");
    Click({10, 10});
    ASSERT_EQ(InputField::Focused(), field);
    field->AppendText("héllo");
    field->Backspace();
    EXPECT_EQ(field->text(), "héll");
    EXPECT_EQ(label->text, "héll");
    EXPECT_FALSE(hint->enabled());
    Click({450, 450});
    EXPECT_EQ(InputField::Focused(), nullptr);
    EXPECT_EQ(ended, (Strings{"héll"}));

    Click({10, 10});
    // Submit reports the end of the edit even though the text did not change, and drops the focus.
    field->Submit();
    EXPECT_EQ(ended, (Strings{"héll", "héll"}));
    EXPECT_EQ(InputField::Focused(), nullptr);
}

struct FilterCase {
    InputField::ContentType type;
    // In characters; 0 means no limit.
    int limit;
    const char* typed;
    const char* expected;
};

class InputFilterTest : public InputFieldTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(InputFilterTest, TypedTextIsFiltered) {
    field->contentType = GetParam().type;
    field->characterLimit = GetParam().limit;
    field->ActivateInputField();
    field->AppendText(GetParam().typed);
    EXPECT_EQ(field->text(), GetParam().expected);
}

using CT = InputField::ContentType;
// Line breaks and control characters are dropped. Numbers keep a minus only at the front, and
// decimals only the first dot. The email case loses the doubled dot, the second @ and the space.
// The limit of 3 counts characters, not UTF-8 bytes, and bytes that are not valid UTF-8 disappear.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputFilterTest,
    ::testing::Values(FilterCase{CT::Standard, 0, "a b\nc\x01", "a bc"}, FilterCase{CT::Standard, 3, "日本語です", "日本語"},
                      FilterCase{CT::IntegerNumber, 0, "-12-3.4x", "-1234"},
                      FilterCase{CT::DecimalNumber, 0, "-1.2.3,4", "-1.234"},
                      FilterCase{CT::Alphanumeric, 0, "ab_C9 é!", "abC9"},
                      FilterCase{CT::EmailAddress, 0, "a..b@c@d.e f", "a.b@cd.ef"},
                      FilterCase{CT::Standard, 0, "ok\xff\xfe!", "ok!"}));

// Four characters in five UTF-8 bytes give four asterisks, while text() keeps what was entered.
TEST_F(InputFieldTest, PasswordIsMaskedPerCharacter) {
    field->contentType = CT::Password;
    field->SetText("pä55");
    EXPECT_EQ(field->text(), "pä55");
    EXPECT_EQ(label->text, "****");
}

}  // namespace
}  // namespace engine::ui_test
