// A screen template from any text: parsed, instantiated with every component the game registers, run
// for two frames and destroyed.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/data/resources.h"
#include "engine/data/templates.h"
#include "engine/testing/harness.h"
#include "foundation/config/Configs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::testing::Harness harness;
    static const bool tables = Configs::LoadConfig();
    (void)tables;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto json = engine::Resources::ParseJson(text, "fuzz", error);
    if (!json) return 0;
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    engine::Templates::TryInstantiateJson(std::move(*json), "fuzz", canvas);
    harness.Step(2);
    engine::DestroyImmediate(canvas);
    harness.Step();
    return 0;
}
