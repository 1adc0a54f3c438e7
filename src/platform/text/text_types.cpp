/*
 * Gives the text enumerations and components the names they have in scene files. Each string is
 * paired with an enumerator or a member pointer, so a C++ name can change while the string stays
 * as saved scenes have it.
 */
#include "platform/text/text_types.h"

#include "platform/scene/reflection.h"
#include "platform/text/label.h"
#include "platform/text/text_effect.h"
#include "platform/text/world_text.h"

namespace rv {

void registerTextTypes(TypeRegistry& r) {
    // Both components below have an align field of this type.
    r.enumeration<TextAlign>(
        {{"Left", TextAlign::Left}, {"Center", TextAlign::Center}, {"Right", TextAlign::Right}});
    // The effect a game's text component puts in front of its text, by name in scene files.
    r.enumeration<TextEffect>({{"None", TextEffect::None},
                               {"Bounce", TextEffect::Bounce},
                               {"Dangle", TextEffect::Dangle},
                               {"Fade", TextEffect::Fade},
                               {"Pendulum", TextEffect::Pendulum},
                               {"Size", TextEffect::Size},
                               {"Slide", TextEffect::Slide},
                               {"Swing", TextEffect::Swing},
                               {"Rainbow", TextEffect::Rainbow},
                               {"Rotate", TextEffect::Rotate},
                               {"Wave", TextEffect::Wave},
                               {"Wiggle", TextEffect::Wiggle}});
    // Neither component has a TextEffect field: an effect reaches them as a tag at the front of
    // text.
    r.component<Label>("Label")
        .field("text", &Label::text)
        .field("color", &Label::color)
        .field("fontSize", &Label::fontSize)
        .field("align", &Label::align)
        .field("font", &Label::font)
        .field("outlineColor", &Label::outlineColor)
        .field("outlineWidth", &Label::outlineWidth)
        .field("minPointSize", &Label::minPointSize);
    // Size here is in world units and outlineWidth is a share of the letter height, where Label
    // has canvas units for both, so values do not carry over from one to the other.
    r.component<WorldText>("WorldText")
        .field("text", &WorldText::text)
        .field("color", &WorldText::color)
        .field("size", &WorldText::size)
        .field("align", &WorldText::align)
        .field("font", &WorldText::font)
        .field("order", &WorldText::order)
        .field("outlineColor", &WorldText::outlineColor)
        .field("outlineWidth", &WorldText::outlineWidth)
        .field("minScreenHeight", &WorldText::minScreenHeight);
}

}  // namespace rv
