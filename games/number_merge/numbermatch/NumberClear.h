// A tile's clearing: marked at once, gone from the scene 0.1 s later.
#pragma once

#include "engine/core/component.h"
#include "engine/data/registry.h"

class NumberClear : public engine::Component {
  public:
    COMPONENT_TYPE(NumberClear)

    static constexpr float kClearSeconds = 0.1f;

    void Clear();
    bool IsClearing() const { return isClearing; }

  private:
    bool isClearing = false;
};
