/*
 * Shows one numbered cell whose tint follows the power of two and whose font size follows the
 * digit count. The pool and the click target are reached through G2BlockHost::Current(), asked for
 * at the moment of use, so the block works with whichever host is running. Taps are not wired by
 * Init: AddClickListener and RemoveClick switch them on and off. The fades are likewise separate,
 * and FadeIn is the way back from FadeOut.
 */
#include "games/number_merge/blocks/G2Block.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "foundation/audio/AudioManager.h"
#include "games/number_merge/blocks/BlockMotion.h"
#include "games/number_merge/blocks/ScorePopup.h"

REGISTER_COMPONENT(G2Block);

namespace {
constexpr int kCols = 5;
}  // namespace

void G2Block::Bind(engine::Fields& f) {
    f.Field("colors", colors);
    f.Field("img_block", img_block);
    f.Field("txt_number", txt_number);
    f.Field("prefabScore", prefabScore);
    f.Field("fontSizes", fontSizes);
}

engine::Vector3 G2Block::CellPosition(int row, int col) {
    return {static_cast<float>(col * kCellSize + kCellSize / 2 - 275),
            static_cast<float>(row * kCellSize + kCellSize / 2 - 385), 0};
}

// Cells are numbered row by row, five to a row: index 7 is row 1, column 2.
engine::Vector3 G2Block::CellPosition(int index) {
    return CellPosition(index / kCols, index % kCols);
}

// 8 gives 3 and 1024 gives 10. An even value between powers rounds down, so 12 gives 3; odd values
// and those up to 2 give 1.
int G2Block::Exponent(int value) {
    if (value <= 2 || value % 2 != 0) return 1;
    // A bit count, not a halving loop: a value that is no power of two still ends.
    return std::bit_width(static_cast<unsigned>(value)) - 1;
}

// The number's alpha and visibility are not touched, so a block that was faded out or had its
// number hidden also needs FadeIn.
void G2Block::Init(int number_, int idx) {
    index = idx;
    setNum(number_);
    SetPosition(idx);
    transform()->localScale = engine::Vector3::one();
}

void G2Block::setNum(int value) {
    number = value;
    const std::string text = std::to_string(value);
    if (txt_number) {
        txt_number->text = text;
        if (fontSizes.empty())
            ReportTemplateError("G2Block: no font sizes");
        else if (text.size() > fontSizes.size())
            ReportTemplateError("G2Block: no font size for this many digits");
        // One size per digit count: "128" takes entry 2, and a longer text than the list covers
        // takes the last entry. The text is never empty, so the index cannot drop below 0.
        if (!fontSizes.empty()) txt_number->fontSize = fontSizes[std::min(text.size(), fontSizes.size()) - 1];
    }
    if (colors.empty()) {
        ReportTemplateError("G2Block: no colours");
        return;
    }
    // 2 takes colour 1 and 8 takes colour 3; exponents past the end share the last colour.
    if (img_block) img_block->color = colors[std::min<size_t>(Exponent(value), colors.size() - 1)];
}

// One flag serves all messages, so each block logs just its first template error, even if several
// lists are short.
void G2Block::ReportTemplateError(const char* what) {
    if (!reportedTemplateError_) engine::Debug::LogError(what);
    reportedTemplateError_ = true;
}

void G2Block::SetPosition(int idx) {
    transform()->SetLocalPosition(CellPosition(idx));
}

void G2Block::SetPosition(int row, int col) {
    transform()->SetLocalPosition(CellPosition(row, col));
}

engine::Tween G2Block::Move(int idx) { return BlockMotion::Move(gameObject(), CellPosition(idx)); }

engine::Tween G2Block::DelayMove(int idx, float time) {
    // The host is looked up on arrival, as it may have changed or gone during the wait; without
    // one BlockMotion hides the block.
    return BlockMotion::DelayMove(gameObject(), CellPosition(idx), time, [](engine::GameObject* block) {
        G2BlockHost* host = G2BlockHost::Current();
        if (host) host->FreeBlock(block);
        return host != nullptr;
    });
}

engine::Color G2Block::GetCurrentColor() const {
    return img_block ? img_block->color : engine::Color::white();
}

void G2Block::ShowScore() {
    // Ten points per power of two: 8 gives 30. Rounding matters because the quotient of two
    // logarithms can land just below the whole number. Values of 0 or less skip the logarithm and
    // give 0.
    const int points = number > 0 ? static_cast<int>(std::lround(10 * std::log(number) / std::log(2.0))) : 0;
    ScorePopup::Show(gameObject(), prefabScore, "+" + std::to_string(points), ScorePopup::Style::Rise);
}

// The sequence gets no target here, so a caller that wants to kill it by target has to set one.
engine::Sequence G2Block::FadeOut() {
    HideNumber();
    engine::Sequence seq;
    if (img_block) seq.Append(engine::Tweens::Fade(img_block.get(), 0, 0.8f));
    if (txt_number) seq.Insert(0, engine::Tweens::Fade(txt_number.get(), 0, 0.8f));
    return seq;
}

// The number's object is switched on at once, but alpha returns only when the sequence is played;
// with a duration of 0 it then jumps to full.
engine::Sequence G2Block::FadeIn() {
    if (txt_number) txt_number->gameObject()->SetActive(true);
    engine::Sequence seq;
    if (img_block) seq.Append(engine::Tweens::Fade(img_block.get(), 1, 0));
    if (txt_number) seq.Insert(0, engine::Tweens::Fade(txt_number.get(), 1, 0));
    return seq;
}

void G2Block::HideNumber() {
    if (txt_number) txt_number->gameObject()->SetActive(false);
}

void G2Block::AddClickListener() {
    engine::Button* button = nullptr;
    // RemoveClick's destruction is deferred, so a dying button may still be attached; a listener
    // added to it would vanish with it. Listeners add up on a live button, so call RemoveClick
    // before adding again.
    for (auto* b : gameObject()->GetComponents<engine::Button>())
        if (!b->IsDestroying()) button = b;
    if (!button) {
        button = gameObject()->AddComponent<engine::Button>();
        button->transition = engine::Selectable::Transition::None;
    }
    button->onClick.AddListener([this] { OnClick(); });
}

void G2Block::RemoveClick() {
    // Deferred: the tap that leads here may still be running inside this button.
    for (auto* b : gameObject()->GetComponents<engine::Button>()) engine::Destroy(b);
}

void G2Block::OnClick() {
    G2BlockHost* host = G2BlockHost::Current();
    // A tap counts only while a prop is selected and nothing is playing; otherwise it is dropped
    // without a sound.
    if (!host || host->IsPlaying() || !host->IsPropSelected()) return;
    AudioManager::Effect("sound_eff_click_1");
    host->ClickBlock(this);
}
