/*
 * Gives each object a unique id and the shared cell that weak handles read, nulled on destruction.
 */
#include "engine/core/object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> nextInstanceId{1};
}

Object::Object() : alive_(std::make_shared<Object*>(this)), id_(nextInstanceId.fetch_add(1)) {}

Object::~Object() { *alive_ = nullptr; }

}  // namespace engine
