#pragma once
// The effect tags that the goal's labels put in front of their text for the text animator.
#include <string>

/// The tag of text effect number `number` (1 "<bounce>" ... 11 "<wiggle>", in the order of the
/// TextEffect enumerations of GoalPopupText and SimpleTextEffects); "" for 0 (None) and for any
/// number outside 1 to 11.
std::string TextEffectTag(int number);
