// A multicast callback list (the UI toolkit's click and value events). Listeners are called in the
// order added; Invoke walks a snapshot, so a listener may add or remove listeners while it runs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = uint64_t;

    ListenerId AddListener(Listener fn) {
        listeners_.push_back({++nextId_, std::make_shared<Listener>(std::move(fn))});
        return nextId_;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        auto snapshot = listeners_;
        for (auto& e : snapshot) (*e.fn)(args...);
    }

private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<Listener> fn;
    };
    std::vector<Entry> listeners_;
    ListenerId nextId_ = 0;
};

}  // namespace engine
