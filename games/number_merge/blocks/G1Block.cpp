/*
 * Shows one numbered cell: setNum derives the text, tint and overlay from the value, and
 * CellPosition derives the place from the index. Init brings a new or reused view into a full
 * visible state, undoing what a fade or an earlier number left behind. Taps and the end of a
 * delayed slide go to the current Game1DataLoader, looked up at that moment, so a block keeps no
 * pointer to its model.
 */
#include "games/number_merge/blocks/G1Block.h"

#include <cstdint>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "foundation/audio/AudioManager.h"
#include "games/number_merge/blocks/BlockMotion.h"
#include "games/number_merge/game1/Game1DataLoader.h"
#include "games/number_merge/blocks/ScorePopup.h"

REGISTER_COMPONENT(G1Block);

namespace {
constexpr int kColorCycle = 20;
constexpr int kBoxOverlays = 4;

void SetAlpha(engine::Graphic* graphic, float alpha) {
    if (graphic) graphic->color.a = alpha;
}
}  // namespace

void G1Block::Bind(engine::Fields& f) {
    f.Field("boxSprite", boxSprite);
    f.Field("colors", colors);
    f.Field("img_block", img_block);
    f.Field("txt_number", txt_number);
    f.Field("prefabScore", prefabScore);
    f.Field("img_mask", img_mask);
}

// The offset of two cells puts the centre of row 2, column 2 at the origin: column 0 lies at x =
// -240 and column 4 at x = 240. Rows grow upwards with y.
engine::Vector3 G1Block::CellPosition(int row, int col) {
    return {static_cast<float>(col * kCellSize - 2 * kCellSize),
            static_cast<float>(row * kCellSize - 2 * kCellSize), 0};
}

engine::Vector3 G1Block::CellPosition(int index) {
    return CellPosition(Game1DataLoader::GetRow(index), Game1DataLoader::GetCol(index));
}

// Values repeat every 20, so 25 gives 5. Negatives are shifted by 10 first: -1 gives 9, while -15
// becomes -5 and the absolute value makes it 5.
int G1Block::ColorIndex(int value) {
    int64_t n = value < 0 ? static_cast<int64_t>(value) + 10 : value;
    return static_cast<int>(std::llabs(n % kColorCycle));
}

// 5 has no overlay; 10, 15 and 20 give 0, 1 and 2. The default takes the other multiples, so 25
// and 100 both give 3.
int G1Block::BoxSpriteIndex(int value) {
    if (value % 5 != 0) return -1;
    switch (value / 5) {
        case 1:
            return -1;
        case 2:
            return 0;
        case 3:
            return 1;
        case 4:
            return 2;
        default:
            return 3;
    }
}

void G1Block::Init(int number_, int idx) {
    index = idx;
    setNum(number_);
    SetPosition(idx);
    transform()->localScale = engine::Vector3::one();
    if (auto* button = GetComponent<engine::Button>()) {
        // A block shown again without going through the pool must not answer a tap twice.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { OnClick(); });
    }
    // This has to follow setNum, which assigns a whole palette colour, alpha included. It also
    // brings back a view that FadeOut left transparent with its text off.
    SetAlpha(img_block.get(), 1);
    SetAlpha(txt_number.get(), 1);
    SetTextShown(true);
}

void G1Block::setNum(int value) {
    number = value;
    if (txt_number) txt_number->text = std::to_string(value);
    // Hidden before any early return, so a reused block cannot keep the overlay of its former
    // number.
    if (img_mask) img_mask->gameObject()->SetActive(false);

    const int c = ColorIndex(value);
    if (c >= static_cast<int>(colors.size())) {
        if (!reportedTemplateError_) engine::Debug::LogError("G1Block: the colour list is shorter than 20");
        reportedTemplateError_ = true;
        return;
    }
    if (img_block) img_block->color = colors[c];
    if (value % 5 != 0 || !img_mask) return;
    img_mask->color = colors[c];
    const int box = BoxSpriteIndex(value);
    if (box < 0) return;
    if (static_cast<int>(boxSprite.size()) < kBoxOverlays) {
        if (!reportedTemplateError_)
            engine::Debug::LogError("G1Block: the box overlay list is shorter than 4");
        reportedTemplateError_ = true;
        return;
    }
    img_mask->sprite = boxSprite[box];
    img_mask->gameObject()->SetActive(true);
}

void G1Block::SetPosition(int idx) {
    transform()->SetLocalPosition(CellPosition(idx));
}

void G1Block::SetPosition(int row, int col) {
    transform()->SetLocalPosition(CellPosition(row, col));
}

// Only the view slides; the stored index stays as it was until SetIndex or Init changes it.
engine::Tween G1Block::Move(int idx) { return BlockMotion::Move(gameObject(), CellPosition(idx)); }

engine::Tween G1Block::DelayMove(int idx, float time) {
    // The model is looked up when the slide ends, not when it is built, since it may be gone by
    // then. Returning false makes BlockMotion hide the block instead.
    return BlockMotion::DelayMove(gameObject(), CellPosition(idx), time, [](engine::GameObject* block) {
        Game1DataLoader* model = Game1DataLoader::GetInstance();
        if (model) model->FreeBlock(block);
        return model != nullptr;
    });
}

// The points come from the number held now, so set the merged value before calling this.
void G1Block::ShowScore() {
    ScorePopup::Show(gameObject(), prefabScore, "+" + std::to_string(Game1DataLoader::MergePoints(number)),
                     ScorePopup::Style::Pop);
}

// The text disappears at once while the background fades for 0.8 s. Inserting at 0 runs both fades
// side by side, and the component as target is what lets StopFade find the sequence.
engine::Sequence G1Block::FadeOut() {
    SetTextShown(false);
    engine::Sequence seq;
    if (img_block) seq.Append(engine::Tweens::Fade(img_block.get(), 0, 0.8f));
    if (txt_number) seq.Insert(0, engine::Tweens::Fade(txt_number.get(), 0, 0.8f));
    seq.SetTarget(this);
    return seq;
}

// Alpha and text stay as the fade left them; Init restores both.
void G1Block::StopFade() {
    engine::Tweens::Kill(this);
}

engine::Color G1Block::GetCurrentColor() const {
    return img_block ? img_block->color : engine::Color::white();
}

void G1Block::OnClick() {
    Game1DataLoader* model = Game1DataLoader::GetInstance();
    if (!model || model->IsPlaying() || model->HeartIndex() != -1 || model->IsGameOver()) return;
    AudioManager::Effect("sound_eff_click_1");
    model->DoClickBlock.Invoke(this);
}

// Init adds the listener again, so the block stays deaf to taps only until its next Init.
void G1Block::RemoveClick() {
    if (auto* button = GetComponent<engine::Button>()) button->onClick.RemoveAllListeners();
}

void G1Block::SetTextShown(bool shown) {
    if (txt_number) txt_number->gameObject()->SetActive(shown);
}
