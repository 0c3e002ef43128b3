// Base of everything the runtime owns (game objects and components), and the weak handle Ref<T>
// that reads null once its target has been destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t GetInstanceID() const { return id_; }
    // The shared cell every handle to this object reads; it is cleared when the object is freed.
    const std::shared_ptr<Object*>& AliveCell() const { return alive_; }
    // True from Destroy() until the object is freed at the end of the frame.
    bool IsDestroying() const { return destroying_; }

private:
    friend class Runtime;
    std::shared_ptr<Object*> alive_;
    uint64_t id_;
    bool destroying_ = false;
};

// Weak handle: get() is nullptr once the target is gone. Compare handles by target.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : cell_(target ? static_cast<const Object*>(target)->AliveCell() : nullptr) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const {
        if (!cell_ || !*cell_) return nullptr;
        return static_cast<T*>(*cell_);
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    void reset() { cell_.reset(); }

private:
    std::shared_ptr<Object*> cell_;
};

}  // namespace engine
