/*
 * Averages colours channel by channel. Every Combine ends in a Sum, which adds up the channels and
 * counts the colours, then divides once at the end, so the vector overloads only convert and pass
 * on.
 */
#include "core/helper/colors_helper.h"

namespace Tavo::Core::Helper::Colors {

namespace {
// Opaque red (1, 0, 0, 1) and (0, 0, 0, 0) total (1, 0, 0, 1) with a count of 2, giving (0.5, 0,
// 0, 0.5).
struct Sum {
    rv::Color total{0, 0, 0, 0};
    int count = 0;
    void add(const rv::Color& c) {
        total.r += c.r;
        total.g += c.g;
        total.b += c.b;
        total.a += c.a;
        ++count;
    }
    rv::Color average() const {
        // Nothing to average: the empty mix is fully transparent black, never a division by 0.
        if (count == 0) return {0, 0, 0, 0};
        const float n = static_cast<float>(count);
        return {total.r / n, total.g / n, total.b / n, total.a / n};
    }
};
}  // namespace

rv::Color ColorsHelper::Combine(std::span<const rv::Color> colors) {
    Sum s;
    for (const rv::Color& c : colors)
        s.add(c);
    return s.average();
}

rv::Color ColorsHelper::Combine(const std::vector<rv::Color>& colors) {
    // The explicit span selects the other overload; passing the vector itself would call this
    // function again without end.
    return Combine(std::span<const rv::Color>(colors));
}

rv::Color ColorsHelper::Combine(rv::Color color, rv::Color other) {
    Sum s;
    s.add(color);
    s.add(other);
    return s.average();
}

rv::Color ColorsHelper::Combine(rv::Color color, std::span<const rv::Color> colors) {
    Sum s;
    for (const rv::Color& c : colors)
        s.add(c);
    s.add(color);
    return s.average();
}

rv::Color ColorsHelper::Combine(rv::Color color, const std::vector<rv::Color>& colors) {
    return Combine(color, std::span<const rv::Color>(colors));
}

}  // namespace Tavo::Core::Helper::Colors
