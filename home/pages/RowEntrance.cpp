/*
 * Stops the last rise, drops each row to the start height and hides it, then builds one staggered
 * sequence back to the remembered heights and keeps its handle for the next call.
 */
#include "home/pages/RowEntrance.h"

#include "engine/tween/tweens.h"

void RowEntrance::Play(const std::vector<engine::GameObject*>& rows) {
    running_.Kill();
    // Taken again only when the number of rows changes; a null row stores 0, so indices still
    // match.
    if (restY_.size() != rows.size()) {
        restY_.clear();
        for (engine::GameObject* row : rows) restY_.push_back(row ? row->transform()->localPosition().y : 0);
    }
    engine::Sequence rise;
    for (size_t i = 0; i < rows.size(); ++i) {
        engine::GameObject* row = rows[i];
        if (!row) continue;
        engine::Vector3 p = row->transform()->localPosition();
        p.y = kStartY;
        row->transform()->SetLocalPosition(p);
        row->SetActive(false);
        engine::Ref<engine::GameObject> shown(row);
        // Row 3 starts at 3 * 0.05 = 0.15 s, while row 2 (0.10 to 0.30 s) is still rising.
        rise.Insert(static_cast<float>(i) * kStagger, engine::Tweens::LocalMoveY(row, restY_[i], kRiseSeconds).OnStart([shown] {
            if (shown) shown->SetActive(true);
        }));
    }
    running_ = rise.Play();
}
