/*
 * Keeps image bytes in memory under generated paths until Remove or a runtime reset drops them.
 */
#include "engine/data/runtime_images.h"

#include <map>

#include "engine/core/runtime.h"

namespace engine {

namespace {

constexpr std::string_view kPrefix = "Runtime/";

struct Store {
    std::map<std::string, std::string, std::less<>> images;
    uint64_t next = 1;
};

Store& S() {
    static Store store;
    // Registered once, on the first call. The reset clears the images but not next: after
    // "Runtime/1" and a reset, Add returns "Runtime/2", so an old path cannot find a newer
    // picture.
    static const bool hooked = (Runtime::Get().AddResetHook([] { store.images.clear(); }), true);
    (void)hooked;
    return store;
}

}  // namespace

std::string RuntimeImages::Add(std::string bytes) {
    Store& s = S();
    std::string path = std::string(kPrefix) + std::to_string(s.next++);
    s.images.emplace(path, std::move(bytes));
    return path;
}

// The pointer stays valid while other pictures are added, but not once its own entry is removed or
// a reset runs.
const std::string* RuntimeImages::Find(std::string_view path) {
    Store& s = S();
    auto it = s.images.find(path);
    return it == s.images.end() ? nullptr : &it->second;
}

void RuntimeImages::Remove(std::string_view path) {
    Store& s = S();
    if (auto it = s.images.find(path); it != s.images.end()) s.images.erase(it);
}

bool RuntimeImages::IsRuntimePath(std::string_view path) { return path.starts_with(kPrefix); }

}  // namespace engine
