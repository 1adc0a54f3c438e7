#pragma once
// The text animator: a label whose text starts with an effect tag ("<wave>Great!") does not draw
// the tag; every letter of the rest moves, turns, scales or changes colour instead, each letter a
// little behind the one before it, so the effect runs along the word.
#include <string_view>

#include "platform/base/math.h"
#include "platform/text/font.h"

namespace rv {

enum class TextEffect {
    None,
    /// Letters hop up off the line and land back on it.
    Bounce,
    /// Letters hang from their top edge and sway.
    Dangle,
    /// Letters fade out and back in.
    Fade,
    /// Letters swing on a long arm from a point high above them.
    Pendulum,
    /// Letters grow and shrink.
    Size,
    /// Letters slide left and right.
    Slide,
    /// Letters rock on their base.
    Swing,
    /// Letters run through the colours of the rainbow (their own colour is replaced).
    Rainbow,
    /// Letters spin round their middle.
    Rotate,
    /// Letters rise and sink in a wave along the line.
    Wave,
    /// Letters jitter a little, each its own way.
    Wiggle,
};

/// The tag that starts a text with `effect`, such as "<bounce>"; "" for None.
std::string_view textEffectTag(TextEffect effect);

struct TaggedText {
    TextEffect effect = TextEffect::None;
    /// What is drawn: the text after the tag.
    std::string_view body;
};

/// Splits a known effect tag off the front of `text`. A text that starts with anything else, an
/// unknown or misspelt tag included, is drawn as it is, so the mistake shows on screen.
TaggedText splitTextEffect(std::string_view text);

/// Where one letter stands at a moment, relative to its place at rest. Lengths are in letter
/// heights (the label's size), so an effect looks the same on big and small labels.
struct LetterPose {
    Vec2 offset{0, 0};
    /// Degrees, counter-clockwise, about the pivot.
    float angle = 0;
    /// The point the letter turns about: this many letter heights above (+) or below (-) its
    /// middle.
    float pivotY = 0;
    /// About the letter's middle.
    float scale = 1;
    /// Multiplies the label's alpha.
    float alpha = 1;
    /// When set, `rgb` replaces the label's red, green and blue.
    bool recoloured = false;
    Vec3 rgb{1, 1, 1};

    /// The letter's colour on a label of colour `base`.
    Color colorOn(const Color& base) const;
};

/// The pose of letter `letterIndex` (0 the first after the tag) at `time` seconds of game time.
/// None leaves every letter at rest.
LetterPose letterPose(TextEffect effect, int letterIndex, float time);

/// The corners (bl, br, tr, tl) of glyph `g` in the pose `p`, in the layout's font pixels, for a
/// font of `letterHeight` pixels.
void posedCorners(const GlyphQuad& g, const LetterPose& p, float letterHeight, Vec2 out[4]);

}  // namespace rv
