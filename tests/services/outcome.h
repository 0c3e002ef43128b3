// Waits, in a test, for the one outcome of a service client's call: a value or an error.
#pragma once

#include <functional>
#include <optional>

#include "engine/testing/harness.h"
#include "engine/testing/pump.h"

namespace services::test {

template <class T, class E>
struct Outcome {
    std::optional<T> value;
    std::optional<E> error;
    int answers = 0;
    std::function<void(const T&)> Done() {
        return [this](const T& v) {
            value = v;
            ++answers;
        };
    }
    std::function<void(const E&)> Fail() {
        return [this](const E& e) {
            error = e;
            ++answers;
        };
    }
    bool Await(engine::testing::Harness& h, double seconds = 10) {
        return engine::testing::PumpUntil(h, [this] { return answers > 0; }, seconds);
    }
};

}  // namespace services::test
