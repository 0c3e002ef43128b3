/*
 * Checks how SkinComponent repaints a label and an image for the worn skin, both when it wakes and
 * when the skin changes. GM sets the skin id, the DoTransiformSkin event carries the change, and
 * the component picks from its own lists of colours and sprites. The lists start at skin 1, so id
 * 2 takes the second entry. The fixture keeps pointers to the latest label and image made by Make.
 */
#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/ui/graphic.h"
#include "foundation/events/GlobalEventHandle.h"
#include "foundation/profile/GM.h"
#include "foundation/skins/SkinComponent.h"
#include "tests/foundation/FoundationTest.h"

namespace {

using engine::Color;

const Color kNight = Color::FromBytes(0x2E, 0x3F, 0x6E);
const Color kDay = Color::FromBytes(0xFF, 0xF6, 0xE5);

class SkinComponentTest : public FoundationTest {
protected:
    // An object with a label and an image; the skin component wakes with it.
    SkinComponent* Make(bool font, bool color, bool sprite, std::vector<Color> colors, std::vector<std::string> sprites) {
        auto* go = engine::GameObject::Create("skinned");
        // The object stays inactive while the fields are filled in, because the component paints
        // from them as it wakes. Activating it earlier would repaint with empty lists.
        go->SetActive(false);
        text = go->AddComponent<engine::Text>();
        image = go->AddComponent<engine::Image>();
        // A known picture makes it visible when the sprite step was never reached.
        image->sprite = "Sprites/start";
        auto* skin = go->AddComponent<SkinComponent>();
        skin->m_isFont = font;
        skin->m_isColor = color;
        skin->m_isSprite = sprite;
        skin->m_colors = std::move(colors);
        skin->m_sprites = std::move(sprites);
        go->SetActive(true);
        return skin;
    }
    engine::Text* text = nullptr;
    engine::Image* image = nullptr;
};

TEST_F(SkinComponentTest, RepaintsForTheWornSkinWhenItWakesAndOnEveryChange) {
    Make(true, true, true, {kNight, kDay}, {"Sprites/bg_home", "Sprites/bg_home_2"});
    EXPECT_EQ(text->color, kNight);
    EXPECT_EQ(image->color, kNight);
    EXPECT_EQ(image->sprite, "Sprites/bg_home");
    GM::GetInstance().SetLocalSkinID(2);
    EXPECT_EQ(text->color, kDay);
    EXPECT_EQ(image->color, kDay);
    EXPECT_EQ(image->sprite, "Sprites/bg_home_2");
}

TEST_F(SkinComponentTest, AStepWithoutItsListEndsTheRepaint) {
    GM::GetInstance().SetLocalSkinID(2);
    Make(true, false, true, {}, {"Sprites/a", "Sprites/b"});  // fonts asked, no colours: nothing at all
    EXPECT_EQ(text->color, Color::white());
    EXPECT_EQ(image->sprite, "Sprites/start");
    // Colours are painted before pictures, so the missing sprite list stops the repaint only after
    // the image has its new colour.
    Make(false, true, true, {kNight, kDay}, {});  // colours done, then no pictures
    EXPECT_EQ(image->color, kDay);
    EXPECT_EQ(image->sprite, "Sprites/start");
}

TEST_F(SkinComponentTest, ASkinIdTheListsDoNotCoverTakesTheFirstSkin) {
    // With two entries in the lists, 0 and -1 lie below the first skin and 3 above the last.
    for (int id : {0, 3, -1}) {
        GM::GetInstance().SetLocalSkinID(id);
        Make(false, true, true, {kNight, kDay}, {"Sprites/a", "Sprites/b"});
        EXPECT_EQ(image->color, kNight) << id;
        EXPECT_EQ(image->sprite, "Sprites/a") << id;
    }
}

TEST_F(SkinComponentTest, ADestroyedComponentLeavesTheBus) {
    SkinComponent* skin = Make(false, true, false, {kNight, kDay}, {});
    size_t before = GlobalEventHandle::DoTransiformSkin.size();
    engine::Destroy(skin->gameObject());
    // Destruction is carried out by the next frame, so the handler count is compared only after
    // this step.
    harness.Step();
    EXPECT_EQ(GlobalEventHandle::DoTransiformSkin.size(), before - 1);
    // Raises the event once more: a handler left behind by the destroyed component would show up
    // in the log.
    GM::GetInstance().SetLocalSkinID(2);
    EXPECT_FALSE(harness.Logged("never unsubscribed"));
}

}  // namespace
