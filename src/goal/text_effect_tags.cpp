/*
 * Turns an effect number into its tag through a fixed table whose order is the numbering.
 */
#include "goal/text_effect_tags.h"

#include <array>

std::string TextEffectTag(int number) {
    static const std::array<const char*, 12> tags = {
        "",        "<bounce>", "<dangle>", "<fade>", "<pend>", "<incr>",
        "<slide>", "<swing>",  "<rainb>",  "<rot>",  "<wave>", "<wiggle>",
    };
    // Twelve entries make 11 the last valid number; 12 or -1 gives "".
    if (number < 1 || number >= static_cast<int>(tags.size())) return "";
    return tags[static_cast<size_t>(number)];
}
