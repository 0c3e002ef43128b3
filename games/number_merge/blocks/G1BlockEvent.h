// One tile of game 1's life queue ("+2", "-1"). It forwards its pointer and drag events to the game
// screen, which implements dragging a life onto the board; DisableDrag ends a gesture early and the
// next press enables it again.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

class G1BlockEvent : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
  public:
    COMPONENT_TYPE(G1BlockEvent)
    void Bind(engine::Fields& f) override;

    using PointerHandler = std::function<void(engine::GameObject*, const engine::PointerEventData&)>;

    // The background colour's index for a life value; defined for every value, negative ones included.
    static int ColorIndex(int value);
    static std::string Label(int value);

    void Init(int number, int idx);
    void setNum(int number);
    engine::Sequence FadeOut(engine::Color color);

    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;
    void OnBeginDrag(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;
    void OnEndDrag(const engine::PointerEventData& e) override;

    int Number() const { return number; }
    int Index() const { return index; }
    void SetIndex(int value) { index = value; }
    bool DisableDrag() const { return m_disableDrag; }
    void SetDisableDrag(bool value) { m_disableDrag = value; }

    std::vector<engine::Color> colors;  // at least 20
    engine::Ref<engine::Image> img_block;
    engine::Ref<engine::Text> txt_number;

    PointerHandler OnDragHandle;
    PointerHandler OnBegainDragHandle;
    PointerHandler OnEndDragHandle;
    PointerHandler OnDownHandle;
    PointerHandler OnUpHandle;

  private:
    void Run(const PointerHandler& handler, const engine::PointerEventData& e);

    int number = 1;
    int index = -1;
    bool m_disableDrag = false;
    bool reportedTemplateError_ = false;
};
