// The block views and effects on their shipped templates.
#include <algorithm>
#include <climits>

#include "tests/games/number_merge/game1/Game1Fixture.h"
#include "engine/data/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "games/number_merge/blocks/G1Block.h"
#include "games/number_merge/blocks/G1BlockEvent.h"
#include "games/number_merge/blocks/G2Block.h"
#include "games/number_merge/blocks/ParticleBurst.h"
#include "games/number_merge/blocks/ParticlesControl.h"

namespace {

// Checks blocks and effects one at a time, without playing a game. Views are made straight from a
// template with Make, or through the model's CreateBlock where the pool or the tap rules matter.
// Colour rules are tables of values run through setNum, with SCOPED_TRACE naming the failing row.
// Moves and fades are started with Play and then carried on by stepping the harness clock, so the
// waits sit just before and just after the expected moment. G2 blocks talk to a FakeBoard set as
// the current host, and bursts go through the ParticlesControl that is currently shown.
template <class T>
T* Make(const char* path, engine::GameObject* parent = nullptr) {
    engine::GameObject* go = engine::Templates::Instantiate(path, parent);
    return go ? go->GetComponent<T>() : nullptr;
}

TEST_F(Game1Test, G1BlockColourAndBoxOverlayFollowTheNumber) {
    struct Case {
        // In these rows numbers from 0 up take their colour modulo 20, so 25 gives 5, and negative
        // ones modulo 10 counted upwards, so -1 gives 9. The overlay appears on multiples of five
        // other than 5 itself: 10, 15 and 20 have boxes 0 to 2, and the others listed share box 3.
        int value, colour, box;  // box -1: overlay hidden
    } cases[] = {{1, 1, -1}, {19, 19, -1}, {5, 5, -1}, {10, 10, 0}, {15, 15, 1}, {20, 0, 2},      {21, 1, -1},
                 {25, 5, 3}, {0, 0, 3},    {-5, 5, 3}, {-1, 9, -1}, {-10, 0, 3}, {INT_MAX, 7, -1}};
    auto* block = Make<G1Block>("Prefabs/G00101");
    ASSERT_NE(block, nullptr);
    // The table reaches index 19, so a shorter palette has to stop the test before it is indexed.
    ASSERT_GE(block->colors.size(), 20u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(G1Block::ColorIndex(c.value), c.colour);
        block->setNum(c.value);
        EXPECT_EQ(block->txt_number->text, std::to_string(c.value));
        EXPECT_EQ(block->GetCurrentColor(), block->colors[c.colour]);
        EXPECT_EQ(block->img_mask->gameObject()->activeSelf(), c.box >= 0);
        // With the overlay hidden, box is -1 and must not be used as an index.
        if (c.box < 0) continue;
        EXPECT_EQ(block->img_mask->sprite, block->boxSprite[c.box]);
        EXPECT_EQ(block->img_mask->color, block->colors[c.colour]);
    }
}

TEST_F(Game1Test, LifeTileColourIsDefinedForEveryValue) {
    struct Case {
        // The colour is the value plus 2, wrapped into 0 to 19: 3 gives 5, -3 gives -1 and so 19,
        // and INT_MIN gives 14. Positive values are shown with a plus sign.
        int value, colour;
        const char* text;
    } cases[] = {{-1, 1, "-1"},  {3, 5, "+3"},    {-2, 0, "-2"},
                 {-3, 19, "-3"}, {-22, 0, "-22"}, {INT_MIN, 14, "-2147483648"}};
    auto* tile = Make<G1BlockEvent>("Prefabs/G00105");
    ASSERT_NE(tile, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(G1BlockEvent::ColorIndex(c.value), c.colour);
        tile->setNum(c.value);
        EXPECT_EQ(tile->txt_number->text, c.text);
        EXPECT_EQ(tile->img_block->color, tile->colors[c.colour]);
    }
}

TEST_F(Game1Test, G2BlockColourByPowerOfTwoAndFontByDigits) {
    struct Case {
        // The colour is the power of two at or below the value, kept between 1 and the last entry:
        // 6 gives 2, 0 and -4 give 1, and 8192, which is 2 to the 13th, stops at 11. The digit
        // count is the length of the text, so the minus sign of -4 counts.
        int value, colour;
        size_t digits;
    } cases[] = {{2, 1, 1}, {4, 2, 1}, {8, 3, 1}, {1024, 10, 4}, {8192, 11, 4},
                 {0, 1, 1}, {3, 1, 1}, {6, 2, 1}, {-4, 1, 2}};
    auto* block = Make<G2Block>("Prefabs/G00201");
    ASSERT_NE(block, nullptr);
    // Replaces the palette with twelve different reds, so that a wrong index cannot pass by
    // matching an equal colour and the last entry is known to be 11.
    block->colors.resize(12);
    for (int k = 0; k < 12; ++k) block->colors[k] = engine::Color{k / 12.f, 0, 0, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        block->setNum(c.value);
        EXPECT_EQ(block->txt_number->text, std::to_string(c.value));
        EXPECT_EQ(block->GetCurrentColor(), block->colors[c.colour]);
        EXPECT_EQ(block->txt_number->fontSize, block->fontSizes[c.digits - 1]);
    }
    // Exponent itself is not held to the palette's size; the limit belongs to the choice of
    // colour.
    EXPECT_EQ(G2Block::Exponent(1 << 30), 30);
}

TEST_F(Game1Test, G1BlockTapReachesTheModelOnlyWhenItIsIdle) {
    struct Case {
        // The first row is the only one that lets a tap through; the others each break one
        // condition: no chain running, heart index at -1, lives left in the queue.
        const char* name;
        bool playing;
        int heart;
        bool emptyQueue, raised;
    } cases[] = {{"idle", false, -1, false, true},
                 {"chain running", true, -1, false, false},
                 {"heart pending", false, 3, false, false},
                 {"queue empty", false, -1, true, false}};
    Game1DataLoader* m = OpenModel();
    auto* board = engine::GameObject::Create("board");
    G1Block* block = m->CreateBlock(2, 7, board);
    ASSERT_NE(block, nullptr);
    std::vector<G1Block*> taps;
    m->DoClickBlock += {this, "tap", [&taps](G1Block* b) { taps.push_back(b); }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        taps.clear();
        // Refills the lives in every pass, so a row starts from a full queue before it is perhaps
        // drained.
        m->FillLife(true);
        // Takes lives out until the model reports game over, which is how the queue is emptied
        // through its public methods.
        if (c.emptyQueue)
            while (!m->IsGameOver()) m->GetBlood();
        m->SetIsPlaying(c.playing);
        m->SetHeartIndex(c.heart);
        block->GetComponent<engine::Button>()->onClick.Invoke();
        EXPECT_EQ(taps, c.raised ? std::vector<G1Block*>{block} : std::vector<G1Block*>{});
    }
}

// Stands in for the board that G2 blocks report to: the two flags are the answers a block gets,
// and the vectors record what it asked for. FreeBlock only notes the object, so a test can still
// look at the block afterwards.
class FakeBoard : public G2BlockHost {
  public:
    bool playing = false, propSelected = false;
    std::vector<G2Block*> clicks;
    std::vector<engine::GameObject*> freed;
    bool IsPlaying() const override { return playing; }
    bool IsPropSelected() const override { return propSelected; }
    void ClickBlock(G2Block* block) override { clicks.push_back(block); }
    void FreeBlock(engine::GameObject* obj) override { freed.push_back(obj); }
};

TEST_F(Game1Test, G2BlockTapCountsOnlyWhileAPropIsSelected) {
    FakeBoard host;
    // The host is a local object registered globally, so it is taken out again at the end of the
    // test, before it goes out of scope.
    G2BlockHost::SetCurrent(&host);
    auto* block = Make<G2Block>("Prefabs/G00201");
    block->Init(4, 3);
    block->AddClickListener();
    auto* button = block->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    struct Case {
        // A running move wins over a selected prop: the last row has both and the tap is still
        // dropped.
        bool playing, propSelected, counted;
    } cases[] = {{false, false, false}, {false, true, true}, {true, true, false}};
    for (const Case& c : cases) {
        host.clicks.clear();
        host.playing = c.playing;
        host.propSelected = c.propSelected;
        button->onClick.Invoke();
        EXPECT_EQ(host.clicks.size(), c.counted ? 1u : 0u);
    }
    block->RemoveClick();
    // The button's removal is checked one frame on, and a listener can then be added back to the
    // same block.
    harness.Step();
    EXPECT_EQ(block->GetComponent<engine::Button>(), nullptr);
    block->AddClickListener();
    EXPECT_NE(block->GetComponent<engine::Button>(), nullptr);

    block->DelayMove(8, 0.2f).Play();
    // 0.35 s covers the 0.2 s move and what follows it. The block has then asked its host exactly
    // once to free it, and it stands on cell 8.
    harness.StepSeconds(0.35f);
    EXPECT_EQ(host.freed, std::vector<engine::GameObject*>{block->gameObject()});
    EXPECT_EQ(block->transform()->localPosition(), G2Block::CellPosition(8));
    G2BlockHost::SetCurrent(nullptr);
}

TEST_F(Game1Test, BlockPoolReusesFreedBlocksOnceAndMergedBlocksReturnToIt) {
    Game1DataLoader* m = OpenModel();
    auto* board = engine::GameObject::Create("board");
    G1Block* a = m->CreateBlock(3, 12, board);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameObject()->parent(), board);
    EXPECT_EQ(a->transform()->localPosition(), engine::Vector3(0, 0, 0));
    m->FreeBlock(a->gameObject());
    // Freed twice on purpose. If the pool took the block in twice, the two calls to CreateBlock
    // below would hand out the same object.
    m->FreeBlock(a->gameObject());
    EXPECT_FALSE(a->gameObject()->activeSelf());
    G1Block* again = m->CreateBlock(5, 0, board);
    G1Block* fresh = m->CreateBlock(1, 24, board);
    EXPECT_EQ(again, a);
    EXPECT_NE(fresh, a);
    EXPECT_EQ(again->Number(), 5);
    // Cell 0 lies at (-240, -240) and cell 12, two columns and two rows on, at the origin, so
    // cells are 120 apart.
    EXPECT_EQ(again->transform()->localPosition(), engine::Vector3(-240, -240, 0));

    int taps = 0;
    m->DoClickBlock += {this, "tap", [&taps](G1Block*) { ++taps; }};
    again->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(taps, 1);  // a reused block answers a tap once

    fresh->DelayMove(19, 0.2f).Play();
    // The 0.2 s move is over here, yet the merged block is still visible; by 0.35 s it is hidden.
    harness.StepSeconds(0.25f);
    EXPECT_TRUE(fresh->gameObject()->activeSelf());
    harness.StepSeconds(0.1f);
    EXPECT_FALSE(fresh->gameObject()->activeSelf());
    // Getting the same object back shows that the merged block went to the pool and was not merely
    // hidden.
    EXPECT_EQ(m->CreateBlock(2, 2, board), fresh);
}

TEST_F(Game1Test, ScorePopupsShowTheirPointsAndGoAway) {
    struct Case {
        const char* path;
        int number;
        const char* text;
        float alive, gone;
    } cases[] = {{"Prefabs/G00101", 5, "+50", 1.5f, 1.7f}, {"Prefabs/G00201", 8, "+30", 0.9f, 1.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto* container = engine::GameObject::Create("container");
        auto* board = engine::GameObject::Create("board", container);
        engine::GameObject* blockObject = engine::Templates::Instantiate(c.path, board);
        if (auto* g1 = blockObject->GetComponent<G1Block>()) {
            g1->Init(c.number, 6);
            g1->ShowScore();
        } else {
            auto* g2 = blockObject->GetComponent<G2Block>();
            g2->Init(c.number, 6);
            g2->ShowScore();
        }
        // The popup is added beside the board, as the container's second child, not under the
        // block whose points it shows.
        ASSERT_EQ(container->childCount(), 2);
        engine::GameObject* popup = container->GetChild(1);
        EXPECT_EQ(popup->Find("txt")->GetComponent<engine::Text>()->text, c.text);
        EXPECT_EQ(popup->transform()->position(), blockObject->transform()->position());
        // The reference turns false once the object is destroyed, which the raw pointer could not
        // tell.
        engine::Ref<engine::GameObject> ref(popup);
        harness.StepSeconds(c.alive);
        EXPECT_TRUE(ref);
        harness.StepSeconds(c.gone - c.alive);
        EXPECT_FALSE(ref);
    }
}

TEST_F(Game1Test, FadeOutHidesTheNumberAndClearsTheBlock) {
    Game1DataLoader* m = OpenModel();
    G1Block* block = m->CreateBlock(4, 3, engine::GameObject::Create("board"));
    block->FadeOut().Play();
    // The number disappears as soon as the fade is played, before any time has passed.
    EXPECT_FALSE(block->txt_number->gameObject()->activeSelf());
    harness.StepSeconds(0.85f);
    EXPECT_FLOAT_EQ(block->img_block->color.a, 0);
    // Init has to undo the fade, restoring both alpha and number, or a reused block would come
    // back invisible.
    block->Init(4, 3);
    EXPECT_FLOAT_EQ(block->img_block->color.a, 1);
    EXPECT_TRUE(block->txt_number->gameObject()->activeSelf());
}

TEST_F(Game1Test, EachBurstIsTintedAndGoneTwoSecondsAfterItStarted) {
    auto* scene = engine::GameObject::Create("canvas");
    auto* service = engine::GameObject::Create("effects", scene)->AddComponent<ParticlesControl>();
    ASSERT_EQ(ParticlesControl::GetInstance(), service);
    const engine::Color coral{1, 0.42f, 0.42f, 1};
    std::vector<engine::Ref<engine::GameObject>> bursts;
    for (int i = 0; i < 10; ++i) {
        bursts.emplace_back(service->PlayExplodeEffic({10.f * i, 0, 0}, coral));
        // Splits the bursts into two groups of five that start 0.1 s apart, so one moment can show
        // the first group gone and the second still there.
        if (i == 4) harness.StepSeconds(0.1f);
    }
    engine::GameObject* first = bursts[0].get();
    ASSERT_NE(first, nullptr);
    // The burst is placed under the service's parent, not under the service itself.
    EXPECT_EQ(first->parent(), scene);
    EXPECT_EQ(first->transform()->position(), engine::Vector3(0, 0, 0));
    engine::GameObject* tinted = first->Find("child");
    ASSERT_GT(tinted->childCount(), 0);
    engine::Color shown = tinted->GetChild(0)->GetComponent<engine::Image>()->color;
    shown.a = 1;  // already fading
    EXPECT_EQ(shown, coral);

    harness.StepSeconds(1.85f);  // 1.95 s after the first five, 1.85 s after the rest
    EXPECT_EQ(std::count_if(bursts.begin(), bursts.end(), [](auto& b) { return bool(b); }), 10);
    // The first five are now 2.05 s old and gone, while the others are at 1.95 s; the next 0.1 s
    // takes those past two seconds as well.
    harness.StepSeconds(0.1f);
    EXPECT_EQ(std::count_if(bursts.begin(), bursts.end(), [](auto& b) { return bool(b); }), 5);
    harness.StepSeconds(0.1f);
    EXPECT_EQ(std::count_if(bursts.begin(), bursts.end(), [](auto& b) { return bool(b); }), 0);
}

TEST_F(Game1Test, BurstsGoToTheScreenShownWhenTheListKeepsAnotherHidden) {
    auto* content = engine::GameObject::Create("content");
    auto* game1 = engine::GameObject::Create("G001", content);
    auto* game2 = engine::GameObject::Create("G002", content);
    auto* effects1 = engine::GameObject::Create("particles", game1)->AddComponent<ParticlesControl>();
    auto* effects2 = engine::GameObject::Create("particles", game2)->AddComponent<ParticlesControl>();
    // With both screens visible, the service created last answers.
    EXPECT_EQ(ParticlesControl::GetInstance(), effects2);
    game2->SetActive(false);
    game1->SetActive(false);
    // Hiding a parent is enough to rule its service out, and with neither screen shown there is no
    // instance at all, so callers have to expect null.
    EXPECT_EQ(ParticlesControl::GetInstance(), nullptr);
    game1->SetActive(true);
    // Showing game1 again makes its older service current, so the choice follows what is visible
    // and not only the order of creation.
    ASSERT_EQ(ParticlesControl::GetInstance(), effects1);
    EXPECT_EQ(effects1->PlayExplodeEffic({0, 0, 0}, engine::Color::white())->parent(), game1);
}

}  // namespace
