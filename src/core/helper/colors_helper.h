#pragma once
#include <span>
#include <vector>

#include "platform/base/math.h"

namespace Tavo::Core::Helper::Colors {

/// Mixes colours by averaging every channel, alpha included, each colour weighing the same.
/// No colours at all mix to (0, 0, 0, 0).
class ColorsHelper {
  public:
    static rv::Color Combine(std::span<const rv::Color> colors);
    static rv::Color Combine(const std::vector<rv::Color>& colors);
    static rv::Color Combine(rv::Color color, rv::Color other);
    /// The array's colours, then the single colour.
    static rv::Color Combine(rv::Color color, std::span<const rv::Color> colors);
    static rv::Color Combine(rv::Color color, const std::vector<rv::Color>& colors);
};

}  // namespace Tavo::Core::Helper::Colors
