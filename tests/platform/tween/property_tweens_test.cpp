// Property tweens through an object's own getter and setter.
#include <gtest/gtest.h>

#include "platform/base/lifetime.h"
#include "platform/tween/property_tweens.h"

namespace rv {
namespace {

// Stands in for a sprite or an image: a colour behind a getter and a setter.
class Swatch : public Lifetime {
  public:
    Color color() const { return color_; }
    void setColor(const Color& c) { color_ = c; }
    float fill = 0;
    void die() { markDead(); }

  private:
    Color color_{1, 0, 0, 1};
};

TEST(PropertyTweens, ColourAlphaAndFieldThroughTheObject) {
    Tweens tweens;
    tweens.setDefaultEase(Ease::Linear);
    Swatch s;
    tweenProperty(tweens, s, &Swatch::color, &Swatch::setColor, Color(0, 1, 0, 1), 1.0f);
    tweenProperty(
        tweens, s, [](Swatch& w) { return w.fill; }, [](Swatch& w, float f) { w.fill = f; }, 2.0f,
        1.0f);
    tweens.update(0.5f);
    EXPECT_EQ(s.color(), Color(0.5f, 0.5f, 0, 1));
    EXPECT_FLOAT_EQ(s.fill, 1.0f);
    EXPECT_TRUE(tweens.isTweening(&s));
    tweens.kill(&s);

    // Fading the alpha leaves the other channels as they are.
    tweenAlpha(tweens, s, &Swatch::color, &Swatch::setColor, 0.0f, 1.0f);
    tweens.update(0.5f);
    EXPECT_EQ(s.color(), Color(0.5f, 0.5f, 0, 0.5f));
    s.die();
    tweens.update(0.5f);
    EXPECT_EQ(s.color().a, 0.5f);
    EXPECT_FALSE(tweens.isTweening(&s));
}

}  // namespace
}  // namespace rv
