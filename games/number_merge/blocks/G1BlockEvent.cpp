/*
 * Shows a signed life value as a coloured tile and passes pointer events to handlers set from
 * outside. A press clears the disable flag and starts a gesture; while the flag is set, the
 * remaining events of that gesture are dropped. The tile shares G1Block's cell positions, so an
 * index means the same place for both.
 */
#include "games/number_merge/blocks/G1BlockEvent.h"

#include <cstdint>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/tween/tweens.h"
#include "games/number_merge/blocks/G1Block.h"

REGISTER_COMPONENT(G1BlockEvent);

namespace {
constexpr int kColorCycle = 20;
}  // namespace

void G1BlockEvent::Bind(engine::Fields& f) {
    f.Field("colors", colors);
    f.Field("img_block", img_block);
    f.Field("txt_number", txt_number);
}

int G1BlockEvent::ColorIndex(int value) {
    // A floor remainder, so values below -2 wrap to the end of the list instead of going negative.
    int64_t c = (static_cast<int64_t>(value) + 2) % kColorCycle;
    // In C++ the remainder keeps the sign of the dividend: -3 gives -1, which wraps to 19. -1
    // gives 1 and 2 gives 4.
    return static_cast<int>(c < 0 ? c + kColorCycle : c);
}

std::string G1BlockEvent::Label(int value) {
    // Widened before taking the absolute value, because the smallest int has no positive
    // counterpart in int.
    return (value > 0 ? "+" : "-") + std::to_string(std::llabs(static_cast<int64_t>(value)));
}

void G1BlockEvent::Init(int number_, int idx) {
    index = idx;
    // The alpha is set after this call, as setNum replaces the whole image colour.
    setNum(number_);
    transform()->SetLocalPosition(G1Block::CellPosition(idx));
    transform()->localScale = engine::Vector3::one();
    if (img_block) img_block->color.a = 1;
    if (txt_number) {
        txt_number->color.a = 1;
        txt_number->gameObject()->SetActive(true);
    }
}

void G1BlockEvent::setNum(int value) {
    number = value;
    if (txt_number) txt_number->text = Label(value);
    const int c = ColorIndex(value);
    if (c >= static_cast<int>(colors.size())) {
        if (!reportedTemplateError_)
            engine::Debug::LogError("G1BlockEvent: the colour list is shorter than 20");
        reportedTemplateError_ = true;
        return;
    }
    if (img_block) img_block->color = colors[c];
}

// The caller's colour replaces the tile's own and stays after the fade; setNum or Init brings the
// palette colour back.
engine::Sequence G1BlockEvent::FadeOut(engine::Color color) {
    if (img_block) img_block->color = color;
    if (txt_number) txt_number->gameObject()->SetActive(false);
    engine::Sequence seq;
    if (img_block) seq.Append(engine::Tweens::Fade(img_block.get(), 0, 0.8f));
    if (txt_number) seq.Insert(0, engine::Tweens::Fade(txt_number.get(), 0, 0.8f));
    seq.SetTarget(this);
    return seq;
}

void G1BlockEvent::Run(const PointerHandler& handler, const engine::PointerEventData& e) {
    // A copy: the screen may replace the handlers or destroy the tile while one runs.
    PointerHandler run = handler;
    if (run) run(gameObject(), e);
}

void G1BlockEvent::OnPointerDown(const engine::PointerEventData& e) {
    // Cleared before the handler runs, so a handler that disables the drag during the press has
    // its choice kept for the whole gesture.
    m_disableDrag = false;
    Run(OnDownHandle, e);
}

// Once the drag is disabled neither the release nor the end of the drag arrives, so whoever sets
// the flag must finish its own gesture work then.
void G1BlockEvent::OnPointerUp(const engine::PointerEventData& e) {
    if (!m_disableDrag) Run(OnUpHandle, e);
}

void G1BlockEvent::OnBeginDrag(const engine::PointerEventData& e) {
    if (!m_disableDrag) Run(OnBegainDragHandle, e);
}

void G1BlockEvent::OnDrag(const engine::PointerEventData& e) {
    if (!m_disableDrag) Run(OnDragHandle, e);
}

void G1BlockEvent::OnEndDrag(const engine::PointerEventData& e) {
    if (!m_disableDrag) Run(OnEndDragHandle, e);
}
