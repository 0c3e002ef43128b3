// Widgets room: the swipe view (PageView), the rolling number label (OverlayNumber), the gradient
// text and fill style (GradientStyle) and the frame-rate label (ShowFPS).
//
// The home page's swipe view: a row of pages that follows the finger, snaps to a page on release,
// scales pages by their distance from the centre, and reports a tap that was not a swipe.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/pointer_events.h"

class PageView : public engine::Component,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler,
                 public engine::IPointerClickHandler {
public:
    COMPONENT_TYPE(PageView)
    void Bind(engine::Fields& f) override;
    void Start() override;
    void Update() override;

    void OnBeginDrag(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;
    void OnEndDrag(const engine::PointerEventData& e) override;
    void OnPointerClick(const engine::PointerEventData& e) override;

    int PageIdx() const { return pageIdx; }
    void ScrollToPage(int idx, std::function<void()> callFunc, bool isAni);
    // The content's x at which page `idx` is in place.
    float PageX(int idx) const;

    float m_scrollSpeed = 800;
    engine::Ref<engine::GameObject> m_content;
    std::function<void()> OnDragHandle;
    std::function<void(int)> OnClickHandle;

private:
    int PageCount() const;
    float CellWidth() const;
    void ScalePages();

    int pageIdx = 1;
    bool m_isMove = false;
    bool m_isDrag = false;
    engine::Ref<engine::GridLayoutGroup> m_grid;
    engine::Vector2 m_startPosition;
    float m_edge = 0;
};
