/*
 * Maps page indices to content positions and moves the content between them. A drag stops the
 * running tween and shifts the content directly; its release picks a page and hands over to
 * ScrollToPage, which tweens to it. m_isMove keeps Update rescaling the pages meanwhile, and
 * m_isDrag separates a tap from a swipe. Start must run first, since the positions depend on the
 * grid and margin it stores.
 */
#include "foundation/widgets/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/data/fields.h"
#include "engine/tween/tweens.h"

REGISTER_COMPONENT(PageView);

namespace {
constexpr float kTapDistance = 30;
constexpr float kSwipeDistance = 120;
constexpr float kEdgeNudge = 2;
}  // namespace

void PageView::Bind(engine::Fields& f) {
    f.Field("m_scrollSpeed", m_scrollSpeed);
    f.Field("m_content", m_content);
}

void PageView::Start() {
    if (!m_content) return;
    m_grid = m_content->GetComponent<engine::GridLayoutGroup>();
    // Half the width the cells leave over: content 2000 wide with three cells of 600 gives a
    // margin of 100.
    m_edge = (m_content->transform()->rect().width - CellWidth() * static_cast<float>(PageCount())) * 0.5f;
}

int PageView::PageCount() const { return m_grid ? std::max(1, m_grid->constraintCount) : 1; }
float PageView::CellWidth() const { return m_grid ? m_grid->cellSize.x : 0; }

float PageView::PageX(int idx) const {
    const float c = CellWidth();
    // Negative because the content moves left to show later pages. With margin 100 and cells of
    // 600, pages 0, 1 and 2 sit at -400, -1000 and -1600.
    return -(m_edge + c * static_cast<float>(idx) + c / 2);
}

void PageView::OnBeginDrag(const engine::PointerEventData& e) {
    if (!m_content) return;
    engine::Tweens::Kill(m_content.get(), false);
    m_isMove = true;
    m_isDrag = false;
    m_startPosition = e.pressPosition;
}

void PageView::OnDrag(const engine::PointerEventData& e) {
    if (!m_content) return;
    // Once set, the flag stays set even if the finger returns to where it pressed.
    if (engine::Vector2::Distance(e.pressPosition, e.position) > kTapDistance) m_isDrag = true;
    engine::Transform* t = m_content->transform();
    float x = t->anchoredPosition.x + e.delta.x;
    // Past either end page the content creeps by kEdgeNudge per event instead of following the
    // finger.
    if (x > PageX(0)) x = t->anchoredPosition.x + kEdgeNudge;
    else if (x < PageX(PageCount() - 1)) x = t->anchoredPosition.x - kEdgeNudge;
    t->anchoredPosition.x = x;
    if (OnDragHandle) OnDragHandle();
}

void PageView::OnEndDrag(const engine::PointerEventData& e) {
    if (!m_content) return;
    const int last = PageCount() - 1;
    const float dx = e.position.x - m_startPosition.x;
    const float x = m_content->transform()->anchoredPosition.x;
    const float width = m_content->transform()->rect().width;
    int target;
    // A swipe of 120 or more turns one page from pageIdx, wherever the content is. A shorter one
    // settles on the cell at the current position: x -1350 with margin 100 and cells of 600 gives
    // 1250 / 600, so page 2.
    if (dx >= kSwipeDistance) target = std::max(pageIdx - 1, 0);
    else if (dx <= -kSwipeDistance) target = std::min(pageIdx + 1, last);
    else if (x >= 0) target = 0;
    else if (x <= -width) target = last;
    else target = static_cast<int>(std::floor(std::abs(x + m_edge) / std::max(CellWidth(), 1.f)));
    ScrollToPage(std::clamp(target, 0, last), {}, true);
    m_isDrag = false;
}

void PageView::OnPointerClick(const engine::PointerEventData&) {
    // OnEndDrag clears m_isDrag, so the click that ends a swipe is ignored only if it arrives
    // before that.
    if (!m_isDrag && OnClickHandle) OnClickHandle(0);
}

void PageView::ScrollToPage(int idx, std::function<void()> callFunc, bool isAni) {
    if (!m_content) return;
    m_isMove = true;
    // The index is not clamped here; callers must pass an existing page.
    pageIdx = idx;
    const float target = PageX(idx);
    engine::GameObject* content = m_content.get();
    // The instant jump does not call callFunc, and it leaves m_isMove set so that Update rescales
    // the pages at the new position.
    if (!isAni) {
        content->transform()->anchoredPosition.x = target;
        return;
    }
    engine::Tweens::Kill(content, true);
    // Dividing by the speed keeps the pace constant: 600 units at 800 take 0.75 seconds.
    float distance = std::abs(target - content->transform()->anchoredPosition.x);
    engine::Tweens::AnchorPosX(content, target, distance / m_scrollSpeed)
        .SetTarget(content)
        .OnComplete([this, callFunc = std::move(callFunc)] {
            m_isMove = false;
            if (callFunc) callFunc();
        })
        .Play();
}

void PageView::Update() {
    // m_isMove is set only after m_content was checked, which is why ScalePages uses it untested.
    if (m_isMove) ScalePages();
}

void PageView::ScalePages() {
    const float half = transform()->rect().width / 2;
    if (half <= 0) return;
    for (const auto& page : m_content->children()) {
        float px = transform()->InverseTransformPoint(page->transform()->position()).x;
        // Full size at the centre, falling to 0.8 at half the view's width and beyond; halfway
        // there it is 0.9.
        float s = 1 - 0.2f * std::min(std::abs(px), half) / half;
        page->transform()->localScale = {s, s, s};
    }
}
