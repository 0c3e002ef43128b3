// Routines: C++20 coroutines run by the runtime on the main thread, owned by a component.
//
//   Routine Splash::LoadRoutine() {
//       co_await WaitForSeconds{1};
//       while (!done) co_await NextFrame{};
//   }
//   StartCoroutine(LoadRoutine());
//
// A routine runs synchronously up to its first co_await inside StartCoroutine. Awaited conditions are
// checked once per frame after Update. Routines end when their owner is destroyed or its object is
// deactivated. Awaiting another Routine runs it as a child and resumes when the child has finished.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace engine {

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // What the routine waits on before its next resume.
    struct Wait {
        enum class Kind { None, NextFrame, ScaledSeconds, RealSeconds, Until, Child } kind = Kind::None;
        float seconds = 0;  // remaining time for the timed waits
        std::function<bool()> until;
        Handle child;
    };

    struct promise_type {
        Wait wait;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // Gives up ownership of the coroutine frame (to the scheduler).
    Handle Release() {
        auto h = handle_;
        handle_ = {};
        return h;
    }

    // Awaiting a routine runs it as a child.
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> parent) {
        parent.promise().wait = {Wait::Kind::Child, 0, {}, Release()};
    }
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

namespace detail {
template <class Self>
struct WaitAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
}  // namespace detail

struct NextFrame : detail::WaitAwaiter<NextFrame> {
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        h.promise().wait = {Routine::Wait::Kind::NextFrame};
    }
};
struct WaitForSeconds : detail::WaitAwaiter<WaitForSeconds> {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        h.promise().wait = {Routine::Wait::Kind::ScaledSeconds, seconds};
    }
};
struct WaitForSecondsRealtime : detail::WaitAwaiter<WaitForSecondsRealtime> {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        h.promise().wait = {Routine::Wait::Kind::RealSeconds, seconds};
    }
};
struct WaitUntil : detail::WaitAwaiter<WaitUntil> {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        h.promise().wait = {Routine::Wait::Kind::Until, 0, predicate};
    }
};

// Identifies a started routine; 0 is none.
using CoroutineId = uint64_t;

}  // namespace engine
