/*
 * Runs an optional hook and turns its absence or an exception into false, so that a failed credit
 * cannot interrupt the caller; exceptions also leave a warning.
 */
#include "games/number_merge/shared/TokenSeam.h"

#include <exception>
#include <string>

#include "engine/core/log.h"

namespace TokenSeam {

bool Call(const std::function<void()>& hook, std::string_view game) {
    if (!hook) return false;
    try {
        hook();
        return true;
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string(game) + ": token credit failed: " + e.what());
    } catch (...) {
        engine::Debug::LogWarning(std::string(game) + ": token credit failed");
    }
    return false;
}

}  // namespace TokenSeam
