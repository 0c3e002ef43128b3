// A multicast delegate with comparable handlers, for buses where a subscriber removes exactly what it
// added:  bus += Handler(this, &Page::OnRefresh);  bus -= Handler(this, &Page::OnRefresh);
// Handlers run in the order added; adding one twice runs it twice; removal takes out the last-added
// equal handler; Invoke walks a snapshot, so handlers may add or remove handlers while it runs.
#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace engine {

template <class... Args>
class MulticastDelegate {
public:
    class Handler {
    public:
        // A member function of an object: equal to another binding of the same object and method.
        template <class C>
        Handler(C* object, void (C::*method)(Args...))
            : owner_(object), identity_(typeid(method).name()), fn_([object, method](Args... a) { (object->*method)(a...); }) {
            identity_.append(reinterpret_cast<const char*>(&method), sizeof(method));
        }
        // Any callable, identified by an owner and a tag chosen by the subscriber.
        Handler(const void* owner, std::string tag, std::function<void(Args...)> fn)
            : owner_(owner), identity_("tag:" + std::move(tag)), fn_(std::move(fn)) {}

        bool operator==(const Handler& o) const { return owner_ == o.owner_ && identity_ == o.identity_; }
        void operator()(Args... a) const { fn_(a...); }

    private:
        const void* owner_;
        std::string identity_;
        std::function<void(Args...)> fn_;
    };

    MulticastDelegate& operator+=(Handler h) {
        handlers_.push_back(std::move(h));
        return *this;
    }
    MulticastDelegate& operator-=(const Handler& h) {
        auto it = std::find(handlers_.rbegin(), handlers_.rend(), h);
        if (it != handlers_.rend()) handlers_.erase(std::next(it).base());
        return *this;
    }
    bool empty() const { return handlers_.empty(); }
    size_t size() const { return handlers_.size(); }
    void Clear() { handlers_.clear(); }

    void Invoke(Args... args) const {
        if (handlers_.empty()) return;
        auto snapshot = handlers_;
        for (const Handler& h : snapshot) h(args...);
    }

private:
    std::vector<Handler> handlers_;
};

}  // namespace engine
