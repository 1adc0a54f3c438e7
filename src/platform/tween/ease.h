#pragma once
// The easing curves: how a tween's progress in time becomes progress in value.
#include <optional>
#include <string_view>

namespace rv {

/// The standard easing curves. "In" curves start slowly, "Out" curves end slowly, "InOut" do both.
/// Back curves overshoot, Elastic curves ring and Bounce curves bounce, so values outside [0, 1]
/// happen mid-way.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

/// The knobs of the curves that have them. The defaults are the usual ones.
struct EaseShape {
    /// How far Back curves overshoot. 1.70158 overshoots by about 10%.
    float overshoot = 1.70158f;
    /// Peak of Elastic curves; values below 1 count as 1.
    float amplitude = 1.0f;
    /// Period of Elastic curves as a fraction of the tween; 0 picks the usual 0.3 (0.45 for
    /// InOutElastic).
    float period = 0.0f;
};

/// The curve at time t in [0, 1]. Ends are exact: 0 at t <= 0 and 1 at t >= 1 for every curve.
float evaluateEase(Ease ease, float t);
float evaluateEase(Ease ease, float t, const EaseShape& shape);

/// The curve's name as written in content files ("OutQuad").
std::string_view easeName(Ease ease);
/// The curve of that name (case-sensitive), or nothing.
std::optional<Ease> easeFromName(std::string_view name);

}  // namespace rv
