#pragma once
#include <cstdint>

namespace Tavo::Core::Analytics {

/// The level-progression facts the game reports.
enum class LevelProgressionEvent : int32_t {
    Started = 0,
    Completed = 1,
    Failed = 2,
};

}  // namespace Tavo::Core::Analytics
