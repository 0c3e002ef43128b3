// A fresh runtime per test plus a float that tweens can drive through To.
#pragma once

#include <gtest/gtest.h>

#include "engine/testing/harness.h"
#include "engine/tween/tweens.h"

namespace engine::tween_test {

class TweenTest : public ::testing::Test {
  protected:
    // A linear tween of `value` towards `to`.
    Tween Value(float to, float duration) {
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, to, duration)
            .SetEase(Ease::Linear);
    }
    // Steps whole 1/60 s frames.
    void Frames(int n) { harness.Step(n); }

    testing::Harness harness;
    float value = 0;
};

}  // namespace engine::tween_test
