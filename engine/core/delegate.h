// A multicast delegate with comparable handlers, for buses where a subscriber removes exactly what it
// added:  bus += Handler(this, &Page::OnRefresh);  bus -= Handler(this, &Page::OnRefresh);
// Handlers run in the order added; adding one twice runs it twice; removal takes out the last-added
// equal handler; Invoke walks a snapshot, so handlers may add or remove handlers while it runs.
// A handler whose object or owner is an engine Object lives no longer than that object: once it is
// freed, Invoke skips the handler, drops it and logs once that its subscriber never unsubscribed.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/object.h"

namespace engine {

namespace detail {
// Logs that a handler of a freed subscriber of type `subscriberType` (a typeid name) was dropped.
void ReportForgottenHandler(const char* subscriberType);
}  // namespace detail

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
            BindLife(object);
        }
        // Any callable, identified by an owner and a tag chosen by the subscriber.
        template <class O>
        Handler(const O* owner, std::string tag, std::function<void(Args...)> fn)
            : owner_(owner), identity_("tag:" + std::move(tag)), fn_(std::move(fn)) {
            BindLife(owner);
        }

        bool operator==(const Handler& o) const { return owner_ == o.owner_ && identity_ == o.identity_; }
        void operator()(Args... a) const { fn_(a...); }
        // False once the engine object the handler is bound to has been freed.
        bool SubscriberAlive() const { return !bound_ || (alive_ && *alive_); }
        const char* subscriberType() const { return subscriberType_; }

    private:
        template <class O>
        void BindLife(const O* subscriber) {
            if constexpr (std::is_base_of_v<Object, O>) {
                if (!subscriber) return;
                bound_ = true;
                alive_ = static_cast<const Object*>(subscriber)->AliveCell();
                subscriberType_ = typeid(*subscriber).name();
            }
        }

        const void* owner_;
        std::string identity_;
        std::function<void(Args...)> fn_;
        bool bound_ = false;
        std::shared_ptr<Object*> alive_;
        const char* subscriberType_ = "";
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

    void Invoke(Args... args) {
        if (handlers_.empty()) return;
        auto snapshot = handlers_;
        bool forgotten = false;
        for (const Handler& h : snapshot) {
            if (h.SubscriberAlive()) {
                h(args...);
            } else {
                forgotten = true;
            }
        }
        if (forgotten) DropForgotten();
    }

private:
    void DropForgotten() {
        std::erase_if(handlers_, [](const Handler& h) {
            if (h.SubscriberAlive()) return false;
            detail::ReportForgottenHandler(h.subscriberType());
            return true;
        });
    }

    std::vector<Handler> handlers_;
};

}  // namespace engine
