// The pool of number-block views a board model keeps: a freed view is deactivated and queued, and
// the next view asked for reuses the oldest queued one before a new one is made.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tweens.h"

template <class Block>
class BlockPool {
  public:
    // A view showing `number` at cell `idx`, active and under `parent` (its local placement kept):
    // the oldest queued one, or a new one from `make`. nullptr (logged with `what`) when `make` gives
    // nothing that holds a Block.
    Block* Take(int number, int idx, engine::GameObject* parent, const std::function<engine::GameObject*()>& make,
                const std::string& what) {
        engine::GameObject* obj = nullptr;
        while (!obj && !queue_.empty()) {
            obj = queue_.front().get();
            queue_.pop_front();
        }
        if (!obj) obj = make();
        if (!obj) return nullptr;
        auto* block = obj->GetComponent<Block>();
        if (!block) {
            engine::Debug::LogError(what + ": the block template has no block view");
            engine::Destroy(obj);
            return nullptr;
        }
        obj->SetActive(true);
        block->Init(number, idx);
        obj->SetParent(parent, false);
        return block;
    }

    // Deactivates the view, stops its tweens, lets `reset` clear what it carries, and queues it once.
    void Give(engine::GameObject* obj, const std::function<void(Block&)>& reset) {
        if (!obj) return;
        obj->SetActive(false);
        engine::Tweens::Kill(obj);
        if (auto* block = obj->GetComponent<Block>(); block && reset) reset(*block);
        if (std::none_of(queue_.begin(), queue_.end(), [obj](const auto& ref) { return ref.get() == obj; }))
            queue_.emplace_back(obj);
    }

  private:
    std::deque<engine::Ref<engine::GameObject>> queue_;
};
