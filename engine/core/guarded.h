// Runs work that no exception may leave (a frame, a hook, a callback of the app's lifecycle): an
// escaping exception is logged as "<what> threw: <message>" and the caller goes on.
#pragma once

#include <exception>
#include <string>

#include "engine/core/log.h"

namespace engine {

template <class F>
void Guarded(const char* what, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Debug::LogError(std::string(what) + " threw: " + e.what());
    } catch (...) {
        Debug::LogError(std::string(what) + " threw a non-standard exception");
    }
}

}  // namespace engine
