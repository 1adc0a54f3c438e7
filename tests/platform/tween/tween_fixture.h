#pragma once
// A plain object with values to tween and a life token, and an engine driven by hand.
#include <gtest/gtest.h>

#include <memory>

#include "platform/tween/tweens.h"

namespace rv::test {

struct Thing {
    float x = 0;
    float y = 0;
    Vec3 v{0, 0, 0};
    Quat q{1, 0, 0, 0};
    Color c{0, 0, 0, 1};
    std::shared_ptr<bool> life = std::make_shared<bool>(true);
};

class TweenTest : public ::testing::Test {
  protected:
    ValueTween<float>& tweenX(Thing& t, float end, float seconds) {
        return tweens.to(
            &t, t.life, [&t] { return t.x; }, [&t](float v) { t.x = v; }, end, seconds);
    }
    ValueTween<float>& tweenY(Thing& t, float end, float seconds) {
        // Keyed on y's address, so x and y can be told apart as targets.
        return tweens.to(
            &t.y, t.life, [&t] { return t.y; }, [&t](float v) { t.y = v; }, end, seconds);
    }
    /// `frames` updates that add up to `seconds`.
    void run(float seconds, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            tweens.update(seconds / static_cast<float>(frames));
    }

    Tweens tweens;
};

}  // namespace rv::test
