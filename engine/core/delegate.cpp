/*
 * Logs a dropped handler under a readable form of its subscriber's type name.
 */
#include "engine/core/delegate.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/log.h"

namespace engine::detail {

void ReportForgottenHandler(const char* subscriberType) {
    int status = 0;
    // The demangler returns malloc'ed memory, hence std::free; when it fails, status is nonzero
    // and the raw name is logged.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(subscriberType, nullptr, nullptr, &status),
                                                    std::free);
    Debug::LogWarning(std::string("an event handler of a destroyed ") + (status == 0 ? readable.get() : subscriberType) +
                      " was dropped: it never unsubscribed");
}

}  // namespace engine::detail
